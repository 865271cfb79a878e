// The captions of the menus' own layout (titles, buttons, hints), in English and Spanish; the
// keys the game itself sets are in translations.hpp.
#pragma once

#include <string_view>
#include <vector>

#include "game/ui/translations.hpp"

namespace game {

const std::vector<std::string_view>& caption_keys();
const TranslationTable& english_captions();
const TranslationTable& spanish_captions();

}  // namespace game
