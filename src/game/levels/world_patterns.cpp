// The play field's pattern operations: building the pool of a run and handing out the next pattern.
#include "engine/base/console.hpp"
#include "engine/core/scene_tree.hpp"
#include "game/global/global.hpp"
#include "game/global/pattern_catalogue.hpp"
#include "game/global/save_load.hpp"
#include "game/levels/pattern_pool.hpp"
#include "game/levels/world.hpp"

namespace game {

namespace {

// Only the six-lane layout has patterns.
constexpr int POOL_LAYOUT = PATTERN_LAYOUT;

std::vector<int> unlocked_list(const Services& services) {
    return services.save_load ? services.save_load->get_unlocked_patterns() : std::vector<int>{};
}

}  // namespace

void World::set_all_patterns() {
    const std::vector<Pattern>& base = patterns_of_layout(SaveLoad::basePatterns(), POOL_LAYOUT);
    const std::vector<Pattern>& extra = patterns_of_layout(SaveLoad::extrapatterns(), POOL_LAYOUT);
    const std::vector<int> unlocked = unlocked_list(services());
    totalPatterns[POOL_LAYOUT] = build_pattern_pool(base, extra, unlocked);
    engine::print("Patrones base: ", base.size());
    engine::print("Patrones desbloqueados: ", unlocked.size());
    engine::print("Total patterns final: ", totalPatterns[POOL_LAYOUT].size());
}

void World::generate_new_pattern() {
    const int layout = services().global ? services().global->keys : POOL_LAYOUT;
    const auto pool = totalPatterns.find(layout);
    if (pool == totalPatterns.end()) return;
    engine::Random& random = tree() ? tree()->random() : services().tree.random();
    std::optional<Pattern> chosen = choose_pattern(pool->second, patternHistory, random);
    // Only layouts without patterns have an empty pool; the spawner then finds nothing to spawn.
    if (!chosen) return;
    current_pattern = std::move(*chosen);
    pattern_index = 0;
}

Pattern World::mirror_pattern(const Pattern& pattern) const {
    return mirror_of(pattern);
}

}  // namespace game
