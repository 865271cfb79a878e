// Font loading: arbitrary bytes, and the bundled face with bytes changed, never crash; whatever is
// accepted bakes a size.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/base/console.hpp"
#include "engine/render/font.hpp"

namespace {

const std::vector<uint8_t>& bundled() {
    static const std::vector<uint8_t> bytes = [] {
        std::ifstream in(engine::Font::default_path(), std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }();
    return bytes;
}

void try_face(std::vector<uint8_t> bytes) {
    if (const auto font = engine::Font::from_bytes(std::move(bytes), "fuzz")) (void)font->at(12);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::console::set_stdout_enabled(false);
    try_face(std::vector<uint8_t>(data, data + size));
    // The input as patches of (offset, byte) onto the real face: damage behind an intact header.
    std::vector<uint8_t> face = bundled();
    if (face.empty()) return 0;
    for (std::size_t i = 0; i + 4 < size; i += 4) {
        const std::size_t at =
            ((std::size_t{data[i]} << 16) | (std::size_t{data[i + 1]} << 8) | data[i + 2]) % face.size();
        face[at] = data[i + 3];
    }
    try_face(std::move(face));
    return 0;
}
