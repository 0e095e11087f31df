// The declarations of a JASS API script that are worth completing, and the word-list lines
// they turn into.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace wordlists {

struct Declaration
{
    std::string kind; // return type of a native or function, "type" or "constant"
    std::string name;
    std::string detail; // "(integer a, real b)", "extends handle", "integer = 4"
    std::string insert; // what accepting the entry puts into the text
};

// Every `native`, `constant native`, `function`, `constant` and `type` declaration, one per line,
// in file order. Comments are skipped; lines that are not such declarations are ignored.
std::vector<Declaration> ParseDeclarations(std::string_view script);

// Sorts by name (ASCII letters without regard to case, file order among equals) and drops
// declarations whose item and insert lines repeat an earlier one.
void SortAndDeduplicate(std::vector<Declaration>& declarations);

// kind TAB name [TAB detail]: the name is the match text and is shown in bold.
std::string ItemLine(const Declaration& declaration);

} // namespace wordlists
