// AdUnits: what a real advertising SDK needs to know who serves this game: the application's
// identifier and one unit identifier per kind. None of it is built into the program: it comes
// from the section "ads" of settings.ini, which the game reads but never writes, so a build
// without it simply has empty identifiers.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/io/config_file.hpp"
#include "game/global/ad_sdk.hpp"

namespace game {

struct AdUnits {
    static constexpr std::string_view SECTION = "ads";
    static constexpr std::string_view APP_ID_KEY = "app_id";

    std::string app_id;
    std::array<std::string, AD_KINDS.size()> units;

    const std::string& unit(AdKind kind) const { return units[static_cast<std::size_t>(kind)]; }
    // The key of a kind's unit: "rewarded_unit", "banner_unit", ...
    static std::string unit_key(AdKind kind);
};

// Keys that are absent, or not texts, read as empty.
AdUnits read_ad_units(const engine::ConfigFile& settings);

}  // namespace game
