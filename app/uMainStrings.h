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
    // Ctrl+Shift+F: the editor's key map leaves it free.
    {"FindInFiles1", "Find &in Files...", 24646},
    {"N7", "-", 0},
    {"GoToLine1", "&Go to Line...", 16455}, // Ctrl+G
};

inline constexpr const char* kViewMenuCaption = "&View";
inline constexpr TMenuEntry kViewMenu[] = {
    {"ShowProblems1", "&Problems", 0},
    {"ShowOutline1", "&Outline", 0},
    {"N10", "-", 0},
    {"ColourNames1", "&Colour names by kind", 0},
};

inline constexpr const char* kNavigateMenuCaption = "&Navigate";
// F8, Shift+F8, F12, Alt+Left, Shift+F12, F2 and Ctrl+Shift+Space: none is in the editor's key map.
inline constexpr TMenuEntry kNavigateMenu[] = {
    {"NextProblem1", "&Next Problem", 119},
    {"PreviousProblem1", "&Previous Problem", 8311},
    {"N11", "-", 0},
    {"GoToDefinition1", "Go to &Definition", 123},
    {"Back1", "&Back", 32805},
    {"FindReferences1", "Find &References", 8315},
    {"RenameSymbol1", "Re&name Symbol...", 113},
    {"N12", "-", 0},
    {"CallTip1", "&Call Tip", 24608},
};

inline constexpr const char* kToolsMenuCaption = "&Tools";
inline constexpr TMenuEntry kToolsMenu[] = {
    {"ApiScripts1", "&API Scripts...", 0},
    {"BuildWordLists1", "Build &Word Lists...", 0},
};

// Tools > Build Word Lists when no API scripts are set: the scripts are chosen on the spot.
inline constexpr const char* kApiScriptFilter = "JASS Scripts|*.j;*.ai|All Files|*.*";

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
// Find in Files, when the folder typed is none.
inline constexpr const char* kCannotOpenFolder = "Cannot open folder %s";

// The language features: status bar, Problems panel notes, references, rename.
inline constexpr const char* kNoErrors = "No errors";
inline constexpr const char* kOneError = "1 error";
inline constexpr const char* kErrors = "%1 errors";
inline constexpr const char* kWarnings = ", %1 warnings";
inline constexpr const char* kNoApiScriptsShort = " (no API scripts set)";
inline constexpr const char* kNotCheckedShort = "Not checked: extended dialect";
inline constexpr const char* kNotChecked = "Not checked: ";
inline constexpr const char* kNoApiScriptsNote =
    "No API scripts set: each name the file does not declare is reported once, as \"unknown name "
    "(no API scripts set)\". Set them with Tools, API Scripts.";
inline constexpr const char* kApiScriptProblem = "API scripts: ";
inline constexpr const char* kReferencesOf = "%1: %2 references";
inline constexpr const char* kCannotRenameApi = "%1 is declared in %2; API names cannot be renamed";
inline constexpr const char* kCannotRename = "Cannot rename: %1";

} // namespace app::strings
