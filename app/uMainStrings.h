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

// The submenu of the last files, after Open.
inline constexpr const char* kRecentFilesCaption = "&Recent Files";
inline constexpr const char* kRecentFileItem = "&%1 %2"; // 1 to 8, the full name

inline constexpr const char* kEditMenuCaption = "&Edit";
inline constexpr TMenuEntry kEditMenu[] = {
    {"Undo1", "&Undo", 16474},
    {"Redo", "Redo", 24666},
    {"N6", "-", 0},
    {"Cut1", "Cu&t", 16472},
    {"Copy1", "&Copy", 16451},
    {"Paste1", "&Paste", 16470},
    {"N5", "-", 0},
    {"Find1", "&Find...", 16454},              // Ctrl+F
    {"FindNext1", "Find &Next", 114},          // F3
    {"FindPrevious1", "Find Pre&vious", 8306}, // Shift+F3
    {"Replace1", "R&eplace...", 16456},        // Ctrl+H
    {"N7", "-", 0},
    {"GoToLine1", "&Go to Line...", 16455}, // Ctrl+G
};

inline constexpr const char* kToolsMenuCaption = "&Tools";
inline constexpr TMenuEntry kToolsMenu[] = {
    {"BuildWordLists1", "Build &Word Lists...", 0},
};

// Tools > Build Word Lists when no API scripts are set: the scripts are chosen on the spot.
inline constexpr const char* kApiScriptFilter = "JASS Scripts|*.j;*.ai|All Files|*.*";

// The status bar.
inline constexpr const char* kCaretPosition = "Ln %1, Col %2";
inline constexpr const char* kInsertMode = "Insert";
inline constexpr const char* kOverwriteMode = "Overwrite";
inline constexpr const char* kModified = "Modified";
inline constexpr const char* kUntitled = "Untitled";
// Messages beside the status bar's fields; the next edit or caret move clears them.
inline constexpr const char* kNotFound = "Not found";
inline constexpr const char* kOneReplacement = "1 replacement";
inline constexpr const char* kReplacements = "%1 replacements";
inline constexpr const char* kGoToLineRange = "Go to line 1 to %1";
inline constexpr const char* kWordListsBuilt = "Word lists built: %1 entries in %2";
inline constexpr const char* kRecoveryNotWritten = "Recovery copy not written: %1";

} // namespace app::strings
