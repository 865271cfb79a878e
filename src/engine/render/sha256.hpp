// SHA-256 of a byte string, as lowercase hex: how the font loader recognises the face it was
// built with before the TrueType code, which trusts its input, ever sees the bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

std::string sha256_hex(const std::vector<uint8_t>& data);

}  // namespace engine
