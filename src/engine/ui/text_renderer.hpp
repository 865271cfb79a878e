// TextRenderer: how interface widgets measure and draw text. Widgets only ever talk to this
// interface, so they work (and are testable) with the fixed-metric default, and a real font is
// plugged in by installing another renderer (see font_text_renderer.hpp).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/base/math.hpp"

namespace engine {

class Canvas;

class TextRenderer {
public:
    virtual ~TextRenderer();

    // Pen movement after one code point at `size` pixels.
    virtual double advance(char32_t code_point, int size) const;
    virtual double line_height(int size) const;
    // One line of UTF-8 text (no wrapping; "\n" starts a new line).
    virtual Vec2 measure(std::string_view text, int size) const;
    // Draws `text` with its top-left corner at `position`, in the canvas's current space.
    virtual void draw(Canvas& canvas, std::string_view text, int size, Vec2 position, Color color) const;

    // The renderer every widget uses; null restores the fixed-metric default.
    static const TextRenderer& current();
    static void install(std::shared_ptr<const TextRenderer> renderer);
};

// UTF-8 helpers shared by the widgets. Bad bytes decode to U+FFFD, one byte at a time.
std::u32string utf8_to_u32(std::string_view text);
std::string u32_to_utf8(std::u32string_view text);

}  // namespace engine
