/*
 * Reads the advertising identifiers from the settings, one text for the application and one for
 * each kind, stored at the kind's enum position.
 */
#include "game/global/ad_units.hpp"

namespace game {

namespace {

std::string text_or_empty(const engine::ConfigFile& settings, std::string_view key) {
    const engine::Value v = settings.get_value(AdUnits::SECTION, key);
    // A number stored here is not converted; it gives empty.
    return v.is_text() ? v.as_text() : std::string();
}

}  // namespace

std::string AdUnits::unit_key(AdKind kind) {
    return std::string(ad_kind_name(kind)) + "_unit";
}

AdUnits read_ad_units(const engine::ConfigFile& settings) {
    AdUnits units;
    units.app_id = text_or_empty(settings, AdUnits::APP_ID_KEY);
    for (AdKind kind : AD_KINDS)
        units.units[static_cast<std::size_t>(kind)] = text_or_empty(settings, AdUnits::unit_key(kind));
    return units;
}

}  // namespace game
