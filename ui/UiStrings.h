// The texts the Qt layer shows: captions, questions and dialog labels.
#pragma once

namespace ui::strings {

// Keeps the wording of the Qt layer in one place, as constants grouped by dialog or panel. Some
// are templates: %s is a printf-style placeholder, while %1 to %4 are the numbered ones of
// QString::arg, which leaves %s untouched, so a text's placeholder form must match the code that
// fills it. In button and label texts an & marks the next letter as the Alt shortcut.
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
// %1 takes the highest line number accepted: for 250 lines the label reads "Line number (1 to
// 250):".
inline constexpr const char* kGoToLineLabel = "&Line number (1 to %1):";
inline constexpr const char* kOutOfMemory = "Out of memory";
inline constexpr const char* kUnknownError = "Unknown error";

// The shortcut letters from here to kCancel are all different: N, P, W, C, U, D, F, R, A and H.
// Some sit inside a word for that reason: "Fi&nd what" leaves F to "Find Next", and "W&hole file"
// leaves W to "whole word". A new label needs a letter not yet taken.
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

// The docks: problems, outline, references.
inline constexpr const char* kProblemsTitle = "Problems";
inline constexpr const char* kProblemLine = "Line";
inline constexpr const char* kProblemColumn = "Col";
inline constexpr const char* kProblemRule = "Rule";
inline constexpr const char* kProblemMessage = "Message";
inline constexpr const char* kOutlineTitle = "Outline";
inline constexpr const char* kOutlineFilter = "Filter";
inline constexpr const char* kOutlineName = "Name";
inline constexpr const char* kOutlineKind = "Kind";
inline constexpr const char* kReferencesTitle = "References";
inline constexpr const char* kReferencesPlace = "Place";
inline constexpr const char* kReferencesText = "Text";

// The API scripts dialog.
inline constexpr const char* kApiScriptsCaption = "API Scripts";
// The pieces join into one string with nothing added between them, so the space that ends a piece
// is part of the sentence.
inline constexpr const char* kApiScriptsHint =
    "The game's API scripts the open script is checked against, in checking order "
    "(for example common.j, then Blizzard.j; common.ai for AI scripts). With none set, "
    "common.j, Blizzard.j and common.ai in the working directory are used when there.";
// These four buttons use A, R, U and D; two buttons sharing a letter would make Alt ambiguous.
inline constexpr const char* kApiScriptsAdd = "&Add...";
inline constexpr const char* kApiScriptsRemove = "&Remove";
inline constexpr const char* kApiScriptsUp = "Move &Up";
inline constexpr const char* kApiScriptsDown = "Move &Down";
inline constexpr const char* kOk = "OK";

// The rename dialog.
inline constexpr const char* kRenameCaption = "Rename Symbol";
// %1 takes the symbol's present name: for foo the label reads "New name for foo:".
inline constexpr const char* kRenameLabel = "New &name for %1:";

// The Find in Files dialog.
inline constexpr const char* kFindInFilesCaption = "Find in Files";
inline constexpr const char* kFindInFilesFolder = "F&older:";
inline constexpr const char* kFindInFilesBrowse = "&Browse...";
inline constexpr const char* kFindInFilesPatterns = "File &patterns:";
inline constexpr const char* kFindInFilesPatternsHint =
    "The names of the files to search, separated by ; (* stands for any run of characters, ? "
    "for one; letters match in either case). Empty: every file.";
inline constexpr const char* kFindInFilesFind = "&Find";

// The Find in Files panel: a line of progress or of the result over the files and their lines.
inline constexpr const char* kFindInFilesTitle = "Find in Files";
inline constexpr const char* kFindInFilesLine = "Line";
inline constexpr const char* kFindInFilesText = "Text";
inline constexpr const char* kFindInFilesStop = "&Stop";
inline constexpr const char* kFindInFilesFile = "%1 (%2)"; // the name under the folder, matches
// The numbering differs from the result texts below: here %1 is the place and %2 the text sought,
// there %1 is the text and %2 the place. The text sought may itself contain something like %3, so
// fill all the placeholders in one arg call; chained calls would replace inside values already
// inserted.
inline constexpr const char* kFindInFilesSearching = "Searching %1 for \"%2\": %3 searched, %4";
// %3 takes the matches and %4 the files searched, the reverse of the progress line above.
inline constexpr const char* kFindInFilesFound = "\"%1\" in %2: %3 (%4 searched).";
// Joins two counts that carry their own nouns, as in "12 matches in 3 files".
inline constexpr const char* kMatchesInFiles = "%1 in %2";
inline constexpr const char* kFindInFilesNotFound = "\"%1\" not found in %2 (%3 searched).";
// Ends in a space so that a result can follow it directly, just as the " Only", " Skipped" and
// folder texts below begin with one so that they can follow a result.
inline constexpr const char* kFindInFilesStopped = "Stopped. ";
inline constexpr const char* kFindInFilesCapped =
    " Only the first %1 matches are listed: narrow the search to see the others.";
// %1 takes the number skipped and %2 the reasons. The reason texts below have no leading space or
// full stop, since this sentence supplies both.
inline constexpr const char* kFindInFilesSkipped = " Skipped %1: %2.";
inline constexpr const char* kFindInFilesNotRegular = "%1 not a regular file";
// %2 takes a size with its unit, such as kMebibytes or kBytes gives: "2 larger than 16 MiB".
inline constexpr const char* kFindInFilesTooLarge = "%1 larger than %2";
inline constexpr const char* kMebibytes = "%1 MiB";
inline constexpr const char* kBytes = "%1 bytes";
inline constexpr const char* kFindInFilesUnreadable = "%1 unreadable";
inline constexpr const char* kFindInFilesFoldersUnreadable = " %1 could not be read.";
inline constexpr const char* kFindInFilesFailed = "The search ended early: %1";
// The singular forms have no placeholder, so they suit a count of exactly 1 and need no arg call;
// zero takes the plural, "0 files".
inline constexpr const char* kOneFile = "1 file";
inline constexpr const char* kFiles = "%1 files";
inline constexpr const char* kOneMatch = "1 match";
inline constexpr const char* kMatches = "%1 matches";
inline constexpr const char* kOneFolder = "1 folder";
inline constexpr const char* kFolders = "%1 folders";

// The scroll hint: the top line and the last line the view holds.
inline constexpr const char* kScrollHint = "%1 - %2";

} // namespace ui::strings
