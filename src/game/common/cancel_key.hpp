// The key that pauses and resumes a run and leaves key remapping: never a lane's or the power-up's.
#pragma once

#include "engine/input/key.hpp"

namespace game {

inline constexpr engine::Key CANCEL_KEY = engine::Key::Escape;

}  // namespace game
