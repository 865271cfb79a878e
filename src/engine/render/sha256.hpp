// SHA-256 of a byte string, as lowercase hex: how the font loader recognises the face it was
// built with before the TrueType code, which trusts its input, ever sees the bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

std::string sha256_hex(const std::vector<uint8_t>& data);

// The same digest fed in pieces, so a large file is checked without being held whole.
class Sha256 {
public:
    void update(std::string_view bytes);
    // Lowercase hex of everything fed so far; the digest may not be fed further afterwards.
    std::string hex();

private:
    std::array<uint32_t, 8> h_ = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                  0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::array<uint8_t, 64> block_{};
    std::size_t filled_ = 0;
    uint64_t total_ = 0;
};

}  // namespace engine
