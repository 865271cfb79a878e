// Input scripts (the --input files, and the replays --record writes): what parses formats to a
// script that parses to the same events.
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "engine/input/input_script.hpp"
#include "fuzz/fuzz_text_inputs.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    auto parsed = engine::parse_input_script(input);
    const auto* events = std::get_if<std::vector<engine::ScriptedEvent>>(&parsed);
    if (!events) return 0;
    const std::string text = engine::format_input_script(*events);
    auto again = engine::parse_input_script(text);
    const auto* back = std::get_if<std::vector<engine::ScriptedEvent>>(&again);
    fuzz_support::check(back != nullptr, "formatted script does not parse", input);
    fuzz_support::check(engine::format_input_script(*back) == text, "script text not stable", input);
    return 0;
}
