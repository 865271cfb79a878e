// The game's translation tables: every text key the game sets, in English and Spanish. The
// language follows the system locale; anything other than Spanish shows English.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ui/translation.hpp"

namespace game {

using TranslationTable = std::vector<std::pair<std::string, std::string>>;

// Every key the game sets, in one order; both tables have exactly these keys.
const std::vector<std::string_view>& translation_keys();
const TranslationTable& english_translations();
const TranslationTable& spanish_translations();

// Loads both tables into `server` and selects `locale` ("es_ES.UTF-8", "es", "de"...).
void install_translations(engine::TranslationServer& server, std::string_view locale);
// The same with the locale of the environment (LC_ALL, LC_MESSAGES, LANG).
void install_translations(engine::SceneTree& tree);

}  // namespace game
