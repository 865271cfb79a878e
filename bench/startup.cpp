// Start-up cost, headless. First the whole program as a player starts it, through the splash
// screen: process start to the main menu being ready for input (`lanekeeper --headless --frames
// M`) and to the play field's first frame (`--start timer --frames P`), wall time and peak memory,
// medians of several runs against their goals. M and P are found first by stepping the same
// start-up in this process. Then what the game paints or makes when it needs it, piece by piece,
// each timed on its first call in this process.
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
#include "engine/platform/headless/headless_backend.hpp"
#include "engine/platform/main_loop.hpp"
#include "engine/render/font.hpp"
#include "engine/ui/control.hpp"
#include "game/art/actor_art.hpp"
#include "game/art/arena_art.hpp"
#include "game/bot/menu_pilot.hpp"
#include "game/game.hpp"
#include "game/global/global.hpp"
#include "game/sound/catalogue.hpp"
#include "game/ui/menu.hpp"

namespace {

constexpr double WALL_GOAL_MS = 30.0;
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

// The frames a headless start takes: until the main menu is up and takes keys, and until the
// play field's first frame of a survival run reached through the menus (as --start does).
struct StartFrames {
    uint64_t menu = 0;
    uint64_t play = 0;
};

StartFrames find_start_frames(const std::filesystem::path& data) {
    std::filesystem::remove_all(data);
    game::GameOptions options;
    options.data_dir = data;
    options.system = engine::system_with_override("Linux");
    options.seed = 7;
    game::Game g(options);
    g.install_language_and_theme();
    g.boot_services();
    g.show_splash(g.stepwise_loader());
    engine::HeadlessBackend backend;
    engine::MainLoopOptions loop;
    game::MenuPilot pilot(g, "timer");
    auto shown = [](const engine::Control* c) { return c && c->is_inside_tree() && c->is_visible_in_tree(); };
    StartFrames found;
    constexpr uint64_t GIVE_UP = 3000;
    for (uint64_t frame = 0; frame < GIVE_UP && !found.play;) {
        // Keys only once the menu is up, so the frames before are the plain start-up's.
        if (found.menu) {
            game::MenuPilot::Outcome outcome = game::MenuPilot::Outcome::Working;
            for (const engine::InputEvent& e : pilot.start_run(outcome)) backend.inject(e);
        }
        engine::run_frame(g.tree(), backend, loop, frame++);
        const game::World* world = g.world();
        const game::Menu* menu = world ? world->menu() : nullptr;
        if (!found.menu && menu && shown(menu->main())) found.menu = frame;
        const game::Global* global = g.services().global.get();
        if (global && !global->playerFromOptions()) found.play = frame;
    }
    std::filesystem::remove_all(data);
    return found;
}

// Runs the game once with output thrown away; its own peak memory comes from wait4.
ProcessRun run_game_once(const std::filesystem::path& data, uint64_t frames, bool start_run) {
    ProcessRun r;
    const std::string dir = data.string();
    const std::string frame_count = std::to_string(frames);
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (std::freopen("/dev/null", "w", stdout) == nullptr) ::_exit(127);
        if (start_run)
            ::execl(LANEKEEPER_PATH, LANEKEEPER_PATH, "--headless", "--data-dir", dir.c_str(), "--seed", "7", "--start",
                    "timer", "--frames", frame_count.c_str(), static_cast<char*>(nullptr));
        else
            ::execl(LANEKEEPER_PATH, LANEKEEPER_PATH, "--headless", "--data-dir", dir.c_str(), "--seed", "7",
                    "--frames", frame_count.c_str(), static_cast<char*>(nullptr));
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
    const StartFrames frames = find_start_frames(dir);
    if (!frames.menu || !frames.play) {
        std::printf("startup: the main menu (frame %llu) or the play field (frame %llu) was never reached\n",
                    static_cast<unsigned long long>(frames.menu), static_cast<unsigned long long>(frames.play));
        return 1;
    }
    // The two kinds of run alternate, so a machine that slows down part way touches both alike.
    std::vector<double> menu_walls, play_walls, menu_peaks, play_peaks;
    for (int i = 0; i < runs; ++i) {
        for (const bool start_run : {false, true}) {
            std::filesystem::remove_all(dir);
            const ProcessRun r = run_game_once(dir, start_run ? frames.play : frames.menu, start_run);
            if (!r.ok) {
                std::printf("startup: %s did not run\n", LANEKEEPER_PATH);
                return 1;
            }
            (start_run ? play_walls : menu_walls).push_back(r.wall_ms);
            (start_run ? play_peaks : menu_peaks).push_back(r.peak_mib);
        }
    }
    std::filesystem::remove_all(dir);
    std::printf("start-up, headless, process start through the splash screen (median of %d runs)\n", runs);
    const double menu_wall = median(menu_walls), play_wall = median(play_walls);
    std::printf("  to the menu      %8.1f ms   (frame %llu, ready for input; goal at most %.0f ms: %s)\n", menu_wall,
                static_cast<unsigned long long>(frames.menu), WALL_GOAL_MS, verdict(menu_wall <= WALL_GOAL_MS));
    std::printf("  to the play field%8.1f ms   (frame %llu, its first frame; goal at most %.0f ms: %s)\n", play_wall,
                static_cast<unsigned long long>(frames.play), WALL_GOAL_MS, verdict(play_wall <= WALL_GOAL_MS));
    const double peak = std::max(median(menu_peaks), median(play_peaks));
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
