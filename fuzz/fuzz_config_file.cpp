// Feeds arbitrary bytes to the value and settings-file readers and checks that
// whatever they accept survives a write and a second read unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/io/config_file.hpp"
#include "engine/io/value.hpp"

namespace {

// Active in every build type: a failed check is a finding, so NDEBUG must not hide it.
void check(bool ok, const char* what, std::string_view input) {
    if (ok) return;
    std::fprintf(stderr, "check failed: %s\ninput (%zu bytes): %.*s\n", what, input.size(),
                 static_cast<int>(input.size()), input.data());
    std::abort();
}

void check_value(std::string_view input) {
    const std::optional<engine::Value> v = engine::parse_value(input);
    if (!v) return;
    check(engine::fits_nesting_limit(*v), "parsed value deeper than the limit", input);
    const std::string text = engine::to_text(*v);
    check(text.find_first_of("\r\n") == std::string::npos, "canonical text spans lines", input);
    const std::optional<engine::Value> again = engine::parse_value(text);
    check(again.has_value(), "canonical text does not parse", input);
    check(*again == *v, "value changed through its text", input);
    check(again->kind() == v->kind(), "kind changed through its text", input);
    check(engine::to_text(*again) == text, "canonical text not stable", input);
}

void check_file_round_trip(const engine::ConfigFile& file, std::string_view input) {
    const std::string text = file.to_text();
    auto parsed = engine::parse_config(text);
    check(std::holds_alternative<engine::ConfigFile>(parsed), "written file does not parse", input);
    const engine::ConfigFile& again = std::get<engine::ConfigFile>(parsed);
    check(again == file, "file changed through its text", input);
    check(again.to_text() == text, "file text not stable", input);
}

void check_file(std::string_view input) {
    auto parsed = engine::parse_config(input);
    if (const auto* err = std::get_if<engine::ParseError>(&parsed)) {
        check(err->line >= 1 && !err->message.empty(), "parse error without line or message", input);
        return;
    }
    check_file_round_trip(std::get<engine::ConfigFile>(parsed), input);
}

// Splits the input at NUL bytes into section, key and value so that names the
// file cannot hold reach set_value; whatever it accepts must read back.
void check_set_value(std::string_view input) {
    const std::size_t a = input.find('\0');
    if (a == std::string_view::npos) return;
    const std::size_t b = input.find('\0', a + 1);
    if (b == std::string_view::npos) return;
    const std::string_view section = input.substr(0, a);
    const std::string_view key = input.substr(a + 1, b - a - 1);
    const std::string_view rest = input.substr(b + 1);
    const std::optional<engine::Value> parsed = engine::parse_value(rest);
    engine::ConfigFile file;
    file.set_value("base", "k", 1);
    const engine::ConfigFile before = file;
    if (!file.set_value(section, key, parsed ? *parsed : engine::Value(rest))) {
        check(file == before, "refused set_value changed the file", input);
        return;
    }
    check(file.has_section_key(section, key), "accepted set_value lost the key", input);
    check_file_round_trip(file, input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    check_value(input);
    check_file(input);
    check_set_value(input);
    return 0;
}
