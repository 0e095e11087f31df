// Packing a checked chunk into one block, and the flat table of global names.
#include "Chunk.h"

#include "JassLexicon.h"

#include <algorithm>
#include <cstring>

namespace jass::detail {

namespace {

// Writes seven bits per byte, lowest group first; a set top bit says another byte follows. 300
// becomes 0xAC 0x02, which RefReader::read joins again as 0x2C + (2 << 7).
void PutVarint(std::vector<unsigned char>& out, std::uint32_t v)
{
    while (v >= 0x80) {
        out.push_back(static_cast<unsigned char>(v | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<unsigned char>(v));
}

// Moves the local flag from bit 31 to bit 0, so that small numbers stay short as varints: global 3
// becomes 6, local record 3 becomes 7. RefReader::next undoes it.
std::uint32_t EncodeSymbol(std::uint32_t symbol)
{
    return (symbol & kLocalBit) ? (((symbol & ~kLocalBit) << 1) | 1) : (symbol << 1);
}

} // namespace

void ChunkResult::Draft::addRef(std::uint32_t offset, std::uint32_t symbol)
{
    // The stream holds unsigned deltas, so a step backwards would wrap. An equal offset is fine
    // and gives a delta of 0.
    if (offset < lastRefOffset) {
        lateRefs.push_back({offset, symbol});
        return;
    }
    PutVarint(refs, offset - lastRefOffset);
    PutVarint(refs, EncodeSymbol(symbol));
    lastRefOffset = offset;
}

// Lays the block out as symbols, global records, reference bytes, then the text if copied. The
// word-sized tables come first so that they stay aligned; the bytes after them need no alignment.
// `draft` must be set on entry.
void ChunkResult::freeze(std::string_view text, bool copyText)
{
    Draft& d = *draft;
    std::vector<unsigned char> merged;
    const std::vector<unsigned char>* refs = &d.refs;
    // One late reference shifts the deltas after it, so the whole stream is decoded, sorted and
    // encoded again. The stable sort keeps references at equal offsets in order, streamed ones
    // before late ones.
    if (!d.lateRefs.empty()) {
        std::vector<Ref> all;
        RefReader reader(d.refs.data(), d.refs.data() + d.refs.size());
        for (Ref r; reader.next(r);)
            all.push_back(r);
        all.insert(all.end(), d.lateRefs.begin(), d.lateRefs.end());
        std::stable_sort(all.begin(), all.end(),
                         [](const Ref& a, const Ref& b) { return a.offset < b.offset; });
        std::uint32_t last = 0;
        for (const Ref& r : all) {
            PutVarint(merged, r.offset - last);
            PutVarint(merged, EncodeSymbol(r.symbol));
            last = r.offset;
        }
        refs = &merged;
    }
    m_symbolCount = static_cast<std::uint32_t>(d.symbols.size());
    m_globalCount = static_cast<std::uint32_t>(d.globalRecords.size());
    const std::size_t words = m_symbolCount * kSymbolWords + m_globalCount;
    m_refsAt = static_cast<std::uint32_t>(words * 4);
    m_refsSize = static_cast<std::uint32_t>(refs->size());
    const std::size_t textAt = m_refsAt + m_refsSize;
    const std::size_t bytes = textAt + (copyText ? text.size() : 0);
    // Rounds up to whole words: 41 bytes take 11. A chunk with nothing to store gets no block,
    // which refs() checks for.
    m_blobWords = static_cast<std::uint32_t>((bytes + 3) / 4);
    m_blob = m_blobWords ? std::make_unique_for_overwrite<std::uint32_t[]>(m_blobWords) : nullptr;
    std::uint32_t* w = m_blob.get();
    if (!d.symbols.empty())
        std::memcpy(w, d.symbols.data(), d.symbols.size() * sizeof(PackedSymbol));
    w += m_symbolCount * kSymbolWords;
    for (std::uint32_t g : d.globalRecords)
        *w++ = g;
    auto* blobBytes = reinterpret_cast<unsigned char*>(m_blob.get());
    if (!refs->empty())
        std::memcpy(blobBytes + m_refsAt, refs->data(), refs->size());
    m_textSize = static_cast<std::uint32_t>(text.size());
    if (copyText) {
        if (!text.empty())
            std::memcpy(blobBytes + textAt, text.data(), text.size());
        m_text = reinterpret_cast<const char*>(blobBytes) + textAt;
    } else {
        m_text = text.data();
    }
    // From here symbol(), text() and the counts read the block instead of the draft, so every
    // member they use must be set by now.
    draft = nullptr;
    if (extras) {
        extras->diags.shrink_to_fit();
        extras->hashedLiterals.shrink_to_fit();
    }
}

// Trailing underscores are not counted: "foo_" gives 3. The result is 0 when no identifier
// character stands at `offset`.
std::uint32_t ChunkResult::NameLengthAt(std::string_view text, std::uint32_t offset)
{
    std::size_t end = offset;
    while (end < text.size() &&
           lexicon::Is(static_cast<unsigned char>(text[end]), lexicon::kIdentContinue))
        ++end;
    while (end > offset && text[end - 1] == '_')
        --end;
    return static_cast<std::uint32_t>(end - offset);
}

// Unpacks a record from the draft or the block. The packed `count` is a parameter count for
// functions and natives, and goes to `aux` for the other kinds.
SymbolRecord ChunkResult::symbol(std::uint32_t i) const
{
    const PackedSymbol& p =
        draft ? draft->symbols[i] : reinterpret_cast<const PackedSymbol*>(m_blob.get())[i];
    SymbolRecord s;
    s.nameOffset = p.nameOffset;
    s.type = p.type;
    s.kind = p.kind();
    s.flags = p.flags();
    if (s.kind == SymKind::Function || s.kind == SymKind::Native) {
        s.paramCount = p.count;
        // With no parameters this index names an unrelated record or none, so paramCount has to be
        // looked at first.
        s.aux = i + 1;
    } else {
        s.aux = p.count;
    }
    s.nameLength = p.storedLength();
    // Names of 65535 bytes or more share this stored length, so the real one is measured in the
    // text.
    if (s.nameLength == PackedSymbol::kLongName)
        s.nameLength = NameLengthAt(text(), s.nameOffset);
    return s;
}

// Reads only the block: a chunk still in its draft yields no references.
RefReader ChunkResult::refs() const
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(m_blob.get());
    if (!bytes)
        return {nullptr, nullptr};
    return {bytes + m_refsAt, bytes + m_refsAt + m_refsSize};
}

std::size_t ChunkResult::memoryUsage() const
{
    std::size_t bytes = sizeof(*this) + std::size_t{m_blobWords} * 4;
    if (m_ownDraft)
        bytes += sizeof(Draft) + m_ownDraft->symbols.capacity() * sizeof(PackedSymbol) +
                 m_ownDraft->globalRecords.capacity() * sizeof(std::uint32_t);
    if (extras) {
        bytes += sizeof(ChunkExtras) + extras->diags.capacity() * sizeof(ChunkDiag) +
                 extras->hashedLiterals.capacity() * sizeof(HashedLiteral) +
                 extras->dialectWhat.capacity();
        for (const auto& d : extras->diags)
            bytes += d.message.capacity();
    }
    return bytes;
}

// Linear probing. The mask needs a power-of-two slot count, and the loop ends only because an
// empty slot remains.
void NameTable::place(Slot slot)
{
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = slot.hash & mask;
    while (m_slots[i].id != 0)
        i = (i + 1) & mask;
    m_slots[i] = slot;
}

// Keeps at least two slots per name: 100 names give 256 slots. Stored hashes let the slots move
// without reading a name.
void NameTable::reserve(std::size_t names, std::size_t ids)
{
    std::size_t slots = 64;
    while (slots < names * 2)
        slots *= 2;
    if (slots > m_slots.size()) {
        std::vector<Slot> old = std::move(m_slots);
        m_slots.assign(slots, Slot{});
        for (const Slot& s : old)
            if (s.id != 0)
                place(s);
    }
    m_entries.reserve(ids);
}

void NameTable::insert(std::string_view name, std::uint32_t id)
{
    insertHashed(name, id, Hash(name));
}

void NameTable::insertHashed(std::string_view name, std::uint32_t id, std::uint32_t hash)
{
    // At most half the slots are filled, which also ends the probing in find(). With 64 slots the
    // 33rd name doubles the table; the first insertion into an empty one makes 64.
    if ((m_count + 1) * 2 > m_slots.size()) {
        std::vector<Slot> old = std::move(m_slots);
        m_slots.assign(std::max<std::size_t>(64, old.size() * 2), Slot{});
        for (const Slot& s : old)
            if (s.id != 0)
                place(s);
    }
    const std::uint32_t index = id - m_firstId;
    // Ids come in order: a gap is a redeclaration, which has no name here.
    while (m_entries.size() <= index)
        m_entries.push_back({});
    // Only the pointer is kept, not the characters. `id` must not be below m_firstId, or the index
    // wraps.
    m_entries[index] = {name.data(), static_cast<std::uint32_t>(name.size()), hash};
    place({hash, index + 1});
    ++m_count;
}

// Ids carry over unchanged, rebased from the other table's first id to this one's. Entries without
// data are the gaps and are skipped.
void NameTable::insertAll(const NameTable& other)
{
    for (std::size_t i = 0; i < other.m_entries.size(); ++i) {
        const Entry& e = other.m_entries[i];
        if (e.data != nullptr)
            insertHashed({e.data, e.length}, static_cast<std::uint32_t>(i) + other.m_firstId,
                         e.hash);
    }
}

} // namespace jass::detail
