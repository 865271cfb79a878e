// The spawn pattern catalogue: two base patterns always in the pool and ten extra patterns that
// missions unlock, by lane layout.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "game/common/lanes.hpp"

namespace game {

using PatternCatalogue = std::map<int, std::vector<Pattern>>;

// Only the six-lane layout 3 has patterns; layouts 1 and 2 get no pool, so they have no entry.
inline constexpr int PATTERN_LAYOUT = 3;
inline constexpr std::size_t BASE_PATTERN_COUNT = 2;
inline constexpr std::size_t EXTRA_PATTERN_COUNT = 10;

const PatternCatalogue& base_patterns();
// Indexed by the unlock index that missions store (0 to 9).
const PatternCatalogue& extra_patterns();

// The patterns of one layout; an empty list for a layout without an entry.
const std::vector<Pattern>& patterns_of_layout(const PatternCatalogue& catalogue, int layout);

// The extra pattern with that unlock index in layout 3, or nullptr for an index out of range.
const Pattern* extra_pattern(std::int64_t index);

}  // namespace game
