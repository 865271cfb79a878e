// Start-up cost, headless. First the whole program as a player starts it: process start to the
// first frame of the play field (`lanekeeper --headless --start timer --frames 2`), wall time and
// peak memory, medians of several runs against their goals. Then what the game paints or makes
// when it needs it, piece by piece, each timed on its first call in this process.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/console.hpp"
#include "engine/render/font.hpp"
#include "game/art/actor_art.hpp"
#include "game/art/arena_art.hpp"
#include "game/game.hpp"
#include "game/sound/catalogue.hpp"

namespace {

constexpr double WALL_GOAL_MS = 50.0;
constexpr double RSS_GOAL_MIB = 11.0;

double ms_of(const std::function<void()>& work) {
    const auto t0 = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

struct ProcessRun {
    double wall_ms = 0.0;
    double peak_mib = 0.0;
    bool ok = false;
};

// Runs the game once with output thrown away; its own peak memory comes from wait4.
ProcessRun run_game_once(const std::filesystem::path& data) {
    ProcessRun r;
    const std::string dir = data.string();
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (std::freopen("/dev/null", "w", stdout) == nullptr) ::_exit(127);
        ::execl(LANEKEEPER_PATH, LANEKEEPER_PATH, "--headless", "--data-dir", dir.c_str(), "--seed", "7", "--start",
                "timer", "--frames", "2", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    if (pid < 0) return r;
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid) return r;
    r.wall_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    r.peak_mib = static_cast<double>(usage.ru_maxrss) / 1024.0;
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return r;
}

const char* verdict(bool met) {
    return met ? "met" : "not met";
}

}  // namespace

int main() {
    engine::console::set_stdout_enabled(false);
    const int runs = 9;
    const auto dir =
        std::filesystem::temp_directory_path() / ("lanekeeper-bench-startup-" + std::to_string(::getpid()));
    std::vector<double> walls, peaks;
    for (int i = 0; i < runs; ++i) {
        std::filesystem::remove_all(dir);
        const ProcessRun r = run_game_once(dir);
        if (!r.ok) {
            std::printf("startup: %s did not run\n", LANEKEEPER_PATH);
            return 1;
        }
        walls.push_back(r.wall_ms);
        peaks.push_back(r.peak_mib);
    }
    std::filesystem::remove_all(dir);
    const double wall = median(walls), peak = median(peaks);
    std::printf("start-up, headless, process start to the play field's first frame (median of %d runs)\n", runs);
    std::printf("  wall             %8.1f ms   (goal at most %.0f ms: %s)\n", wall, WALL_GOAL_MS,
                verdict(wall <= WALL_GOAL_MS));
    std::printf("  peak memory      %8.1f MiB  (goal at most %.0f MiB: %s)\n", peak, RSS_GOAL_MIB,
                verdict(peak <= RSS_GOAL_MIB));

    struct Piece {
        const char* name;
        std::function<void()> work;
    };
    // The backdrops, the lights panels and a font size's atlases are painted when first drawn
    // (headless runs never draw them); the rest before the first frame. The avatar's template
    // makes the four sound effects; music is rendered only when heard.
    std::shared_ptr<const engine::Font> font;
    const Piece pieces[] = {
        {"castle backdrop", [] { game::castle_arena_texture(); }},
        {"dark backdrop", [] { game::dark_arena_texture(); }},
        {"actor frames",
         [] {
             game::avatar_frames();
             game::slime_frames();
             game::mage_frames();
         }},
        {"lights panels", [] { game::lights_panel_textures(); }},
        {"splash logo", [] { game::splash_logo_texture(); }},
        {"sound effects",
         [] {
             for (const char* name : {"Shot", "PowerUp", "Death", "Error"}) game::sound::make_stream(name);
         }},
        {"font (size 32)",
         [&] {
             font = engine::Font::load_default();
             if (font) font->at(32);
         }},
        {"font atlas (32)",
         [&] {
             if (font) font->at(32).atlases();
         }},
        {"music (both)",
         [] {
             for (const char* name : {"Menu", "Game"}) game::sound::make_stream(name)->int16_samples();
         }},
        {"boot to play",
         [&] {
             std::filesystem::remove_all(dir);
             game::GameOptions options;
             options.data_dir = dir;
             options.system = engine::system_with_override("Linux");
             game::Game g(options);
             g.boot();
             g.tree().step(1.0 / 60.0);
         }},
    };
    std::printf("pieces, first call in this process\n");
    for (const Piece& p : pieces) std::printf("  %-16s %8.1f ms\n", p.name, ms_of(p.work));
    std::filesystem::remove_all(dir);
    return 0;
}
