// Marks over column spans of lines (errors, warnings, search hits), kept in layers that their
// owners replace as a whole; the marks follow their lines when lines come and go.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace syn {

enum class TSynDecorationKind : std::uint8_t
{
    Error,
    Warning,
    SearchHit,
};

struct TSynDecoration
{
    int Line = 1;      // from 1
    int StartChar = 1; // byte columns [StartChar, EndChar), from 1
    int EndChar = 1;
    TSynDecorationKind Kind = TSynDecorationKind::Error;
    std::string Message; // what the mark means, for a tooltip
};

// Who owns a layer: each replaces only its own.
enum class TSynDecorationLayer : std::uint8_t
{
    Diagnostics,
    SearchHits,
};

class TSynDecorations
{
public:
    // Replaces a layer; returns the lines [first, last] whose look changed (0, 0: none).
    std::pair<int, int> Set(TSynDecorationLayer layer, std::vector<TSynDecoration> marks);
    const std::vector<TSynDecoration>& Layer(TSynDecorationLayer layer) const;
    // The marks of every layer on one line, in layer order and then by column.
    std::vector<const TSynDecoration*> OnLine(int line) const;
    // The most severe mark of a line, for the gutter; nullptr when there is none.
    const TSynDecoration* Strongest(int line) const;
    bool Empty() const;

    // What the text did to the lines (1-based first line).
    void LinesInserted(int first, int count);
    void LinesDeleted(int first, int count);
    void Clear();

private:
    std::map<TSynDecorationLayer, std::vector<TSynDecoration>> m_layers; // each sorted by line
};

} // namespace syn
