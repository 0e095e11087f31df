// The highlighter as a component: attributes, roles, sample text, filter and change notification.
#include "SynEditError.h"
#include "SynHighlighterVJASS.h"
#include "TokenRender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

using namespace std::string_view_literals;

using jass_test::RenderLines;
using jass_test::RenderTokens;

namespace {

// One expected look per row. Because the getter is stored as a member pointer, the same rows can
// be run against a plain highlighter and against one derived from it.
struct AttributeLook
{
    std::string_view name;
    syn::TSynHighlighterAttributes* (syn::TSynJASSSyn::*property)() const;
    syn::TFontStyles style;
    syn::TColor foreground;
};

// Rows are found through their getter, so their order carries no meaning; the sorted order by
// name, where Number precedes Reserved word, is checked separately.
const AttributeLook kDefaultLooks[] = {
    {"Comment", &syn::TSynJASSSyn::CommentAttri, syn::fsItalic, syn::clNavy},
    {"Identifier", &syn::TSynJASSSyn::IdentifierAttri, {}, syn::clNone},
    {"Reserved word", &syn::TSynJASSSyn::KeyAttri, syn::fsBold, syn::clNone},
    {"Number", &syn::TSynJASSSyn::NumberAttri, {}, syn::clNone},
    {"Space", &syn::TSynJASSSyn::SpaceAttri, {}, syn::clNone},
    {"String", &syn::TSynJASSSyn::StringAttri, {}, syn::clNone},
    {"Symbol", &syn::TSynJASSSyn::SymbolAttri, {}, syn::clNone},
};

TEST(Component, SevenAttributesWithTheirDefaultLooks)
{
    const syn::TSynJASSSyn hl;
    ASSERT_EQ(hl.AttrCount(), 7);
    for (const auto& look : kDefaultLooks) {
        SCOPED_TRACE(std::string(look.name));
        const auto* attr = (hl.*look.property)();
        // ASSERT rather than EXPECT: the lines below dereference the pointer, so a null must end
        // the test here.
        ASSERT_NE(attr, nullptr);
        EXPECT_EQ(attr->Name(), look.name);
        EXPECT_EQ(attr->Style(), look.style);
        EXPECT_EQ(attr->Foreground(), look.foreground);
        EXPECT_EQ(attr->Background(), syn::clNone);
        // On a fresh object the remembered defaults and the current values agree; only later
        // setter calls make them part.
        EXPECT_EQ(attr->DefaultStyle(), look.style);
        EXPECT_EQ(attr->DefaultForeground(), look.foreground);
        EXPECT_EQ(attr->DefaultBackground(), syn::clNone);
    }
    // The base keeps them sorted by display name.
    const std::string_view sorted[] = {"Comment", "Identifier", "Number", "Reserved word",
                                       "Space",   "String",     "Symbol"};
    for (int i = 0; i < hl.AttrCount(); ++i)
        EXPECT_EQ(hl.Attribute(i)->Name(), sorted[i]);
    // Seven attributes take indexes 0 to 6, so 7 is the first past the end. Both out-of-range
    // sides answer with null instead of throwing.
    EXPECT_EQ(hl.Attribute(7), nullptr);
    EXPECT_EQ(hl.Attribute(-1), nullptr);
    EXPECT_TRUE(hl.Enabled());
}

// Roles are a numbering of their own, apart from token kinds: a string is role 3 here, while the
// renderer marks its token as kind 6.
TEST(Component, AttributeForRole)
{
    const syn::TSynJASSSyn hl;
    EXPECT_EQ(hl.AttributeForRole(0), hl.CommentAttri());
    EXPECT_EQ(hl.AttributeForRole(1), hl.IdentifierAttri());
    EXPECT_EQ(hl.AttributeForRole(2), hl.KeyAttri());
    EXPECT_EQ(hl.AttributeForRole(3), hl.StringAttri());
    EXPECT_EQ(hl.AttributeForRole(4), hl.SpaceAttri());
    EXPECT_EQ(hl.AttributeForRole(5), hl.SymbolAttri());
    // The last value is the lowest 32-bit int. It is written as a subtraction because 2147483648
    // does not fit an int, and a literal of a wider type would break the type deduction of the
    // braced list.
    for (const int role : {6, -1, 100, 7, -2147483647 - 1})
        EXPECT_EQ(hl.AttributeForRole(role), nullptr) << role;
    // No role leads to the number attribute. Roles outside 0 to 5 pass as well, since they give
    // null and the number attribute is not null.
    for (int role = -10; role <= 10; ++role)
        EXPECT_NE(hl.AttributeForRole(role), hl.NumberAttri()) << role;
}

TEST(Component, AttributeOfEachTokenKind)
{
    syn::TSynJASSSyn hl;
    // Each text must scan as exactly one token, or the line-end check below fails. Less obvious
    // pairs: a quoted 'a' takes the comment look, and both a semicolon and the byte 0x80 take the
    // identifier look.
    const std::pair<std::string_view, syn::TSynHighlighterAttributes*> cases[] = {
        {"// c", hl.CommentAttri()},    {"'a'", hl.CommentAttri()}, {"x", hl.IdentifierAttri()},
        {"if", hl.KeyAttri()},          {"12", hl.NumberAttri()},   {" ", hl.SpaceAttri()},
        {"\"s\"", hl.StringAttri()},    {"<=", hl.SymbolAttri()},   {";", hl.IdentifierAttri()},
        {"\x80", hl.IdentifierAttri()},
    };
    for (const auto& [line, attr] : cases) {
        SCOPED_TRACE(std::string(line));
        // StartLine already stands on the first token, so its attribute can be read before any
        // NextToken.
        hl.StartLine(line, 0);
        EXPECT_EQ(hl.AttributeOfToken(), attr);
        hl.NextToken();
        ASSERT_TRUE(hl.AtLineEnd());
        // Past the last token there is nothing to colour, and callers get null rather than the
        // space attribute.
        EXPECT_EQ(hl.AttributeOfToken(), nullptr);
    }
}

TEST(Component, IdentifierCharSetIsTheIdentifierBytes)
{
    const syn::TSynJASSSyn hl;
    const auto chars = hl.IdentifierCharSet();
    // The fixed count catches a change made to the set and the flag table together, which the
    // byte-by-byte comparison below would let through.
    EXPECT_EQ(chars.count(), 53u);
    for (std::size_t b = 0; b < 256; ++b)
        EXPECT_EQ(chars.test(b), syn::IdentCharFlags[b]) << b;
    EXPECT_FALSE(chars.test('0'));
    EXPECT_TRUE(chars.test('_'));
}

TEST(Component, SampleTextHasEightCrLfLines)
{
    const syn::TSynJASSSyn hl;
    const std::string text = hl.SampleText();
    // The size includes the line breaks: eight CR LF pairs take 16 bytes, which leaves 351 bytes
    // of visible text.
    EXPECT_EQ(text.size(), 367u);
    std::vector<std::string_view> lines;
    // The collected lines are views into text, so text has to stay alive and unmodified until the
    // last check.
    std::string_view rest = text;
    while (!rest.empty()) {
        const auto end = rest.find("\r\n");
        // The assertion also keeps the loop sound: with npos, end + 2 would wrap round to 1 and
        // the loop would go on cutting wrong lines byte by byte. It requires a break after the
        // last line too.
        ASSERT_NE(end, std::string_view::npos) << "a line without CR LF";
        lines.push_back(rest.substr(0, end));
        rest.remove_prefix(end + 2);
    }
    // Stops before the fixed indexes below could reach past the vector.
    ASSERT_EQ(lines.size(), 8u);
    // The split looks for the CR LF pair only, so a lone CR or LF would still sit inside a line
    // and shows up here.
    for (const auto line : lines)
        EXPECT_EQ(line.find_first_of("\r\n"), std::string_view::npos);
    // With the highlighter's own looks: reserved words on lines 2, 3 and 6, a comment on 4.
    EXPECT_EQ(RenderTokens(lines[1]), "{1}This{5} {1}highlighter{5} {1}will{5} {1}recognize{5} "
                                      "{1}the{5} {1}words{5} {2}exitwhen{5} {2}and");
    EXPECT_EQ(RenderTokens(lines[3]), "{0}// This style of comments is also highlighted");
    // The marker counts towards the length: "{4}1235" is 3 + 4 = 7 bytes, so only the start of the
    // line is compared.
    EXPECT_EQ(RenderTokens(lines[4]).substr(0, 7), "{4}1235");
    EXPECT_EQ(RenderTokens(lines[2]).substr(0, 9), "{2}player");
    // In plain JASS the lone dot after the string is rendered as kind 4, a number; the vJASS
    // sample expects kind 7 for its dot.
    EXPECT_NE(RenderTokens(lines[2]).find("{6}\"Strings\"{4}."), std::string::npos);
    EXPECT_EQ(RenderTokens(lines[5]).substr(0, 5), "{2}if");
}

TEST(Component, FilterAndTitle)
{
    syn::TSynJASSSyn hl;
    EXPECT_EQ(hl.DefaultFilter(), "All files (*.*)|*.*");
    EXPECT_FALSE(hl.FilterDiffersFromDefault());
    EXPECT_EQ(hl.LanguageTitle(), "General Multi-Highlighter");
    // The comparison is exact: other letter case, one trailing blank or an empty filter already
    // counts as different.
    for (const char* other : {"ALL FILES (*.*)|*.*", "All files (*.*)|*.* ", "", "*.j"}) {
        hl.SetDefaultFilter(other);
        EXPECT_TRUE(hl.FilterDiffersFromDefault()) << other;
    }
    // The answer depends on the present text, not on whether the filter was ever set, so restoring
    // the text makes it false again.
    hl.SetDefaultFilter("All files (*.*)|*.*");
    EXPECT_FALSE(hl.FilterDiffersFromDefault());
}

class CountingListener : public syn::THighlighterListener
{
public:
    void HighlighterAttrChanged() override { ++calls; }
    int calls = 0;
};

TEST(Component, AttributeChangesReachAHookedListenerOnlyOnARealChange)
{
    syn::TSynJASSSyn hl;
    CountingListener editor;
    hl.HookAttrChangeEvent(&editor);
    auto* key = hl.KeyAttri();

    // Each setter gets the value the attribute already has, bold and clNone being the defaults of
    // reserved words, so no call may arrive.
    key->SetForeground(key->Foreground());
    key->SetStyle(syn::fsBold);
    key->SetBackground(syn::clNone);
    EXPECT_EQ(editor.calls, 0);

    key->SetForeground(syn::clBlue);
    EXPECT_EQ(editor.calls, 1);
    key->SetForeground(syn::clBlue);
    EXPECT_EQ(editor.calls, 1);
    // Italic is already set, and adding bold makes it a real change. With the background change on
    // the next line the count goes from 1 to 3.
    hl.CommentAttri()->SetStyle(syn::TFontStyles(syn::fsItalic) | syn::fsBold);
    hl.SpaceAttri()->SetBackground(syn::clSilver);
    EXPECT_EQ(editor.calls, 3);
    // The remembered defaults stay as the constructor left them.
    EXPECT_EQ(key->DefaultForeground(), syn::clNone);

    // Changes between BeginUpdate and EndUpdate are gathered: two attributes change, yet the count
    // moves only from 3 to 4, and only at EndUpdate.
    hl.BeginUpdate();
    hl.StringAttri()->SetForeground(syn::clRed);
    hl.NumberAttri()->SetForeground(syn::clTeal);
    EXPECT_EQ(editor.calls, 3);
    hl.EndUpdate();
    EXPECT_EQ(editor.calls, 4);

    // A bracket without a change inside it stays silent.
    hl.BeginUpdate();
    hl.EndUpdate();
    EXPECT_EQ(editor.calls, 4);

    hl.UnhookAttrChangeEvent(&editor);
    // Blue to red is a real change, so the unchanged count shows that the listener is no longer
    // reached.
    key->SetForeground(syn::clRed);
    EXPECT_EQ(editor.calls, 4);
}

// A highlighter that tries to register a second attribute under an existing name.
class DuplicateNameHighlighter : public syn::TSynJASSSyn
{
public:
    void RegisterAnother(std::string name)
    {
        RegisterAttribute(std::make_unique<syn::TSynHighlighterAttributes>(std::move(name)));
    }
};

TEST(Component, DuplicateAttributeNameIsRefused)
{
    DuplicateNameHighlighter hl;
    // A refused name must leave the list as it was, which the count of 7 below confirms.
    EXPECT_THROW(hl.RegisterAnother("Comment"), syn::ESynError);
    EXPECT_THROW(hl.RegisterAnother("Symbol"), syn::ESynError);
    EXPECT_EQ(hl.AttrCount(), 7);
    hl.RegisterAnother("comment"); // names compare with letter case
    EXPECT_EQ(hl.AttrCount(), 8);
}

// The vJASS highlighter: JASS's seven attributes with their looks, and two of its own.
TEST(VJassComponent, NineAttributesWithTheirDefaultLooks)
{
    const syn::TSynVJASSSyn hl;
    ASSERT_EQ(hl.AttrCount(), 9);
    for (const auto& look : kDefaultLooks) {
        SCOPED_TRACE(std::string(look.name));
        const auto* attr = (hl.*look.property)();
        EXPECT_EQ(attr->Name(), look.name);
        EXPECT_EQ(attr->Style(), look.style);
        EXPECT_EQ(attr->DefaultForeground(), look.foreground);
    }
    const auto* directive = hl.DirectiveAttri();
    EXPECT_EQ(directive->Name(), "Directive");
    EXPECT_EQ(directive->Style(), syn::TFontStyles(syn::fsBold));
    EXPECT_EQ(directive->DefaultForeground(), 0x0060C0u);
    EXPECT_EQ(directive->Background(), syn::clNone);
    const auto* placeholder = hl.PlaceholderAttri();
    EXPECT_EQ(placeholder->Name(), "Macro placeholder");
    EXPECT_EQ(placeholder->DefaultBackground(), 0xC0FFFFu);
    EXPECT_EQ(placeholder->Foreground(), syn::clNone);
    // The two added names sort in between, at indexes 1 and 3, and shift the others: Number moves
    // from index 2 to 4. An index is therefore not interchangeable between the two highlighters.
    const std::string_view sorted[] = {
        "Comment", "Directive", "Identifier", "Macro placeholder", "Number", "Reserved word",
        "Space",   "String",    "Symbol"};
    for (int i = 0; i < hl.AttrCount(); ++i)
        EXPECT_EQ(hl.Attribute(i)->Name(), sorted[i]);
    // The roles are JASS's.
    EXPECT_EQ(hl.AttributeForRole(0), hl.CommentAttri());
    EXPECT_EQ(hl.AttributeForRole(3), hl.StringAttri());
    EXPECT_EQ(hl.AttributeForRole(6), nullptr);
}

TEST(VJassComponent, AttributeOfEachTokenKind)
{
    syn::TSynVJASSSyn hl;
    const std::pair<std::string_view, syn::TSynHighlighterAttributes*> cases[] = {
        {"//! novjass", hl.DirectiveAttri()},
        {"/* c */", hl.CommentAttri()},
        {"struct", hl.KeyAttri()},
        {"a", hl.IdentifierAttri()},
        {":", hl.SymbolAttri()},
        {"\"s\"", hl.StringAttri()},
    };
    for (const auto& [line, attr] : cases) {
        SCOPED_TRACE(std::string(line));
        // The vJASS scan carries a range from one line to the next, so each case starts from a
        // cleared one and cannot inherit what a directive before it opened.
        hl.ClearRange();
        hl.StartLine(line, 0);
        EXPECT_EQ(hl.AttributeOfToken(), attr);
    }
    hl.ClearRange();
    hl.StartLine("//! textmacro M", 0);
    // The macro line is scanned to its end before the next one starts, so that the open textmacro
    // is in force when $NAME$ is read; that makes it a placeholder.
    hl.ScanToLineEnd();
    hl.StartLine("$NAME$", 1);
    EXPECT_EQ(hl.TokenKind(), syn::jtPlaceholder);
    EXPECT_EQ(hl.AttributeOfToken(), hl.PlaceholderAttri());
    hl.NextToken();
    EXPECT_EQ(hl.AttributeOfToken(), nullptr);
}

TEST(VJassComponent, DialectTitleAndFactory)
{
    const syn::TSynVJASSSyn vjass;
    const syn::TSynJASSSyn jass;
    EXPECT_EQ(vjass.Dialect(), syn::TJassDialect::vJass);
    EXPECT_EQ(jass.Dialect(), syn::TJassDialect::Jass);
    EXPECT_EQ(vjass.LanguageTitle(), "vJASS");
    EXPECT_EQ(vjass.DefaultFilter(), "All files (*.*)|*.*");
    EXPECT_FALSE(vjass.FilterDiffersFromDefault());
    EXPECT_EQ(vjass.IdentifierCharSet(), jass.IdentifierCharSet());
    // The attribute count tells which class the factory built: 9 for vJASS, 7 for JASS.
    const auto made = syn::NewJassHighlighter(syn::TJassDialect::vJass);
    EXPECT_EQ(made->Dialect(), syn::TJassDialect::vJass);
    EXPECT_EQ(made->AttrCount(), 9);
    EXPECT_EQ(syn::NewJassHighlighter(syn::TJassDialect::Jass)->AttrCount(), 7);
}

// The sample shows every vJASS look and leaves the scan outside every region.
TEST(VJassComponent, SampleTextShowsTheLooks)
{
    syn::TSynVJASSSyn hl;
    const std::string text = hl.SampleText();
    // Also guards the subtraction below, which would wrap round on a text shorter than two bytes.
    ASSERT_TRUE(text.ends_with("\r\n"));
    std::string lines = text.substr(0, text.size() - 2);
    // Counted before the CRs are erased, because afterwards a CR without its LF would vanish
    // unnoticed.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'),
              std::count(text.begin(), text.end(), '\n'));
    std::erase(lines, '\r');
    const std::string rendered = RenderLines(hl, lines);
    // Each piece is a kind number with the start of its token, found anywhere in the output. Notes
    // is an ordinary word rendered as a comment, and the endnovjass line after it is a directive
    // again.
    for (const std::string_view part :
         {"{2}library"sv, "{0}/* a /* nested */ comment */"sv, "{2}thistype"sv,
          "{9}//! textmacro"sv, "{10}$NAME$"sv, "{2}SCOPE_PREFIX"sv, "{6}\"Point\""sv, "{7}."sv,
          "{1}x"sv, "{0}Notes"sv, "{9}//! endnovjass"sv})
        EXPECT_NE(rendered.find(part), std::string::npos) << part;
    // RenderLines leaves the highlighter at the end of the sample, and 0 is the range outside
    // every region.
    EXPECT_EQ(hl.CurrentRange(), 0);
}

TEST(VJassComponent, ItsOwnAttributesNotifyTheEditor)
{
    syn::TSynVJASSSyn hl;
    CountingListener editor;
    hl.HookAttrChangeEvent(&editor);
    hl.DirectiveAttri()->SetForeground(syn::clBlue);
    hl.PlaceholderAttri()->SetStyle(syn::fsUnderline);
    hl.KeyAttri()->SetForeground(syn::clBlue);
    EXPECT_EQ(editor.calls, 3);
    // The listener is declared after the highlighter and destroyed before it, so it is unhooked
    // while both still exist.
    hl.UnhookAttrChangeEvent(&editor);
}

} // namespace

TEST(Component, AScanResumesWhereItWasAfterAnotherScanInBetween)
{
    syn::TSynJASSSyn jass;
    const std::string_view first = "call KillUnit(u) // done";
    const std::string_view other = "if x == 'hfoo' then";
    const std::string expected = RenderTokens(first);

    std::string resumed;
    jass.StartLine(first, 0);
    // Three steps record "call", the blank and "KillUnit". The scan then stands on the opening
    // parenthesis, which is not recorded yet and becomes the first token of the second loop.
    for (int i = 0; i < 3; ++i) {
        resumed += "{" + std::to_string(jass.TokenKindCode()) + "}" + jass.TokenText();
        jass.NextToken();
    }
    {
        // The scope object keeps the scan position and puts it back in its destructor, so the
        // inner braces decide when the first line returns.
        const syn::TSynScanScope interruption(jass);
        jass.StartLine(other, 7);
        jass.ScanToLineEnd();
    }
    EXPECT_EQ(jass.LineIndex(), 0);
    while (!jass.AtLineEnd()) {
        resumed += "{" + std::to_string(jass.TokenKindCode()) + "}" + jass.TokenText();
        jass.NextToken();
    }
    EXPECT_EQ(resumed, expected);
}
