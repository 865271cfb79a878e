/*
 * Assembles the game and carries it from services to play field. The constructor prepares what
 * needs no saved data: seed, viewport, input, templates, font and sound. boot_services() then
 * creates the managers in dependency order, hangs them from the tree root and records them in
 * services_. From there the world is reached either directly through boot(), or through
 * show_splash(), whose loader gathers the same templates first; both paths end in start_world().
 */
#include "game/game.hpp"


#include "engine/audio/audio_server.hpp"
#include "engine/base/console.hpp"
#include "engine/io/data_dir.hpp"
#include "engine/render/font.hpp"
#include "engine/render/font_server.hpp"
#include "engine/resource/background_loader.hpp"
#include "engine/scene2d/viewport.hpp"
#include "engine/ui/theme_server.hpp"
#include "engine/ui/translation.hpp"
#include "game/actors/player/player.hpp"
#include "game/global/ad_manager.hpp"
#include "game/global/ad_units.hpp"
#include "game/global/config_file_manager.hpp"
#include "game/global/global.hpp"
#include "game/global/mission_manager.hpp"
#include "game/global/null_ad_sdk.hpp"
#include "game/global/save_load.hpp"
#include "game/global/save_load_unlocks.hpp"
#include "game/global/score_manager.hpp"
#include "game/scenes/splash_screen.hpp"
#include "game/templates.hpp"
#include "game/ui/menu.hpp"
#include "game/ui/menu_theme.hpp"
#include "game/ui/translations.hpp"

namespace game {

// Returns a recipe, not an SDK: the ad units are read when it is called, so services.config must
// be set by then to be used. Without it the units are left at their defaults.
AdSdkMaker scriptable_ads(AdFill fill) {
    return [fill](const Services& services) -> std::unique_ptr<AdSdk> {
        AdUnits units = services.config ? read_ad_units(services.config->config()) : AdUnits{};
        return std::make_unique<ScriptableAdSdk>(fill, std::move(units));
    };
}

// The parameter has been moved from by the time services_ is built, so everything after that reads
// options_.
Game::Game(GameOptions options)
    : options_(std::move(options)),
      services_{tree_, resources_, options_.system, options_.data_dir} {
    tree_.random().set_seed(options_.seed);
    tree_.system<engine::Viewport>().set_visible_size(VISIBLE_SIZE);
    declare_input_actions(tree_.input_map());
    register_templates(resources_, services_);
    install_default_font();
    auto& audio = tree_.system<engine::AudioServer>();
    if (options_.sound_device) {
        // The opener has to be in place before the device is started. Without one the audio server
        // runs headless.
        audio.set_device_opener(options_.sound_device);
        audio.start_device();
    } else
        audio.start_headless();
}

void Game::install_default_font() {
    // The face is read and its sizes baked once per process, however many games are made (tests
    // make many); each game's tree is handed it, and labels in the world and interface text
    // share its atlases.
    static const std::shared_ptr<const engine::Font> font = engine::Font::load_default();
    tree_.system<engine::FontServer>().set_font(font);
}

Game::~Game() = default;

// The order is a dependency chain: Global needs the config, the unlocks need SaveLoad, the
// missions need the unlocks, and the ad maker may read the config. Each service is started before
// the next is created. A data folder that cannot be created is only reported, and the boot goes
// on.
void Game::boot_services() {
    std::string error;
    if (!engine::ensure_dir(options_.data_dir, &error))
        engine::print("Lanekeeper: no se pudo crear la carpeta de datos ", options_.data_dir.string(), " (", error, ")");

    auto config = std::make_unique<ConfigFileManager>(options_.data_dir);
    services_.config = tree_.root().add(std::move(config));
    services_.config->start();

    auto global = std::make_unique<Global>(*services_.config, options_.system);
    services_.global = tree_.root().add(std::move(global));
    services_.global->start();

    services_.save_load = tree_.root().add(std::make_unique<SaveLoad>(options_.data_dir));
    services_.save_load->start();

    unlocks_ = std::make_unique<SaveLoadUnlocks<SaveLoad>>(*services_.save_load);
    services_.missions = tree_.root().add(std::make_unique<MissionManager>(*unlocks_));
    services_.missions->start();

    services_.score = tree_.root().add(std::make_unique<ScoreManager>());
    services_.score->start();

    // Picks the first that yields an SDK: the maker from the options, then the manually filled one
    // on Android, then the null one. A maker that returns null therefore falls through, and
    // AdManager always receives an object.
    std::unique_ptr<AdSdk> sdk = options_.ad_sdk ? options_.ad_sdk(services_) : nullptr;
    if (!sdk && options_.system.os_name == "Android") sdk = scriptable_ads(AdFill::Manual)(services_);
    if (!sdk) sdk = std::make_unique<NullAdSdk>();
    // The results screen closes as the menu layer closes it; the manager only finds the layer.
    auto hide_results = [](engine::Node& menu) {
        if (auto* m = dynamic_cast<Menu*>(&menu)) m->_disable_all_buttons(m->restart());
    };
    services_.ads = tree_.root().add(std::make_unique<AdManager>(std::move(sdk), hide_results));
    services_.ads->start();
}

std::vector<std::string> Game::critical_templates() {
    std::vector<std::string> paths;
    // Missing paths are reported and dropped, so neither the splash nor load_templates() asks for
    // a template that is not registered.
    for (std::string_view path : critical_resources()) {
        if (resources_.has(path))
            paths.emplace_back(path);
        else
            engine::print("Splash: esta versión no tiene la plantilla ", path, "; no se precarga");
    }
    return paths;
}

// A null loader means the usual background one. The hand-over captures this, so the game must
// outlive the splash; it returns false when the world could not be created.
SplashScreen* Game::show_splash(std::unique_ptr<engine::TemplateLoader> loader) {
    if (!loader) loader = std::make_unique<engine::BackgroundLoader>(resources_);
    auto hand_over = [this](SplashScreen::TemplateMap loaded, engine::TemplatePtr world) {
        Preloaded preloaded;
        // The move iterators pass the template pointers on from the splash's map instead of
        // copying them.
        preloaded.critical =
            ResourceCache::TemplateMap(std::make_move_iterator(loaded.begin()), std::make_move_iterator(loaded.end()));
        preloaded.world = std::move(world);
        return start_world(std::move(preloaded)) != nullptr;
    };
    auto splash = std::make_unique<SplashScreen>(resources_, std::move(loader), critical_templates(), hand_over);
    SplashScreen* raw = tree_.root().add(std::move(splash));
    tree_.set_current_scene(raw);
    splash_ = raw;
    return raw;
}

std::unique_ptr<engine::TemplateLoader> Game::stepwise_loader() {
    auto loader = std::make_unique<engine::BackgroundLoader>(resources_, 0);
    loader->set_frame_budget(0.0);
    return loader;
}

bool Game::splash_loads_done() const {
    // Once a world exists the splash is not consulted; with neither, the answer is false.
    return world_ || (splash_ && splash_->loading_completed);
}

// Uses the preloaded world template if there is one and loads it otherwise. On failure it returns
// null with the current scene untouched.
World* Game::start_world(Preloaded preloaded) {
    engine::TemplatePtr world_template = preloaded.world ? preloaded.world : resources_.load(WORLD_SCENE);
    std::unique_ptr<World> world = world_template ? world_template->instantiate_as<World>() : nullptr;
    if (!world) {
        engine::print("Lanekeeper: no se pudo crear el campo de juego");
        return nullptr;
    }
    // Done before the world joins the tree, so its cache is already filled when its nodes enter.
    world->resource_cache().set_preloaded_resources(std::move(preloaded.critical));
    World* raw = tree_.root().add(std::move(world));
    tree_.set_current_scene(raw);
    world_ = raw;
    return raw;
}

// Loads on the spot what the splash would gather. Critical templates that fail are left out, while
// a null world makes start_world() try the load again.
Preloaded Game::load_templates() {
    Preloaded loaded;
    for (const std::string& path : critical_templates())
        if (auto t = resources_.load(path)) loaded.critical.emplace(path, std::move(t));
    loaded.world = resources_.load(WORLD_SCENE);
    return loaded;
}

World* Game::boot() {
    boot_services();
    return start_world(load_templates());
}

void Game::install_language_and_theme(std::string_view locale) {
    if (locale.empty())
        install_translations(tree_);
    else {
        auto& server = tree_.system<engine::TranslationServer>();
        install_translations(server, locale);
        // Prints the locale the server reports after the install, not the one requested.
        engine::print("Idioma: ", server.locale());
    }
    tree_.system<engine::ThemeServer>().set_theme(menu_theme());
}

}  // namespace game
