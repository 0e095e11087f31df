// Word lists from the language layer's reading of API scripts: outline entries described by
// symbolAt, constant values taken from the declaration's own tokens.
#include "WordListBuilder.h"

#include "Checker.h"
#include "FileIO.h"
#include "JassLexicon.h"
#include "Lexer.h"
#include "SynEditError.h"

#include <algorithm>
#include <set>
#include <unordered_set>
#include <utility>

namespace wordlists {

namespace {

// Blanks and control bytes collapse to single spaces; the ends are trimmed. Control bytes would
// break the list file's lines or act as formatting codes.
std::string collapseSpace(std::string_view text)
{
    std::string out;
    // Set only once something has been written, so leading blanks never leave a space; a trailing
    // run sets it too, but no later character writes it out. "  4\t\t+ 1 " becomes "4 + 1".
    bool pendingSpace = false;
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up are negative; without the cast they would pass
        // as control bytes, and non-ASCII text would be lost.
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) {
            pendingSpace = !out.empty();
            continue;
        }
        if (pendingSpace)
            out += ' ';
        pendingSpace = false;
        out += c;
    }
    return out;
}

// Line `line` (1-based) of a script, cut where the lexer counts its breaks.
std::string_view lineOf(std::string_view text, std::uint32_t line)
{
    std::size_t start = 0;
    for (std::uint32_t current = 1; current < line; ++current) {
        std::size_t i = start;
        while (i < text.size() && jass::LineBreakLength(text, i) == 0)
            ++i;
        // The text ran out before the wanted line, so the result is empty and constantValue finds
        // no name in it.
        if (i >= text.size())
            return {};
        start = i + jass::LineBreakLength(text, i);
    }
    std::size_t end = start;
    while (end < text.size() && jass::LineBreakLength(text, end) == 0)
        ++end;
    return text.substr(start, end - start);
}

// The tokens after `= ` that follow the name at `column`, as written; empty without a value.
std::string constantValue(std::string_view line, std::uint32_t column)
{
    std::vector<jass::LexDiag> diags;
    std::vector<std::uint32_t> lineStarts;
    // The line is lexed on its own from its first byte, so token columns can be compared with the
    // outline's column. The diagnostics and line starts the lexer collects are dropped.
    jass::Lexer lexer(line, diags, lineStarts);
    bool afterName = false;
    bool inValue = false;
    std::uint32_t first = 0;
    std::uint32_t end = 0;
    for (jass::Token token = lexer.next(); token.kind != jass::Tok::End; token = lexer.next()) {
        if (token.kind == jass::Tok::Newline || token.kind == jass::Tok::Comment ||
            token.kind == jass::Tok::Annotation)
            break;
        if (inValue) {
            // Each further token moves the end, so the value reaches the last token before a
            // comment or break: for `constant integer A = 1 + 2 // x` the cut is " 1 + 2", which
            // collapses to "1 + 2".
            end = token.end();
        } else if (afterName) {
            if (token.kind != jass::Tok::Assign)
                return {};
            inValue = true;
            // Both offsets start just behind the `=`, so a line with nothing after it yields an
            // empty value and describe adds no " = " to the detail.
            first = token.end();
            end = first;
        } else if (token.kind == jass::Tok::Name && token.column == column) {
            afterName = true;
        }
    }
    return inValue ? collapseSpace(line.substr(first, end - first)) : std::string();
}

// Gives "integer a, real b" for two parameters and an empty string for none; describe relies on
// the empty case to choose the insert text.
std::string parameterList(const std::vector<jass::Parameter>& parameters)
{
    std::string list;
    for (const jass::Parameter& parameter : parameters) {
        if (!list.empty())
            list += ", ";
        list += parameter.type + ' ' + parameter.name;
    }
    return list;
}

// The entry of one outline entry, or false when it is nothing to complete (a variable).
bool describe(const jass::Analysis& analysis, const jass::OutlineEntry& entry,
              std::string_view text, Declaration& out)
{
    const std::optional<jass::SymbolInfo> symbol =
        analysis.symbolAt(jass::Position{entry.line, entry.column});
    if (!symbol)
        return false;
    // Set before the kind is known, so `out` may be partly filled when the result is false;
    // ReadDeclarations then discards it.
    out.name = symbol->name;
    switch (symbol->kind) {
    case jass::SymbolKind::Native:
    case jass::SymbolKind::Function: {
        const std::string parameters = parameterList(symbol->parameters);
        out.kind = symbol->type;
        out.detail = "(" + parameters + ")";
        // Without parameters the call is inserted complete, as "Name()"; with parameters it stops
        // after the opening bracket, where the arguments are to be typed.
        out.insert = out.name + (parameters.empty() ? "()" : "(");
        return true;
    }
    case jass::SymbolKind::Type:
        out.kind = "type";
        out.detail = symbol->type.empty() ? std::string() : "extends " + symbol->type;
        out.insert = out.name;
        return true;
    case jass::SymbolKind::Global: {
        if (!symbol->isConstant)
            return false;
        out.kind = "constant";
        out.detail = symbol->type;
        // The value is cut from the source line at the entry's position, giving a detail such as
        // "integer = 4". lineOf counts lines from the top of the script each time, so the cost
        // grows with the line number.
        const std::string value = constantValue(lineOf(text, entry.line), entry.column);
        if (!value.empty())
            out.detail += " = " + value;
        out.insert = out.name;
        return true;
    }
    case jass::SymbolKind::Parameter:
    case jass::SymbolKind::Local:
        break;
    }
    return false;
}

// Folding to upper case decides where an underscore sorts: '_' (0x5F) comes after 'Z' but before
// 'a', so "a_b" sorts after "aab", where lower-case folding would put it first. Other bytes stay
// as they are.
std::string foldAscii(std::string_view s)
{
    std::string out(s);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - ('a' - 'A'));
    }
    return out;
}

} // namespace

std::vector<Declaration> ReadDeclarations(const std::vector<ApiScript>& scripts)
{
    std::vector<Declaration> found;
    std::shared_ptr<const jass::Environment> environment = jass::Environment::Empty();
    for (const ApiScript& script : scripts) {
        const std::shared_ptr<const jass::Analysis> analysis =
            jass::CheckScript(script.text, script.name, environment);
        // Lines are gathered first because one line may carry several diagnostics; other
        // diagnostic classes don't keep a declaration out.
        std::unordered_set<std::uint32_t> brokenLines;
        for (const jass::Diagnostic& diagnostic : analysis->diagnostics()) {
            if (diagnostic.diagClass() == jass::DiagClass::Syn)
                brokenLines.insert(diagnostic.line);
        }
        for (const jass::OutlineEntry& entry : analysis->outline()) {
            Declaration declaration;
            if (!brokenLines.contains(entry.line) &&
                describe(*analysis, entry, script.text, declaration))
                found.push_back(std::move(declaration));
        }
        // The whole analysis is added, including entries left out of `found`, and the next script
        // is checked against it. The order of `scripts` therefore matters: a script using
        // another's types must come after it.
        environment = jass::Environment::Extend(environment, *analysis);
    }
    return found;
}

std::vector<Declaration> LanguageWords()
{
    std::vector<Declaration> words;
    // The empty detail makes ItemLine leave off the second tab, and the word itself is what gets
    // inserted.
    for (const std::string_view keyword : jass::lexicon::kKeywords)
        words.push_back({"keyword", std::string(keyword), {}, std::string(keyword)});
    for (const std::string_view type : jass::lexicon::kBuiltinTypes)
        words.push_back({"type", std::string(type), {}, std::string(type)});
    return words;
}

std::vector<Declaration> BlockTemplates()
{
    // The description is set in italics by the list's formatting codes, after a blank.
    struct Template
    {
        const char* name;
        const char* description;
        const char* insert;
    };
    static constexpr Template kTemplates[] = {
        {"call", "name(arguments)", "call name()"},
        {"constant", "integer NAME = value", "constant integer NAME = 0"},
        {"elseif", "condition then", "elseif condition then"},
        {"exitwhen", "condition", "exitwhen condition"},
        {"function", "name takes nothing returns nothing ... endfunction",
         "function name takes nothing returns nothing"},
        {"globals", "... endglobals", "globals"},
        {"if", "condition then ... endif", "if condition then"},
        {"local", "integer name = value", "local integer name = 0"},
        {"loop", "exitwhen condition ... endloop", "loop"},
        {"native", "name takes nothing returns nothing",
         "native name takes nothing returns nothing"},
        {"set", "name = value", "set name = value"},
        {"type", "name extends handle", "type name extends handle"},
    };
    std::vector<Declaration> templates;
    for (const Template& t : kTemplates)
        templates.push_back(
            {"block", t.name, std::string(" \x03I") + t.description + "\x03i", t.insert});
    return templates;
}

void SortAndDeduplicate(std::vector<Declaration>& declarations)
{
    // Stability is needed, not just tidy: names equal after folding keep their input order, which
    // is how BuildWordLists gets the keyword `if` ahead of the block `if`.
    std::stable_sort(declarations.begin(), declarations.end(),
                     [](const Declaration& a, const Declaration& b) {
                         return foldAscii(a.name) < foldAscii(b.name);
                     });
    // The key is the full item line plus the insert text, so the same function declared alike in
    // two scripts appears once, while one with other parameters stays as a second entry. The set
    // is captured by reference, so copies of the predicate share it.
    std::set<std::pair<std::string, std::string>> seen;
    std::erase_if(declarations, [&](const Declaration& d) {
        return !seen.emplace(ItemLine(d), d.insert).second;
    });
}

std::string ItemLine(const Declaration& declaration)
{
    // Gives "integer", tab, "Name", tab, "(integer a)". Tabs separate the fields, so no field may
    // contain a tab or line break; constant values meet this through collapseSpace.
    std::string line = declaration.kind + '\t' + declaration.name;
    if (!declaration.detail.empty())
        line += '\t' + declaration.detail;
    return line;
}

WordLists BuildWordLists(const std::vector<ApiScript>& scripts)
{
    std::vector<Declaration> declarations = ReadDeclarations(scripts);
    // Tested before the language's words are added, since after that the list would hardly ever be
    // empty.
    if (declarations.empty())
        throw syn::ESynError(std::string(kNoDeclarations));
    // The order of joining is the tie-break for the stable sort: language words, then templates,
    // then the scripts' declarations in file order.
    std::vector<Declaration> all = LanguageWords();
    std::vector<Declaration> templates = BlockTemplates();
    all.insert(all.end(), std::make_move_iterator(templates.begin()),
               std::make_move_iterator(templates.end()));
    all.insert(all.end(), std::make_move_iterator(declarations.begin()),
               std::make_move_iterator(declarations.end()));
    SortAndDeduplicate(all);

    WordLists lists;
    // One pass writes both texts, so line n of the inserts belongs to line n of the items.
    // Sorting, filtering or skipping for just one of them would make entries insert the wrong
    // text.
    for (const Declaration& d : all) {
        lists.items += ItemLine(d) + '\n';
        lists.inserts += d.insert + '\n';
    }
    lists.entries = all.size();
    return lists;
}

// Keeps the order of the file names, which ReadDeclarations depends on; a file that cannot be read
// throws and no partial result is returned.
std::vector<ApiScript> ReadApiScripts(const std::vector<std::string>& fileNames)
{
    std::vector<ApiScript> scripts;
    scripts.reserve(fileNames.size());
    for (const std::string& fileName : fileNames)
        scripts.push_back({fileName, syn::ReadFileText(fileName)});
    return scripts;
}

void CreateFolder(const std::string& folder)
{
    syn::CreateFolders(folder);
}

std::vector<std::string> WriteWordLists(const std::string& folder, const WordLists& lists)
{
    const std::string itemPath = syn::PathInFolder(folder, kItemListFile);
    const std::string insertPath = syn::PathInFolder(folder, kInsertListFile);
    // Both writers are constructed before the first Commit, so if setting up either one throws,
    // neither Commit is reached. Keep the two commits together at the end.
    syn::TSafeFileWrite itemFile(itemPath, lists.items.size(),
                                 [&](syn::FileWriter& writer) { writer.write(lists.items); });
    syn::TSafeFileWrite insertFile(insertPath, lists.inserts.size(),
                                   [&](syn::FileWriter& writer) { writer.write(lists.inserts); });
    insertFile.Commit();
    itemFile.Commit();
    // The item list comes first here although the insert list is committed first.
    return {itemPath, insertPath};
}

} // namespace wordlists
