// System colour indices mapped onto the palette roles that play the same part on this desktop.
#include "SynEditColors.h"

#include <array>
#include <utility>

namespace ui {

namespace {

// Index of a system colour (the low byte of its value) and the palette role it stands for.
constexpr std::array<std::pair<int, QPalette::ColorRole>, 14> kSystemColorRoles{{
    {0x05, QPalette::Base},            // clWindow
    {0x06, QPalette::Shadow},          // clWindowFrame
    {0x07, QPalette::WindowText},      // clMenuText
    {0x08, QPalette::Text},            // clWindowText
    {0x0D, QPalette::Highlight},       // clHighlight
    {0x0E, QPalette::HighlightedText}, // clHighlightText
    {0x0F, QPalette::Button},          // clBtnFace
    {0x10, QPalette::Mid},             // clBtnShadow
    {0x11, QPalette::PlaceholderText}, // clGrayText
    {0x12, QPalette::ButtonText},      // clBtnText
    {0x14, QPalette::Light},           // clBtnHighlight
    {0x15, QPalette::Dark},            // cl3DDkShadow
    {0x17, QPalette::ToolTipText},     // clInfoText
    {0x18, QPalette::ToolTipBase},     // clInfoBk
}};

} // namespace

QColor ToQColor(syn::TColor color, const QPalette& palette, const QColor& noneColor)
{
    if (color == syn::clNone)
        return noneColor;
    if (syn::isSystemColor(color)) {
        const int index = static_cast<int>(color & 0xFF);
        for (const auto& [systemIndex, role] : kSystemColorRoles) {
            if (systemIndex == index)
                return palette.color(QPalette::Active, role);
        }
        return palette.color(QPalette::Active, QPalette::Window);
    }
    return QColor(syn::redOf(color), syn::greenOf(color), syn::blueOf(color));
}

} // namespace ui
