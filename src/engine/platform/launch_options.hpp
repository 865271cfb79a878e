// LaunchOptions: the command-line options every build understands. Options the game adds
// itself (such as a bot) are left in `rest` for the game to read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

struct LaunchOptions {
    bool headless = false;
    bool fullscreen = false;
    std::optional<std::filesystem::path> data_dir;
    std::optional<std::string> os_name;
    std::optional<uint64_t> seed;
    std::optional<uint64_t> frames;
    std::optional<double> fixed_delta;
    std::optional<std::filesystem::path> screenshot;
    std::optional<std::filesystem::path> input_script;
    std::optional<std::filesystem::path> record;
    bool help = false;
    bool version = false;
    bool verbose = false;  // engine diagnostics of level info on standard error too
    // Arguments this parser does not know, in order, for the game's own options.
    std::vector<std::string> rest;
};

struct OptionsError {
    std::string message;
};

// Options that take no value refuse one given as "--name=value"; `--os` takes only SYSTEM_NAMES.
std::variant<LaunchOptions, OptionsError> parse_launch_options(const std::vector<std::string>& args);

// An argument as an option's name and the value given after "=" ("--seed=3"), if any; the game's
// own options are read the same way.
struct OptionArg {
    std::string name;
    std::optional<std::string> value;
};
OptionArg split_option(const std::string& arg);
std::vector<std::string> args_from_argv(int argc, char** argv);

// The usage text of the options above.
std::string launch_options_usage();

// Why a file named by an option could not be written later (its folder is missing or
// read-only, or the name is a folder), or nothing when it can. Checked at start-up so a
// session never ends in a write that was bound to fail.
std::optional<std::string> unwritable_reason(const std::filesystem::path& file);

}  // namespace engine
