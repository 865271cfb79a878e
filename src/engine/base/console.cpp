/*
 * Sends console text to the standard streams, an optional log file and the captures currently
 * registered. One global mutex guards the switches, the log pointer and the capture list, and is
 * held for a whole line, so lines from different threads do not mix. Ordinary lines and
 * diagnostics pass different filters, but captures receive both whatever the switches say. Each
 * capture has a second mutex for its lines, so reading one does not need the global lock.
 */
#include "engine/base/console.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>

namespace engine {

struct ConsoleCapture::State {
    mutable std::mutex mutex;
    std::vector<std::string> lines;
};

namespace {

std::mutex g_mutex;
bool g_stdout = true;
bool g_verbose = false;
std::FILE* g_log = nullptr;

// Called with g_mutex held, as it uses g_log without locking.
void log_line(std::string_view prefix, std::string_view line) {
    if (!g_log) return;
    // An empty view may hold a null pointer, which fwrite must not be given.
    if (!prefix.empty()) std::fwrite(prefix.data(), 1, prefix.size(), g_log);
    if (!line.empty()) std::fwrite(line.data(), 1, line.size(), g_log);
    std::fputc('\n', g_log);
    // Flushed line by line, so the log keeps what was written if the program dies.
    std::fflush(g_log);
}

const char* level_name(Level level) {
    switch (level) {
        case Level::Error:
            return "error";
        case Level::Warning:
            return "warning";
        case Level::Info:
            return "info";
    }
    return "info";
}
std::vector<ConsoleCapture::State*>& captures() {
    // Built on first use, so a capture made during static initialisation finds the list ready.
    static std::vector<ConsoleCapture::State*> list;
    return list;
}

}  // namespace

namespace console {

void print_line(std::string_view line) {
    std::lock_guard lock(g_mutex);
    if (g_stdout) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    log_line({}, line);
    for (auto* c : captures()) {
        // The order is global mutex first, then the capture's. Code that holds a capture's mutex
        // must not print, or the two could deadlock.
        std::lock_guard inner(c->mutex);
        c->lines.emplace_back(line);
    }
}

void diagnostic_line(Level level, std::string_view line) {
    std::lock_guard lock(g_mutex);
    // Info lines reach stderr and the log only when verbose. Captures below get them regardless,
    // and without the level prefix.
    if (level != Level::Info || g_verbose) {
        std::fprintf(stderr, "%s: %.*s\n", level_name(level), static_cast<int>(line.size()), line.data());
        std::fflush(stderr);
        log_line(std::string(level_name(level)) + ": ", line);
    }
    for (auto* c : captures()) {
        std::lock_guard inner(c->mutex);
        c->lines.emplace_back(line);
    }
}

void set_verbose(bool verbose) {
    std::lock_guard lock(g_mutex);
    g_verbose = verbose;
}

// The file is only borrowed: nothing here closes it, so pass null before closing it. Null turns
// logging off.
void set_log_file(std::FILE* file) {
    std::lock_guard lock(g_mutex);
    g_log = file;
}

void set_stdout_enabled(bool enabled) {
    std::lock_guard lock(g_mutex);
    g_stdout = enabled;
}

// Twelve significant digits: sums of frame times read as 600.5, not 600.4999999997825.
// printf spells NaN with a sign on some systems; the console always says "nan".
std::string part_text(double v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v < 0.0 ? "-inf" : "inf";
    char buf[64];
    // Twelve digits with sign, point and exponent take about 20 characters, well within the
    // buffer; 0.1 + 0.2 prints as 0.3.
    std::snprintf(buf, sizeof buf, "%.12g", v);
    return buf;
}
std::string part_text(int64_t v) {
    return std::to_string(v);
}

}  // namespace console

ConsoleCapture::ConsoleCapture() : state_(std::make_unique<State>()) {
    std::lock_guard lock(g_mutex);
    captures().push_back(state_.get());
}

ConsoleCapture::~ConsoleCapture() {
    {
        // Waits for a line being printed to finish, then unregisters, so no printer still holds
        // the state when it is freed.
        std::lock_guard lock(g_mutex);
        std::erase(captures(), state_.get());
    }
}

std::vector<std::string> ConsoleCapture::lines() const {
    std::lock_guard lock(state_->mutex);
    return state_->lines;
}

bool ConsoleCapture::contains(std::string_view line) const {
    std::lock_guard lock(state_->mutex);
    // Matches a complete line, not a part of one.
    return std::find(state_->lines.begin(), state_->lines.end(), line) != state_->lines.end();
}

std::vector<std::string> ConsoleCapture::matching(std::string_view prefix) const {
    std::lock_guard lock(state_->mutex);
    std::vector<std::string> out;
    for (const auto& l : state_->lines)
        if (l.starts_with(prefix)) out.push_back(l);
    return out;
}

void ConsoleCapture::clear() {
    std::lock_guard lock(state_->mutex);
    state_->lines.clear();
}

}  // namespace engine
