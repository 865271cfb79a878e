// The browser's session runners: the page's canvas, the data folder in IndexedDB, and one browser
// frame at a time. The stored files are read first; then the services start and the splash
// screen loads the templates in slices, a few milliseconds a frame, as the browser build has no
// threads.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/openal_device.hpp"
#include "engine/platform/main_loop.hpp"
#include "engine/platform/web/web_backend.hpp"
#include "engine/platform/web/web_page.hpp"
#include "engine/platform/web/web_storage.hpp"
#include "engine/resource/background_loader.hpp"
#include "engine/ui/translation.hpp"
#include "game/game.hpp"
#include "game/launch/launch_driver.hpp"
#include "game/launch/refusal.hpp"
#include "game/launch/session_runners.hpp"

namespace game {

namespace {

struct BrowserSession {
    enum class Stage { LoadingData, Running, Ending };

    std::unique_ptr<engine::WebBackend> backend;
    std::unique_ptr<engine::web::WebStorage> storage;
    std::unique_ptr<Game> game;
    std::optional<LaunchDriver> driver;
    GameLaunch launch;
    uint64_t seed = 0;
    Stage stage = Stage::LoadingData;
    engine::MainLoopOptions loop;
    uint64_t frame = 0;

    bool step() {
        switch (stage) {
            case Stage::LoadingData:
                if (!storage->loaded()) return true;
                game->boot_services();
                game->show_splash(std::make_unique<engine::BackgroundLoader>(game->resources(), 0));
                driver.emplace(*game, launch, seed);
                stage = Stage::Running;
                engine::web::show_running();
                return true;
            case Stage::Running:
                engine::run_frame(game->tree(), *backend, loop, frame++);
                if (frame == 1) engine::web::mark_first_frame();
                storage->pump();
                if (!game->tree().quit_requested()) return true;
                if (game->tree().exit_code() != 0) {
                    engine::web::show_failure("start", "exit status " + std::to_string(game->tree().exit_code()));
                    return false;
                }
                stage = Stage::Ending;
                return true;
            case Stage::Ending:
                // What the last frames wrote reaches the browser's store before the page offers
                // a reload; a store that keeps failing has said so and holds the page no longer.
                storage->pump();
                if (storage->sync_in_flight()) return true;
                engine::web::show_ended();
                return false;
        }
        return false;
    }

    // A caption in the player's language, for the page's loading bar.
    std::string text(std::string_view key) const { return game->tree().system<engine::TranslationServer>().tr(key); }
};

}  // namespace

int run_play(const LaunchPlan& plan) {
    // The session lives as long as the page: the browser's loop never returns here.
    static std::unique_ptr<BrowserSession> session = std::make_unique<BrowserSession>();
    BrowserSession& s = *session;
    s.backend = engine::WebBackend::create({TITLE, VISIBLE_SIZE});
    if (!s.backend) {
        engine::web::show_failure("webgl", "no WebGL 2 context");
        return 1;
    }
    s.launch = plan.game;
    GameOptions game_options = game_options_for(plan);
    game_options.sound_device = engine::open_openal_device;
    s.seed = game_options.seed;
    s.game = std::make_unique<Game>(game_options);
    // The same language and look as on the desktop; the locale is the browser's first language.
    s.game->install_language_and_theme();
    engine::web::show_loading(0.0, s.text("web_reading_saves"));
    s.storage = std::make_unique<engine::web::WebStorage>(game_options.data_dir);
    s.loop.fixed_delta = plan.options.fixed_delta;
    s.loop.add_events = [&s](uint64_t, std::vector<engine::InputEvent>& events) {
        if (s.driver) s.driver->add_events(events);
    };
    engine::web::run_browser_loop([&s] { return s.step(); });
}

// The page has no gallery of its own: it starts the game.
int run_gallery(const LaunchPlan& plan) {
    return run_play(plan);
}

int run_replay(const LaunchPlan&) {
    return refuse("--replay needs the desktop build");
}

// The options come from the page's address; the page says what is wrong with it.
void show_refusal(const std::string& problem) {
    engine::web::show_failure("option", problem);
}

}  // namespace game
