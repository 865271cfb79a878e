/*
 * Encodes an RGBA texture to PNG entirely in memory, then hands the finished bytes to the atomic
 * writer, so an encoding failure never touches the target path.
 */
#include "engine/platform/desktop/png_file.hpp"

#include "engine/io/atomic_file.hpp"

// The encoder's implementation lives here, static so no other copy in the program can clash.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

std::string encode_png(const Texture& image) {
    // The encoder reads height rows of width * 4 bytes, so a shorter pixel buffer is refused.
    if (image.empty() || image.rgba.size() < image.byte_count()) return {};
    std::string out;
    // The encoder hands over its output through this callback; context is the address of out.
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    const int ok =
        stbi_write_png_to_func(append, &out, image.width, image.height, 4, image.rgba.data(), image.width * 4);
    if (!ok) return {};
    return out;
}

bool save_png(const std::filesystem::path& path, const Texture& image, std::string* error) {
    const std::string png = encode_png(image);
    // Empty covers both a refused image and a failed encoding.
    if (png.empty()) {
        if (error) *error = "no hay imagen";
        return false;
    }
    return write_file_atomic(path, png, error);
}

}  // namespace engine
