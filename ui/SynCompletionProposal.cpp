// Loading of the word lists.
#include "SynCompletionProposal.h"

#include "LineCutter.h"
#include "SynEditError.h"

#include <array>
#include <filesystem>
#include <fstream>

namespace ui {

void TCompletionList::LoadFromFile(const std::string& name)
{
    std::error_code error;
    std::ifstream file;
    if (!std::filesystem::is_directory(name, error))
        file.open(name, std::ios::binary);
    if (!file.is_open())
        throw syn::ESynError(syn::FormatMessage("Cannot open file %s", name));
    std::string bytes;
    std::array<char, 16384> buffer;
    while (file.read(buffer.data(), buffer.size()) || file.gcount() > 0)
        bytes.append(buffer.data(), static_cast<std::size_t>(file.gcount()));
    if (file.bad())
        throw syn::ESynError("Stream read error");
    if (const auto nul = bytes.find('\0'); nul != std::string::npos)
        bytes.resize(nul);
    std::vector<std::string> lines;
    syn::ForEachLine(bytes, [&](std::string_view line) { lines.emplace_back(line); });
    m_lines = std::move(lines);
}

TSynCompletionProposal::TSynCompletionProposal(QObject* owner) : QObject(owner) {}

} // namespace ui
