// Reduced motion: what the setting changes, read through the settings service at each use, so
// a change on the options screen counts from the next shake, hint or zoom on.
#pragma once

#include "engine/core/node.hpp"
#include "game/common/services.hpp"

namespace game {

class ConfigFileManager;

// Share of a camera zoom's usual duration that is kept with reduced motion.
inline constexpr double REDUCED_ZOOM_SHARE = 0.25;

// Off without a settings service, as on a fresh install.
bool reduced_motion(const ConfigFileManager* config);
bool reduced_motion(const Services& services);
// For nodes that hold no services: the service is found by name under the tree's root.
bool reduced_motion(const engine::Node& node);

// The duration to use for a camera zoom that normally lasts `normal` seconds.
double zoom_duration(const Services& services, double normal);

}  // namespace game
