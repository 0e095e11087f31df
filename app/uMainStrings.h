// The main window's texts: titles, the menu, the dialogs' settings and the status bar.
#pragma once

#include "SynEditTypes.h"

namespace app::strings {

inline constexpr const char* kApplicationTitle = "Valdrenn AI Edit";
inline constexpr const char* kCaption = "Valdrenn Script Editor   Ver .21";

inline constexpr const char* kFileFilter = "AI Files|*.ai|J Files|*.j|All Files|*.*";
inline constexpr const char* kSaveDefaultExt = ".ai";

inline constexpr const char* kInsertListFile = "unitsInsertList.txt";
inline constexpr const char* kItemListFile = "unitsItemList.txt";

// One entry of the menu tree: an item of a menu, or "-" for a separator.
struct TMenuEntry
{
    const char* Name;
    const char* Caption;
    syn::TShortCut ShortCut; // 0: none
};

inline constexpr const char* kFileMenuCaption = "&File";
inline constexpr TMenuEntry kFileMenu[] = {
    {"New1", "&New", 16462},   {"Open1", "&Open", 16463},     {"N3", "-", 0},
    {"Save1", "&Save", 16467}, {"SaveAs1", "Save &As...", 0}, {"N2", "-", 0},
    {"Exit1", "E&xit", 0},
};

inline constexpr const char* kEditMenuCaption = "&Edit";
inline constexpr TMenuEntry kEditMenu[] = {
    {"Undo1", "&Undo", 16474},
    {"Redo", "Redo", 24666},
    {"N6", "-", 0},
    {"Cut1", "Cu&t", 16472},
    {"Copy1", "&Copy", 16451},
    {"Paste1", "&Paste", 16470},
    {"N5", "-", 0},
    {"Find1", "&Find...", 0},
    {"Replace1", "R&eplace...", 0},
};

inline constexpr const char* kViewMenuCaption = "&View";
inline constexpr const char* kEncodingMenuCaption = "&Encoding";
// The encodings a text is shown and typed in; the bytes never change with them.
inline constexpr TMenuEntry kEncodingMenu[] = {
    {"Windows12521", "&Windows-1252", 0},
    {"UTF81", "&UTF-8", 0},
};

// The status bar.
inline constexpr const char* kCaretPosition = "Ln %1, Col %2";
// In UTF-8 the column counts characters; the byte column follows where it differs.
inline constexpr const char* kCaretPositionWithByte = "Ln %1, Col %2 (byte %3)";
inline constexpr const char* kWindows1252 = "Windows-1252";
inline constexpr const char* kUtf8 = "UTF-8";
inline constexpr const char* kTextRefused =
    "Windows-1252 has no such character, so nothing was added. To write it, choose View > "
    "Encoding > UTF-8.";
inline constexpr int kTextRefusedMilliseconds = 10000;
inline constexpr const char* kInsertMode = "Insert";
inline constexpr const char* kOverwriteMode = "Overwrite";
inline constexpr const char* kModified = "Modified";
inline constexpr const char* kUntitled = "Untitled";

} // namespace app::strings
