// The defaults of settings.ini, in file order, and the rules that keep a stored value usable:
// readers see a value of the right type inside its range, whatever the file holds.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/io/value.hpp"

namespace game {

struct SettingDefault {
    std::string_view section;
    std::string_view key;
    engine::Value value;
};

// The fourteen keys of a new settings.ini, in the order they are written.
const std::vector<SettingDefault>& settings_defaults();
std::optional<engine::Value> setting_default(std::string_view section, std::string_view key);

// The value a reader gets for a stored one: corrected to the key's type and range, or the default.
// Keys the game does not know are passed through as they are.
engine::Value sanitize_setting(std::string_view section, std::string_view key, const engine::Value& stored);

}  // namespace game
