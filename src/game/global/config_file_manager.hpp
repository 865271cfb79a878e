// ConfigFileManager: owns settings.ini (bindings, lane layout, training pace, screen shake,
// volumes, and in sections of their own the gamepad's buttons, reduced motion, the frame rate and low latency). Read
// once at start-up; every later read is answered from memory and every change is written through at once.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/node.hpp"
#include "engine/input/input_event.hpp"
#include "engine/io/config_file.hpp"
#include "engine/io/value.hpp"
#include "game/global/frame_rate_setting.hpp"
#include "game/global/lane_keys_setting.hpp"
#include "game/global/stored_file.hpp"

namespace game {

// The map of the section "enemy": whole numbers "speed" and "spawnrate".
using EnemySettings = engine::ValueMap;
using KeyBindings = std::vector<std::pair<std::string, engine::InputEvent>>;
using GamepadBindings = std::vector<std::pair<std::string, engine::GamepadButton>>;

class ConfigFileManager final : public engine::Node {
public:
    static constexpr std::string_view FILE_NAME = "settings.ini";

    static constexpr int DEFAULT_SPEED = 500;
    static constexpr int DEFAULT_SPAWN_RATE = 2;
    static constexpr int DEFAULT_LANE_LAYOUT = 3;
    static constexpr int MIN_SPEED = 350;
    static constexpr int MAX_SPEED = 2000;
    static constexpr int MIN_SPAWN_RATE = 1;
    static constexpr int MAX_SPAWN_RATE = 10;
    // Sections a new file does not hold: absent keys read as their defaults, and a section is
    // written once something in it is changed.
    static constexpr std::string_view GAMEPAD_SECTION = "gamepad";
    static constexpr std::string_view ACCESSIBILITY_SECTION = "accessibility";
    static constexpr std::string_view REDUCED_MOTION_KEY = "reduced_motion";
    static constexpr std::string_view LANE_KEYS_KEY = "lane_keys";
    static constexpr std::string_view RESUME_COUNTDOWN_KEY = "resume_countdown";
    static constexpr std::string_view DISPLAY_SECTION = "display";
    static constexpr std::string_view FRAME_RATE_KEY = "frame_rate";
    static constexpr std::string_view LOW_LATENCY_KEY = "low_latency";

    explicit ConfigFileManager(std::filesystem::path data_dir);

    // The service of the tree `node` is in, found by name under the root as every service is; for
    // nodes that hold no Services. Null outside a tree or before the service exists.
    static ConfigFileManager* of(const engine::Node& node);

    // Loads settings.ini, or creates it with the defaults on first start.
    void start();

    const std::filesystem::path& SETTINGS_FILE_PATH() const { return path_; }
    const engine::ConfigFile& config() const { return config_; }

    // Values of the wrong type or out of range come back corrected. The enemy settings are read
    // again only after the file changed (the spawner asks at every frame of a training run); the
    // others return a new map.
    const EnemySettings& load_enemy_settings() const;
    engine::ValueMap load_keys_settings() const;
    engine::ValueMap load_video_settings() const;
    engine::ValueMap load_audio_settings() const;
    KeyBindings load_keybindings() const;
    // The button of each of the seven game actions, in lane-table order then the power-up.
    GamepadBindings load_gamepad_bindings() const;
    // Off unless the player turned it on.
    bool load_reduced_motion() const;
    // While learning unless the player chose another.
    LaneKeysChoice load_lane_keys() const;
    // What the player chose; none until then, the system's default applying.
    std::optional<bool> load_resume_countdown() const;
    // The display's rate unless the player chose another.
    FrameRateChoice load_frame_rate() const;
    // On unless the player turned it off.
    bool load_low_latency() const;

    void save_enemy_settings(std::string_view key, const engine::Value& value);
    void save_video_settings(std::string_view key, const engine::Value& value);
    void save_audio_settings(std::string_view key, const engine::Value& value);
    void save_keybinding(std::string_view action, const engine::InputEvent& event);
    void save_gamepad_binding(std::string_view action, engine::GamepadButton button);
    void save_reduced_motion(bool on);
    void save_lane_keys(LaneKeysChoice choice);
    void save_resume_countdown(bool on);
    void save_frame_rate(FrameRateChoice choice);
    void save_low_latency(bool on);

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
    // Bindings and added settings no reader can use are replaced (the file kept aside first);
    // every value a reader would get corrected is said.
    void repair_stored_settings();
    void say_corrected_values() const;

    std::filesystem::path path_;
    StoredFile file_;
    engine::ConfigFile config_;
    // The keys this session set, in order: all that a commit takes over another session's file.
    std::vector<std::pair<std::string, std::string>> changed_keys_;
    mutable std::optional<uint64_t> enemy_settings_revision_;
    mutable EnemySettings enemy_settings_;
};

}  // namespace game
