// The pattern pool and the choice of the next pattern, as pure functions over the catalogue, the
// unlocked list and the history, so they can be checked without the record store.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/core/random.hpp"
#include "game/common/lanes.hpp"

namespace game {

// Patterns handed out that the next choice avoids, in either orientation.
inline constexpr std::size_t PATTERN_HISTORY_SIZE = 2;

// The base patterns of a layout in order, then the extra pattern of every unlocked index in list
// order (an index held twice is added twice); indices outside the extra list are skipped.
std::vector<Pattern> build_pattern_pool(const std::vector<Pattern>& base, const std::vector<Pattern>& extra,
                                        const std::vector<int>& unlocked);

// Each lane with "LEFT" and "RIGHT" swapped; the heights stay.
Pattern mirror_of(const Pattern& pattern);

// Pool patterns, in pool order, that neither are nor mirror a pattern of the history.
std::vector<const Pattern*> valid_patterns(const std::vector<Pattern>& pool, const std::vector<Pattern>& history);

// The picked pattern as handed out: mirrored when the draw is above one half.
Pattern orient(const Pattern& picked, double draw);

// Picks the next pattern (uniform among the valid ones; the history is emptied when none is
// valid), orients it with a second draw and appends it to the history, which keeps the last
// PATTERN_HISTORY_SIZE. Nothing when the pool is empty.
std::optional<Pattern> choose_pattern(const std::vector<Pattern>& pool, std::vector<Pattern>& history,
                                      engine::Random& random);

}  // namespace game
