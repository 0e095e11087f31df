// What the files of the editor view share: its layout constants and small helpers.
#pragma once

#include "SynEditTypes.h"

namespace ui::viewdetail {

inline constexpr int kGutterRightOffset = 2;
inline constexpr int kGutterMinDigits = 4;
inline constexpr int kWheelNotch = 120;
inline constexpr int kAutoScrollInterval = 50;

inline int styleIndex(syn::TFontStyles style)
{
    return (style.contains(syn::fsBold) ? 1 : 0) + (style.contains(syn::fsItalic) ? 2 : 0);
}

inline int floorDiv(int a, int b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

} // namespace ui::viewdetail
