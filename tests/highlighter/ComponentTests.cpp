// The highlighter as a component: attributes, roles, sample text, filter and change notification.
#include "SynEditError.h"
#include "TokenRender.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

using jass_test::RenderTokens;

namespace {

struct AttributeLook
{
    std::string_view name;
    syn::TSynHighlighterAttributes* (syn::TSynJASSSyn::*property)() const;
    syn::TFontStyles style;
    syn::TColor foreground;
};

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
        ASSERT_NE(attr, nullptr);
        EXPECT_EQ(attr->Name(), look.name);
        EXPECT_EQ(attr->Style(), look.style);
        EXPECT_EQ(attr->Foreground(), look.foreground);
        EXPECT_EQ(attr->Background(), syn::clNone);
        EXPECT_EQ(attr->DefaultStyle(), look.style);
        EXPECT_EQ(attr->DefaultForeground(), look.foreground);
        EXPECT_EQ(attr->DefaultBackground(), syn::clNone);
    }
    // The base keeps them sorted by display name.
    const std::string_view sorted[] = {"Comment", "Identifier", "Number", "Reserved word",
                                       "Space",   "String",     "Symbol"};
    for (int i = 0; i < hl.AttrCount(); ++i)
        EXPECT_EQ(hl.Attribute(i)->Name(), sorted[i]);
    EXPECT_EQ(hl.Attribute(7), nullptr);
    EXPECT_EQ(hl.Attribute(-1), nullptr);
    EXPECT_TRUE(hl.Enabled());
}

TEST(Component, AttributeForRole)
{
    const syn::TSynJASSSyn hl;
    EXPECT_EQ(hl.AttributeForRole(0), hl.CommentAttri());
    EXPECT_EQ(hl.AttributeForRole(1), hl.IdentifierAttri());
    EXPECT_EQ(hl.AttributeForRole(2), hl.KeyAttri());
    EXPECT_EQ(hl.AttributeForRole(3), hl.StringAttri());
    EXPECT_EQ(hl.AttributeForRole(4), hl.SpaceAttri());
    EXPECT_EQ(hl.AttributeForRole(5), hl.SymbolAttri());
    for (const int role : {6, -1, 100, 7, -2147483647 - 1})
        EXPECT_EQ(hl.AttributeForRole(role), nullptr) << role;
    for (int role = -10; role <= 10; ++role)
        EXPECT_NE(hl.AttributeForRole(role), hl.NumberAttri()) << role;
}

TEST(Component, AttributeOfEachTokenKind)
{
    syn::TSynJASSSyn hl;
    const std::pair<std::string_view, syn::TSynHighlighterAttributes*> cases[] = {
        {"// c", hl.CommentAttri()},    {"'a'", hl.CommentAttri()}, {"x", hl.IdentifierAttri()},
        {"if", hl.KeyAttri()},          {"12", hl.NumberAttri()},   {" ", hl.SpaceAttri()},
        {"\"s\"", hl.StringAttri()},    {"<=", hl.SymbolAttri()},   {";", hl.IdentifierAttri()},
        {"\x80", hl.IdentifierAttri()},
    };
    for (const auto& [line, attr] : cases) {
        SCOPED_TRACE(std::string(line));
        hl.StartLine(line, 0);
        EXPECT_EQ(hl.AttributeOfToken(), attr);
        hl.NextToken();
        ASSERT_TRUE(hl.AtLineEnd());
        EXPECT_EQ(hl.AttributeOfToken(), nullptr);
    }
}

TEST(Component, IdentifierCharSetIsTheIdentifierBytes)
{
    const syn::TSynJASSSyn hl;
    const auto chars = hl.IdentifierCharSet();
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
    EXPECT_EQ(text.size(), 367u);
    std::vector<std::string_view> lines;
    std::string_view rest = text;
    while (!rest.empty()) {
        const auto end = rest.find("\r\n");
        ASSERT_NE(end, std::string_view::npos) << "a line without CR LF";
        lines.push_back(rest.substr(0, end));
        rest.remove_prefix(end + 2);
    }
    ASSERT_EQ(lines.size(), 8u);
    for (const auto line : lines)
        EXPECT_EQ(line.find_first_of("\r\n"), std::string_view::npos);
    // With the highlighter's own looks: reserved words on lines 2, 3 and 6, a comment on 4.
    EXPECT_EQ(RenderTokens(lines[1]), "{1}This{5} {1}highlighter{5} {1}will{5} {1}recognize{5} "
                                      "{1}the{5} {1}words{5} {2}exitwhen{5} {2}and");
    EXPECT_EQ(RenderTokens(lines[3]), "{0}// This style of comments is also highlighted");
    EXPECT_EQ(RenderTokens(lines[4]).substr(0, 7), "{4}1235");
    EXPECT_EQ(RenderTokens(lines[2]).substr(0, 9), "{2}player");
    EXPECT_NE(RenderTokens(lines[2]).find("{6}\"Strings\"{4}."), std::string::npos);
    EXPECT_EQ(RenderTokens(lines[5]).substr(0, 5), "{2}if");
}

TEST(Component, FilterAndTitle)
{
    syn::TSynJASSSyn hl;
    EXPECT_EQ(hl.DefaultFilter(), "All files (*.*)|*.*");
    EXPECT_FALSE(hl.FilterDiffersFromDefault());
    EXPECT_EQ(hl.LanguageTitle(), "General Multi-Highlighter");
    for (const char* other : {"ALL FILES (*.*)|*.*", "All files (*.*)|*.* ", "", "*.j"}) {
        hl.SetDefaultFilter(other);
        EXPECT_TRUE(hl.FilterDiffersFromDefault()) << other;
    }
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

    key->SetForeground(key->Foreground());
    key->SetStyle(syn::fsBold);
    key->SetBackground(syn::clNone);
    EXPECT_EQ(editor.calls, 0);

    key->SetForeground(syn::clBlue);
    EXPECT_EQ(editor.calls, 1);
    key->SetForeground(syn::clBlue);
    EXPECT_EQ(editor.calls, 1);
    hl.CommentAttri()->SetStyle(syn::TFontStyles(syn::fsItalic) | syn::fsBold);
    hl.SpaceAttri()->SetBackground(syn::clSilver);
    EXPECT_EQ(editor.calls, 3);
    // The remembered defaults stay as the constructor left them.
    EXPECT_EQ(key->DefaultForeground(), syn::clNone);

    hl.BeginUpdate();
    hl.StringAttri()->SetForeground(syn::clRed);
    hl.NumberAttri()->SetForeground(syn::clTeal);
    EXPECT_EQ(editor.calls, 3);
    hl.EndUpdate();
    EXPECT_EQ(editor.calls, 4);

    hl.BeginUpdate();
    hl.EndUpdate();
    EXPECT_EQ(editor.calls, 4);

    hl.UnhookAttrChangeEvent(&editor);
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
    EXPECT_THROW(hl.RegisterAnother("Comment"), syn::ESynError);
    EXPECT_THROW(hl.RegisterAnother("Symbol"), syn::ESynError);
    EXPECT_EQ(hl.AttrCount(), 7);
    hl.RegisterAnother("comment"); // names compare with letter case
    EXPECT_EQ(hl.AttrCount(), 8);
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
    for (int i = 0; i < 3; ++i) {
        resumed += "{" + std::to_string(jass.TokenKindCode()) + "}" + jass.TokenText();
        jass.NextToken();
    }
    {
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
