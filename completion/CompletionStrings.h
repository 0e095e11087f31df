// The completion pop-up's own texts and fixed settings, in one place.
#pragma once

#include <string_view>

namespace syn::completion {

// The file names the main window loads at start-up, relative to the working directory.
inline constexpr std::string_view kInsertListFile = "unitsInsertList.txt";
inline constexpr std::string_view kItemListFile = "unitsItemList.txt";

// The characters that end the word left of the caret are one of the word rules (WordRules.h).
// Its drawn width is the width of a formatted entry's first column.
inline constexpr std::string_view kBiggestWord = "PopLastCommand";

inline constexpr int kNbLinesInWindow = 8; // rows shown, page step, upper limit of the wheel step
inline constexpr int kListWidth = 262;     // pixels
inline constexpr int kWheelDelta = 120;    // one wheel notch

} // namespace syn::completion
