// The tolerant reader of settings and saves files: whatever it reads is written in our own form
// and read back unchanged by the strict reader.
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

#include "engine/io/config_reader.hpp"
#include "fuzz/fuzz_text_inputs.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const engine::ConfigRead read = engine::read_config_tolerant(input);
    for (const engine::LineFault& f : read.faults)
        fuzz_support::check(f.line >= 1 && !f.message.empty(), "fault without line", input);
    const std::string text = read.file.to_text();
    auto again = engine::parse_config(text);
    fuzz_support::check(std::holds_alternative<engine::ConfigFile>(again), "written file does not parse", input);
    fuzz_support::check(std::get<engine::ConfigFile>(again) == read.file, "file changed through its text", input);
    if (const auto v = engine::parse_value_tolerant(input)) {
        const auto back = engine::parse_value(engine::to_text(*v));
        fuzz_support::check(back && *back == *v, "tolerant value changed through its text", input);
    }
    return 0;
}
