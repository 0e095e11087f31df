// The JASS highlighter as a component: its attributes, their roles, and what it tells the editor.
#include "SynHighlighterJASS.h"

#include "SynHighlighterJASSLexicon.h"
#include "SynHighlighterJASSStrings.h"

#include <memory>

namespace syn {
namespace {

// Eight lines, each ending in CR LF.
constexpr std::string_view kSampleText =
    "Sample source for the Valdrenn highlighter\r\n"
    "This highlighter will recognize the words exitwhen and\r\n"
    "player as keywords. It will also highlight \"Strings\".\r\n"
    "// This style of comments is also highlighted\r\n"
    "1235 should be highlighted\r\n"
    "if != == >= <= == + - * / should be as well \r\n"
    "Has syntax completion Ctrl-Space to engage\r\n"
    "Save now should be fixed test it to make sure\r\n";

// The name comes from the JassText table and is copied into a string that the attribute is built
// from. The caller holds sole ownership until it hands the pointer to RegisterAttribute.
std::unique_ptr<TSynHighlighterAttributes> MakeAttribute(TJassText name)
{
    return std::make_unique<TSynHighlighterAttributes>(std::string(JassText(name)));
}

} // namespace

TSynJASSSyn::TSynJASSSyn()
{
    // This look also covers single-quoted literals, because they are scanned as jtComment.
    auto comment = MakeAttribute(TJassText::AttrComment);
    comment->SetStyle(fsItalic);
    comment->SetForeground(clNavy);
    // Style and colour are set before this line because the move leaves the local pointer null.
    // The field keeps only a plain, non-owning pointer.
    FCommentAttri = RegisterAttribute(std::move(comment));

    FIdentifierAttri = RegisterAttribute(MakeAttribute(TJassText::AttrIdentifier));

    auto key = MakeAttribute(TJassText::AttrReservedWord);
    key->SetStyle(fsBold);
    FKeyAttri = RegisterAttribute(std::move(key));

    FNumberAttri = RegisterAttribute(MakeAttribute(TJassText::AttrNumber));
    FSpaceAttri = RegisterAttribute(MakeAttribute(TJassText::AttrSpace));
    FStringAttri = RegisterAttribute(MakeAttribute(TJassText::AttrString));
    FSymbolAttri = RegisterAttribute(MakeAttribute(TJassText::AttrSymbol));

    // The looks set above become the remembered defaults.
    ConnectAttributeChanges();
    // ClassifyIdentifier calls through FKeywordTable without a null check, and its entries start
    // out null, so the table has to be built before any line is scanned.
    BuildKeywordTable();
    BuildRuleTable();
    SetDefaultFilter(std::string(JassText(TJassText::DefaultFilter)));
    FRangeState = 0;
}

// Numbers have no case here, so their attribute is reached through AttributeOfToken or NumberAttri
// instead. An unlisted role gives null, which callers must expect.
TSynHighlighterAttributes* TSynJASSSyn::AttributeForRole(int role) const
{
    switch (role) {
    case kRoleComment:
        return FCommentAttri;
    case kRoleIdentifier:
        return FIdentifierAttri;
    case kRoleKeyword:
        return FKeyAttri;
    case kRoleString:
        return FStringAttri;
    case kRoleWhitespace:
        return FSpaceAttri;
    case kRoleSymbol:
        return FSymbolAttri;
    default:
        return nullptr;
    }
}

TSynIdentChars TSynJASSSyn::IdentifierCharSet() const
{
    TSynIdentChars chars;
    // Bit b stands for byte value b, so '_' is bit 95.
    for (std::size_t b = 0; b < IdentCharFlags.size(); ++b)
        chars.set(b, IdentCharFlags[b]);
    return chars;
}

std::string TSynJASSSyn::SampleText() const
{
    return std::string(kSampleText);
}

bool TSynJASSSyn::FilterDiffersFromDefault() const
{
    // The constructor sets the filter from this same text entry; both places must keep naming the
    // same one.
    return DefaultFilter() != JassText(TJassText::DefaultFilter);
}

std::string TSynJASSSyn::LanguageTitle() const
{
    return std::string(JassText(TJassText::LanguageTitle));
}

// Depends on the current FTokenKind, which starts as jtLineEnd, so the result is null before a
// first token is read.
TSynHighlighterAttributes* TSynJASSSyn::AttributeOfToken() const
{
    switch (FTokenKind) {
    case jtComment:
        return FCommentAttri;
    case jtIdentifier:
    // Bytes that fit no other kind share the identifier look.
    case jtOther:
        return FIdentifierAttri;
    case jtKeyword:
        return FKeyAttri;
    case jtNumber:
        return FNumberAttri;
    case jtSpace:
        return FSpaceAttri;
    case jtString:
        return FStringAttri;
    case jtSymbol:
        return FSymbolAttri;
    // These kinds have no attribute in this class and fall through to the null return.
    case jtLineEnd:
    case jtDirective:
    case jtPlaceholder:
        break;
    }
    return nullptr;
}

} // namespace syn
