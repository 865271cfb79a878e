// The "Resume countdown" setting: Resume counts 3-2-1 over the frozen field before the run goes
// on, so the hands are back on the keys when the enemies move. Stored only once the player changes
// it; until then on, but on phones, whose players resume at once.
#pragma once

#include <string>
#include <string_view>

#include "engine/platform/system_info.hpp"
#include "game/common/services.hpp"

namespace game {

bool resume_countdown_default(const engine::SystemInfo& system);
// What the player chose, else the system's default; the default without a settings service.
bool resume_counts_down(const Services& services);

// Settings text (a replay's) that names the count's state: as it is when it names one, else with
// `on`. A replay then plays as it was recorded, whatever the default later becomes.
std::string with_resume_countdown(std::string_view settings_text, bool on);

}  // namespace game
