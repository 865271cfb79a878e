#include "game/game.hpp"

#include <chrono>
#include <thread>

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
#include "game/global/config_file_manager.hpp"
#include "game/global/global.hpp"
#include "game/global/mission_manager.hpp"
#include "game/global/save_load.hpp"
#include "game/global/save_load_unlocks.hpp"
#include "game/global/score_manager.hpp"
#include "game/templates.hpp"
#include "game/ui/menu.hpp"
#include "game/ui/menu_theme.hpp"
#include "game/ui/translations.hpp"

namespace game {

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
}

Preloaded Game::preload() {
    engine::BackgroundLoader loader(resources_);
    std::vector<std::string_view> wanted;
    for (std::string_view path : critical_resources())
        if (resources_.has(path)) wanted.push_back(path);
    for (std::string_view path : wanted) loader.request(path);
    loader.request(WORLD_SCENE);
    Preloaded loaded;
    for (;;) {
        loader.pump();
        bool busy = false;
        for (std::string_view path : wanted) busy |= loader.status(path) == engine::ResourceStatus::InProgress;
        busy |= loader.status(WORLD_SCENE) == engine::ResourceStatus::InProgress;
        if (!busy) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (std::string_view path : wanted)
        if (auto t = loader.fetch(path)) loaded.critical.emplace(std::string(path), std::move(t));
    loaded.world = loader.fetch(WORLD_SCENE);
    return loaded;
}

World* Game::start_world(Preloaded preloaded) {
    engine::TemplatePtr world_template = preloaded.world ? preloaded.world : resources_.load(WORLD_SCENE);
    std::unique_ptr<World> world = world_template ? world_template->instantiate_as<World>() : nullptr;
    if (!world) {
        engine::print("Lanekeeper: no se pudo crear el campo de juego");
        return nullptr;
    }
    world->resource_cache().set_preloaded_resources(std::move(preloaded.critical));
    World* raw = tree_.root().add(std::move(world));
    tree_.set_current_scene(raw);
    world_ = raw;
    return raw;
}

World* Game::boot() {
    boot_services();
    return start_world(preload());
}

void Game::install_language_and_theme(std::string_view locale) {
    if (locale.empty())
        install_translations(tree_);
    else {
        auto& server = tree_.system<engine::TranslationServer>();
        install_translations(server, locale);
        engine::print("Idioma: ", server.locale());
    }
    tree_.system<engine::ThemeServer>().set_theme(menu_theme());
}

}  // namespace game
