#include "engine/scene2d/label2d.hpp"

#include "engine/render/canvas.hpp"
#include "engine/render/font.hpp"
#include "engine/render/text_layout.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace engine {

namespace {

struct DefaultMetrics {
    std::shared_ptr<const FontMetrics> metrics = std::make_shared<const FontMetrics>();
    uint64_t version = 1;
};

DefaultMetrics& defaults() {
    static DefaultMetrics d;
    return d;
}

// A metric that is negative or not finite counts as 0.
double sane(double v) { return v > 0.0 && std::isfinite(v) ? v : 0.0; }


bool is_space(char32_t cp) {
    return cp == U' ' || cp == 0xA0 || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x202F ||
           cp == 0x205F || cp == 0x3000;
}

bool is_control(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp < 0xA0); }

}  // namespace

Label2D::Label2D(std::string name, std::string text) : Node2D(std::move(name)), text_(std::move(text)) {}

void Label2D::set_text(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    layout_dirty_ = true;
}

void Label2D::set_font_size(int size) {
    size = std::clamp(size, 1, MAX_FONT_SIZE);
    if (size == font_size_) return;
    font_size_ = size;
    layout_dirty_ = true;
}

void Label2D::set_horizontal_alignment(HorizontalAlignment alignment) {
    if (alignment == alignment_) return;
    alignment_ = alignment;
    layout_dirty_ = true;
}

const std::vector<Glyph>& Label2D::glyphs() const {
    layout();
    return glyphs_;
}

Vec2 Label2D::size() const {
    layout();
    return size_;
}

Rect2 Label2D::rect() const {
    layout();
    double left = 0.0;
    if (alignment_ == HorizontalAlignment::Center) left = -size_.x * 0.5;
    if (alignment_ == HorizontalAlignment::Right) left = -size_.x;
    return {{left, 0.0}, size_};
}

int Label2D::line_count() const {
    layout();
    return lines_;
}

double Label2D::ascent() const { return sane(metrics().ascent(font_size_)); }

void Label2D::set_metrics(std::shared_ptr<const FontMetrics> metrics) {
    metrics_ = std::move(metrics);
    layout_dirty_ = true;
}

const FontMetrics& Label2D::metrics() const { return metrics_ ? *metrics_ : default_metrics(); }

void Label2D::set_default_metrics(std::shared_ptr<const FontMetrics> metrics) {
    DefaultMetrics& d = defaults();
    d.metrics = metrics ? std::move(metrics) : std::make_shared<const FontMetrics>();
    ++d.version;
}

const FontMetrics& Label2D::default_metrics() { return *defaults().metrics; }

void Label2D::layout() const {
    const uint64_t default_version = defaults().version;
    if (!layout_dirty_ && (metrics_ || default_metrics_seen_ == default_version)) return;
    layout_dirty_ = false;
    default_metrics_seen_ = default_version;

    glyphs_.clear();
    size_ = {};
    lines_ = 0;
    if (text_.empty()) return;

    const FontMetrics& m = metrics();
    const double line_height = sane(m.line_height(font_size_));
    const std::string_view text = text_;
    std::size_t line_first = 0;
    double pen = 0.0;
    int line = 0;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t cp = utf8_next(text, i);
        if (cp == U'\n') {
            finish_line(line_first, pen);
            line_first = glyphs_.size();
            pen = 0.0;
            ++line;
            continue;
        }
        if (cp == U'\t') {
            pen += 4.0 * sane(m.advance(U' ', font_size_));
            continue;
        }
        if (is_control(cp)) continue;
        const double advance = sane(m.advance(cp, font_size_));
        if (!is_space(cp)) glyphs_.push_back({cp, {pen, line * line_height}, {advance, line_height}, line});
        pen += advance;
    }
    finish_line(line_first, pen);
    lines_ = line + 1;
    size_.y = lines_ * line_height;
}

void Label2D::finish_line(std::size_t first_glyph, double width) const {
    size_.x = std::max(size_.x, width);
    double shift = 0.0;
    if (alignment_ == HorizontalAlignment::Center) shift = -width * 0.5;
    if (alignment_ == HorizontalAlignment::Right) shift = -width;
    for (std::size_t g = first_glyph; g < glyphs_.size(); ++g) glyphs_[g].position.x += shift;
}

namespace {

std::shared_ptr<const Font>& default_font_slot() {
    static std::shared_ptr<const Font> font;
    return font;
}

}  // namespace

void Label2D::set_default_font(std::shared_ptr<const Font> font) { default_font_slot() = std::move(font); }
const std::shared_ptr<const Font>& Label2D::default_font() { return default_font_slot(); }

Label2D::~Label2D() = default;

void Label2D::draw(Canvas& canvas) const {
    const std::shared_ptr<const Font>& font = default_font_slot();
    if (!font || text_.empty()) return;
    if (!drawn_ || drawn_text_ != text_ || drawn_size_ != font_size_ || drawn_font_ != font.get()) {
        drawn_ = std::make_unique<TextLayout>(*font, font_size_, text_);
        drawn_text_ = text_;
        drawn_size_ = font_size_;
        drawn_font_ = font.get();
    }
    // Same placement as the glyph boxes: x = 0 is the left edge, centre or right edge by alignment.
    const double width = drawn_->measure().x;
    const double x = alignment_ == HorizontalAlignment::Center ? -width / 2.0
                     : alignment_ == HorizontalAlignment::Right ? -width
                                                                 : 0.0;
    const Transform2D base = canvas.transform();
    auto at = [&](Vec2 offset) { canvas.set_transform(base * Transform2D::make({x + offset.x, offset.y}, 0.0, {1.0, 1.0})); };
    if (outline_size_ > 0) {
        const double o = outline_size_;
        for (Vec2 d : {Vec2{-o, 0}, Vec2{o, 0}, Vec2{0, -o}, Vec2{0, o}, Vec2{-o, -o}, Vec2{o, -o}, Vec2{-o, o}, Vec2{o, o}}) {
            at(d);
            draw_text(canvas, *font, font_size_, *drawn_, outline_color_);
        }
    }
    at({});
    draw_text(canvas, *font, font_size_, *drawn_, self_modulate());
    canvas.set_transform(base);
}

}  // namespace engine
