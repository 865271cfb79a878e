// PNG files of RGBA images, for screenshots.
#pragma once

#include <filesystem>
#include <string>

#include "engine/render/texture.hpp"

namespace engine {

// The image encoded as a PNG; empty for an empty or inconsistent image.
std::string encode_png(const Texture& image);
// Writes the PNG atomically (the previous file is kept as `<name>.bak`). False, with `error`,
// when the image is empty or the file cannot be written.
bool save_png(const std::filesystem::path& path, const Texture& image, std::string* error = nullptr);

}  // namespace engine
