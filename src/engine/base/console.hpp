// Console lines: plain text lines written to standard output and to any capture that listens
// (tests read what the game printed). A line made of several parts joins them without separators;
// whole numbers print as they are, reals with up to twelve significant digits.
//
// Diagnostics are the engine's own remarks (a window that did not open, a file it could not
// load): they go to standard error with their level, so standard output keeps only the game's
// lines. Info is shown only when asked for (--verbose). Captures see diagnostics too, without the
// level, as they see console lines.
#pragma once

#include <concepts>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

enum class Level { Error, Warning, Info };

namespace console {

// Writes one line. Thread-safe.
void print_line(std::string_view line);

// Writes one diagnostic to standard error as "<level>: <line>" when its level is shown.
void diagnostic_line(Level level, std::string_view line);
// Whether info diagnostics are shown; errors and warnings always are.
void set_verbose(bool verbose);

// Every line shown on the console (diagnostics with their level) is also written to `file`,
// flushed line by line, until it is set to null. The caller owns the file.
void set_log_file(std::FILE* file);

// Standard output can be silenced (benchmarks, quiet tests); captures still see every line.
void set_stdout_enabled(bool enabled);

std::string part_text(double v);
std::string part_text(int64_t v);
inline std::string part_text(std::string_view v) {
    return std::string(v);
}
inline std::string part_text(const std::string& v) {
    return v;
}
inline std::string part_text(const char* v) {
    return v ? std::string(v) : std::string();
}
inline std::string part_text(char v) {
    return std::string(1, v);
}
inline std::string part_text(bool v) {
    return v ? "true" : "false";
}
template <std::integral T>
requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, int64_t>) std::string part_text(T v) {
    return part_text(static_cast<int64_t>(v));
}
inline std::string part_text(float v) {
    return part_text(static_cast<double>(v));
}

template <class... Parts>
std::string join_parts(const Parts&... parts) {
    std::string line;
    ((line += part_text(parts)), ...);
    return line;
}

}  // namespace console

// print("Recursos: ", 10, " cargados")
template <class... Parts>
void print(const Parts&... parts) {
    console::print_line(console::join_parts(parts...));
}

template <class... Parts>
void report_error(const Parts&... parts) {
    console::diagnostic_line(Level::Error, console::join_parts(parts...));
}
template <class... Parts>
void report_warning(const Parts&... parts) {
    console::diagnostic_line(Level::Warning, console::join_parts(parts...));
}
template <class... Parts>
void report_info(const Parts&... parts) {
    console::diagnostic_line(Level::Info, console::join_parts(parts...));
}

// Records every console line and diagnostic written while it exists.
class ConsoleCapture {
public:
    ConsoleCapture();
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    std::vector<std::string> lines() const;
    bool contains(std::string_view line) const;
    // Lines that start with `prefix`.
    std::vector<std::string> matching(std::string_view prefix) const;
    void clear();

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace engine
