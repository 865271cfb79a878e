// UTF-8 for every text the engine shows or edits: one decoder, so labels, fields and markup agree
// on what bad bytes turn into. Bad input gives U+FFFD for each maximal broken sequence (the lead
// and the continuation bytes that fit it), never skipping past the next valid start.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

inline constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

// Decodes the code point at `i` and moves past it; `i` must be inside `text`.
char32_t utf8_next(std::string_view text, std::size_t& i);
std::u32string utf8_decode(std::string_view text);
// Surrogates and values past U+10FFFF are written as U+FFFD.
void utf8_append(std::string& out, char32_t code_point);
std::string utf8_encode(std::u32string_view text);

}  // namespace engine
