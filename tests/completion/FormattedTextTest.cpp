// The formatted-text layout: columns, the clipped first column, the bold toggle and the codes.
#include "FormattedText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using syn::FormattedRun;
using syn::TFontStyles;

// A font where every byte is 5 pixels wide, 6 in bold, and one more in italic.
int fakeWidth(std::string_view bytes, TFontStyles style)
{
    // The extras add up, so a bold italic byte is 7 pixels wide and the pixel ends below can be
    // worked out by hand.
    const int perByte =
        (style.contains(syn::fsBold) ? 6 : 5) + (style.contains(syn::fsItalic) ? 1 : 0);
    return static_cast<int>(bytes.size()) * perByte;
}

// "PopLastCommand" is 14 bytes: 70 pixels normal, 84 bold.
constexpr TFontStyles kNormal{};
constexpr TFontStyles kBold{syn::fsBold};
constexpr TFontStyles kItalic{syn::fsItalic};
constexpr TFontStyles kBoldItalic = TFontStyles{syn::fsBold} | syn::fsItalic;
constexpr TFontStyles kUnderline{syn::fsUnderline};

// A run lists first byte, end byte, left and right pixel, and style, with both ends exclusive: {0,
// 5, 1, 26} is bytes 0 to 4 of the entry, 25 pixels wide from x 1.
struct LayoutCase
{
    const char* what;
    std::string entry;
    std::vector<FormattedRun> runs;
};

TEST(FormattedText, Layout)
{
    // The name column starts one past the biggest word: 84 + 1 = 85 in bold, 14 * 7 + 1 = 99 in
    // bold italic. A clipped first column ends at 1 + 70 = 71. The second TAB moves the text from
    // 109 to 110, but a third adds nothing: p ends at 97 and q starts there. A code takes two
    // bytes of the entry and no pixels, so byte ranges can have gaps where pixel ranges have none.
    const std::vector<LayoutCase> cases = {
        {"first column normal, name bold one pixel right of the bold biggest word",
         "first\tSecond",
         {{0, 5, 1, 26, kNormal}, {6, 12, 85, 121, kBold}}},
        {"no TAB: one plain column, never clipped",
         "averyveryveryverylongname",
         {{0, 25, 1, 126, kNormal}}},
        {"the first column is clipped at the normal width of the biggest word",
         "averyveryveryverylongname\tX",
         {{0, 14, 1, 71, kNormal}, {26, 27, 85, 91, kBold}}},
        {"the second TAB turns bold off and adds a pixel",
         "int\tName\t(x)",
         {{0, 3, 1, 16, kNormal}, {4, 8, 85, 109, kBold}, {9, 12, 110, 125, kNormal}}},
        {"a third TAB turns bold on again",
         "k\tN\tp\tq",
         {{0, 1, 1, 6, kNormal},
          {2, 3, 85, 91, kBold},
          {4, 5, 92, 97, kNormal},
          {6, 7, 97, 103, kBold}}},
        {"bold code with no TAB",
         "\x03"
         "Bbold",
         {{2, 6, 1, 25, kBold}}},
        {"codes change the style from there on",
         "a\x03Ib\x03ic\x03Ud\x03uf",
         {{0, 1, 1, 6, kNormal},
          {3, 4, 6, 12, kItalic},
          {6, 7, 12, 17, kNormal},
          {9, 10, 17, 22, kUnderline},
          {12, 13, 22, 27, kNormal}}},
        {"bold off inside the bold column",
         "k\tAb\x03"
         "bc",
         {{0, 1, 1, 6, kNormal}, {2, 4, 85, 97, kBold}, {6, 7, 97, 102, kNormal}}},
        {"an unknown code is skipped with no effect, and so is a code at the very end",
         "\x03Zab\x03",
         {{2, 4, 1, 11, kNormal}}},
        {"italic before the first TAB widens the biggest word too",
         "\x03Ifn\tName",
         {{2, 4, 1, 13, kItalic}, {5, 9, 99, 127, kBoldItalic}}},
        {"TABs are never drawn, an empty first column aligns all the same",
         "\tName",
         {{1, 5, 85, 109, kBold}}},
        {"empty entry", "", {}},
    };
    for (const LayoutCase& c : cases)
        EXPECT_EQ(syn::LayoutFormattedText(c.entry, fakeWidth), c.runs) << c.what;
}

// The list is 250 pixels wide: the name starts at 85 (the bold biggest word and one), six
// pixels a bold byte.
TEST(FormattedText, WhatTheColumnsCut)
{
    struct CutCase
    {
        const char* entry;
        bool cut;
    };
    // CreateUnitAtLoc ends at 85 + 15 * 6 = 175, so its 54 bytes of parameters run from 176 to
    // 446, past 250. The short CreateUnit entry ends at 156.
    const CutCase cases[] = {
        {"unit\tCreateUnit\t()", false},
        {"unit\tCreateUnitAtLoc\t(player id, integer unitid, location where, real face)", true},
        {"locationlocationlocation\tX\t()", true}, // the first column is clipped
        {"PopLastCommandX\tX", true},              // its 15th byte would start at 71, past 70
        {"PopLastCommand\tX", false},
        {"a\x03Ib\tX", false}, // a code is no byte of the column
        {"plain entry without columns", false},
    };
    for (const CutCase& c : cases) {
        const std::vector<FormattedRun> runs = syn::LayoutFormattedText(c.entry, fakeWidth);
        // The first run is {0, 14, 1, 71} for both PopLastCommand and PopLastCommandX, so the
        // verdict also depends on what the entry holds after that run.
        EXPECT_EQ(syn::FormattedTextIsCut(c.entry, runs, 250), c.cut) << c.entry;
    }
}

TEST(FormattedText, SplitEntryDropsTabsAndCodes)
{
    const syn::EntryColumns function = syn::SplitEntry("unit\tCreateUnit\t(player p, integer id)");
    EXPECT_EQ(function.first, "unit");
    EXPECT_EQ(function.name, "CreateUnit");
    EXPECT_EQ(function.rest, "(player p, integer id)");
    // Columns split at the first two TABs only. The third becomes a space, which keeps "hold" and
    // "x" apart, and the space after the second TAB stays.
    const syn::EntryColumns keyword = syn::SplitEntry("keyword\tand\t \x03Iboth hold\x03i\tx");
    EXPECT_EQ(keyword.name, "and");
    EXPECT_EQ(keyword.rest, " both hold x");
    // B is a hex digit, so the literal is split to keep it out of the \x03 escape. With no TAB the
    // whole text is the name and the first column is empty.
    const syn::EntryColumns plain = syn::SplitEntry("\x03"
                                                    "Bplain");
    EXPECT_EQ(plain.first, "");
    EXPECT_EQ(plain.name, "plain");
}

} // namespace
