// The texts the Qt layer shows: captions, questions and dialog labels.
#pragma once

namespace ui::strings {

inline constexpr const char* kSaveChangesQuestion = "Save changes?";
inline constexpr const char* kReplaceFileQuestion =
    "%s already exists.\nDo you want to replace it?";
inline constexpr const char* kRecoverQuestion = "Recover unsaved changes to %s?";
inline constexpr const char* kRecoverButton = "&Recover";
inline constexpr const char* kUntitledName = "Untitled";
inline constexpr const char* kReloadQuestion = "%s has changed on disk. Reload?";
inline constexpr const char* kOverwriteChangedQuestion =
    "%s has changed on disk since it was opened or saved.\n"
    "Save anyway and overwrite the other program's change?";
inline constexpr const char* kGoToLineCaption = "Go to Line";
inline constexpr const char* kGoToLineLabel = "&Line number (1 to %1):";
inline constexpr const char* kOutOfMemory = "Out of memory";
inline constexpr const char* kUnknownError = "Unknown error";

inline constexpr const char* kFindCaption = "Find";
inline constexpr const char* kReplaceCaption = "Replace";
inline constexpr const char* kFindWhat = "Fi&nd what:";
inline constexpr const char* kReplaceWith = "Re&place with:";
inline constexpr const char* kMatchWholeWord = "Match &whole word only";
inline constexpr const char* kMatchCase = "Match &case";
inline constexpr const char* kDirection = "Direction";
inline constexpr const char* kUp = "&Up";
inline constexpr const char* kDown = "&Down";
inline constexpr const char* kFindNext = "&Find Next";
inline constexpr const char* kReplaceButton = "&Replace";
inline constexpr const char* kReplaceAllButton = "Replace &All";
inline constexpr const char* kWholeFile = "W&hole file";
inline constexpr const char* kCancel = "Cancel";

// The scroll hint: the top line and the last line the view holds.
inline constexpr const char* kScrollHint = "%1 - %2";

} // namespace ui::strings
