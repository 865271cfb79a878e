/*
 * Checks how enemy patterns are pooled, mirrored and chosen, first through free functions and then
 * through the spawner of a booted world. The function tests pass in their own pool, history and
 * seeded generator, so a choice depends on nothing else. A helper feeds one history through
 * repeated choices, and another strips the orientation so that results can be compared as
 * patterns. The world tests boot a game, set the unlocked list where they need one, and rebuild
 * the pool before they read the spawner's state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/random.hpp"
#include "game/global/global.hpp"
#include "game/global/pattern_catalogue.hpp"
#include "game/global/save_load.hpp"
#include "game/levels/pattern_pool.hpp"
#include "game/levels/world.hpp"
#include "tests/game/harness.hpp"
#include "tests/game/store_in_place.hpp"
#include "tests/support/temp_dir.hpp"

namespace game {
namespace {

using testing::Harness;

// Tests index this list by position, so its order matters: the first two entries open a pool. The
// world tests expect the same list under key 3 of totalPatterns().
const std::vector<Pattern>& base() {
    return patterns_of_layout(base_patterns(), PATTERN_LAYOUT);
}
// Unlocked indices point into this list, so index 3 means extra()[3]. The tests count on ten
// entries, 0 to 9.
const std::vector<Pattern>& extra() {
    return patterns_of_layout(extra_patterns(), PATTERN_LAYOUT);
}

// The orientation-free identity of a pattern: catalogue patterns all begin on the left.
Pattern unmirrored(const Pattern& p) {
    // Only the first lane is looked at, so p must not be empty. {"MID_RIGHT", "TOP_LEFT"} becomes
    // {"MID_LEFT", "TOP_RIGHT"}, while a pattern that begins on the left comes back unchanged.
    return p.front().ends_with("RIGHT") ? mirror_of(p) : p;
}

using testing::StoreInPlace;

// The pool keeps the order of the unlocked list and does not sort it: {3, 0, 42, -1} adds
// extra()[3] and then extra()[0], and the two bad indices leave no gap.
TEST(PatternPool, BaseFirstThenValidUnlocksInListOrder) {
    struct Case {
        const char* name;
        std::vector<int> unlocked;
        std::vector<Pattern> expected;
    };
    const std::vector<Pattern> all_twelve = [] {
        // Appending needs a copy, since base() hands out a const reference to the shared list.
        std::vector<Pattern> p = base();
        p.insert(p.end(), extra().begin(), extra().end());
        return p;
    }();
    const Case cases[] = {
        {"nothing unlocked", {}, {base()[0], base()[1]}},
        {"out-of-range indices skipped", {3, 0, 42, -1}, {base()[0], base()[1], extra()[3], extra()[0]}},
        {"an index held twice counts twice", {2, 2}, {base()[0], base()[1], extra()[2], extra()[2]}},
        {"all ten", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, all_twelve},
        {"the last index and one past it", {9, 10}, {base()[0], base()[1], extra()[9]}},
    };
    for (const Case& c : cases) EXPECT_EQ(build_pattern_pool(base(), extra(), c.unlocked), c.expected) << c.name;
}

// Each lane swaps only its side and keeps its place in the sequence, so mirroring twice gives back
// the start.
TEST(PatternMirror, SwapsSidesKeepsHeightsAndLeavesTheOriginal) {
    const Pattern original{"MID_LEFT", "TOP_RIGHT", "MID_LEFT", "BOT_RIGHT"};
    const Pattern copy = original;
    const Pattern mirrored = mirror_of(original);
    EXPECT_EQ(mirrored, (Pattern{"MID_RIGHT", "TOP_LEFT", "MID_RIGHT", "BOT_LEFT"}));
    EXPECT_EQ(original, copy);
    EXPECT_EQ(mirror_of(mirrored), original);

    // The world is booted only to show that the spawner's own method agrees with the free
    // function.
    Harness h;
    World* world = h.boot();
    EXPECT_EQ(world->spawner().mirror_pattern(original), mirrored);
}

// The comparison with 0.5 is strict: a draw of exactly 0.5 keeps the pattern as it is, and
// 0.5000001 mirrors it.
TEST(PatternChoice, OrientationTurnsOnlyAboveOneHalf) {
    const Pattern p = base()[0];
    struct Case {
        double draw;
        bool mirrored;
    };
    const Case cases[] = {{0.0, false}, {0.25, false}, {0.5, false}, {0.5000001, true}, {0.999, true}};
    for (const Case& c : cases) EXPECT_EQ(orient(p, c.draw), c.mirrored ? mirror_of(p) : p) << c.draw;
}

// A history entry blocks its pattern whichever way round it was handed out, so the pool needs to
// hold only one orientation of each.
TEST(PatternChoice, HistoryBlocksBothOrientations) {
    const Pattern a = base()[0];
    const Pattern b = base()[1];
    struct Case {
        const char* name;
        std::vector<Pattern> history;
        std::vector<Pattern> valid;
    };
    const Case cases[] = {
        {"empty history", {}, {a, b}},
        {"handed out plain blocks its mirror too", {a}, {b}},
        {"handed out mirrored blocks the plain one", {mirror_of(a)}, {b}},
        {"both recent", {mirror_of(b), a}, {}},
    };
    const std::vector<Pattern> pool{a, b};
    for (const Case& c : cases) {
        std::vector<Pattern> got;
        // The results are pointers, so the patterns are copied out to be compared by value and not
        // by address.
        for (const Pattern* p : valid_patterns(pool, c.history)) got.push_back(*p);
        EXPECT_EQ(got, c.valid) << c.name;
    }
}

// Runs `count` choices from a fresh history and returns them as handed out.
std::vector<Pattern> run_choices(const std::vector<Pattern>& pool, int count, uint64_t seed,
                                 std::vector<Pattern>* history_out = nullptr) {
    // One generator serves the whole run, so the same seed and pool replay the same sequence.
    engine::Random random(seed);
    std::vector<Pattern> history;
    std::vector<Pattern> out;
    for (int i = 0; i < count; ++i) {
        // The call also updates the history: on return the chosen pattern is its last entry and
        // the size limit already holds.
        std::optional<Pattern> chosen = choose_pattern(pool, history, random);
        // Running out of choices shortens the result, which is why callers assert its size before
        // they index it.
        if (!chosen) break;
        EXPECT_LE(history.size(), PATTERN_HISTORY_SIZE);
        EXPECT_EQ(history.back(), *chosen);
        out.push_back(*chosen);
    }
    if (history_out) *history_out = history;
    return out;
}

// After the first choice only the other pattern is left, so the second is forced. Many seeds are
// tried because the first pick and the orientation are random.
TEST(PatternChoice, TwoBasePatternsAlternateThenTheHistoryEmpties) {
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        std::vector<Pattern> history;
        const std::vector<Pattern> got = run_choices(base(), 3, seed, &history);
        ASSERT_EQ(got.size(), 3u);
        EXPECT_NE(unmirrored(got[0]), unmirrored(got[1])) << seed;
        // The third choice found both blocked: it started over from an empty history.
        EXPECT_EQ(history, std::vector<Pattern>{got[2]}) << seed;
    }
}

// The last two patterns are blocked, so a pool of three leaves one valid choice from the third
// pick on: after A, B, C comes A again. Orientation still varies, hence the comparison without it.
TEST(PatternChoice, ThreePatternsFollowAFixedCycle) {
    const std::vector<Pattern> pool = build_pattern_pool(base(), extra(), {4});
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        const std::vector<Pattern> got = run_choices(pool, 30, seed);
        ASSERT_EQ(got.size(), 30u);
        // A set drops duplicates, so its size is 3 only if the first three patterns all differ.
        std::set<Pattern> first_three{unmirrored(got[0]), unmirrored(got[1]), unmirrored(got[2])};
        EXPECT_EQ(first_three.size(), 3u) << seed;
        for (std::size_t i = 3; i < got.size(); ++i) EXPECT_EQ(unmirrored(got[i]), unmirrored(got[i - 3])) << seed;
    }
}

TEST(PatternChoice, TwelveNeverRepeatTheLastTwoAndAllComeUp) {
    const std::vector<Pattern> pool = build_pattern_pool(base(), extra(), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    const std::vector<Pattern> got = run_choices(pool, 600, 7);
    ASSERT_EQ(got.size(), 600u);
    std::set<Pattern> seen;
    int mirrored = 0;
    for (std::size_t i = 0; i < got.size(); ++i) {
        seen.insert(unmirrored(got[i]));
        // A choice that differs from its left-starting form was handed out mirrored.
        if (got[i] != unmirrored(got[i])) ++mirrored;
        if (i >= 1) {
            ASSERT_NE(unmirrored(got[i]), unmirrored(got[i - 1])) << i;
        }
        if (i >= 2) {
            ASSERT_NE(unmirrored(got[i]), unmirrored(got[i - 2])) << i;
        }
    }
    // Each pattern is expected about 600 / 12 = 50 times, so a missing one points to a choice that
    // cannot reach it.
    EXPECT_EQ(seen.size(), 12u);
    // About half are handed out mirrored.
    EXPECT_GT(mirrored, 240);
    EXPECT_LT(mirrored, 360);
}

TEST(PatternChoice, EachValidPatternIsEquallyLikely) {
    // A pattern held twice in the pool is picked twice as often.
    const std::vector<Pattern> pool{base()[0], base()[1], base()[1]};
    engine::Random random(11);
    int first = 0;
    const int draws = 3000;
    for (int i = 0; i < draws; ++i) {
        // A fresh history for each draw blocks nothing, so only the random pick is measured.
        std::vector<Pattern> history;
        if (unmirrored(*choose_pattern(pool, history, random)) == base()[0]) ++first;
    }
    // base()[0] fills one of three slots, so about 1000 of 3000 draws should take it; 850 to 1150
    // passes.
    EXPECT_NEAR(first, draws / 3, 150);
}

TEST(PatternChoice, AnEmptyPoolHandsOutNothing) {
    engine::Random random(3);
    std::vector<Pattern> history{base()[0]};
    EXPECT_FALSE(choose_pattern({}, history, random).has_value());
    // A history that blocks everything is emptied to start over, but with an empty pool it keeps
    // its entry.
    EXPECT_EQ(history, std::vector<Pattern>{base()[0]});
}

// Booting alone must build the pool, so set_all_patterns is not called here. Keys 1 and 2 must be
// present with empty lists, since at() throws on a missing key.
TEST(WorldPatterns, StartUpBuildsTheBasePoolAndSaysSo) {
    Harness h;
    World* world = h.boot();
    EXPECT_EQ(world->spawner().totalPatterns().at(3), base());
    EXPECT_TRUE(world->spawner().totalPatterns().at(1).empty());
    EXPECT_TRUE(world->spawner().totalPatterns().at(2).empty());
    EXPECT_TRUE(h.console().contains("Patrones base: 2"));
    EXPECT_TRUE(h.console().contains("Patrones desbloqueados: 0"));
    EXPECT_TRUE(h.console().contains("Total patterns final: 2"));
    EXPECT_TRUE(world->spawner().patternHistory().empty());
    EXPECT_TRUE(world->spawner().current_pattern().empty());
}

TEST(WorldPatterns, UnlockedListCountsEveryEntryButThePoolSkipsInvalidOnes) {
    Harness h;
    World* world = h.boot();
    StoreInPlace saves(h.services());
    saves.store().set_unlocked_patterns({3, 0, 42, -1});
    // Opened after the boot, so that the exact comparison below sees only the three lines of the
    // rebuild.
    const engine::ConsoleCapture console;
    world->spawner().set_all_patterns();
    // Of the four unlocked entries two are valid, so the total is 2 + 2 = 4, which equals the
    // unlocked count only by chance.
    EXPECT_EQ(world->spawner().totalPatterns().at(3),
              (std::vector<Pattern>{base()[0], base()[1], extra()[3], extra()[0]}));
    EXPECT_EQ(console.lines(),
              (std::vector<std::string>{"Patrones base: 2", "Patrones desbloqueados: 4", "Total patterns final: 4"}));
    // A rebuild replaces the pool rather than adding to it.
    world->spawner().set_all_patterns();
    EXPECT_EQ(world->spawner().totalPatterns().at(3).size(), 4u);
}

TEST(WorldPatterns, ANewPatternStartsAtItsFirstLaneAndEntersTheHistory) {
    Harness h;
    World* world = h.boot();
    Spawner& spawner = world->spawner();
    // One enemy spawned with the clock counting: the first pattern is under way.
    world->timer()->set_process(true);
    spawner.spawn_next_enemy();
    // The spawn used lane 0 and moved the index on to the next one.
    EXPECT_EQ(spawner.pattern_index(), 1);
    const Pattern first = spawner.current_pattern();
    EXPECT_EQ(spawner.patternHistory(), std::vector<Pattern>{first});
    EXPECT_TRUE(first == base()[0] || first == base()[1] || first == mirror_of(base()[0]) ||
                first == mirror_of(base()[1]));
    spawner.generate_new_pattern();
    ASSERT_FALSE(spawner.current_pattern().empty());
    EXPECT_EQ(spawner.pattern_index(), 0);
    // The pool holds only two patterns and the first is blocked, so this must be the other one.
    EXPECT_NE(unmirrored(spawner.current_pattern()), unmirrored(first));
    EXPECT_EQ(spawner.patternHistory(), (std::vector<Pattern>{first, spawner.current_pattern()}));
}

TEST(WorldPatterns, ChoicesComeFromTheTreesSharedGenerator) {
    auto sequence = [](uint64_t seed) {
        // Each call boots its own game, so only the seed can make two sequences differ.
        Harness h({.seed = seed});
        World* world = h.boot();
        StoreInPlace saves(h.services());
        saves.store().set_unlocked_patterns({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
        world->spawner().set_all_patterns();
        EXPECT_EQ(world->spawner().totalPatterns().at(3).size(), 12u);
        std::vector<Pattern> got;
        for (int i = 0; i < 20; ++i) {
            world->spawner().generate_new_pattern();
            got.push_back(world->spawner().current_pattern());
        }
        return got;
    };
    EXPECT_EQ(sequence(5), sequence(5));
    EXPECT_NE(sequence(5), sequence(6));
}

TEST(WorldPatterns, ALayoutWithoutPatternsLeavesTheCurrentPatternAsItWas) {
    Harness h;
    World* world = h.boot();
    // Key 2 has an empty list, so there is nothing to choose. The current pattern was empty after
    // the boot and must stay so, with no entry added to the history.
    h.services().global->keys = 2;
    world->spawner().generate_new_pattern();
    EXPECT_TRUE(world->spawner().current_pattern().empty());
    EXPECT_TRUE(world->spawner().patternHistory().empty());
}

}  // namespace
}  // namespace game
