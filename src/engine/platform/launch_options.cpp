/*
 * Turns the command line into LaunchOptions. args_from_argv gives the arguments without the
 * program name, and parse_launch_options walks them once from left to right, stopping at the first
 * bad value. Options with a text or whole-number value are found in two small tables that write
 * straight into the result; flags and --fixed-delta are compared by name, and unknown arguments
 * are handed on in their order. unwritable_reason stands apart: it looks at a path's folder
 * without creating or writing anything.
 */
#include "engine/platform/launch_options.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <system_error>

#ifndef _WIN32
#include <unistd.h>
#endif

#ifdef _WIN32
#include "engine/io/windows_api.hpp"

#include <shellapi.h>  // after windows.h, which it needs
#endif

namespace engine {

namespace {

// The whole text must be the number: "12x" stops before the end, "-1" is no unsigned number and a
// value above 64 bits is out of range, so each gives nothing.
std::optional<uint64_t> parse_u64(const std::string& s) {
    uint64_t v = 0;
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, v);
    if (ec != std::errc{} || ptr != end || s.empty()) return std::nullopt;
    return v;
}

std::optional<double> parse_real(const std::string& s) {
    double v = 0.0;
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, v);
    // from_chars also reads "inf" and "nan", which must not get through as a number, hence the
    // isfinite test.
    if (ec != std::errc{} || ptr != end || s.empty() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Option texts are UTF-8 on every system, so a path with any characters reaches the file layer whole.
std::filesystem::path path_from_utf8(const std::string& v) {
    return std::filesystem::path(std::u8string(v.begin(), v.end()));
}

#ifdef _WIN32
std::string utf8_from_wide(const wchar_t* w) {
    // With length -1 the count includes the terminating zero: "é" gives 3, two bytes and the zero.
    // So 1 means an empty text and 0 a failed conversion.
    const int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) return {};
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w, -1, out.data(), n, nullptr, nullptr);
    // Drops the terminating zero that the call wrote into the string.
    out.pop_back();
    return out;
}
#endif

}  // namespace

std::vector<std::string> args_from_argv(int argc, char** argv) {
    std::vector<std::string> out;
#ifdef _WIN32
    // argv is in the ANSI code page, which cannot hold every user name: the wide command line can.
    int wide_count = 0;
    if (wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &wide_count)) {
        // Each argument is copied out before LocalFree releases the one block that holds them all.
        // Index 0 is the program's name and is skipped, as in the argv loop below.
        for (int i = 1; i < wide_count; ++i) out.push_back(utf8_from_wide(wide[i]));
        LocalFree(wide);
        return out;
    }
#endif
    for (int i = 1; i < argc; ++i) out.emplace_back(argv[i]);
    return out;
}

std::variant<LaunchOptions, OptionsError> parse_launch_options(const std::vector<std::string>& args) {
    LaunchOptions o;
    // Options that take a non-empty text value.
    const std::vector<std::pair<std::string_view, std::function<void(const std::string&)>>> texts = {
        {"--data-dir", [&](const std::string& v) { o.data_dir = path_from_utf8(v); }},
        {"--os", [&](const std::string& v) { o.os_name = v; }},
        {"--screenshot", [&](const std::string& v) { o.screenshot = path_from_utf8(v); }},
        {"--input", [&](const std::string& v) { o.input_script = path_from_utf8(v); }},
        {"--record", [&](const std::string& v) { o.record = path_from_utf8(v); }},
    };
    // These pointers, like the references in the setters above, lead into the local o, so both
    // tables are of use only within this call. A repeated option overwrites its earlier value.
    const std::vector<std::pair<std::string_view, std::optional<uint64_t>*>> wholes = {
        {"--seed", &o.seed},
        {"--frames", &o.frames},
    };

    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::optional<std::string> value;
        if (arg.starts_with("--")) {
            // Only the first "=" splits, so "--input=a=b" gives the value "a=b". Short forms such
            // as "-v" are never split.
            if (auto eq = arg.find('='); eq != std::string::npos) {
                value = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
            }
        }
        // Prefers the value after "="; otherwise it takes the next argument and moves i past it,
        // so the loop does not read that one as an option. The next argument is taken whatever it
        // looks like: "--seed --headless" fails on "--headless" as a number. Call it at most once
        // for each option.
        auto take_value = [&]() -> std::optional<std::string> {
            if (value) return value;
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        const auto text = std::find_if(texts.begin(), texts.end(), [&](const auto& t) { return t.first == arg; });
        const auto whole = std::find_if(wholes.begin(), wholes.end(), [&](const auto& w) { return w.first == arg; });

        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--fullscreen") {
            o.fullscreen = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--verbose" || arg == "-v") {
            o.verbose = true;
        } else if (text != texts.end()) {
            auto v = take_value();
            // "--data-dir=" has a value, but an empty one, and is refused like a missing one.
            if (!v || v->empty()) return OptionsError{arg + " needs a value"};
            text->second(*v);
        } else if (whole != wholes.end()) {
            auto v = take_value();
            if (!v) return OptionsError{arg + " needs a value"};
            auto n = parse_u64(*v);
            if (!n)
                return OptionsError{arg + " wants a whole number from 0 to " +
                                    std::to_string(std::numeric_limits<uint64_t>::max()) + ", got '" + *v + "'"};
            *whole->second = *n;
        } else if (arg == "--fixed-delta") {
            auto v = take_value();
            if (!v) return OptionsError{arg + " needs a value"};
            auto d = parse_real(*v);
            // 0 is refused and 1 is accepted; a text that is not a finite number gets the same
            // message.
            if (!d || *d <= 0.0 || *d > 1.0)
                return OptionsError{"--fixed-delta wants seconds between 0 and 1, got '" + *v + "'"};
            o.fixed_delta = *d;
        } else {
            // Pushes args[i] rather than arg, which has lost its "=value" part by now. A value
            // given as a separate argument is not consumed here: it goes through the loop in its
            // turn.
            o.rest.push_back(args[i]);
        }
    }
    return o;
}

std::string launch_options_usage() {
    return "  --headless            run without a window (no drawing, no sound device)\n"
           "  --fullscreen          start in fullscreen\n"
           "  --data-dir DIR        keep settings.ini and saves.ini in DIR\n"
           "  --os NAME             behave as on system NAME (Windows, Android, Linux, Web)\n"
           "  --seed N              fix the random seed\n"
           "  --frames N            stop after N frames\n"
           "  --fixed-delta S       every frame lasts S seconds of real time\n"
           "  --screenshot FILE     save the last frame as a PNG\n"
           "  --input FILE          feed the input events of a script\n"
           "  --record FILE         write the session's input events as a script\n"
           "  --verbose, -v         also print the engine's info diagnostics on standard error\n"
           "  --version             print the version and exit\n"
           "  --help, -h            print this help and exit\n";
}

// The error_code overloads keep the checks from throwing; a path that cannot be examined counts as
// no folder. A file that does not exist yet is no obstacle.
std::optional<std::string> unwritable_reason(const std::filesystem::path& file) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::is_directory(file, ec)) return std::string("it is a folder");
    fs::path folder = file.parent_path();
    // A bare name such as "shot.png" has no parent path, so the current folder is checked.
    if (folder.empty()) folder = ".";
    if (!fs::is_directory(folder, ec)) return "folder " + folder.string() + " does not exist";
#ifndef _WIN32
    // Atomic writes put a temporary file beside the target, so the folder itself must be writable.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return "folder " + folder.string() + " is not writable";
#endif
    return std::nullopt;
}

}  // namespace engine
