/*
 * Converts between UTF-8 bytes and code points, one at a time or for whole strings. The decoder
 * takes payload bits and length from the lead byte, then checks each continuation byte before
 * adding its six bits. Whole-string decoding repeats that step until the bytes run out.
 */
#include "engine/base/utf8.hpp"

namespace engine {

char32_t utf8_next(std::string_view s, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    int length = 0;
    char32_t cp = 0;
    // C0 and C1 could only begin overlong forms, so they end in the last branch with stray
    // continuation bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07u;
    } else {
        ++i;
        return REPLACEMENT_CHARACTER;
    }
    // Narrower second-byte ranges rule out overlong forms, surrogates and values past U+10FFFF.
    unsigned char lo = 0x80, hi = 0xBF;
    if (lead == 0xE0) lo = 0xA0;
    if (lead == 0xED) hi = 0x9F;
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;
    std::size_t j = i + 1;
    for (int k = 1; k < length; ++k, ++j) {
        if (j >= s.size() || static_cast<unsigned char>(s[j]) < lo || static_cast<unsigned char>(s[j]) > hi) {
            // The byte that did not fit is left for the next call, since it may start a character:
            // E2 82 41 gives U+FFFD, then 'A'.
            i = j;
            return REPLACEMENT_CHARACTER;
        }
        cp = (cp << 6) | (static_cast<unsigned char>(s[j]) & 0x3Fu);
        // Only the second byte has a narrowed range; later ones take the full 80 to BF.
        lo = 0x80;
        hi = 0xBF;
    }
    i = j;
    return cp;
}

std::u32string utf8_decode(std::string_view text) {
    std::u32string out;
    // Each step consumes at least one byte, so the byte count is enough room.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) out.push_back(utf8_next(text, i));
    return out;
}

void utf8_append(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = REPLACEMENT_CHARACTER;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string utf8_encode(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text) utf8_append(out, cp);
    return out;
}

}  // namespace engine
