/*
 * Keeps one table of default settings and corrects stored values against it. sanitize_setting
 * first looks a key up there: an unknown key passes through untouched, while a known one is
 * clamped, replaced or checked for type by its section's rule.
 */
#include "game/global/settings_rules.hpp"

#include <algorithm>
#include <cmath>

#include "game/common/lanes.hpp"
#include "game/global/config_file_manager.hpp"

namespace game {

using engine::Value;

const std::vector<SettingDefault>& settings_defaults() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Entries hold views of their section and key, so that text must last as long as the
    // table.
    static const std::vector<SettingDefault> defaults = [] {
        std::vector<SettingDefault> d{
            {"enemy", "speed", Value(ConfigFileManager::DEFAULT_SPEED)},
            {"enemy", "spawnrate", Value(ConfigFileManager::DEFAULT_SPAWN_RATE)},
            {"keys", "amount", Value(ConfigFileManager::DEFAULT_LANE_LAYOUT)},
            {"video", "screenShake", Value(true)},
            {"audio", "master", Value(1.0)},
            {"audio", "music", Value(1.0)},
            {"audio", "sfx", Value(1.0)},
        };
        // With six lanes, the seven entries above, six here and the power-up's make fourteen.
        for (const LaneInfo& lane : LANES) d.push_back({"keybinding", lane.key, Value(lane.default_binding)});
        d.push_back({"keybinding", POWERUP_ACTION, Value(POWERUP_DEFAULT_BINDING)});
        return d;
    }();
    return defaults;
}

std::optional<Value> setting_default(std::string_view section, std::string_view key) {
    for (const auto& d : settings_defaults())
        if (d.section == section && d.key == key) return d.value;
    return std::nullopt;
}

namespace {

// A whole number in [lo, hi]: reals lose their fraction, anything else falls back.
Value whole_in_range(const Value& v, int64_t lo, int64_t hi, int64_t fallback) {
    if (v.is_int()) return Value(std::clamp<int64_t>(v.as_int(), lo, hi));
    // NaN and infinity have no whole number, so they are sorted out before the conversion and take
    // the fallback. In a range of 1 to 10, 12.7 would lose its fraction and then be held at 10.
    if (v.is_real() && std::isfinite(v.as_real())) return Value(std::clamp<int64_t>(v.as_int(), lo, hi));
    return Value(fallback);
}

}  // namespace

Value sanitize_setting(std::string_view section, std::string_view key, const Value& stored) {
    const std::optional<Value> fallback = setting_default(section, key);
    if (!fallback) return stored;
    if (section == "enemy" && key == "speed")
        return whole_in_range(stored, ConfigFileManager::MIN_SPEED, ConfigFileManager::MAX_SPEED,
                              ConfigFileManager::DEFAULT_SPEED);
    if (section == "enemy" && key == "spawnrate")
        return whole_in_range(stored, ConfigFileManager::MIN_SPAWN_RATE, ConfigFileManager::MAX_SPAWN_RATE,
                              ConfigFileManager::DEFAULT_SPAWN_RATE);
    if (section == "keys" && key == "amount")
        // Only the six-lane layout exists.
        return Value(ConfigFileManager::DEFAULT_LANE_LAYOUT);
    if (section == "video") return stored.is_bool() ? stored : *fallback;
    if (section == "audio") {
        // NaN has to be caught before the clamp, whose comparisons would all be false and hand it
        // back. A stored 1.7 becomes 1.0 and -0.2 becomes 0.0.
        if (!stored.is_number() || !std::isfinite(stored.as_real())) return *fallback;
        return Value(std::clamp(stored.as_real(), 0.0, 1.0));
    }
    if (section == "keybinding") return stored.is_text() ? stored : *fallback;
    // A default added under a new section needs its own branch above, or its stored values get
    // here unchecked.
    return stored;
}

}  // namespace game
