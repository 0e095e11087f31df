// Completion word lists built from JASS API scripts: the declarations worth completing, read
// through the language layer, and the JASS keywords and built-in types. jass-wordlists and the
// editor's Tools menu both build their lists here, so they follow the same rules.
#pragma once

#include "FileIO.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace wordlists {

inline constexpr const char* kItemListFile = "unitsItemList.txt";
inline constexpr const char* kInsertListFile = "unitsInsertList.txt";
inline constexpr std::string_view kCannotCreateFolder = syn::kCannotCreateFolder;
inline constexpr std::string_view kNoDeclarations =
    "No native, function, constant or type found; nothing written";

struct Declaration
{
    std::string kind; // return type of a native or function, "type", "constant" or "keyword"
    std::string name;
    std::string detail; // "(integer a, real b)", "extends handle", "integer = 4"
    std::string insert; // what accepting the entry puts into the text
};

struct ApiScript
{
    std::string name;
    std::string text;
};

// Every native, function, type and constant global the scripts declare, in file order, each
// script checked with the declarations of those before it. A declaration on a line with a syntax
// error is left out: the parser's recovery guessed its missing parts.
std::vector<Declaration> ReadDeclarations(const std::vector<ApiScript>& scripts);

// The JASS keywords and built-in types, from the language layer's lexicon.
std::vector<Declaration> LanguageWords();

// The block templates the shipped default lists offer beside the keywords (kind "block": `if`
// inserts "if condition then", `loop` inserts "loop", …), entry for entry as they stand there.
std::vector<Declaration> BlockTemplates();

// Sorts by name (ASCII letters without regard to case, the earlier first among equals) and drops
// declarations whose item and insert lines repeat an earlier one.
void SortAndDeduplicate(std::vector<Declaration>& declarations);

// kind TAB name [TAB detail]: the name is the match text and is shown in bold.
std::string ItemLine(const Declaration& declaration);

struct WordLists
{
    std::string items;   // unitsItemList.txt, one entry per line
    std::string inserts; // unitsInsertList.txt, line for line
    std::size_t entries = 0;
};

// The two lists for the scripts' declarations, the language's words and the block templates,
// sorted (a template after the keyword of its name). Throws ESynError
// kNoDeclarations when the scripts declare nothing, so that a wrong file cannot replace good lists
// with the keywords alone.
WordLists BuildWordLists(const std::vector<ApiScript>& scripts);

// Reads the script files through the file layer; throws ESynError "Cannot open file %s".
std::vector<ApiScript> ReadApiScripts(const std::vector<std::string>& fileNames);

// Creates the folder and its parents when missing; throws ESynError kCannotCreateFolder.
void CreateFolder(const std::string& folder);

// Writes both lists into the folder, each complete on disk before either replaces its old file;
// a failure leaves the old lists as they were. Returns the two paths, item list first.
std::vector<std::string> WriteWordLists(const std::string& folder, const WordLists& lists);

} // namespace wordlists
