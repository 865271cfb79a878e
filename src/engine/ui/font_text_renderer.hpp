// FontTextRenderer: the TextRenderer that draws with a real Font (baked glyph atlases). Install
// it once the font is loaded:  TextRenderer::install(FontTextRenderer::load_default());
#pragma once

#include <memory>

#include "engine/render/font.hpp"
#include "engine/ui/text_renderer.hpp"

namespace engine {

class FontTextRenderer : public TextRenderer {
public:
    explicit FontTextRenderer(std::shared_ptr<const Font> font) : font_(std::move(font)) {}

    // Null (with the font's own console line) when the default face cannot be read.
    static std::shared_ptr<const FontTextRenderer> load_default();

    const Font& font() const { return *font_; }

    double advance(char32_t code_point, int size) const override;
    double line_height(int size) const override;
    Vec2 measure(std::string_view text, int size) const override;
    void draw(Canvas& canvas, std::string_view text, int size, Vec2 position, Color color) const override;

private:
    std::shared_ptr<const Font> font_;
};

}  // namespace engine
