// The "Resume countdown" setting: Resume counts 3-2-1 over the frozen field before the run goes
// on, so the hands are back on the keys when the enemies move. Stored only once the player changes
// it; until then on, but on phones, whose players resume at once.
#pragma once

#include "engine/platform/system_info.hpp"
#include "game/common/services.hpp"

namespace game {

bool resume_countdown_default(const engine::SystemInfo& system);
// What the player chose, else the system's default; the default without a settings service.
bool resume_counts_down(const Services& services);

}  // namespace game
