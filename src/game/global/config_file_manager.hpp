// ConfigFileManager: owns settings.ini (bindings, lane layout, training pace, screen shake,
// volumes). Read once at start-up; every later read is answered from memory and every change is
// written through at once.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/node.hpp"
#include "engine/input/input_event.hpp"
#include "engine/io/config_file.hpp"
#include "engine/io/value.hpp"
#include "game/global/stored_file.hpp"

namespace game {

// The map of the section "enemy": whole numbers "speed" and "spawnrate".
using EnemySettings = engine::ValueMap;
using KeyBindings = std::vector<std::pair<std::string, engine::InputEvent>>;

class ConfigFileManager : public engine::Node {
public:
    static constexpr std::string_view FILE_NAME = "settings.ini";

    static constexpr int DEFAULT_SPEED = 500;
    static constexpr int DEFAULT_SPAWN_RATE = 2;
    static constexpr int DEFAULT_LANE_LAYOUT = 3;
    static constexpr int MIN_SPEED = 350;
    static constexpr int MAX_SPEED = 2000;
    static constexpr int MIN_SPAWN_RATE = 1;
    static constexpr int MAX_SPAWN_RATE = 10;

    explicit ConfigFileManager(std::filesystem::path data_dir);

    // Loads settings.ini, or creates it with the defaults on first start.
    void start();

    const std::filesystem::path& SETTINGS_FILE_PATH() const { return path_; }
    const engine::ConfigFile& config() const { return config_; }

    // Each returns a new map; values of the wrong type or out of range come back corrected.
    EnemySettings load_enemy_settings() const;
    engine::ValueMap load_keys_settings() const;
    engine::ValueMap load_video_settings() const;
    engine::ValueMap load_audio_settings() const;
    KeyBindings load_keybindings() const;

    void save_enemy_settings(std::string_view key, const engine::Value& value);
    void save_video_settings(std::string_view key, const engine::Value& value);
    void save_audio_settings(std::string_view key, const engine::Value& value);
    void save_keybinding(std::string_view action, const engine::InputEvent& event);

    // The value a reader should use for one key: the stored one corrected, or the default when absent.
    engine::Value setting(std::string_view section, std::string_view key) const;

    // Binding text of an event: the US name of a key, or "mouse_" and the button index.
    static std::string binding_text(const engine::InputEvent& event);
    // The event a binding text names; false (and no event) when the text names no key.
    static bool event_from_binding_text(std::string_view text, engine::InputEvent& out);

private:
    engine::ValueMap load_section(std::string_view section) const;
    void save(std::string_view section, std::string_view key, const engine::Value& value);
    void write();
    void set_defaults();

    std::filesystem::path path_;
    StoredFile file_;
    engine::ConfigFile config_;
};

}  // namespace game
