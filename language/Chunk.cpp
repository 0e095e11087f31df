// Packing a checked chunk into one block, and the flat table of global names.
#include "Chunk.h"

#include "JassLexicon.h"

#include <algorithm>
#include <cstring>

namespace jass::detail {

namespace {

void PutVarint(std::vector<unsigned char>& out, std::uint32_t v)
{
    while (v >= 0x80) {
        out.push_back(static_cast<unsigned char>(v | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<unsigned char>(v));
}

} // namespace

void ChunkResult::freeze()
{
    Draft& d = *draft;
    std::stable_sort(d.refs.begin(), d.refs.end(),
                     [](const Ref& a, const Ref& b) { return a.offset < b.offset; });
    std::vector<unsigned char> refs;
    refs.reserve(d.refs.size() * 3);
    std::uint32_t last = 0;
    for (const Ref& r : d.refs) {
        PutVarint(refs, r.offset - last);
        last = r.offset;
        PutVarint(refs,
                  (r.symbol & kLocalBit) ? (((r.symbol & ~kLocalBit) << 1) | 1) : (r.symbol << 1));
    }
    m_symbolCount = static_cast<std::uint32_t>(d.symbols.size());
    m_globalCount = static_cast<std::uint32_t>(d.globalRecords.size());
    const std::size_t words = m_symbolCount * kSymbolWords + m_globalCount;
    m_refsAt = static_cast<std::uint32_t>(words * 4);
    m_refsSize = static_cast<std::uint32_t>(refs.size());
    m_textAt = m_refsAt + m_refsSize;
    m_textSize = static_cast<std::uint32_t>(d.text.size());
    m_blob = std::make_unique<std::uint32_t[]>((m_textAt + m_textSize + 3) / 4);
    std::uint32_t* w = m_blob.get();
    for (const SymbolRecord& s : d.symbols) {
        // The name's length is not stored: a name is one identifier token, so it is read back
        // from the text.
        *w++ = s.nameOffset;
        *w++ = s.type;
        // A function's parameters are the records right after it, so one word holds either
        // the parameter count or a local's function.
        const bool callable = s.kind == SymKind::Function || s.kind == SymKind::Native;
        *w++ = callable ? s.paramCount : s.aux;
        *w++ = static_cast<std::uint32_t>(s.kind) | (static_cast<std::uint32_t>(s.flags) << 8);
    }
    for (std::uint32_t g : d.globalRecords)
        *w++ = g;
    auto* bytes = reinterpret_cast<unsigned char*>(m_blob.get());
    if (!refs.empty())
        std::memcpy(bytes + m_refsAt, refs.data(), refs.size());
    if (!d.text.empty())
        std::memcpy(bytes + m_textAt, d.text.data(), d.text.size());
    draft.reset();
    if (extras) {
        extras->diags.shrink_to_fit();
        extras->hashedLiterals.shrink_to_fit();
    }
}

SymbolRecord ChunkResult::symbol(std::uint32_t i) const
{
    if (draft)
        return draft->symbols[i];
    const std::uint32_t* w = m_blob.get() + i * kSymbolWords;
    SymbolRecord s;
    s.nameOffset = w[0];
    s.type = w[1];
    s.kind = static_cast<SymKind>(w[3] & 0xFF);
    s.flags = static_cast<std::uint8_t>(w[3] >> 8);
    if (s.kind == SymKind::Function || s.kind == SymKind::Native) {
        s.paramCount = w[2];
        s.aux = i + 1;
    } else {
        s.aux = w[2];
    }
    const std::string_view t = text();
    std::size_t end = s.nameOffset;
    while (end < t.size() &&
           lexicon::Is(static_cast<unsigned char>(t[end]), lexicon::kIdentContinue))
        ++end;
    while (end > s.nameOffset && t[end - 1] == '_')
        --end;
    s.nameLength = static_cast<std::uint32_t>(end - s.nameOffset);
    return s;
}

RefReader ChunkResult::refs() const
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(m_blob.get());
    if (!bytes)
        return {nullptr, nullptr};
    return {bytes + m_refsAt, bytes + m_refsAt + m_refsSize};
}

std::size_t ChunkResult::memoryUsage() const
{
    std::size_t bytes = sizeof(*this) + (m_textAt + m_textSize + 3) / 4 * 4;
    if (extras) {
        bytes += sizeof(ChunkExtras) + extras->diags.capacity() * sizeof(ChunkDiag) +
                 extras->hashedLiterals.capacity() * sizeof(HashedLiteral) +
                 extras->dialectWhat.capacity();
        for (const auto& d : extras->diags)
            bytes += d.message.capacity();
    }
    return bytes;
}

void NameTable::insert(std::string_view name, std::uint32_t id)
{
    if ((m_count + 1) * 2 > m_slots.size()) {
        std::vector<Slot> old = std::move(m_slots);
        m_slots.assign(std::max<std::size_t>(16, old.size() * 2), Slot{});
        const std::size_t mask = m_slots.size() - 1;
        for (const Slot& s : old) {
            if (s.id == 0)
                continue;
            std::size_t i = s.hash & mask;
            while (m_slots[i].id != 0)
                i = (i + 1) & mask;
            m_slots[i] = s;
        }
    }
    const std::uint32_t h = Hash(name);
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = h & mask;
    while (m_slots[i].id != 0)
        i = (i + 1) & mask;
    m_slots[i] = {h, id + 1};
    ++m_count;
}

} // namespace jass::detail
