// Lookups in the generated tables of UnicodeTablesData.cpp.
#include "UnicodeTables.h"

namespace syn::unicode {
namespace {

// The range that holds codePoint, or nullptr; ranges are sorted and do not overlap.
template <class Range>
const Range* findRange(const Range* ranges, std::size_t count, char32_t codePoint)
{
    std::size_t low = 0;
    std::size_t high = count;
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        if (ranges[mid].Last < codePoint)
            low = mid + 1;
        else
            high = mid;
    }
    return low < count && ranges[low].First <= codePoint ? &ranges[low] : nullptr;
}

} // namespace

TCharWidth WidthClass(char32_t codePoint)
{
    // Below the soft hyphen every character is one cell.
    if (codePoint < 0xAD)
        return TCharWidth::Narrow;
    const tables::TWidthRange* range =
        findRange(tables::kWidthRanges, tables::kWidthRangeCount, codePoint);
    return range ? range->Width : TCharWidth::Narrow;
}

bool IsWordCharacter(char32_t codePoint)
{
    if (codePoint < 0x80)
        return false;
    return findRange(tables::kWordRanges, tables::kWordRangeCount, codePoint) != nullptr;
}

} // namespace syn::unicode
