// Loading and saving: the bytes on disk after a load-then-save, the line-break style, set-text.
#include "BufferTestSupport.h"
#include "SynEditTextBuffer.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using buffertest::LinesOf;
using buffertest::ReadBytes;
using buffertest::TempDir;
using buffertest::WriteBytes;
using syn::TLineBreakStyle;
using syn::TSynEditStringList;
using namespace std::string_literals;

// Each byte sits at the index equal to its value, which the offsets in RoundTrips rely on: LF is
// at 10 and CR at 13.
std::string AllBytes()
{
    std::string bytes;
    // The counter is an int because a char could not reach 256 to end the loop.
    for (int b = 0; b < 256; ++b)
        bytes += static_cast<char>(b);
    return bytes;
}

// The other 254 byte values in rising order, so a load must keep them together as one line.
std::string AllBytesButBreaks()
{
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        if (b != '\r' && b != '\n')
            bytes += static_cast<char>(b);
    return bytes;
}

// One load-then-save case: the bytes on disk, what the list must hold after loading them, and the
// bytes a save must then write.
struct RoundTrip
{
    // Used as the suffix of the test name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::string file;
    std::vector<std::string> lines;
    // In these cases it is LF exactly when the file holds no CR, so a file without a break, even
    // an empty one, counts as LF.
    TLineBreakStyle style;
    // Every line followed by the break of the style, so "a\nb" gains a final break; zero lines
    // give no bytes.
    std::string saved;
};

std::vector<RoundTrip> RoundTrips()
{
    const std::string mib(std::size_t{1} << 20, 'x');
    const std::string all = AllBytes();
    // Breaks are cut from left to right, with CR LF taken as one: in "a\r\r\nb" the first CR ends
    // "a" and the pair ends an empty line. The s suffix keeps the text after a NUL, and the BOM is
    // a literal of its own because the "f" of "function" would otherwise be read as another hex
    // digit of \xBF.
    return {
        {"crlf", "a\r\nb\r\n", {"a", "b"}, TLineBreakStyle::CRLF, "a\r\nb\r\n"},
        {"lf_final_break", "a\nb\n", {"a", "b"}, TLineBreakStyle::LF, "a\nb\n"},
        {"lf_no_final_break", "a\nb", {"a", "b"}, TLineBreakStyle::LF, "a\nb\n"},
        {"lone_cr", "a\rb", {"a", "b"}, TLineBreakStyle::CRLF, "a\r\nb\r\n"},
        {"mixed",
         "a\nb\r\nc\rd",
         {"a", "b", "c", "d"},
         TLineBreakStyle::CRLF,
         "a\r\nb\r\nc\r\nd\r\n"},
        {"cr_cr_lf", "a\r\r\nb", {"a", "", "b"}, TLineBreakStyle::CRLF, "a\r\n\r\nb\r\n"},
        {"only_crlf", "\r\n", {""}, TLineBreakStyle::CRLF, "\r\n"},
        {"only_lf_lf", "\n\n", {"", ""}, TLineBreakStyle::LF, "\n\n"},
        {"final_cr", "a\r", {"a"}, TLineBreakStyle::CRLF, "a\r\n"},
        {"zero_bytes", "", {}, TLineBreakStyle::LF, ""},
        {"every_byte_in_a_line",
         all,
         {all.substr(0, 10), all.substr(11, 2), all.substr(14)},
         TLineBreakStyle::CRLF,
         all.substr(0, 10) + "\r\n" + all.substr(11, 2) + "\r\n" + all.substr(14) + "\r\n"},
        {"every_other_byte",
         AllBytesButBreaks() + "\n",
         {AllBytesButBreaks()},
         TLineBreakStyle::LF,
         AllBytesButBreaks() + "\n"},
        {"nul_first_in_small_file",
         "\0ab\nc\0\n"s,
         {"\0ab"s, "c\0"s},
         TLineBreakStyle::LF,
         "\0ab\nc\0\n"s},
        {"utf8_bom",
         "\xEF\xBB\xBF"
         "function f\r\n",
         {"\xEF\xBB\xBF"
          "function f"},
         TLineBreakStyle::CRLF,
         "\xEF\xBB\xBF"
         "function f\r\n"},
        {"tabs_trailing_blanks",
         "\tcall f()  \t\n  \n\t\n",
         {"\tcall f()  \t", "  ", "\t"},
         TLineBreakStyle::LF,
         "\tcall f()  \t\n  \n\t\n"},
        {"one_mib_line", mib + "\r\n", {mib}, TLineBreakStyle::CRLF, mib + "\r\n"},
        {"one_mib_line_no_break", mib, {mib}, TLineBreakStyle::LF, mib + "\n"},
    };
}

class LoadThenSave : public testing::TestWithParam<RoundTrip>
{
};

TEST_P(LoadThenSave, WritesTheExpectedBytes)
{
    const RoundTrip& c = GetParam();
    TempDir dir;
    const std::string path = dir.file("script.ai");
    WriteBytes(path, c.file);

    TSynEditStringList list;
    list.LoadFromFile(path);
    EXPECT_EQ(LinesOf(list), c.lines);
    EXPECT_EQ(list.LineBreakStyle(), c.style);
    EXPECT_EQ(list.Text(), c.saved);
    // A load is not an edit: it leaves nothing to undo and nothing unsaved.
    EXPECT_FALSE(list.Modified());
    EXPECT_FALSE(list.CanUndo());

    list.SaveToFile(path);
    EXPECT_EQ(ReadBytes(path), c.saved);
    // The save goes over the loaded file and must leave no helper file beside it.
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"script.ai"});

    // Bytes given directly load the same way.
    TSynEditStringList fromBytes;
    fromBytes.LoadFromBytes(c.file);
    EXPECT_EQ(LinesOf(fromBytes), c.lines);
    EXPECT_EQ(fromBytes.LineBreakStyle(), c.style);
}

// ValuesIn copies the cases, so the temporary vector may go; the lambda shows the case name in
// place of an index.
INSTANTIATE_TEST_SUITE_P(Files, LoadThenSave, testing::ValuesIn(RoundTrips()),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(LineBreakStyle, StartsCrLfAndOnlyALoadChangesIt)
{
    TSynEditStringList list;
    EXPECT_EQ(list.LineBreakStyle(), TLineBreakStyle::CRLF);
    // The text has only LF breaks, yet the style stays CRLF, and Text() joins the lines with that.
    list.SetText("x\ny\n");
    EXPECT_EQ(list.LineBreakStyle(), TLineBreakStyle::CRLF);
    EXPECT_EQ(list.Text(), "x\r\ny\r\n");

    list.LoadFromBytes("a\nb\n");
    EXPECT_EQ(list.LineBreakStyle(), TLineBreakStyle::LF);
    // New, typing and set-text keep the style of the last load.
    list.SetText("");
    list.Replace({1, 1}, {1, 1}, "typed\nmore", syn::TSynChangeReason::crInsert, {});
    list.SetText("s\r\nt\r\n");
    EXPECT_EQ(list.LineBreakStyle(), TLineBreakStyle::LF);
    EXPECT_EQ(list.Text(), "s\nt\n");

    // A failed load changes nothing either.
    EXPECT_NE(buffertest::ErrorOf([&] { list.LoadFromFile("no such file.ai"); }), "no error");
    EXPECT_EQ(list.LineBreakStyle(), TLineBreakStyle::LF);
}

TEST(SetText, CutsAtEveryBreakKindAndEmptiesTheHistories)
{
    TSynEditStringList list;
    list.SetText("one");
    list.Replace({4, 1}, {4, 1}, "!", syn::TSynChangeReason::crInsert, {});
    // Without a step to undo here, the check after the second SetText would prove nothing.
    ASSERT_TRUE(list.CanUndo());
    list.SetText("a\r\nb\rc\nd\r\n");
    EXPECT_EQ(LinesOf(list), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_FALSE(list.CanUndo());
    EXPECT_FALSE(list.CanRedo());
    EXPECT_FALSE(list.Modified());
}

// A list with no lines can still hold undo steps, so SetText must drop them even when there is no
// old text to remove. Kept, the deletion's step would put "a" and "b" back into a text it was not
// made for.
TEST(SetText, IntoAnEmptiedListStillDropsTheHistoryThatNoLongerFits)
{
    TSynEditStringList list;
    list.SetText("a\nb");
    list.DeleteLines(0, 2, syn::TSynChangeReason::crDelete, {});
    ASSERT_EQ(list.Count(), 0);
    ASSERT_TRUE(list.CanUndo());
    list.Clear(); // nothing to clear: the history stays
    EXPECT_TRUE(list.CanUndo());
    list.SetText("x\ny\nz");
    EXPECT_FALSE(list.CanUndo());
    EXPECT_FALSE(list.Undo(true).has_value());
    EXPECT_EQ(LinesOf(list), (std::vector<std::string>{"x", "y", "z"}));
}

TEST(Save, ZeroLinesGiveAnEmptyFileAndANewFileGetsTheUsualMode)
{
    TempDir dir;
    TSynEditStringList list;
    list.Clear();
    const std::string path = dir.file("new.j");
    list.SaveToFile(path);
    EXPECT_EQ(ReadBytes(path), "");

    // The mask can only be read by setting it, so it is set to 0 and put back at once. It belongs
    // to the whole process.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat st
    {
    };
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // With a mask of 022, for example, the file must get 0644.
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
}

TEST(Save, ChangesNothingInTheList)
{
    TempDir dir;
    TSynEditStringList list;
    list.SetText("a\nb");
    // Column 2 is just past the "a", so the line becomes "ac" and there is a step that the save
    // must keep.
    list.Replace({2, 1}, {2, 1}, "c", syn::TSynChangeReason::crInsert, {});
    list.SaveToFile(dir.file("out.ai"));
    EXPECT_EQ(LinesOf(list), (std::vector<std::string>{"ac", "b"}));
    EXPECT_TRUE(list.CanUndo());
    EXPECT_EQ(ReadBytes(dir.file("out.ai")), "ac\r\nb\r\n");
}

} // namespace
