// Qt key events as the key map sees them: a virtual-key code of the physical key and the held
// Shift, Ctrl and Alt.
#pragma once

#include "SynEditTypes.h"

#include <QKeySequence>
#include <QString>
#include <Qt>

#include <cstdint>

class QKeyEvent;

namespace ui {

struct TKeyStroke
{
    std::uint16_t Key = 0; // virtual-key code; 0 when the key has none
    syn::TShiftState Shift = syn::TShiftState::None;
    friend bool operator==(const TKeyStroke&, const TKeyStroke&) = default;
};

// What the platform tells about the key beyond Qt's key code.
struct TNativeKey
{
    QString Platform; // QGuiApplication::platformName()
    quint32 ScanCode = 0;
    quint32 VirtualKey = 0;
};

// With Shift held Qt reports the shifted symbol ("!" for the 1 key on common layouts); the key
// map wants the key itself, as the desktop the bindings come from reports it. Digit keys are
// therefore found by the physical key: from the native codes where the platform gives them,
// otherwise from the symbols the usual layout puts over the digits.
TKeyStroke KeyStrokeFromQt(int qtKey, Qt::KeyboardModifiers modifiers, const TNativeKey& native);
TKeyStroke KeyStrokeFromEvent(const QKeyEvent& event);

syn::TShiftState ShiftStateFromQt(Qt::KeyboardModifiers modifiers);

// A shortcut value (virtual-key code plus 0x2000 Shift, 0x4000 Ctrl, 0x8000 Alt) as Qt's key
// sequence; empty for 0 or a key Qt cannot name.
QKeySequence KeySequenceFromShortCut(syn::TShortCut shortCut);

} // namespace ui
