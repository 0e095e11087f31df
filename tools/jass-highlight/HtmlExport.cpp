// HTML export: each token in a span of its attribute's look, text escaped and decoded to UTF-8.
#include "HtmlExport.h"

#include "CodePage.h"
#include "LineCutter.h"
#include "SynHighlighterVJASS.h"
#include "TextCodec.h"

#include <cstdio>
#include <map>

namespace jass_highlight {
namespace {

using syn::TSynHighlighterAttributes;
using syn::TSynJASSSyn;

// The looks the main window gives the highlighter over its own defaults (the vJASS attributes
// keep theirs).
void ApplyMainWindowLooks(TSynJASSSyn& hl)
{
    hl.StringAttri()->SetForeground(syn::clRed);
    hl.KeyAttri()->SetForeground(syn::clBlue);
    hl.NumberAttri()->SetForeground(syn::clTeal);
    hl.SymbolAttri()->SetStyle(syn::fsBold);
    hl.SymbolAttri()->SetForeground(syn::clFuchsia);
    hl.CommentAttri()->SetForeground(syn::clOlive);
}

// Control bytes have no place in an HTML page: they show as their control pictures (NUL as
// U+2400), and the five bytes Windows-1252 leaves undefined as the replacement character.
char32_t Displayed(char32_t cp)
{
    if (cp == '\t')
        return cp;
    if (cp < 0x20)
        return 0x2400 + cp;
    if (cp == 0x7F)
        return 0x2421;
    if (cp >= 0x80 && cp < 0xA0)
        return 0xFFFD;
    return cp;
}

// The bytes read through `codec`, escaped for the page, which is UTF-8.
void AppendText(std::string& out, std::string_view bytes, syn::TTextCodec codec)
{
    for (std::size_t pos = 0; pos < bytes.size();) {
        const syn::TDecodedChar ch = codec.Decode(bytes, pos);
        pos += static_cast<std::size_t>(ch.Length);
        switch (ch.Valid ? ch.CodePoint : 0xFFFD) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            syn::AppendUtf8(ch.Valid ? Displayed(ch.CodePoint) : 0xFFFD, out);
        }
    }
}

std::string CssColor(syn::TColor c)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", syn::redOf(c), syn::greenOf(c), syn::blueOf(c));
    return buf;
}

// The CSS declarations of an attribute's look; empty when it has none of its own.
std::string CssOf(const TSynHighlighterAttributes& attr)
{
    std::string css;
    if (attr.Foreground() != syn::clNone && !syn::isSystemColor(attr.Foreground()))
        css += "color: " + CssColor(attr.Foreground()) + "; ";
    if (attr.Background() != syn::clNone && !syn::isSystemColor(attr.Background()))
        css += "background-color: " + CssColor(attr.Background()) + "; ";
    if (attr.Style().contains(syn::fsBold))
        css += "font-weight: bold; ";
    if (attr.Style().contains(syn::fsItalic))
        css += "font-style: italic; ";
    if (attr.Style().contains(syn::fsUnderline) || attr.Style().contains(syn::fsStrikeOut)) {
        css += "text-decoration:";
        if (attr.Style().contains(syn::fsUnderline))
            css += " underline";
        if (attr.Style().contains(syn::fsStrikeOut))
            css += " line-through";
        css += "; ";
    }
    if (!css.empty())
        css.pop_back();
    return css;
}

// "Reserved word" gives the class "reserved-word".
std::string ClassName(const TSynHighlighterAttributes& attr)
{
    std::string name;
    for (const char c : attr.Name())
        name += c == ' ' ? '-'
                         : static_cast<char>(syn::codepage::ToLower(static_cast<unsigned char>(c)));
    return name;
}

} // namespace

std::string ExportHtml(std::string_view script, std::string_view title, syn::TJassDialect dialect)
{
    const auto highlighter = syn::NewJassHighlighter(dialect);
    TSynJASSSyn& hl = *highlighter;
    ApplyMainWindowLooks(hl);

    std::map<const TSynHighlighterAttributes*, std::string> classes;
    std::string out = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>";
    // File names are UTF-8, whatever the script's bytes are.
    AppendText(out, title, syn::TTextCodec(syn::TTextEncoding::Utf8));
    out +=
        "</title>\n<style>\npre.jass { font-family: \"Courier New\", monospace; tab-size: 4; }\n";
    for (int i = 0; i < hl.AttrCount(); ++i) {
        const auto* attr = hl.Attribute(i);
        const std::string css = CssOf(*attr);
        if (css.empty())
            continue;
        classes[attr] = ClassName(*attr);
        out += "pre.jass ." + classes[attr] + " { " + css + " }\n";
    }
    // A parser drops the newline right after <pre>, so an empty first line needs one of its own.
    out += "</style>\n</head>\n<body>\n<pre class=\"jass\">\n";

    const syn::TTextCodec script1252(syn::TTextEncoding::Windows1252);
    int lineIndex = 0;
    syn::ForEachLine(script, [&](std::string_view line) {
        for (hl.StartLine(line, lineIndex++); !hl.AtLineEnd(); hl.NextToken()) {
            const auto cls = classes.find(hl.AttributeOfToken());
            if (cls == classes.end()) {
                AppendText(out, hl.TokenView(), script1252);
                continue;
            }
            out += "<span class=\"" + cls->second + "\">";
            AppendText(out, hl.TokenView(), script1252);
            out += "</span>";
        }
        out += '\n';
    });
    out += "</pre>\n</body>\n</html>\n";
    return out;
}

} // namespace jass_highlight
