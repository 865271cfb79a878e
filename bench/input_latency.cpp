// Press to screen, measured from outside the game: the real windowed game under the current X
// display, real key presses sent through the X server (its XTest extension), and for each press
// the time from sending it to the completed buffer swap of the first frame that took it in (the
// game names those frames with --report-presents; a press on the main menu moves the focus ring in
// that frame). Run once with the low-latency setting off and once with it on; prints figures
// beside their goals and does not pass or fail on them.
//   input_latency [--presses N]        DISPLAY names the X server (xvfb-run -a gives one)
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <dlfcn.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr double FRAME_MS = 1000.0 / 60.0;  // Xvfb's display rate, which the game holds
constexpr double LOW_LATENCY_GOAL_MS = 5.0;
constexpr double DEFAULT_GOAL_MS = FRAME_MS + 2.0;
constexpr double MENU_WAIT_S = 60.0;
constexpr double PRESS_WAIT_S = 1.0;

using FakeKey = int (*)(Display*, unsigned int, int, unsigned long);

double now_s() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The game's standard output, a line at a time, with a deadline.
class LineReader {
public:
    explicit LineReader(int fd) : fd_(fd) {}
    std::optional<std::string> next(double deadline) {
        for (;;) {
            if (const auto nl = buffer_.find('\n'); nl != std::string::npos) {
                std::string line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return line;
            }
            const double left = deadline - now_s();
            if (left <= 0.0) return std::nullopt;
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left * 1000.0) + 1) <= 0) continue;
            char chunk[4096];
            const ssize_t n = read(fd_, chunk, sizeof chunk);
            if (n <= 0) return std::nullopt;  // the game ended
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }

private:
    int fd_;
    std::string buffer_;
};

struct Game {
    pid_t pid = -1;
    int out = -1;
};

Game start_game(const std::filesystem::path& data) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        setenv("ALSOFT_DRIVERS", "null", 1);
        execl(LANEKEEPER_PATH, LANEKEEPER_PATH, "--data-dir", data.c_str(), "--report-presents",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    return {pid, fds[0]};
}

void stop_game(Game& game) {
    if (game.pid > 0) {
        kill(game.pid, SIGTERM);
        waitpid(game.pid, nullptr, 0);
    }
    if (game.out >= 0) close(game.out);
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const auto at = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(at, v.size() - 1)];
}

// Milliseconds from each press to the swap of its frame; empty when the game never showed its menu.
std::vector<double> measure(Display* display, FakeKey fake_key, bool low_latency, int presses, int& lost) {
    char pattern[] = "/tmp/lanekeeper-latency-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made) return {};
    const std::filesystem::path data = made;
    std::ofstream(data / "settings.ini") << "[display]\nlow_latency=" << (low_latency ? "true" : "false") << "\n";
    Game game = start_game(data);
    std::vector<double> out;
    LineReader lines(game.out);
    bool menu = false;
    for (const double deadline = now_s() + MENU_WAIT_S; !menu;) {
        const auto line = lines.next(deadline);
        if (!line) break;
        menu = line->rfind("Menu:", 0) == 0;
    }
    if (menu) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the menu's opening
        // Without a window manager the keyboard follows the pointer: put it over the window.
        XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, 300, 300);
        XSync(display, False);
        const unsigned int keys[2] = {static_cast<unsigned int>(XKeysymToKeycode(display, XK_Down)),
                                      static_cast<unsigned int>(XKeysymToKeycode(display, XK_Up))};
        std::mt19937 random(7);
        std::uniform_int_distribution<int> gap_ms(15, 45);  // presses land anywhere in a frame
        for (int i = 0; i < presses; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(gap_ms(random)));
            const double sent = now_s();
            fake_key(display, keys[i % 2], True, 0);
            XFlush(display);
            std::optional<double> shown;
            for (const double deadline = sent + PRESS_WAIT_S; !shown;) {
                const auto line = lines.next(deadline);
                if (!line) break;
                double at = 0.0;
                int n = 0;
                if (std::sscanf(line->c_str(), "present %lf %d", &at, &n) == 2 && at >= sent) shown = at;
            }
            if (shown)
                out.push_back((*shown - sent) * 1000.0);
            else
                ++lost;
            fake_key(display, keys[i % 2], False, 0);
            XFlush(display);
        }
    }
    stop_game(game);
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    int presses = 200;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--presses") == 0 && i + 1 < argc)
            presses = std::max(1, std::atoi(argv[++i]));
        else {
            std::fprintf(stderr, "usage: input_latency [--presses N]\n");
            return 2;
        }
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "input_latency: no X display (run it under xvfb-run -a)\n");
        return 1;
    }
    void* xtst = dlopen("libXtst.so.6", RTLD_NOW);
    const auto fake_key = xtst ? reinterpret_cast<FakeKey>(dlsym(xtst, "XTestFakeKeyEvent")) : nullptr;
    if (!fake_key) {
        std::fprintf(stderr, "input_latency: the X server's test extension library (libXtst) is missing\n");
        XCloseDisplay(display);
        return 1;
    }
    int code = 0;
    for (const bool low_latency : {false, true}) {
        int lost = 0;
        const std::vector<double> ms = measure(display, fake_key, low_latency, presses, lost);
        const char* name = low_latency ? "low latency" : "default";
        if (ms.empty()) {
            std::printf("event to present, %s: no frame was reported (the game did not reach its menu)\n", name);
            code = 1;
            continue;
        }
        std::printf("event to present, %s: p50 %.2f p99 %.2f ms (%zu presses, %d not shown; goal p99 <= %.1f ms)\n",
                    name, percentile(ms, 0.5), percentile(ms, 0.99), ms.size(), lost,
                    low_latency ? LOW_LATENCY_GOAL_MS : DEFAULT_GOAL_MS);
    }
    XCloseDisplay(display);
    return code;
}
