/*
 * Holds the settings as a table of sections and keys, backed by a file. start() fills the table
 * from the file or the defaults and repairs bindings and choices that cannot serve. Readers check
 * values on the way out, so the table may keep what the player wrote even where it needs
 * correcting. Savers pass through save(), which changes the table, remembers the key in
 * changed_keys_ and writes; write() carries just those keys over to what the file holds now, so
 * that another session's changes survive.
 */
#include "game/global/config_file_manager.hpp"

#include <algorithm>
#include <cctype>
#include <climits>
#include <system_error>
#include <tuple>
#include <typeinfo>

#include "engine/base/console.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/input/key.hpp"
#include "engine/io/atomic_file.hpp"
#include "engine/io/checked_read.hpp"
#include "game/common/cancel_key.hpp"
#include "game/common/gamepad_layout.hpp"
#include "game/global/settings_rules.hpp"

namespace game {

using engine::Value;
using engine::ValueMap;

// file_ is built from path_, so path_ has to be declared before it in the class: members are
// initialised in declaration order.
ConfigFileManager::ConfigFileManager(std::filesystem::path data_dir)
    : Node("ConfigFileManager"), path_(std::move(data_dir) / FILE_NAME), file_(path_, "ConfigFileManager") {}

// Gives null when the node is outside a tree, when the root has no child of this name, and when
// that child is of another type, so callers have to check.
ConfigFileManager* ConfigFileManager::of(const engine::Node& node) {
    engine::SceneTree* tree = node.tree();
    engine::Node* found = tree ? tree->root().find_child("ConfigFileManager") : nullptr;
    // The class is final, so comparing the exact type answers what a dynamic_cast would, for less:
    // labels ask at every frame.
    return found && typeid(*found) == typeid(ConfigFileManager) ? static_cast<ConfigFileManager*>(found) : nullptr;
}

void ConfigFileManager::set_defaults() {
    config_.clear();
    for (const auto& d : settings_defaults()) config_.set_value(d.section, d.key, d.value);
}

void ConfigFileManager::start() {
    // A file that was read or restored keeps its values; in the other cases the table holds the
    // defaults instead. Only a reset is announced here.
    switch (file_.open(config_)) {
        case StoredFile::Opened::Read:
        case StoredFile::Opened::Restored:
            break;
        case StoredFile::Opened::Reset:
            set_defaults();
            engine::print("ConfigFileManager: se usan los valores por defecto");
            break;
        case StoredFile::Opened::Missing:
        case StoredFile::Opened::Refused:
            set_defaults();
            break;
    }
    // Runs before write(), so that the commit is given the repaired table.
    repair_stored_settings();
    write();
}

namespace {

// The stored button of a gamepad key, or none when the value names no button.
std::optional<engine::GamepadButton> stored_button(const Value& value) {
    engine::GamepadButton button{};
    if (!value.is_text() || !engine::gamepad_button_from_name(value.as_text(), button)) return std::nullopt;
    return button;
}

std::string shown(const Value& value) {
    return engine::excerpt(value.is_text() ? value.as_text() : engine::to_text(value));
}

// Why a stored binding cannot serve, or empty when it can: it must name a key or button the
// controls screen could have stored, and never the cancel key, which would trap the session.
std::string binding_refusal(const Value& value) {
    engine::InputEvent event;
    if (!value.is_text() || !ConfigFileManager::event_from_binding_text(value.as_text(), event) ||
        !engine::is_bindable(event))
        return "no es una tecla ni un botón";
    if (const auto* key = std::get_if<engine::KeyEvent>(&event); key && key->key == CANCEL_KEY)
        return "es la tecla de cancelar";
    return {};
}

}  // namespace

void ConfigFileManager::repair_stored_settings() {
    struct Fix {
        std::string_view section;
        std::string key;
        // None: the key goes, and readers take the system's default.
        std::optional<Value> fallback;
    };
    // Fixes are collected first and applied at the end: changing config_ inside the loops would
    // disturb the sections being walked, and the copy set aside must still hold the old values.
    std::vector<Fix> fixes;
    for (const auto& [action, value] : config_.section(GAMEPAD_SECTION)) {
        const auto fallback = default_gamepad_button(action);
        if (!fallback) continue;  // keys of no action are kept as they are
        const auto button = stored_button(value);
        // A known button other than the cancel one stays. An unknown name leaves `button` empty,
        // and the message tells the two cases apart.
        if (button && *button != GAMEPAD_CANCEL) continue;
        engine::print("ConfigFileManager: botón de mando ", button ? "no válido" : "desconocido", " \"", shown(value),
                      "\" para ", engine::excerpt(action), button ? " (es el botón de cancelar)" : "", "; se usa ",
                      engine::gamepad_button_name(*fallback));
        fixes.push_back({GAMEPAD_SECTION, action, Value(std::string(engine::gamepad_button_name(*fallback)))});
    }
    for (const auto& [action, value] : config_.section("keybinding")) {
        const auto fallback = setting_default("keybinding", action);
        // An action without a default has nothing to fall back to, so its entry is left alone.
        if (!fallback) continue;
        const std::string refusal = binding_refusal(value);
        if (refusal.empty()) continue;
        engine::print("ConfigFileManager: tecla no válida \"", shown(value), "\" para ", action, " (", refusal,
                      "); se usa ", fallback->as_text());
        fixes.push_back({"keybinding", action, *fallback});
    }
    // Truth values of the added sections: anything else is named and replaced by the default (none:
    // the default differs by system, and the key goes).
    const std::tuple<std::string_view, std::string_view, std::optional<bool>> switches[] = {
        {ACCESSIBILITY_SECTION, REDUCED_MOTION_KEY, false},
        {DISPLAY_SECTION, LOW_LATENCY_KEY, true},
        {ACCESSIBILITY_SECTION, RESUME_COUNTDOWN_KEY, std::nullopt}};
    for (const auto& [section, key, fallback] : switches) {
        if (!config_.has_section_key(section, key)) continue;
        const Value value = config_.get_value(section, key);
        if (value.is_bool()) continue;
        engine::print("ConfigFileManager: valor no válido \"", shown(value), "\" para ", section, "/", key, "; se usa ",
                      !fallback   ? "el valor por defecto"
                      : *fallback ? "true"
                                  : "false");
        // A text stored for reduced motion becomes false; one stored for the resume countdown has
        // no fallback, so the key is erased below and load_resume_countdown() then returns none.
        fixes.push_back({section, std::string(key), fallback ? std::optional<Value>(Value(*fallback)) : std::nullopt});
    }
    // Choices stored by name: a name no choice has is named and replaced by the default's.
    struct Named {
        std::string_view section;
        std::string_view key;
        bool (*known)(std::string_view);
        std::string_view fallback;
    };
    const Named named[] = {
        {DISPLAY_SECTION, FRAME_RATE_KEY, [](std::string_view n) { return choice_named(FRAME_RATE, n).has_value(); },
         named_choice(FRAME_RATE, FrameRateChoice::Display).name},
        {ACCESSIBILITY_SECTION, LANE_KEYS_KEY,
         [](std::string_view n) { return choice_named(LANE_KEYS, n).has_value(); },
         named_choice(LANE_KEYS, LaneKeysChoice::Learning).name},
    };
    for (const Named& n : named) {
        if (!config_.has_section_key(n.section, n.key)) continue;
        const Value value = config_.get_value(n.section, n.key);
        if (value.is_text() && n.known(value.as_text())) continue;
        engine::print("ConfigFileManager: valor no válido \"", shown(value), "\" para ", n.section, "/", n.key,
                      "; se usa ", n.fallback);
        fixes.push_back({n.section, std::string(n.key), Value(std::string(n.fallback))});
    }
    // Called before the early return, so that corrected values are logged even when nothing needs
    // a fix.
    say_corrected_values();
    if (fixes.empty()) return;
    // What the player had stays on disk beside the corrected file.
    const auto copy = engine::copy_file_aside(path_, config_.to_text(), "unreadable");
    engine::print("ConfigFileManager: copia de settings.ini tal como estaba: ",
                  copy ? copy->filename().string() : std::string("(no se pudo copiar)"));
    if (!copy) return;  // without the copy the values stay, unread, and readers use the defaults
    for (const Fix& f : fixes) {
        if (f.fallback)
            config_.set_value(f.section, f.key, *f.fallback);
        else
            config_.erase_section_key(f.section, f.key);
    }
}

void ConfigFileManager::say_corrected_values() const {
    // Readers get these corrected on every read; the file keeps what the player wrote.
    for (const SettingDefault& d : settings_defaults()) {
        // Key bindings are left out because the repair above has already reported them.
        if (d.section == "keybinding" || !config_.has_section_key(d.section, d.key)) continue;
        const Value stored = config_.get_value(d.section, d.key);
        const Value used = sanitize_setting(d.section, d.key, stored);
        // Sanitizing returns an acceptable value unchanged, so a difference marks a corrected one.
        if (used == stored) continue;
        engine::print("ConfigFileManager: valor no válido \"", shown(stored), "\" para ", d.section, "/", d.key,
                      "; se usa ", engine::to_text(used));
    }
}

void ConfigFileManager::write() {
    // Only the pairs in changed_keys_ are copied: if this session saved one audio key, the
    // callback leaves every other key as `now` has it.
    file_.commit(config_, [this](engine::ConfigFile& now) {
        // Another session's settings stay, but for the keys the player changed in this one.
        for (const auto& [section, key] : changed_keys_) now.set_value(section, key, config_.get_value(section, key));
    });
}

// Returns the stored keys alone, each one sanitized; a key absent from the table is absent here,
// where setting() would give its default.
ValueMap ConfigFileManager::load_section(std::string_view section) const {
    ValueMap out;
    for (const auto& [key, value] : config_.section(section)) out.set(key, sanitize_setting(section, key, value));
    return out;
}

const EnemySettings& ConfigFileManager::load_enemy_settings() const {
    // The settings are rebuilt only when the table's revision differs from the one they were built
    // at. The returned reference is to the cached member, so its content changes with a later
    // rebuild.
    if (enemy_settings_revision_ != config_.revision()) {
        enemy_settings_ = load_section("enemy");
        enemy_settings_revision_ = config_.revision();
    }
    return enemy_settings_;
}
ValueMap ConfigFileManager::load_keys_settings() const { return load_section("keys"); }
ValueMap ConfigFileManager::load_video_settings() const { return load_section("video"); }
ValueMap ConfigFileManager::load_audio_settings() const { return load_section("audio"); }

// Three steps: the stored value made valid, else the default, else an empty Value for a key that
// has neither.
Value ConfigFileManager::setting(std::string_view section, std::string_view key) const {
    if (config_.has_section_key(section, key)) return sanitize_setting(section, key, config_.get_value(section, key));
    return setting_default(section, key).value_or(Value());
}

void ConfigFileManager::save(std::string_view section, std::string_view key, const Value& value) {
    // A refused key is neither remembered nor written.
    if (!config_.set_value(section, key, value)) {
        engine::print("ConfigFileManager: clave no válida ", section, "/", key);
        return;
    }
    // Each pair is listed once. One entry serves repeated saves, because write() takes the value
    // from config_ at that moment.
    const std::pair<std::string, std::string> changed{std::string(section), std::string(key)};
    if (std::find(changed_keys_.begin(), changed_keys_.end(), changed) == changed_keys_.end())
        changed_keys_.push_back(changed);
    write();
}

void ConfigFileManager::save_enemy_settings(std::string_view key, const Value& value) { save("enemy", key, value); }
void ConfigFileManager::save_video_settings(std::string_view key, const Value& value) { save("video", key, value); }
void ConfigFileManager::save_audio_settings(std::string_view key, const Value& value) { save("audio", key, value); }

void ConfigFileManager::save_keybinding(std::string_view action, const engine::InputEvent& event) {
    const std::string text = binding_text(event);
    // An event that is neither key nor mouse button has no text, and the old binding stays.
    if (text.empty()) return;
    save("keybinding", action, Value(text));
}

// The inverse of event_from_binding_text: mouse button 2 gives "mouse_2", a key gives its name,
// other events give an empty text. Whether the button was down is not stored.
std::string ConfigFileManager::binding_text(const engine::InputEvent& event) {
    if (const auto* key = std::get_if<engine::KeyEvent>(&event)) return std::string(engine::key_name(key->key));
    if (const auto* mouse = std::get_if<engine::MouseButtonEvent>(&event)) return "mouse_" + std::to_string(mouse->button);
    return {};
}

namespace {

// Leading digits as a whole number; none gives 0.
int leading_whole_number(std::string_view text) {
    // Wider than int, so that the step past INT_MAX can be seen before the value is narrowed:
    // "12a" gives 12, "99999999999" gives INT_MAX.
    long long v = 0;
    std::size_t i = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        v = v * 10 + (text[i] - '0');
        if (v > INT_MAX) return INT_MAX;
    }
    return static_cast<int>(v);
}

}  // namespace

// `out` is written only on success, and the event it then holds is a pressed one. Mouse bindings
// are tried before key names.
bool ConfigFileManager::event_from_binding_text(std::string_view text, engine::InputEvent& out) {
    if (auto at = text.find("mouse_"); at != std::string_view::npos) {
        // "mouse_2_x" gives "2_x" after the first underscore, then "2" once cut at the next, so
        // button 2. With no digits the button is 0.
        const auto first = text.find('_');
        std::string_view index = text.substr(first + 1);
        if (auto second = index.find('_'); second != std::string_view::npos) index = index.substr(0, second);
        out = engine::MouseButtonEvent{leading_whole_number(index), true, {}};
        return true;
    }
    const engine::Key key = engine::key_from_name(text);
    if (key == engine::Key::Unknown) return false;
    out = engine::KeyEvent{key, true, false};
    return true;
}

// Goes by the table of defaults rather than the stored section, so each row of the table gets
// exactly one entry, in table order, and stored keys of other actions are ignored.
GamepadBindings ConfigFileManager::load_gamepad_bindings() const {
    GamepadBindings out;
    for (const GamepadDefault& d : GAMEPAD_DEFAULTS) {
        std::optional<engine::GamepadButton> button;
        if (config_.has_section_key(GAMEPAD_SECTION, d.action))
            button = stored_button(config_.get_value(GAMEPAD_SECTION, d.action));
        out.emplace_back(std::string(d.action), button.value_or(d.button));
    }
    return out;
}

bool ConfigFileManager::load_reduced_motion() const {
    if (!config_.has_section_key(ACCESSIBILITY_SECTION, REDUCED_MOTION_KEY)) return false;
    const Value value = config_.get_value(ACCESSIBILITY_SECTION, REDUCED_MOTION_KEY);
    // Absent and not a truth value both read as false.
    return value.is_bool() && value.as_bool(false);
}

LaneKeysChoice ConfigFileManager::load_lane_keys() const {
    if (!config_.has_section_key(ACCESSIBILITY_SECTION, LANE_KEYS_KEY)) return LaneKeysChoice::Learning;
    const Value value = config_.get_value(ACCESSIBILITY_SECTION, LANE_KEYS_KEY);
    // A value that is not text and a name no choice has both end as none, and value_or turns that
    // into the default.
    return (value.is_text() ? choice_named(LANE_KEYS, value.as_text()) : std::nullopt)
        .value_or(LaneKeysChoice::Learning);
}

// None is a third answer beside true and false: it tells the caller that nothing usable is stored
// and the system's default applies.
std::optional<bool> ConfigFileManager::load_resume_countdown() const {
    if (!config_.has_section_key(ACCESSIBILITY_SECTION, RESUME_COUNTDOWN_KEY)) return std::nullopt;
    const Value value = config_.get_value(ACCESSIBILITY_SECTION, RESUME_COUNTDOWN_KEY);
    if (!value.is_bool()) return std::nullopt;
    return value.as_bool(false);
}

FrameRateChoice ConfigFileManager::load_frame_rate() const {
    if (!config_.has_section_key(DISPLAY_SECTION, FRAME_RATE_KEY)) return FrameRateChoice::Display;
    const Value value = config_.get_value(DISPLAY_SECTION, FRAME_RATE_KEY);
    return (value.is_text() ? choice_named(FRAME_RATE, value.as_text()) : std::nullopt)
        .value_or(FrameRateChoice::Display);
}

bool ConfigFileManager::load_low_latency() const {
    if (!config_.has_section_key(DISPLAY_SECTION, LOW_LATENCY_KEY)) return true;
    const Value value = config_.get_value(DISPLAY_SECTION, LOW_LATENCY_KEY);
    // On unless a stored false says otherwise; a value of another type counts as on.
    return !value.is_bool() || value.as_bool(true);
}

void ConfigFileManager::save_gamepad_binding(std::string_view action, engine::GamepadButton button) {
    const std::string_view name = engine::gamepad_button_name(button);
    // A button without a name could not be read back, so nothing is saved.
    if (name.empty()) return;
    save(GAMEPAD_SECTION, action, Value(std::string(name)));
}

void ConfigFileManager::save_reduced_motion(bool on) {
    save(ACCESSIBILITY_SECTION, REDUCED_MOTION_KEY, Value(on));
}

void ConfigFileManager::save_lane_keys(LaneKeysChoice choice) {
    save(ACCESSIBILITY_SECTION, LANE_KEYS_KEY, Value(std::string(named_choice(LANE_KEYS, choice).name)));
}

void ConfigFileManager::save_resume_countdown(bool on) {
    save(ACCESSIBILITY_SECTION, RESUME_COUNTDOWN_KEY, Value(on));
}

void ConfigFileManager::save_frame_rate(FrameRateChoice choice) {
    save(DISPLAY_SECTION, FRAME_RATE_KEY, Value(std::string(named_choice(FRAME_RATE, choice).name)));
}

void ConfigFileManager::save_low_latency(bool on) {
    save(DISPLAY_SECTION, LOW_LATENCY_KEY, Value(on));
}

// Goes by the stored section, not by a table of defaults as the gamepad loader does: an action
// that is not stored gets no entry.
KeyBindings ConfigFileManager::load_keybindings() const {
    KeyBindings out;
    for (const auto& [action, stored] : config_.section("keybinding")) {
        const Value value = sanitize_setting("keybinding", action, stored);
        engine::InputEvent event;
        if (!value.is_text() || !event_from_binding_text(value.as_text(), event)) {
            engine::print("ConfigFileManager: tecla desconocida \"",
                          engine::excerpt(value.is_text() ? value.as_text() : engine::to_text(value)), "\" para ",
                          engine::excerpt(action), "; no se asigna");
            // The action is left unbound, and the remaining ones are still read.
            continue;
        }
        out.emplace_back(action, event);
    }
    return out;
}

}  // namespace game
