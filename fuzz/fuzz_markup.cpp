// The inline markup of rich-text labels and the colour parser: any text parses without a crash
// and the plain text stays within what its source can give (a broken byte becomes U+FFFD).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/render/markup.hpp"
#include "fuzz/fuzz_text_inputs.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const engine::MarkupText markup = engine::parse_markup(input);
    fuzz_support::check(markup.text.size() <= 3 * input.size(), "plain text longer than its source allows", input);
    (void)engine::parse_hex_color(input);
    return 0;
}
