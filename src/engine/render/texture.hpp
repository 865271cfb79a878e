// Texture: an image held on the CPU, shared between nodes as std::shared_ptr<const Texture>.
// A renderer uploads it and keeps the GPU copy itself; headless runs never do. An image drawn from
// code may instead be painted on demand (`paint`, `rgba` left empty): nothing then keeps a CPU copy
// beside the GPU's, and an upload made again (evicted, or a lost context) paints it again.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/math.hpp"

namespace engine {

struct Texture {
    // Larger sides are clamped, so a bad size cannot ask for gigabytes.
    static constexpr int MAX_SIDE = 16384;

    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // row-major, 4 bytes per pixel
    // The same bytes as `rgba` would hold, painted on each call; used only while `rgba` is empty.
    std::function<std::vector<uint8_t>()> paint;

    bool empty() const { return width <= 0 || height <= 0; }
    Vec2 size() const { return {static_cast<double>(width), static_cast<double>(height)}; }

    // Transparent black outside the image.
    Color pixel(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height || rgba.size() < byte_count()) return {0.0, 0.0, 0.0, 0.0};
        const std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
        return {rgba[i] / 255.0, rgba[i + 1] / 255.0, rgba[i + 2] / 255.0, rgba[i + 3] / 255.0};
    }
    // Ignored outside the image.
    void set_pixel(int x, int y, Color c) {
        if (x < 0 || y < 0 || x >= width || y >= height || rgba.size() < byte_count()) return;
        const std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
        rgba[i] = to_byte(c.r);
        rgba[i + 1] = to_byte(c.g);
        rgba[i + 2] = to_byte(c.b);
        rgba[i + 3] = to_byte(c.a);
    }
    // A copy with its pixels at hand (painted if it paints on demand), for readers of pixel().
    Texture painted() const {
        Texture t;
        t.width = width;
        t.height = height;
        t.rgba = rgba.empty() && paint ? paint() : rgba;
        return t;
    }
    std::size_t byte_count() const {
        return empty() ? 0 : static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    }

    // A channel in [0, 1] to a byte; NaN gives 0.
    static uint8_t to_byte(double v) {
        if (!(v > 0.0)) return 0;
        if (v >= 1.0) return 255;
        return static_cast<uint8_t>(std::lround(v * 255.0));
    }
};

// An image of `width` x `height` filled with `color`. Sizes of zero or less give an empty image.
inline Texture make_image(int width, int height, Color color = {}) {
    Texture t;
    if (width <= 0 || height <= 0) return t;
    t.width = std::min(width, Texture::MAX_SIDE);
    t.height = std::min(height, Texture::MAX_SIDE);
    t.rgba.resize(t.byte_count());
    const uint8_t px[4] = {Texture::to_byte(color.r), Texture::to_byte(color.g), Texture::to_byte(color.b),
                           Texture::to_byte(color.a)};
    for (std::size_t i = 0; i < t.rgba.size(); i += 4)
        std::copy(px, px + 4, t.rgba.begin() + static_cast<std::ptrdiff_t>(i));
    return t;
}

inline std::shared_ptr<const Texture> make_texture(int width, int height, Color color = {}) {
    return std::make_shared<const Texture>(make_image(width, height, color));
}

}  // namespace engine
