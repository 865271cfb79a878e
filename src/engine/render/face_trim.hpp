// A TrueType face cut in memory to the glyphs a font uses: the outlines of every other glyph
// (nine in ten of the UI face's bytes) and the tables the rasteriser never reads are left out, so
// a loaded font holds a fifth of the file. Glyph indices stay as they are, so whatever was looked up
// in the whole face holds in the cut one.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// The face in `data` with only the outlines of `glyphs` (and of the glyphs they are built from)
// and the tables the rasteriser reads. A face whose tables do not add up comes back unchanged.
std::vector<uint8_t> trim_face(const std::vector<uint8_t>& data, const std::vector<int>& glyphs);

}  // namespace engine
