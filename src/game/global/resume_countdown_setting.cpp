#include "game/global/resume_countdown_setting.hpp"

#include "game/global/config_file_manager.hpp"

namespace game {

bool resume_countdown_default(const engine::SystemInfo& system) {
    return system.os_name != "Android";
}

bool resume_counts_down(const Services& services) {
    const std::optional<bool> stored = services.config ? services.config->load_resume_countdown() : std::nullopt;
    return stored.value_or(resume_countdown_default(services.system));
}

}  // namespace game
