// Tables from Qt's key codes and the platforms' native codes to virtual-key codes.
#include "SynEditKeys.h"

#include "SynEditKeyCmds.h"

#include <QGuiApplication>
#include <QKeyEvent>

#include <array>
#include <utility>

namespace ui {

namespace {

// The keypad digits follow on from this code: 7 is 0x60 + 7 = 0x67.
constexpr std::uint16_t kVkNumpad0 = 0x60;

// Read in both directions: KeyStrokeFromQt searches by Qt key, KeySequenceFromShortCut by
// virtual-key code. Tab and Return each have two rows, so the reverse search must skip Backtab and
// Enter; a new row that repeats a code needs the same care. The array's size must grow with the
// rows.
constexpr std::array<std::pair<int, std::uint16_t>, 33> kNamedKeys{{
    {Qt::Key_Backspace, syn::VK_BACK},
    {Qt::Key_Tab, syn::VK_TAB},
    {Qt::Key_Backtab, syn::VK_TAB},
    {Qt::Key_Return, syn::VK_RETURN},
    {Qt::Key_Enter, syn::VK_RETURN},
    {Qt::Key_Shift, syn::VK_SHIFT},
    {Qt::Key_Control, syn::VK_CONTROL},
    {Qt::Key_Alt, syn::VK_MENU},
    {Qt::Key_Pause, 0x13},
    {Qt::Key_CapsLock, 0x14},
    {Qt::Key_Escape, syn::VK_ESCAPE},
    {Qt::Key_Space, syn::VK_SPACE},
    {Qt::Key_PageUp, syn::VK_PRIOR},
    {Qt::Key_PageDown, syn::VK_NEXT},
    {Qt::Key_End, syn::VK_END},
    {Qt::Key_Home, syn::VK_HOME},
    {Qt::Key_Left, syn::VK_LEFT},
    {Qt::Key_Up, syn::VK_UP},
    {Qt::Key_Right, syn::VK_RIGHT},
    {Qt::Key_Down, syn::VK_DOWN},
    {Qt::Key_Insert, syn::VK_INSERT},
    {Qt::Key_Delete, syn::VK_DELETE},
    {Qt::Key_Menu, 0x5D},
    // The punctuation keys of the usual layout (their "OEM" codes).
    {Qt::Key_Semicolon, 0xBA},
    {Qt::Key_Equal, 0xBB},
    {Qt::Key_Comma, 0xBC},
    {Qt::Key_Minus, 0xBD},
    {Qt::Key_Period, 0xBE},
    {Qt::Key_Slash, 0xBF},
    {Qt::Key_QuoteLeft, 0xC0},
    {Qt::Key_BracketLeft, 0xDB},
    {Qt::Key_Backslash, 0xDC},
    {Qt::Key_BracketRight, 0xDD},
}};

// Shift+digit on the usual layout, for platforms that give no native code.
constexpr std::array<std::pair<int, char>, 10> kShiftedDigits{{
    {Qt::Key_Exclam, '1'},
    {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},
    {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'},
    {Qt::Key_ParenRight, '0'},
}};

// Keypad keys with Num Lock on.
constexpr std::array<std::pair<int, std::uint16_t>, 5> kKeypadSymbols{{
    {Qt::Key_Asterisk, 0x6A},
    {Qt::Key_Plus, 0x6B},
    {Qt::Key_Minus, 0x6D},
    {Qt::Key_Period, 0x6E},
    {Qt::Key_Slash, 0x6F},
}};

// macOS key codes of the digit row (kVK_ANSI_1 … kVK_ANSI_0).
constexpr std::array<std::pair<quint32, char>, 10> kMacDigitKeys{{
    {0x12, '1'},
    {0x13, '2'},
    {0x14, '3'},
    {0x15, '4'},
    {0x17, '5'},
    {0x16, '6'},
    {0x1A, '7'},
    {0x1C, '8'},
    {0x19, '9'},
    {0x1D, '0'},
}};

// A key with no row gives a zero value, which callers read as "not found", so no table may map a
// key to 0. The digit tables hold characters, and '0' is 48, not zero.
template <class Table, class Key>
auto lookup(const Table& table, Key key) -> decltype(table[0].second)
{
    for (const auto& [from, to] : table) {
        if (from == key)
            return to;
    }
    return {};
}

// The digit of the digit-row key, by the native codes, or 0 when they do not tell.
char digitByPhysicalKey(const TNativeKey& native)
{
    const QString& platform = native.Platform;
    if (platform == u"xcb" || platform.startsWith(u"wayland")) {
        // X and Wayland key codes are the kernel's scan codes plus 8: keys 1..9, 0 are 10..19.
        if (native.ScanCode >= 10 && native.ScanCode <= 19)
            return native.ScanCode == 19 ? '0' : static_cast<char>('1' + (native.ScanCode - 10));
        // A key outside the digit row; the caller goes on with Qt's key code.
        return 0;
    }
    if (platform == u"windows") {
        // Windows gives the digit row the ASCII codes of its digits, whatever symbol Shift makes
        // of them.
        if (native.VirtualKey >= '0' && native.VirtualKey <= '9')
            return static_cast<char>(native.VirtualKey);
        return 0;
    }
    if (platform == u"cocoa")
        return lookup(kMacDigitKeys, native.VirtualKey);
    return 0;
}

// Both codes are zero when an event carries no native data; one that is set is enough to count as
// known.
bool nativeCodesKnown(const TNativeKey& native)
{
    return native.ScanCode != 0 || native.VirtualKey != 0;
}

} // namespace

// Other modifiers, such as Meta and the keypad flag, are dropped, so they play no part when
// strokes are compared.
syn::TShiftState ShiftStateFromQt(Qt::KeyboardModifiers modifiers)
{
    syn::TShiftState shift = syn::TShiftState::None;
    if (modifiers & Qt::ShiftModifier)
        shift = shift | syn::TShiftState::Shift;
    if (modifiers & Qt::ControlModifier)
        shift = shift | syn::TShiftState::Ctrl;
    if (modifiers & Qt::AltModifier)
        shift = shift | syn::TShiftState::Alt;
    return shift;
}

// The tests run from the most specific to the most general and the first match returns, so their
// order matters. When none matches, Key stays 0 while Shift still holds the modifiers.
TKeyStroke KeyStrokeFromQt(int qtKey, Qt::KeyboardModifiers modifiers, const TNativeKey& native)
{
    TKeyStroke stroke;
    stroke.Shift = ShiftStateFromQt(modifiers);
    if (qtKey == Qt::Key_Backtab) // Qt reports Shift+Tab as its own key
        stroke.Shift = stroke.Shift | syn::TShiftState::Shift;

    // This comes before the digit tests because Qt reports the same Key_7 for the keypad and the
    // digit row; only the modifier tells them apart. Keypad keys not matched here, such as Enter,
    // or the arrows with Num Lock off, fall through to the tests below.
    if (modifiers & Qt::KeypadModifier) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
            stroke.Key = static_cast<std::uint16_t>(kVkNumpad0 + (qtKey - Qt::Key_0));
            return stroke;
        }
        if (const std::uint16_t vk = lookup(kKeypadSymbols, qtKey)) {
            stroke.Key = vk;
            return stroke;
        }
    }

    // The physical key wins over Qt's symbol: under X, scan code 11 with Key_At gives '1' + (11 -
    // 10) = '2'.
    if (const char digit = digitByPhysicalKey(native)) {
        stroke.Key = static_cast<std::uint16_t>(digit);
        return stroke;
    }
    // Qt's codes for digits and letters equal their ASCII codes, and so do the virtual-key codes,
    // so both ranges pass unchanged.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
        stroke.Key = static_cast<std::uint16_t>(qtKey);
        return stroke;
    }
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) {
        stroke.Key = static_cast<std::uint16_t>(qtKey);
        return stroke;
    }
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) {
        stroke.Key = static_cast<std::uint16_t>(syn::VK_F1 + (qtKey - Qt::Key_F1));
        return stroke;
    }
    if (const std::uint16_t vk = lookup(kNamedKeys, qtKey)) {
        stroke.Key = vk;
        return stroke;
    }
    // Both symbols of one key on the usual layout, so the stroke is the same with and without
    // Shift held, apart from the Shift flag.
    if (qtKey == Qt::Key_Apostrophe || qtKey == Qt::Key_QuoteDbl) {
        stroke.Key = 0xDE;
        return stroke;
    }
    // A shifted symbol over a digit: only when the platform could not name the key itself.
    if ((modifiers & Qt::ShiftModifier) && !nativeCodesKnown(native)) {
        if (const char digit = lookup(kShiftedDigits, qtKey)) {
            stroke.Key = static_cast<std::uint16_t>(digit);
            return stroke;
        }
    }
    return stroke;
}

TKeyStroke KeyStrokeFromEvent(const QKeyEvent& event)
{
    // The platform's name goes along with the codes because the same number means different keys
    // on different platforms.
    TNativeKey native;
    native.Platform = QGuiApplication::platformName();
    native.ScanCode = event.nativeScanCode();
    native.VirtualKey = event.nativeVirtualKey();
    return KeyStrokeFromQt(event.key(), event.modifiers(), native);
}

} // namespace ui

namespace ui {

QKeySequence KeySequenceFromShortCut(syn::TShortCut shortCut)
{
    // The low byte is the key, the bits above it the modifiers: 0x4053 splits into 0x53, the
    // letter S, and 0x4000, so it becomes Ctrl+S.
    const int vk = shortCut & 0xFF;
    int key = 0;
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        key = vk; // Qt's codes of letters and digits are their ASCII codes
    else if (vk >= syn::VK_F1 && vk < syn::VK_F1 + 24)
        key = Qt::Key_F1 + (vk - syn::VK_F1);
    else {
        for (const auto& [qtKey, code] : kNamedKeys) {
            // Without this test the order of the rows would decide whether Tab came out as Backtab
            // or Return as the keypad's Enter.
            if (code == vk && qtKey != Qt::Key_Backtab && qtKey != Qt::Key_Enter) {
                key = qtKey;
                break;
            }
        }
    }
    // A code without a Qt key gives an empty sequence even when modifier bits are set.
    if (key == 0)
        return {};
    Qt::KeyboardModifiers modifiers;
    if (shortCut & syn::scShift)
        modifiers |= Qt::ShiftModifier;
    if (shortCut & syn::scCtrl)
        modifiers |= Qt::ControlModifier;
    if (shortCut & syn::scAlt)
        modifiers |= Qt::AltModifier;
    return QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(key)));
}

} // namespace ui
