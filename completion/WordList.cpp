// Loading a word list: the whole file at once, cut into lines.
#include "WordList.h"

#include "FileIO.h"
#include "LineCutter.h"

namespace syn {

void WordList::LoadFromFile(const std::string& fileName)
{
    SetText(ReadFileText(fileName));
}

void WordList::SetText(std::string_view bytes)
{
    // A NUL ends the text: nothing after it is an entry.
    if (const auto nul = bytes.find('\0'); nul != std::string_view::npos)
        bytes = bytes.substr(0, nul);
    m_lines = CutLines(bytes);
}

} // namespace syn
