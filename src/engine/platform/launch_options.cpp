#include "engine/platform/launch_options.hpp"

#include <charconv>
#include <cmath>

namespace engine {

namespace {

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
    if (ec != std::errc{} || ptr != end || s.empty() || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace

std::vector<std::string> args_from_argv(int argc, char** argv) {
    std::vector<std::string> out;
    for (int i = 1; i < argc; ++i) out.emplace_back(argv[i]);
    return out;
}

std::variant<LaunchOptions, OptionsError> parse_launch_options(const std::vector<std::string>& args) {
    LaunchOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::optional<std::string> inline_value;
        if (arg.starts_with("--")) {
            if (auto eq = arg.find('='); eq != std::string::npos) {
                inline_value = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
            }
        }
        auto value = [&](const char* what) -> std::optional<std::string> {
            if (inline_value) return inline_value;
            if (i + 1 >= args.size()) return std::nullopt;
            (void)what;
            return args[++i];
        };
        auto missing = [&](const std::string& name) { return OptionsError{name + " needs a value"}; };

        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--fullscreen") {
            o.fullscreen = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--data-dir") {
            auto v = value("dir");
            if (!v || v->empty()) return missing(arg);
            o.data_dir = std::filesystem::path(*v);
        } else if (arg == "--os") {
            auto v = value("name");
            if (!v || v->empty()) return missing(arg);
            o.os_name = *v;
        } else if (arg == "--seed") {
            auto v = value("n");
            if (!v) return missing(arg);
            auto n = parse_u64(*v);
            if (!n) return OptionsError{"--seed wants a whole number, got '" + *v + "'"};
            o.seed = *n;
        } else if (arg == "--frames") {
            auto v = value("n");
            if (!v) return missing(arg);
            auto n = parse_u64(*v);
            if (!n) return OptionsError{"--frames wants a whole number, got '" + *v + "'"};
            o.frames = *n;
        } else if (arg == "--fixed-delta") {
            auto v = value("s");
            if (!v) return missing(arg);
            auto d = parse_real(*v);
            if (!d || *d <= 0.0 || *d > 1.0)
                return OptionsError{"--fixed-delta wants seconds between 0 and 1, got '" + *v + "'"};
            o.fixed_delta = *d;
        } else if (arg == "--screenshot") {
            auto v = value("file");
            if (!v || v->empty()) return missing(arg);
            o.screenshot = std::filesystem::path(*v);
        } else if (arg == "--input") {
            auto v = value("file");
            if (!v || v->empty()) return missing(arg);
            o.input_script = std::filesystem::path(*v);
        } else if (arg == "--record") {
            auto v = value("file");
            if (!v || v->empty()) return missing(arg);
            o.record = std::filesystem::path(*v);
        } else {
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
           "  --record FILE         write the session's input events as a script\n";
}

}  // namespace engine
