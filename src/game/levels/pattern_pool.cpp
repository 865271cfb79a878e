/*
 * Builds the pool of lane patterns and draws the next one so that recent patterns, mirrored or
 * not, stay away while others remain. choose_pattern() filters the pool against the history, picks
 * among what is left, orients the pick and records it. The caller owns the history and must pass
 * the same one to each choice for this to work.
 */
#include "game/levels/pattern_pool.hpp"

#include <algorithm>

namespace game {

std::vector<Pattern> build_pattern_pool(const std::vector<Pattern>& base, const std::vector<Pattern>& extra,
                                        const std::vector<int>& unlocked) {
    std::vector<Pattern> pool = base;
    for (int index : unlocked)
        if (index >= 0 && static_cast<std::size_t>(index) < extra.size())
            pool.push_back(extra[static_cast<std::size_t>(index)]);
    return pool;
}

Pattern mirror_of(const Pattern& pattern) {
    Pattern mirrored;
    mirrored.reserve(pattern.size());
    for (const std::string& lane : pattern) mirrored.push_back(mirror_lane(lane));
    return mirrored;
}

namespace {

// past == mirror_of(candidate), without building the mirror: every choice compares the whole pool.
bool is_mirror_of(const Pattern& past, const Pattern& candidate) {
    if (past.size() != candidate.size()) return false;
    for (std::size_t i = 0; i < past.size(); ++i)
        if (past[i] != mirror_lane(candidate[i])) return false;
    return true;
}

}  // namespace

// The pointers refer into pool, which must stay alive and unchanged while they are used.
std::vector<const Pattern*> valid_patterns(const std::vector<Pattern>& pool, const std::vector<Pattern>& history) {
    std::vector<const Pattern*> valid;
    for (const Pattern& candidate : pool) {
        const bool recent = std::any_of(history.begin(), history.end(), [&](const Pattern& past) {
            return past == candidate || is_mirror_of(past, candidate);
        });
        if (!recent) valid.push_back(&candidate);
    }
    return valid;
}

Pattern orient(const Pattern& picked, double draw) {
    // A draw of exactly 0.5 keeps the pattern as it is.
    return draw > 0.5 ? mirror_of(picked) : picked;
}

std::optional<Pattern> choose_pattern(const std::vector<Pattern>& pool, std::vector<Pattern>& history,
                                      engine::Random& random) {
    if (pool.empty()) return std::nullopt;
    std::vector<const Pattern*> valid = valid_patterns(pool, history);
    if (valid.empty()) {
        // A pool of one pattern gets here on its second choice: the pattern is then handed out
        // again instead of nothing.
        history.clear();
        for (const Pattern& p : pool) valid.push_back(&p);
    }
    // Both ends are included: four valid patterns give 0 to 3. The index is drawn before the
    // orientation, and swapping the two would change what a given random sequence yields.
    const auto pick = random.randi_range(0, static_cast<int64_t>(valid.size()) - 1);
    Pattern chosen = orient(*valid[static_cast<std::size_t>(pick)], random.randf());
    history.push_back(chosen);
    while (history.size() > PATTERN_HISTORY_SIZE) history.erase(history.begin());
    return chosen;
}

}  // namespace game
