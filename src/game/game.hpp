// Game: boots the game onto a scene tree the way the program starts: the long-lived services one
// after another, the templates, then the play field handed its preloaded templates. The program,
// the tests and the benchmarks all start the game through it.
#pragma once

#include <cstdint>
#include <functional>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_server.hpp"
#include "engine/base/math.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/platform/system_info.hpp"
#include "engine/resource/resource_registry.hpp"
#include "engine/resource/template_loader.hpp"
#include "game/common/services.hpp"
#include "game/global/ad_sdk.hpp"
#include "game/global/scriptable_ad_sdk.hpp"
#include "game/levels/world.hpp"

namespace game {

struct UnlockStore;
class SplashScreen;

// The window's title, and the visible area everything on screen is placed in.
inline constexpr const char* TITLE = "Lanekeeper";
// The desktop entry's name, which the window's class matches.
inline constexpr const char* APP_ID = "io.lanekeeper.Lanekeeper";
inline constexpr engine::Vec2 VISIBLE_SIZE{1152.0, 648.0};

// What the splash screen hands over: the critical templates and the play field's own.
struct Preloaded {
    ResourceCache::TemplateMap critical;
    engine::TemplatePtr world;
};

using AdSdkMaker = std::function<std::unique_ptr<AdSdk>(const Services&)>;

// The scriptable SDK, with the identifiers of the settings, answering as `fill` says.
AdSdkMaker scriptable_ads(AdFill fill);

struct GameOptions {
    // Opens the real sound device (a window run); when empty, sound only keeps time.
    engine::AudioServer::DeviceOpener sound_device;
    std::filesystem::path data_dir;
    engine::SystemInfo system;
    uint64_t seed = 0;
    // Makes the ad manager's SDK once the settings are read; when empty, the system's own: none
    // on the desktop and the web, a scriptable one that waits for cues on the simulated phone.
    AdSdkMaker ad_sdk;
};

class Game {
public:
    explicit Game(GameOptions options);
    ~Game();

    engine::SceneTree& tree() { return tree_; }
    engine::ResourceRegistry& resources() { return resources_; }
    Services& services() { return services_; }
    World* world() const { return world_.get(); }

    // The services in their start order, each finishing its start-up before the next is made: the
    // settings store before the game state, the record store before the mission tracker.
    void boot_services();
    // The program's first screen, after the services: the splash screen, which loads the
    // templates through `loader` and then hands over to the play field (start_world). Null
    // loader: the platform's background loader (threads where the build has them).
    SplashScreen* show_splash(std::unique_ptr<engine::TemplateLoader> loader = nullptr);
    // One load a frame on this thread: the splash screen hands over at the same frame on every
    // machine however fast it runs (runs whose frames do not follow the clock).
    std::unique_ptr<engine::TemplateLoader> stepwise_loader();
    // Whether the splash screen has seen all its loads finished (so too once the play field is up).
    bool splash_loads_done() const;
    // The templates the splash screen preloads that this build has (each missing one said once).
    std::vector<std::string> critical_templates();
    // Those templates and the play field's, loaded at once on this thread: what boot() hands over.
    Preloaded load_templates();
    // Creates the play field as the splash screen does: hands it the templates, adds it to the
    // root and makes it the current screen. Without a loaded play field it is loaded directly.
    World* start_world(Preloaded preloaded);
    // boot_services + start_world with the templates loaded at once, the splash screen skipped:
    // tests, benchmarks and tools reach the play field in the first frame.
    World* boot();
    // The translation tables in `locale` ("es_ES.UTF-8", "en"; empty: the environment's) and the
    // menu theme: the look the program starts with.
    void install_language_and_theme(std::string_view locale = {});

private:
    void install_default_font();

    GameOptions options_;
    engine::SceneTree tree_;
    engine::ResourceRegistry resources_;
    Services services_;
    std::unique_ptr<UnlockStore> unlocks_;
    engine::Handle<World> world_;
    engine::Handle<SplashScreen> splash_;
};

}  // namespace game
