// GlRenderer: draws a DrawList with OpenGL 3.3 core, OpenGL ES 3.0 or WebGL 2 (one shader body,
// only the #version and precision lines differ). The visible area is letterboxed into the
// framebuffer: scaled with its aspect kept, centred, black bars around it.
//
// Colours: textures keep straight alpha; the fragment shader premultiplies and blending is
// (ONE, ONE_MINUS_SRC_ALPHA), so the framebuffer stays opaque over the opaque clear colour.
// Textures use nearest filtering: the art is pixel art.
//
// The "intensity" effect: a vertex with effect >= 0 belongs to a lights-overlay panel, and its
// alpha is multiplied by the intensity clamped to [0, 1] (0 hides the panel, 1 shows it as drawn).
// Negative effect: drawn as is.
//
// Textures are uploaded the first time a list uses them and cached by address. Each entry keeps a
// weak_ptr to its Texture, so a texture whose owners are gone (or a new one at the same address)
// is never drawn from a stale upload; entries unused for EVICT_AFTER_FRAMES frames are freed.
// Needs the GL context current for init, draw, read_pixels and the destructor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/canvas.hpp"
#include "engine/render/gl/letterbox.hpp"
#include "engine/render/texture.hpp"

namespace engine {

enum class GlDialect { Core33, Es30 };

class GlRenderer {
public:
    static constexpr uint64_t EVICT_AFTER_FRAMES = 120;

    GlRenderer() = default;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;
    ~GlRenderer();

    // Builds the shader, vertex array, buffer and a white texture for plain colour. False, with a
    // console line, when the GL functions are not loaded or the shader does not build.
    bool init(GlDialect dialect);
    bool ready() const { return program_ != 0; }
    // Frees every GL object; safe to call twice.
    void release();

    // Clears the framebuffer to black, the visible area to the list's clear colour, and draws
    // every batch with one glDrawArrays.
    void draw(const DrawList& list, int framebuffer_width, int framebuffer_height, Vec2 visible_size);

    // The visible area as last drawn, at framebuffer resolution, top row first, opaque. Read it
    // before the buffers are swapped. Empty before the first draw or with an empty letterbox.
    Texture read_pixels() const;

    const Letterbox& letterbox() const { return letterbox_; }
    std::size_t last_draw_calls() const { return last_draw_calls_; }
    std::size_t cached_textures() const { return textures_.size(); }
    GlDialect dialect() const { return dialect_; }

    // The shader sources for a dialect (exposed for tests and diagnostics).
    static std::string vertex_source(GlDialect dialect);
    static std::string fragment_source(GlDialect dialect);

private:
    struct CachedTexture {
        uint32_t id = 0;
        std::weak_ptr<const Texture> owner;
        uint64_t last_used = 0;
    };

    uint32_t texture_for(const std::shared_ptr<const Texture>& texture);
    uint32_t upload(const Texture& texture);
    void evict_unused();

    GlDialect dialect_ = GlDialect::Core33;
    uint32_t program_ = 0;
    uint32_t vao_ = 0;
    uint32_t vbo_ = 0;
    uint32_t white_ = 0;
    int screen_uniform_ = -1;
    std::size_t buffer_bytes_ = 0;
    // The frame's list's textures by address, to find each batch's among them.
    struct OwnedTexture {
        const Texture* texture;
        const std::shared_ptr<const Texture>* handle;
    };
    std::vector<OwnedTexture> owned_;
    int max_texture_size_ = 0;
    uint64_t frame_ = 0;
    std::size_t last_draw_calls_ = 0;
    Letterbox letterbox_;
    int framebuffer_height_ = 0;
    bool drawn_ = false;
    std::unordered_map<const Texture*, CachedTexture> textures_;
};

}  // namespace engine
