/*
 * Rebuilds a TrueType file in memory around a smaller set of outlines. The source directory is
 * read and bounds-checked first, then a worklist marks the glyphs to keep, then the outline and
 * offset tables are rebuilt, and last a new directory and the table bodies are written. Data that
 * fails a check along the way is handed back as a plain copy. Table tags are views into the input
 * bytes, so the input has to outlive the tables read from it.
 */
#include "engine/render/face_trim.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace engine {

namespace {

// What stb_truetype reads of a TrueType face; the rest (names, hinting, PostScript names, glyph
// substitution) is never looked at once the face is loaded.
constexpr std::array<std::string_view, 9> READ_TABLES = {"GPOS", "cmap", "glyf", "head", "hhea",
                                                         "hmtx", "kern", "loca", "maxp"};

// Composite glyph flags (the TrueType glyf table).
constexpr uint16_t ARGS_ARE_WORDS = 0x0001, HAS_SCALE = 0x0008, MORE_COMPONENTS = 0x0020, HAS_XY_SCALE = 0x0040,
                   HAS_TWO_BY_TWO = 0x0080;

struct Table {
    std::string_view tag;
    std::size_t offset = 0, length = 0;
};

// Big-endian reads that yield 0 or an empty view outside the data, so a short file cannot cause a
// read past its end.
class Reader {
public:
    explicit Reader(const std::vector<uint8_t>& d) : d_(d) {}
    // Subtracting from the size, rather than adding at and n, keeps a huge offset from wrapping
    // round and passing.
    bool has(std::size_t at, std::size_t n) const { return at <= d_.size() && n <= d_.size() - at; }
    uint16_t u16(std::size_t at) const { return has(at, 2) ? static_cast<uint16_t>((d_[at] << 8) | d_[at + 1]) : 0; }
    uint32_t u32(std::size_t at) const { return (uint32_t{u16(at)} << 16) | u16(at + 2); }
    std::string_view tag(std::size_t at) const {
        return has(at, 4) ? std::string_view(reinterpret_cast<const char*>(d_.data() + at), 4) : std::string_view();
    }

private:
    const std::vector<uint8_t>& d_;
};

// The caller makes the room first; bits of v above the low 16 are dropped.
void put_u16(std::vector<uint8_t>& out, std::size_t at, uint32_t v) {
    out[at] = static_cast<uint8_t>(v >> 8);
    out[at + 1] = static_cast<uint8_t>(v);
}
void put_u32(std::vector<uint8_t>& out, std::size_t at, uint32_t v) {
    put_u16(out, at, v >> 16);
    put_u16(out, at + 2, v & 0xFFFF);
}

// The face's tables, or nothing when one lies outside the data.
std::optional<std::vector<Table>> read_tables(const Reader& r) {
    const std::size_t count = r.u16(4);
    if (count == 0 || !r.has(12, count * 16)) return std::nullopt;
    std::vector<Table> tables;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t rec = 12 + i * 16;
        // Bytes 4 to 7 of the record hold the table's checksum, which is skipped here and computed
        // afresh on output.
        Table t{r.tag(rec), r.u32(rec + 8), r.u32(rec + 12)};
        if (!r.has(t.offset, t.length)) return std::nullopt;
        tables.push_back(t);
    }
    return tables;
}

// The pointer goes into the vector, so it holds only while the vector is left unchanged.
const Table* find(const std::vector<Table>& tables, std::string_view tag) {
    const auto it = std::find_if(tables.begin(), tables.end(), [tag](const Table& t) { return t.tag == tag; });
    return it == tables.end() ? nullptr : &*it;
}

}  // namespace

std::vector<uint8_t> trim_face(const std::vector<uint8_t>& data, const std::vector<int>& glyphs) {
    const Reader r(data);
    const auto tables = read_tables(r);
    if (!tables) return data;
    const Table *head = find(*tables, "head"), *maxp = find(*tables, "maxp"), *loca = find(*tables, "loca"),
                *glyf = find(*tables, "glyf");
    if (!head || !maxp || !loca || !glyf || head->length < 54 || maxp->length < 6) return data;
    const std::size_t count = r.u16(maxp->offset + 4);
    const bool long_loca = r.u16(head->offset + 50) == 1;
    // One entry more than there are glyphs, as the last one marks where the last outline ends: 3
    // glyphs in the short format need 8 bytes.
    if (loca->length < (count + 1) * (long_loca ? 4 : 2)) return data;
    // The short format stores half the byte offset, so a stored 100 means byte 200.
    const auto glyph_at = [&](std::size_t g) -> std::size_t {
        return long_loca ? r.u32(loca->offset + g * 4) : std::size_t{r.u16(loca->offset + g * 2)} * 2;
    };
    // With offsets that never fall and stay inside glyf, the subtractions and copies below cannot
    // wrap or leave the data.
    for (std::size_t g = 0; g < count; ++g)
        if (glyph_at(g) > glyph_at(g + 1) || glyph_at(g + 1) > glyf->length) return data;

    // The glyphs asked for, .notdef, and every component of a composite, transitively.
    std::vector<bool> keep(count, false);
    std::vector<std::size_t> todo = {0};
    for (int g : glyphs)
        if (g >= 0 && static_cast<std::size_t>(g) < count) todo.push_back(static_cast<std::size_t>(g));
    while (!todo.empty()) {
        const std::size_t g = todo.back();
        todo.pop_back();
        // Component numbers arrive here unchecked, so the range is tested now; the keep test also
        // ends cycles of composites that name each other.
        if (g >= count || keep[g]) continue;
        keep[g] = true;
        const std::size_t start = glyf->offset + glyph_at(g), end = glyf->offset + glyph_at(g + 1);
        if (end - start < 10 || static_cast<int16_t>(r.u16(start)) >= 0) continue;  // empty or simple
        // Component records follow the ten-byte glyph header.
        for (std::size_t at = start + 10; at + 4 <= end;) {
            const uint16_t flags = r.u16(at);
            todo.push_back(r.u16(at + 2));
            // A record is flags and glyph number (4 bytes), two arguments, then an optional scale:
            // flags 0x0021 give 4 + 4 + 0 = 8 bytes and another record after it.
            at += 4 + ((flags & ARGS_ARE_WORDS) ? 4 : 2) +
                  ((flags & HAS_SCALE)        ? 2
                   : (flags & HAS_XY_SCALE)   ? 4
                   : (flags & HAS_TWO_BY_TWO) ? 8
                                              : 0);
            if (!(flags & MORE_COMPONENTS)) break;
        }
    }

    // Kept outlines, each at a four-byte boundary, found through a long-format loca.
    std::vector<uint8_t> new_glyf, new_loca((count + 1) * 4);
    for (std::size_t g = 0; g < count; ++g) {
        // Written for dropped glyphs too: their start equals the next glyph's, which reads as an
        // empty outline and keeps the numbering.
        put_u32(new_loca, g * 4, static_cast<uint32_t>(new_glyf.size()));
        if (!keep[g]) continue;
        const auto from = data.begin() + static_cast<std::ptrdiff_t>(glyf->offset + glyph_at(g));
        new_glyf.insert(new_glyf.end(), from, from + static_cast<std::ptrdiff_t>(glyph_at(g + 1) - glyph_at(g)));
        new_glyf.resize((new_glyf.size() + 3) / 4 * 4);
    }
    put_u32(new_loca, count * 4, static_cast<uint32_t>(new_glyf.size()));

    std::vector<Table> kept;
    for (const Table& t : *tables)
        if (std::find(READ_TABLES.begin(), READ_TABLES.end(), t.tag) != READ_TABLES.end()) kept.push_back(t);
    const std::size_t directory = 12 + kept.size() * 16;
    std::vector<uint8_t> out(directory);
    std::copy(data.begin(), data.begin() + 4, out.begin());  // the face's version
    put_u16(out, 4, static_cast<uint32_t>(kept.size()));
    // The header's search fields come from the largest power of two within the table count: 9
    // tables give 8 and 3, so 128, 3 and 16 are stored.
    uint32_t power = 1, log2 = 0;
    while (power * 2 <= kept.size()) power *= 2, ++log2;
    put_u16(out, 6, power * 16);
    put_u16(out, 8, log2);
    put_u16(out, 10, static_cast<uint32_t>(kept.size() * 16 - power * 16));
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const Table& t = kept[i];
        // The directory's size and each padded table are multiples of four, so every table starts
        // on a four-byte boundary.
        const std::size_t rec = 12 + i * 16, at = out.size();
        const auto src = data.begin() + static_cast<std::ptrdiff_t>(t.offset);
        if (t.tag == "glyf")
            out.insert(out.end(), new_glyf.begin(), new_glyf.end());
        else if (t.tag == "loca")
            out.insert(out.end(), new_loca.begin(), new_loca.end());
        else
            out.insert(out.end(), src, src + static_cast<std::ptrdiff_t>(t.length));
        // Patched before the checksum below, which has to cover the changed value.
        if (t.tag == "head") put_u16(out, at + 50, 1);  // the loca above is long
        std::copy(t.tag.begin(), t.tag.end(), out.begin() + static_cast<std::ptrdiff_t>(rec));
        put_u32(out, rec + 8, static_cast<uint32_t>(at));
        // The length is taken before padding, so the directory states the table's real size.
        put_u32(out, rec + 12, static_cast<uint32_t>(out.size() - at));
        out.resize((out.size() + 3) / 4 * 4);
        uint32_t sum = 0;
        // Padding makes the last word whole; the sum wraps modulo 2^32, as the format's checksums
        // do.
        for (std::size_t w = at; w < out.size(); w += 4) sum += Reader(out).u32(w);
        put_u32(out, rec + 4, sum);
    }
    return out;
}

}  // namespace engine
