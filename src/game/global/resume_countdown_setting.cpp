/*
 * Decides whether Resume counts down, from the stored choice or else the system's default, and
 * writes that state into settings text that lacks it.
 */
#include "game/global/resume_countdown_setting.hpp"

#include "engine/io/config_reader.hpp"
#include "game/global/config_file_manager.hpp"

namespace game {

bool resume_countdown_default(const engine::SystemInfo& system) {
    return system.os_name != "Android";
}

bool resume_counts_down(const Services& services) {
    const std::optional<bool> stored = services.config ? services.config->load_resume_countdown() : std::nullopt;
    return stored.value_or(resume_countdown_default(services.system));
}

std::string with_resume_countdown(std::string_view settings_text, bool on) {
    engine::ConfigRead read = engine::read_config_tolerant(settings_text);
    constexpr std::string_view section = ConfigFileManager::ACCESSIBILITY_SECTION;
    constexpr std::string_view key = ConfigFileManager::RESUME_COUNTDOWN_KEY;
    // A state already named wins over `on`, and the text then comes back character for character
    // instead of being formatted again.
    if (read.file.has_section_key(section, key)) return std::string(settings_text);
    read.file.set_value(section, key, engine::Value(on));
    return read.file.to_text();
}

}  // namespace game
