// The information beep on the desktop.
#pragma once

#include "SynEditPlatform.h"

namespace ui {

class QtBeep final : public syn::IBeep
{
public:
    void MessageBeep(unsigned type) override;
};

} // namespace ui
