/*
 * Answers whether reduced motion is on, with each overload passing down to the config pointer one,
 * whose null check covers a missing service.
 */
#include "game/global/reduced_motion.hpp"

#include "game/global/config_file_manager.hpp"

namespace game {

bool reduced_motion(const ConfigFileManager* config) {
    return config && config->load_reduced_motion();
}

bool reduced_motion(const Services& services) {
    return reduced_motion(services.config.get());
}

bool reduced_motion(const engine::Node& node) {
    return reduced_motion(ConfigFileManager::of(node));
}

double zoom_duration(const Services& services, double normal) {
    // With reduced motion, 2.0 seconds become 0.5.
    return reduced_motion(services) ? normal * REDUCED_ZOOM_SHARE : normal;
}

}  // namespace game
