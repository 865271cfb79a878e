// Start-up cost, headless: making the art and the sound, loading the font, booting the services
// and handing the play field its preloaded templates. Prints medians of several runs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

#include "engine/base/console.hpp"
#include "engine/render/font.hpp"
#include "game/art/actor_art.hpp"
#include "game/art/arena_art.hpp"
#include "game/game.hpp"
#include "game/sound/catalogue.hpp"

namespace {

double median_ms(int runs, const std::function<void()>& work) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        work();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

}  // namespace

int main() {
    engine::console::set_stdout_enabled(false);
    const int runs = 5;
    const double art = median_ms(runs, [] {
        game::castle_arena_texture();
        game::dark_arena_texture();
        game::avatar_frames();
        game::slime_frames();
        game::mage_frames();
        game::lights_panel_textures();
        game::splash_logo_texture();
    });
    const double sound = median_ms(runs, [] {
        for (const char* name : {"Shot", "PowerUp", "Death", "Error", "Menu", "Game"}) game::sound::make_stream(name);
    });
    const double font = median_ms(runs, [] { engine::Font::load_default()->at(32); });
    const auto dir = std::filesystem::temp_directory_path() / "lanekeeper-bench-startup";
    const double boot = median_ms(runs, [&] {
        std::filesystem::remove_all(dir);
        game::GameOptions options;
        options.data_dir = dir;
        options.system = engine::system_with_override("Linux");
        game::Game g(options);
        g.boot();
        g.tree().step(1.0 / 60.0);
    });
    std::filesystem::remove_all(dir);
    std::printf("start-up (median of %d runs)\n", runs);
    std::printf("  art            %8.1f ms\n", art);
    std::printf("  sound          %8.1f ms\n", sound);
    std::printf("  font (size 32) %8.1f ms\n", font);
    std::printf("  boot to play   %8.1f ms  (services, preload, world start-up, first frame)\n", boot);
    return 0;
}
