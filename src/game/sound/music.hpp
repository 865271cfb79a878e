// The two music tracks, composed here as note sequences: "Menu" (calm, 80 BPM, C major) and
// "Game" (driving, 150 BPM, A minor). Both loop seamlessly: their tails are written into their
// own beginning.
#pragma once

#include "game/sound/sequencer.hpp"

namespace game::sound {

Sequence menu_sequence();
Sequence game_sequence();

}  // namespace game::sound
