#include "engine/render/font.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/base/console.hpp"
#include "engine/io/data_dir.hpp"
#include "engine/render/face_trim.hpp"
#include "engine/render/font_locator.hpp"
#include "engine/render/sha256.hpp"
#ifdef LK_FONT_FINGERPRINT
#include LK_FONT_FINGERPRINT  // the cut face's size and hash, written when it is cut
#endif

// Static linkage keeps this copy of the rasteriser private to the engine.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace engine {

namespace {

#ifndef LK_FONT_PATH
constexpr const char* FONT_FILE_NAME = "DejaVuSans.ttf";
#endif
constexpr int GLYPH_GAP = 1;  // transparent pixels between glyphs, so filtering never bleeds
constexpr int MIN_ATLAS_SIDE = 32;

// What every size carries, beyond printable ASCII and Latin-1.
constexpr char32_t EXTRA_CODE_POINTS[] = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C,
                                          0x201D, 0x2022, 0x2026, 0x20AC, FontSize::REPLACEMENT};

std::vector<char32_t> wanted_code_points() {
    std::vector<char32_t> cps;
    for (char32_t c = 0x20; c <= 0x7E; ++c) cps.push_back(c);
    for (char32_t c = 0xA0; c <= 0xFF; ++c) cps.push_back(c);
    cps.insert(cps.end(), std::begin(EXTRA_CODE_POINTS), std::end(EXTRA_CODE_POINTS));
    return cps;
}

uint32_t read_u32(const std::vector<uint8_t>& d, std::size_t at) {
    return (uint32_t{d[at]} << 24) | (uint32_t{d[at + 1]} << 16) | (uint32_t{d[at + 2]} << 8) | d[at + 3];
}

// The rasteriser trusts the file's table directory; check it lies inside the data first.
bool tables_inside(const std::vector<uint8_t>& data, int offset) {
    if (offset < 0 || data.size() < static_cast<std::size_t>(offset) + 12) return false;
    const std::size_t base = static_cast<std::size_t>(offset);
    const std::size_t tables = (std::size_t{data[base + 4]} << 8) | data[base + 5];
    if (tables == 0 || data.size() < base + 12 + tables * 16) return false;
    for (std::size_t t = 0; t < tables; ++t) {
        const std::size_t rec = base + 12 + t * 16;
        const uint64_t start = read_u32(data, rec + 8), length = read_u32(data, rec + 12);
        if (start + length > data.size()) return false;
    }
    return true;
}

// Page heights are cut to what the glyphs need, in steps of 8 rows; widths are powers of two.
int page_height(int used) {
    return std::clamp((used + 7) / 8 * 8, MIN_ATLAS_SIDE, Font::MAX_ATLAS_SIDE);
}

struct PackBox {
    int glyph = 0;  // index into FontSize glyphs
    int w = 0, h = 0;
    int x = 0, y = 0, page = 0;
};

// Shelf packing, tallest first, into pages `width` wide and at most MAX_ATLAS_SIDE tall. Returns
// the height used on each page.
std::vector<int> shelf_pack(std::vector<PackBox>& boxes, int width) {
    std::vector<int> heights{0};
    int x = 0, y = 0, shelf = 0;
    for (PackBox& b : boxes) {
        if (x > 0 && x + b.w > width) {
            y += shelf + GLYPH_GAP;
            x = 0;
            shelf = 0;
        }
        if (y + b.h > Font::MAX_ATLAS_SIDE) {
            heights.push_back(0);
            x = y = shelf = 0;
        }
        b.x = x;
        b.y = y;
        b.page = static_cast<int>(heights.size()) - 1;
        x += b.w + GLYPH_GAP;
        shelf = std::max(shelf, b.h);
        heights.back() = std::max(heights.back(), y + b.h);
    }
    return heights;
}

}  // namespace

namespace {

// The face's bytes and the rasteriser's view of them, shared by the font and by every atlas page,
// which may paint itself again (an upload made again) at any time.
struct Face {
    std::vector<uint8_t> data;
    stbtt_fontinfo info{};
};

// Where a size's glyphs lie on its pages; each page paints itself from it.
struct AtlasPlan {
    std::shared_ptr<const Face> face;
    float raster_scale = 0.0f;
    int width = 0;
    std::vector<int> heights;
    std::vector<PackBox> boxes;
    std::vector<int> glyph_ids;  // per box

    std::vector<uint8_t> paint(int page_index) const {
        Texture page =
            make_image(width, page_height(heights[static_cast<std::size_t>(page_index)]), {1.0, 1.0, 1.0, 0.0});
        std::vector<unsigned char> coverage;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const PackBox& b = boxes[i];
            if (b.page != page_index) continue;
            coverage.assign(static_cast<std::size_t>(b.w) * static_cast<std::size_t>(b.h), 0);
            stbtt_MakeGlyphBitmap(&face->info, coverage.data(), b.w, b.h, b.w, raster_scale, raster_scale,
                                  glyph_ids[i]);
            for (int y = 0; y < b.h; ++y)
                for (int x = 0; x < b.w; ++x) {
                    const std::size_t at = (static_cast<std::size_t>(b.y + y) * static_cast<std::size_t>(page.width) +
                                            static_cast<std::size_t>(b.x + x)) *
                                           4;
                    page.rgba[at + 3] = coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(b.w) +
                                                 static_cast<std::size_t>(x)];
                }
        }
        return std::move(page.rgba);
    }
};

}  // namespace

struct FontSize::Atlases {
    std::shared_ptr<const AtlasPlan> plan;
    std::once_flag made;
    std::vector<std::shared_ptr<const Texture>> pages;

    // Pages that paint on demand: a drawn size's pixels live on the GPU only.
    void make() {
        for (std::size_t i = 0; i < plan->heights.size(); ++i) {
            Texture page;
            page.width = plan->width;
            page.height = page_height(plan->heights[i]);
            page.paint = [plan = plan, i] { return plan->paint(static_cast<int>(i)); };
            pages.push_back(std::make_shared<const Texture>(std::move(page)));
        }
    }
};

const std::vector<std::shared_ptr<const Texture>>& FontSize::atlases() const {
    static const std::vector<std::shared_ptr<const Texture>> none;
    if (!atlases_) return none;
    std::call_once(atlases_->made, [this] { atlases_->make(); });
    return atlases_->pages;
}

struct Font::Impl {
    static constexpr int32_t UNKNOWN = INT32_MIN;

    std::shared_ptr<Face> face = std::make_shared<Face>();
    // The code points every size has a glyph for, with the face's glyph index: a size's glyphs
    // are these, in this order.
    std::vector<std::pair<char32_t, int>> slots;
    // Kerning between two slots in font units, asked of the face on first use (UNKNOWN before).
    // Threads that race on a pair store the same value, so relaxed access is enough. A row is made
    // when its left slot is first used: texts use a few dozen of the slots.
    std::unique_ptr<std::atomic<std::atomic<int32_t>*>[]> kerning;
    std::vector<std::unique_ptr<std::atomic<int32_t>[]>> kerning_rows;  // owns what `kerning` points to
    std::mutex kerning_mutex;
    mutable std::mutex mutex;
    mutable std::map<int, std::unique_ptr<FontSize>> sizes;
    // The baked sizes up to MAX_BAKED_SIZE, published once made, so at() finds them unlocked.
    mutable std::array<std::atomic<const FontSize*>, MAX_BAKED_SIZE + 1> baked{};

    std::atomic<int32_t>* kerning_row(std::size_t left) {
        std::atomic<int32_t>* row = kerning[left].load(std::memory_order_acquire);
        if (row) return row;
        std::lock_guard lock(kerning_mutex);
        row = kerning[left].load(std::memory_order_relaxed);
        if (row) return row;
        auto made = std::make_unique<std::atomic<int32_t>[]>(slots.size());
        for (std::size_t i = 0; i < slots.size(); ++i) made[i].store(UNKNOWN, std::memory_order_relaxed);
        row = made.get();
        kerning_rows.push_back(std::move(made));
        kerning[left].store(row, std::memory_order_release);
        return row;
    }

    int32_t kerning_units(std::size_t left, std::size_t right) {
        std::atomic<int32_t>& cell = kerning_row(left)[right];
        int32_t k = cell.load(std::memory_order_relaxed);
        if (k == UNKNOWN) {
            k = stbtt_GetGlyphKernAdvance(&face->info, slots[left].second, slots[right].second);
            cell.store(k, std::memory_order_relaxed);
        }
        return k;
    }
};

Font::Font(std::unique_ptr<Impl> impl, std::string name) : impl_(std::move(impl)), name_(std::move(name)) {}

Font::~Font() = default;

bool Font::is_bundled_face(const std::vector<uint8_t>& data) {
#if defined(LK_FONT_SHA256) && defined(LK_FONT_BYTES)
    return data.size() == static_cast<std::size_t>(LK_FONT_BYTES) && sha256_hex(data) == LK_FONT_SHA256;
#else
    (void)data;
    return true;  // the build found no face to compare with
#endif
}

namespace {

// The bytes of the file is_bundled_file last accepted, kept for load() of the same path while the
// file looks unchanged: the face is read and hashed once, and what was checked is what is used.
struct VerifiedFile {
    std::mutex mutex;
    std::filesystem::path path;
    std::filesystem::file_time_type written{};
    std::vector<uint8_t> data;
};

std::optional<std::filesystem::file_time_type> written_at(const std::filesystem::path& path) {
    std::error_code ec;
    const auto t = std::filesystem::last_write_time(path, ec);
    if (ec) return std::nullopt;
    return t;
}

VerifiedFile& verified_file() {
    static VerifiedFile v;
    return v;
}

std::optional<std::vector<uint8_t>> take_verified(const std::filesystem::path& path) {
    VerifiedFile& v = verified_file();
    std::lock_guard lock(v.mutex);
    if (v.path.empty() || v.path != path) return std::nullopt;
    v.path.clear();
    std::vector<uint8_t> data = std::move(v.data);
    std::error_code ec;
    if (written_at(path) != v.written || std::filesystem::file_size(path, ec) != data.size() || ec) return std::nullopt;
    return data;
}

}  // namespace

bool Font::is_bundled_file(const std::filesystem::path& path) {
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(path, ec);
#ifdef LK_FONT_BYTES
    if (bytes != static_cast<std::uintmax_t>(LK_FONT_BYTES)) return false;
#endif
    if (ec || bytes > MAX_FILE_BYTES) return false;
    const auto written = written_at(path);
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> data(static_cast<std::size_t>(bytes));
    if (!written || !in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size())) ||
        !is_bundled_face(data))
        return false;
    VerifiedFile& v = verified_file();
    std::lock_guard lock(v.mutex);
    v.path = path;
    v.written = *written;
    v.data = std::move(data);
    return true;
}

std::shared_ptr<const Font> Font::from_bytes(std::vector<uint8_t> data, std::string name) {
    // A damaged or foreign face would send the rasteriser reading out of bounds.
    if (!is_bundled_face(data)) {
        report_error("Font: ", name, " is not the font the game was built with (other size or fingerprint); not used");
        return nullptr;
    }
    return from_checked_bytes(std::move(data), std::move(name));
}

// Sizes only ever draw the slots' glyphs: the face is kept cut to them (a fifth of the UI face),
// or whole if the cut one does not load.
void Font::keep_slot_glyphs_only(Impl& impl) {
    std::vector<int> ids;
    for (const auto& slot : impl.slots) ids.push_back(slot.second);
    std::vector<uint8_t> cut = trim_face(impl.face->data, ids);
    cut.shrink_to_fit();
    stbtt_fontinfo info{};
    if (cut.size() >= impl.face->data.size() || !tables_inside(cut, 0) || !stbtt_InitFont(&info, cut.data(), 0)) return;
    impl.face->data = std::move(cut);  // the same buffer, which info points into
    impl.face->info = info;
}

std::shared_ptr<const Font> Font::from_checked_bytes(std::vector<uint8_t> data, std::string name) {
    auto impl = std::make_unique<Impl>();
    impl->face->data = std::move(data);
    const int offset = impl->face->data.size() >= 12 ? stbtt_GetFontOffsetForIndex(impl->face->data.data(), 0) : -1;
    if (!tables_inside(impl->face->data, offset) ||
        !stbtt_InitFont(&impl->face->info, impl->face->data.data(), offset) || impl->face->info.numGlyphs <= 0 ||
        stbtt_FindGlyphIndex(&impl->face->info, 'A') == 0) {
        report_error("Font: ", name, " is not a usable TrueType font");
        return nullptr;
    }
    for (char32_t cp : wanted_code_points()) {
        const int id = stbtt_FindGlyphIndex(&impl->face->info, static_cast<int>(cp));
        if (id != 0 || cp == FontSize::REPLACEMENT) impl->slots.emplace_back(cp, id);  // else drawn as U+FFFD
    }
    if (offset == 0) keep_slot_glyphs_only(*impl);  // a lone face, not one of a collection
    impl->kerning = std::make_unique<std::atomic<std::atomic<int32_t>*>[]>(impl->slots.size());
    for (std::size_t i = 0; i < impl->slots.size(); ++i) impl->kerning[i].store(nullptr, std::memory_order_relaxed);
    return std::make_shared<const Font>(std::move(impl), std::move(name));
}

std::shared_ptr<const Font> Font::load(const std::filesystem::path& path) {
    if (auto checked = take_verified(path)) return from_checked_bytes(std::move(*checked), path.string());
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(path, ec);
    if (ec || bytes > MAX_FILE_BYTES) {
        report_error("Font: could not read ", path.string(), ec ? "" : " (too large)");
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> data(static_cast<std::size_t>(bytes));
    if (!in || !in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()))) {
        report_error("Font: could not read ", path.string());
        return nullptr;
    }
    return from_bytes(std::move(data), path.string());
}

std::filesystem::path Font::default_path() {
#if defined(LK_FONT_PATH)
    return LK_FONT_PATH;  // the browser build's own file system
#elif defined(_WIN32)
    // Only the face shipped beside the .exe: the system's font folders hold other faces.
    return (program_dir() / "fonts" / FONT_FILE_NAME).make_preferred();
#else
    static const std::filesystem::path chosen = [] {
        const auto candidates = font_candidates(program_dir(), std::getenv("XDG_DATA_DIRS"), FONT_FILE_NAME);
        const auto found = pick_font(candidates, is_bundled_file);
        if (found) report_info("Font: ", found->string());
        return found ? *found : candidates.front();
    }();
    return chosen;
#endif
}

std::shared_ptr<const Font> Font::load_default() {
    return load(default_path());
}

const FontSize& Font::at(int size) const {
    size = std::clamp(size, MIN_SIZE, MAX_SIZE);
    if (size <= MAX_BAKED_SIZE)
        if (const FontSize* baked = impl_->baked[static_cast<std::size_t>(size)].load(std::memory_order_acquire))
            return *baked;
    std::lock_guard lock(impl_->mutex);
    return at_locked(size);
}

const FontSize& Font::at_locked(int size) const {
    auto& slot = impl_->sizes[size];
    if (!slot) {
        slot = size > MAX_BAKED_SIZE ? scale_up(at_locked(MAX_BAKED_SIZE), size) : bake(size);
        if (size <= MAX_BAKED_SIZE)
            impl_->baked[static_cast<std::size_t>(size)].store(slot.get(), std::memory_order_release);
    }
    return *slot;
}

std::unique_ptr<FontSize> Font::scale_up(const FontSize& base, int size) const {
    auto fs = std::make_unique<FontSize>(base);
    const double up = static_cast<double>(size) / base.size_;
    fs->size_ = size;
    fs->scale_ = base.scale_ * up;
    fs->ascent_ *= up;
    fs->descent_ *= up;
    fs->line_height_ *= up;
    for (FontGlyph& g : fs->glyphs_) {
        g.advance *= up;
        g.bearing *= up;
        g.size *= up;
    }
    return fs;
}

std::size_t Font::baked_size_count() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->sizes.size();
}

std::unique_ptr<FontSize> Font::bake(int size) const {
    const stbtt_fontinfo& info = impl_->face->info;
    auto fs = std::make_unique<FontSize>();
    fs->font_ = this;
    fs->size_ = size;
    fs->baked_size_ = size;
    fs->scale_ = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(size));
    const float raster_scale = static_cast<float>(fs->scale_);

    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    fs->ascent_ = ascent * fs->scale_;
    fs->descent_ = -descent * fs->scale_;
    fs->line_height_ = (ascent - descent + gap) * fs->scale_;
    fs->low_.fill(-1);

    std::vector<PackBox> boxes;
    for (const auto& [cp, id] : impl_->slots) {
        FontGlyph g;
        g.code_point = cp;
        int adv = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&info, id, &adv, &lsb);
        g.advance = adv * fs->scale_;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        if (!stbtt_IsGlyphEmpty(&info, id))
            stbtt_GetGlyphBitmapBox(&info, id, raster_scale, raster_scale, &x0, &y0, &x1, &y1);
        const int index = static_cast<int>(fs->glyphs_.size());
        if (x1 > x0 && y1 > y0) {
            g.bearing = {double(x0), double(y0)};
            g.size = {double(x1 - x0), double(y1 - y0)};
            boxes.push_back({index, x1 - x0, y1 - y0});
        }
        fs->glyphs_.push_back(g);
        fs->glyph_ids_.push_back(id);
        if (cp < 0x100)
            fs->low_[cp] = index;
        else
            fs->high_.emplace_back(cp, index);
    }
    std::sort(fs->high_.begin(), fs->high_.end());

    // Tallest first packs shelves tightly; then pick the page width that needs the least area.
    std::stable_sort(boxes.begin(), boxes.end(),
                     [](const PackBox& a, const PackBox& b) { return a.h != b.h ? a.h > b.h : a.w > b.w; });
    int widest = 0;
    for (const PackBox& b : boxes) widest = std::max(widest, b.w);
    struct Choice {
        int width = 0;
        uint64_t area = 0, side = 0;
    };
    std::vector<Choice> choices;
    for (int w = MIN_ATLAS_SIDE; w <= MAX_ATLAS_SIDE; w *= 2) {
        if (w < widest) continue;
        std::vector<PackBox> trial = boxes;
        const std::vector<int> heights = shelf_pack(trial, w);
        if (heights.size() > 1 && w < MAX_ATLAS_SIDE) continue;  // several pages only at full width
        Choice c{w, 0, uint64_t(w)};
        for (int h : heights) {
            c.area += uint64_t(w) * uint64_t(page_height(h));
            c.side = std::max(c.side, uint64_t(page_height(h)));
        }
        choices.push_back(c);
    }
    // The least area, but a squarer page when it costs at most 1/16 more: a long thin page meets
    // the side limit first.
    uint64_t least = UINT64_MAX;
    for (const Choice& c : choices) least = std::min(least, c.area);
    int best_width = MAX_ATLAS_SIDE;
    uint64_t best_side = UINT64_MAX;
    for (const Choice& c : choices)
        if (c.area <= least + least / 16 && c.side < best_side) {
            best_side = c.side;
            best_width = c.width;
        }
    const std::vector<int> heights = shelf_pack(boxes, best_width);

    auto plan = std::make_shared<AtlasPlan>();
    plan->face = impl_->face;
    plan->raster_scale = raster_scale;
    plan->width = best_width;
    plan->heights = heights;
    for (const PackBox& b : boxes) {
        FontGlyph& g = fs->glyphs_[static_cast<std::size_t>(b.glyph)];
        g.atlas = b.page;
        g.region = {{double(b.x), double(b.y)}, {double(b.w), double(b.h)}};
        plan->glyph_ids.push_back(fs->glyph_ids_[static_cast<std::size_t>(b.glyph)]);
    }
    plan->boxes = std::move(boxes);
    fs->atlases_ = std::make_shared<FontSize::Atlases>();
    fs->atlases_->plan = std::move(plan);
    return fs;
}

const FontGlyph* FontSize::find(char32_t code_point) const {
    if (code_point < 0x100) {
        const int i = low_[code_point];
        return i >= 0 ? &glyphs_[static_cast<std::size_t>(i)] : nullptr;
    }
    const auto it = std::lower_bound(high_.begin(), high_.end(), std::pair<char32_t, int>{code_point, -1});
    if (it == high_.end() || it->first != code_point) return nullptr;
    return &glyphs_[static_cast<std::size_t>(it->second)];
}

const FontGlyph& FontSize::glyph(char32_t code_point) const {
    if (const FontGlyph* g = find(code_point)) return *g;
    if (const FontGlyph* g = find(REPLACEMENT)) return *g;
    static const FontGlyph NONE{};
    return NONE;
}

bool FontSize::covers(char32_t code_point) const {
    return find(code_point) != nullptr;
}

double FontSize::kerning(char32_t left, char32_t right) const {
    const FontGlyph* a = find(left);
    const FontGlyph* b = find(right);
    if (!a || !b || !font_) return 0.0;
    // Glyphs are listed in slot order, so a glyph's place is its slot.
    const auto ia = static_cast<std::size_t>(a - glyphs_.data());
    const auto ib = static_cast<std::size_t>(b - glyphs_.data());
    return font_->impl_->kerning_units(ia, ib) * scale_;
}

std::vector<char32_t> FontSize::covered_code_points() const {
    std::vector<char32_t> out;
    for (const FontGlyph& g : glyphs_) out.push_back(g.code_point);
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace engine
