// Lookups in the generated tables of UnicodeTablesData.cpp.
#include "UnicodeTables.h"

#include <algorithm>
#include <array>
#include <vector>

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

namespace {

char32_t foldFromTable(char32_t codePoint)
{
    const tables::TFoldRange* range =
        findRange(tables::kFoldRanges, tables::kFoldRangeCount, codePoint);
    if (range == nullptr || (codePoint - range->First) % range->Stride != 0)
        return codePoint;
    return static_cast<char32_t>(static_cast<std::int32_t>(codePoint) + range->Delta);
}

// The characters of one and two UTF-8 bytes (Latin, Greek, Cyrillic, Armenian…) fold through a
// direct table, which a search that folds every line looks up for each of them.
constexpr char32_t kDirectFolds = 0x800;

const std::array<char32_t, kDirectFolds>& directFolds()
{
    static const std::array<char32_t, kDirectFolds> folds = [] {
        std::array<char32_t, kDirectFolds> all{};
        for (char32_t cp = 0; cp < kDirectFolds; ++cp)
            all[cp] = foldFromTable(cp);
        return all;
    }();
    return folds;
}

} // namespace

char32_t SimpleFold(char32_t codePoint)
{
    if (codePoint < 0x80)
        return codePoint >= 'A' && codePoint <= 'Z' ? codePoint + 0x20 : codePoint;
    if (codePoint < kDirectFolds)
        return directFolds()[codePoint];
    return foldFromTable(codePoint);
}

bool FoldsFromBeyondAscii(char32_t codePoint)
{
    // Sorted once from the table: about fifteen hundred code points.
    static const std::vector<char32_t> targets = [] {
        std::vector<char32_t> all;
        for (std::size_t i = 0; i < tables::kFoldRangeCount; ++i) {
            const tables::TFoldRange& r = tables::kFoldRanges[i];
            for (char32_t cp = std::max<char32_t>(r.First, 0x80); cp <= r.Last; ++cp) {
                if ((cp - r.First) % r.Stride == 0)
                    all.push_back(static_cast<char32_t>(static_cast<std::int32_t>(cp) + r.Delta));
            }
        }
        std::sort(all.begin(), all.end());
        all.erase(std::unique(all.begin(), all.end()), all.end());
        return all;
    }();
    return std::binary_search(targets.begin(), targets.end(), codePoint);
}

} // namespace syn::unicode
