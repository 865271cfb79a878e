/*
 * Draws a list of textured, coloured triangles into a letterboxed part of the default framebuffer
 * with one shader program. init() builds the program, the vertex array and buffer, and a white
 * texel; draw() then refills the buffer and issues one call per usable batch. Textures are
 * uploaded on first use, cached by address, and dropped once their owner is gone or they have lain
 * unused for too long. draw() keeps its letterbox and framebuffer height so that read_pixels() can
 * find the picture again. The GL context must be current for all of this.
 */
#include "engine/render/gl/gl_renderer.hpp"

#include <algorithm>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/console.hpp"
#include "engine/render/gl/gl_api.hpp"

namespace engine {

namespace {

// Position 2, UV 2, colour 4 and effect 1 make the nine floats; a new DrawVertex field needs an
// attribute in init() as well.
static_assert(std::is_standard_layout_v<DrawVertex> && sizeof(DrawVertex) == 9 * sizeof(float),
              "the vertex layout below reads DrawVertex as nine packed floats");

// Attribute slots, bound before linking so both dialects agree.
constexpr GLuint ATTR_POSITION = 0;
constexpr GLuint ATTR_UV = 1;
constexpr GLuint ATTR_COLOR = 2;
// A negative effect leaves alpha alone; otherwise it is clamped to 0..1 and multiplies alpha. It
// is passed flat, so a triangle takes the value of a single vertex.
constexpr GLuint ATTR_EFFECT = 3;

// Turns view coordinates with y down into clip space with y up. On a 200x100 screen the point (50,
// 25) gives p = (-0.5, -0.5) and lands at (-0.5, 0.5).
constexpr const char* VERTEX_BODY = R"(
in vec2 a_position;
in vec2 a_uv;
in vec4 a_color;
in float a_effect;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
flat out float v_effect;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_effect = a_effect;
    vec2 p = a_position / u_screen * 2.0 - 1.0;
    gl_Position = vec4(p.x, -p.y, 0.0, 1.0);
}
)";

// Plain colour samples a white texel, so every batch runs the same code.
constexpr const char* FRAGMENT_BODY = R"(
in vec2 v_uv;
in vec4 v_color;
flat in float v_effect;
uniform sampler2D u_texture;
out vec4 frag_color;
void main() {
    vec4 c = v_color * texture(u_texture, v_uv);
    if (v_effect >= 0.0) c.a *= clamp(v_effect, 0.0, 1.0);
    frag_color = vec4(c.rgb * c.a, c.a);
}
)";

// The version line has to precede the shared body. ES has no default float precision in fragment
// shaders, so that dialect must state one.
std::string header(GlDialect dialect) {
    return dialect == GlDialect::Core33 ? "#version 330 core\n" : "#version 300 es\nprecision mediump float;\n";
}

GLuint compile(GLenum type, const std::string& source) {
    const GLuint shader = gl::CreateShader(type);
    const char* text = source.c_str();
    gl::ShaderSource(shader, 1, &text, nullptr);
    gl::CompileShader(shader);
    GLint ok = GL_FALSE;
    gl::GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    // The failed shader is deleted here, so the caller has only the 0 to check.
    if (ok != GL_TRUE) {
        char log[1024] = {};
        gl::GetShaderInfoLog(shader, sizeof log, nullptr, log);
        report_error("Render: a shader does not compile: ", log);
        gl::DeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

std::string GlRenderer::vertex_source(GlDialect dialect) {
    return header(dialect) + VERTEX_BODY;
}
std::string GlRenderer::fragment_source(GlDialect dialect) {
    return header(dialect) + FRAGMENT_BODY;
}

GlRenderer::~GlRenderer() {
    release();
}

bool GlRenderer::init(GlDialect dialect) {
    // A repeated init() frees the earlier objects first instead of leaking them.
    release();
    if (!gl::loaded()) {
        report_error("Render: GL functions not loaded");
        return false;
    }
    dialect_ = dialect;
    const GLuint vs = compile(GL_VERTEX_SHADER, vertex_source(dialect));
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment_source(dialect));
    if (!vs || !fs) {
        // One of the two may have compiled, and no program will take it over.
        if (vs) gl::DeleteShader(vs);
        if (fs) gl::DeleteShader(fs);
        return false;
    }
    const GLuint program = gl::CreateProgram();
    gl::AttachShader(program, vs);
    gl::AttachShader(program, fs);
    gl::BindAttribLocation(program, ATTR_POSITION, "a_position");
    gl::BindAttribLocation(program, ATTR_UV, "a_uv");
    gl::BindAttribLocation(program, ATTR_COLOR, "a_color");
    gl::BindAttribLocation(program, ATTR_EFFECT, "a_effect");
    gl::LinkProgram(program);
    // An attached shader is only marked for deletion and goes with its program, so this suits a
    // good link and a failed one.
    gl::DeleteShader(vs);
    gl::DeleteShader(fs);
    GLint ok = GL_FALSE;
    gl::GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[1024] = {};
        gl::GetProgramInfoLog(program, sizeof log, nullptr, log);
        report_error("Render: a program does not link: ", log);
        gl::DeleteProgram(program);
        return false;
    }
    program_ = program;
    gl::UseProgram(program_);
    // Unit 0 is the one upload() and draw() make active.
    gl::Uniform1i(gl::GetUniformLocation(program_, "u_texture"), 0);
    screen_uniform_ = gl::GetUniformLocation(program_, "u_screen");

    // Core profile draws nothing without a bound vertex array.
    gl::GenVertexArrays(1, &vao_);
    gl::BindVertexArray(vao_);
    gl::GenBuffers(1, &vbo_);
    // Must be bound before the attributes are set: each attribute pointer records the buffer bound
    // at that moment, and the vertex array keeps the result.
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto stride = static_cast<GLsizei>(sizeof(DrawVertex));
    auto attribute = [&](GLuint slot, GLint size, std::size_t offset) {
        gl::EnableVertexAttribArray(slot);
        // With a buffer bound, the last argument is a byte offset into it, not an address.
        gl::VertexAttribPointer(slot, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    };
    attribute(ATTR_POSITION, 2, offsetof(DrawVertex, x));
    attribute(ATTR_UV, 2, offsetof(DrawVertex, u));
    attribute(ATTR_COLOR, 4, offsetof(DrawVertex, r));
    attribute(ATTR_EFFECT, 1, offsetof(DrawVertex, effect));

    // Read before the first upload(), which checks texture sizes against it.
    gl::GetIntegerv(GL_MAX_TEXTURE_SIZE, &max_texture_size_);
    white_ = upload(make_image(1, 1, Color{1.0, 1.0, 1.0, 1.0}));
    return true;
}

void GlRenderer::release() {
    // The pointers may be null here, and init() creates nothing in that state.
    if (!gl::loaded()) return;
    for (auto& [ptr, entry] : textures_) gl::DeleteTextures(1, &entry.id);
    textures_.clear();
    if (white_) gl::DeleteTextures(1, &white_);
    if (vbo_) gl::DeleteBuffers(1, &vbo_);
    if (vao_) gl::DeleteVertexArrays(1, &vao_);
    if (program_) gl::DeleteProgram(program_);
    // Zeroed names let release() run again, from init() or the destructor, without deleting
    // anything twice.
    white_ = vbo_ = vao_ = program_ = 0;
    buffer_bytes_ = 0;
    drawn_ = false;
}

uint32_t GlRenderer::upload(const Texture& texture) {
    // Painted for this upload only, and dropped once the GPU holds it.
    const std::vector<uint8_t> painted =
        texture.rgba.empty() && texture.paint ? texture.paint() : std::vector<uint8_t>{};
    const std::vector<uint8_t>& pixels = painted.empty() ? texture.rgba : painted;
    // GL reads a full image from the pointer, so a short pixel buffer has to be refused before the
    // call.
    if (texture.empty() || pixels.size() < texture.byte_count()) return 0;
    if (max_texture_size_ > 0 && (texture.width > max_texture_size_ || texture.height > max_texture_size_)) {
        report_error("Render: texture of ", texture.width, "x", texture.height, " larger than the GPU's maximum (",
                     max_texture_size_, ")");
        return 0;
    }
    GLuint id = 0;
    gl::GenTextures(1, &id);
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, id);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture.width, texture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   pixels.data());
    // The default minifying filter expects mipmaps; with none uploaded the texture would be
    // incomplete and not sample properly.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

uint32_t GlRenderer::texture_for(const std::shared_ptr<const Texture>& texture) {
    auto it = textures_.find(texture.get());
    // lock() gives null for a dead owner, which also differs from the live texture asked for.
    if (it != textures_.end() && it->second.owner.lock() != texture) {
        // Another texture now lives at this address: the old upload is stale.
        gl::DeleteTextures(1, &it->second.id);
        textures_.erase(it);
        it = textures_.end();
    }
    if (it == textures_.end()) {
        const uint32_t id = upload(*texture);
        // A failure is not cached, so the upload is tried again the next time a batch asks.
        if (!id) return 0;
        it = textures_.emplace(texture.get(), CachedTexture{id, texture, frame_}).first;
    }
    it->second.last_used = frame_;
    return it->second.id;
}

void GlRenderer::evict_unused() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // Age counts draw() calls, not time. A texture used in this frame has age 0 and stays
        // while its owner lives.
        if (it->second.owner.expired() || frame_ - it->second.last_used > EVICT_AFTER_FRAMES) {
            gl::DeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void GlRenderer::draw(const DrawList& list, int framebuffer_width, int framebuffer_height, Vec2 visible_size) {
    // Reset before the early return, so a skipped draw counts zero calls.
    last_draw_calls_ = 0;
    if (!ready()) return;
    ++frame_;
    const Letterbox box = fit_letterbox(framebuffer_width, framebuffer_height, visible_size);
    // Logged only when the box changes, not on every frame.
    if (box.width != letterbox_.width || box.height != letterbox_.height || box.x != letterbox_.x ||
        box.y != letterbox_.y)
        report_info("Render: ", framebuffer_width, "x", framebuffer_height, " shows the view at ", box.width, "x",
                    box.height, " from ", box.x, ",", box.y);
    letterbox_ = box;
    framebuffer_height_ = framebuffer_height;
    drawn_ = true;

    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    // Clear obeys the scissor, so it must be off for the bars around the view to turn black.
    gl::Disable(GL_SCISSOR_TEST);
    gl::Viewport(0, 0, std::max(framebuffer_width, 0), std::max(framebuffer_height, 0));
    gl::ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl::Clear(GL_COLOR_BUFFER_BIT);
    if (letterbox_.empty()) {
        // Stale textures are dropped even while there is no area to draw into.
        evict_unused();
        return;
    }
    // GL counts rows from the bottom.
    const GLint gl_y = framebuffer_height - letterbox_.y - letterbox_.height;
    // With 600 framebuffer rows and a 400-row box starting at row 50, gl_y is 600 - 50 - 400 =
    // 150.
    gl::Viewport(letterbox_.x, gl_y, letterbox_.width, letterbox_.height);
    gl::Scissor(letterbox_.x, gl_y, letterbox_.width, letterbox_.height);
    // The viewport does not limit Clear; the scissor keeps the list's clear colour inside the box.
    gl::Enable(GL_SCISSOR_TEST);
    const Color& cc = list.clear_color;
    gl::ClearColor(static_cast<float>(cc.r), static_cast<float>(cc.g), static_cast<float>(cc.b), 1.0f);
    gl::Clear(GL_COLOR_BUFFER_BIT);

    if (!list.vertices.empty() && !list.batches.empty()) {
        gl::UseProgram(program_);
        gl::Uniform2f(screen_uniform_, static_cast<float>(visible_size.x), static_cast<float>(visible_size.y));
        gl::Enable(GL_BLEND);
        // The shader has already multiplied colour by alpha, so the source factor is one; using
        // alpha here would apply it twice.
        gl::BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        gl::BindVertexArray(vao_);
        gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
        const std::size_t bytes = list.vertices.size() * sizeof(DrawVertex);
        // Orphan the old storage each frame so the driver need not wait for last frame's draws.
        buffer_bytes_ = std::max(bytes, buffer_bytes_);
        // The size never shrinks between frames: after 100 vertices (3600 bytes), a frame of 50
        // still asks for 3600 and fills the first 1800.
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(buffer_bytes_), nullptr, GL_DYNAMIC_DRAW);
        gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), list.vertices.data());
        gl::ActiveTexture(GL_TEXTURE0);

        // The list owns its textures; a batch naming one it does not own is skipped, since
        // nothing guarantees that texture is still alive.
        // Sorted by texture, the first handle of each first: kept between frames, so a frame
        // allocates nothing for it once the list's textures have reached their peak.
        owned_.clear();
        for (const auto& t : list.textures)
            if (t) owned_.push_back({t.get(), &t});
        // std::less orders unrelated pointers consistently, which a plain < does not promise.
        std::sort(owned_.begin(), owned_.end(), [](const OwnedTexture& a, const OwnedTexture& b) {
            return a.texture != b.texture ? std::less<>{}(a.texture, b.texture) : std::less<>{}(a.handle, b.handle);
        });
        for (const DrawBatch& batch : list.batches) {
            if (batch.vertex_count == 0 || batch.first_vertex >= list.vertices.size()) continue;
            // Clips a batch that runs past the end: with 100 vertices, a batch of 30 from 90 draws
            // 10. The check above keeps the subtraction from wrapping.
            const std::size_t count = std::min(batch.vertex_count, list.vertices.size() - batch.first_vertex);
            uint32_t id = white_;
            if (batch.texture) {
                const auto found = std::lower_bound(
                    owned_.begin(), owned_.end(), batch.texture,
                    [](const OwnedTexture& o, const Texture* t) { return std::less<>{}(o.texture, t); });
                // The batch's raw pointer is only compared; the texture is reached through the
                // list's owning handle.
                id = found == owned_.end() || found->texture != batch.texture ? 0 : texture_for(*found->handle);
                if (!id) continue;
            }
            // Comes after texture_for(), because an upload binds its own texture to the same unit.
            gl::BindTexture(GL_TEXTURE_2D, id);
            gl::DrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first_vertex), static_cast<GLsizei>(count));
            ++last_draw_calls_;
        }
        gl::Disable(GL_BLEND);
    }
    gl::Disable(GL_SCISSOR_TEST);
    evict_unused();
}

// Copies the letterboxed view of the last draw() with its top row first, or gives an empty texture
// when there is none. Call it before the window swaps buffers, as the back buffer's content is
// undefined afterwards.
Texture GlRenderer::read_pixels() const {
    if (!ready() || !drawn_ || letterbox_.empty()) return {};
    Texture image = make_image(letterbox_.width, letterbox_.height);
    // ReadPixels writes the full size asked for, so the image must really have it.
    if (image.width != letterbox_.width || image.height != letterbox_.height) return {};
    const GLint gl_y = framebuffer_height_ - letterbox_.y - letterbox_.height;
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(letterbox_.x, gl_y, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    // Bottom row first in GL: flip, and drop whatever alpha the framebuffer kept.
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    std::vector<uint8_t> line(row);
    // Swaps rows from both ends inwards. With 5 rows it swaps 0 with 4 and 1 with 3, and the
    // middle one stays put.
    for (int y = 0; y < image.height / 2; ++y) {
        uint8_t* a = image.rgba.data() + static_cast<std::size_t>(y) * row;
        uint8_t* b = image.rgba.data() + static_cast<std::size_t>(image.height - 1 - y) * row;
        std::copy(a, a + row, line.data());
        std::copy(b, b + row, a);
        std::copy(line.data(), line.data() + row, b);
    }
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

}  // namespace engine
