// The run's samples for the results chart (scripted runs, a long run's bounded memory, an empty
// run) and the chart they draw.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/canvas.hpp"
#include "game/actors/player/player.hpp"
#include "game/global/global.hpp"
#include "game/global/run_sampler.hpp"
#include "game/global/score_manager.hpp"
#include "game/ui/screens/run_chart.hpp"
#include "tests/game/menu_fixture.hpp"

namespace game::testing {
namespace {

// A score manager with a sampler on a clock the test sets.
struct Sampled {
    // The reset comes after binding because the sampler starts over through it, with one sample at
    // the start of the run. The lambda reads now through this, so a Sampled has to stay where it
    // was built.
    Sampled() {
        sampler.bind(score, [this] { return now; });
        score.reset_all();
    }
    // A hit passes the current accuracy back in, leaving it to the misses to move it.
    void hit() {
        score.apply_hit(score.acc());
        score.apply_kill();
    }
    ScoreManager score;
    RunSampler sampler;
    double now = 0.0;
};

TEST(RunSampler, AScriptedRunGivesAPointPerChangeWithItsMisses) {
    Sampled s;
    struct Step {
        double time;
        bool miss;
    };
    // The press at 2.1 s folds into the point of 2 s: closer than the spacing.
    const Step steps[] = {{1.0, false}, {2.0, true}, {2.1, false}, {4.0, false}, {4.5, true}};
    // The expected list is built beside the run by the same folding rule, starting with the
    // default sample at time 0.
    std::vector<RunSample> expected{RunSample{}};
    for (const Step& step : steps) {
        s.now = step.time;
        if (step.miss)
            s.score.apply_miss(50.0);
        else
            s.hit();
        const RunSample now{step.time, s.score.score(), s.score.acc(), step.miss ? 1 : 0};
        // A folded point keeps its own time, takes the latest score and accuracy, and adds up the
        // misses. At 2.1 s the gap to 2.0 is 0.1 s, so the point stays at 2.0 with the score after
        // the hit and its one miss.
        if (step.time - expected.back().time < RunSampler::FIRST_SPACING) {
            expected.back().score = now.score;
            expected.back().accuracy = now.accuracy;
            expected.back().misses += now.misses;
        } else {
            expected.push_back(now);
        }
    }
    // No press happens at 7.25 s: finish adds the closing point from the clock alone.
    s.now = 7.25;
    expected.push_back({7.25, s.score.score(), s.score.acc(), 0});
    const std::vector<RunSample>& got = s.sampler.finish();
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(got[i].time, expected[i].time);
        EXPECT_EQ(got[i].score, expected[i].score);
        EXPECT_DOUBLE_EQ(got[i].accuracy, expected[i].accuracy);
        EXPECT_EQ(got[i].misses, expected[i].misses);
    }
    // Index 2 is the point of 2 s, which already holds the score of the hit at 2.1 s, so the
    // penalty has to outweigh that hit as well.
    EXPECT_LT(got[2].score, got[1].score) << "the penalty shows at the miss";

    s.score.reset_all();
    ASSERT_EQ(s.sampler.samples().size(), 1u) << "a new run starts over";
    EXPECT_EQ(s.sampler.samples().front().score, 0);
}

TEST(RunSampler, ALongRunStaysBoundedAndKeepsEveryMissAndItsEnd) {
    Sampled s;
    constexpr int PRESSES = 100000;
    int misses = 0;
    // Presses come every 0.1 s for 10000 s, with a miss at i = 3, 10, 17 and so on, 14286 in all.
    for (int i = 0; i < PRESSES; ++i) {
        s.now = 0.1 * (i + 1);
        if (i % 7 == 3) {
            s.score.apply_miss(s.score.acc() * 0.99);
            ++misses;
        } else {
            s.hit();
        }
        // Checked after each press, since the list must stay within its bound during the run and
        // not just after finish.
        ASSERT_LE(s.sampler.samples().size(), RunSampler::CAPACITY);
    }
    s.now += 1.0;
    const std::vector<RunSample>& got = s.sampler.finish();
    ASSERT_LE(got.size(), RunSampler::CAPACITY);
    EXPECT_GT(got.size(), RunSampler::CAPACITY / 4) << "the run is still drawn in detail";
    int counted = 0;
    for (std::size_t i = 0; i < got.size(); ++i) {
        // Points may be merged to save room, but their misses must be carried over, so the sum
        // over what is left equals the misses made.
        counted += got[i].misses;
        if (i > 0) {
            EXPECT_GT(got[i].time, got[i - 1].time) << i;
        }
    }
    EXPECT_EQ(counted, misses);
    EXPECT_DOUBLE_EQ(got.front().time, 0.0);
    EXPECT_EQ(got.front().score, 0);
    EXPECT_DOUBLE_EQ(got.back().time, s.now);
    EXPECT_EQ(got.back().score, s.score.score());
    EXPECT_DOUBLE_EQ(got.back().accuracy, s.score.acc());
}

TEST(RunSampler, ARunWithoutPressesIsItsStartAndItsEnd) {
    // Ending at 0.0 gives two points at the same time; the chart has to cope with that empty span,
    // as its "ended at once" case checks.
    for (double end : {0.0, 1.5}) {
        Sampled s;
        s.now = end;
        const std::vector<RunSample>& got = s.sampler.finish();
        ASSERT_EQ(got.size(), 2u) << end;
        EXPECT_DOUBLE_EQ(got.back().time, end);
        EXPECT_EQ(got.back().score, 0);
        EXPECT_DOUBLE_EQ(got.back().accuracy, 100.0);
    }
}

// Every quad inside the chart, and one red tick per point with misses.
TEST(RunChart, DrawsInsideItsBoxAndTicksEachMiss) {
    struct Case {
        const char* what;
        std::vector<RunSample> samples;
    };
    // The first case has no time span and no score span to divide by, the second no score above
    // its starting zero, and the third two misses at one point, which make one tick.
    const Case cases[] = {
        {"ended at once", {{0.0, 0, 100.0, 0}, {0.0, 0, 100.0, 0}}},
        {"below zero after misses", {{0.0, 0, 100.0, 0}, {1.0, -2500, 0.0, 1}, {2.0, -5000, 0.0, 1}}},
        {"a run", {{0.0, 0, 100.0, 0}, {3.0, 900, 100.0, 0}, {4.0, 400, 80.0, 2}, {9.0, 2400, 90.0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunChart chart;
        chart.set_samples(c.samples);
        chart.set_size({RunChart::WIDTH, RunChart::HEIGHT});
        EXPECT_TRUE(chart.visible());
        engine::DrawList list;
        engine::Canvas canvas(list);
        chart.draw(canvas);
        ASSERT_GT(list.quad_count(), 2u);
        int red = 0;
        for (std::size_t q = 0; q < list.quad_count(); ++q) {
            // The list holds six vertices a quad; the first one's colour stands for the whole
            // quad, and pure red marks a tick.
            const engine::DrawVertex& v = list.vertices[q * 6];
            if (v.r == 1.0f && v.g == 0.0f && v.b == 0.0f) ++red;
            for (std::size_t k = q * 6; k < q * 6 + 6; ++k) {
                const engine::DrawVertex& p = list.vertices[k];
                ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
                EXPECT_GE(p.x, 0.0f);
                EXPECT_LE(p.x, RunChart::WIDTH);
                EXPECT_GE(p.y, 0.0f);
                EXPECT_LE(p.y, RunChart::HEIGHT);
            }
        }
        int with_misses = 0;
        for (const RunSample& p : c.samples) with_misses += p.misses > 0 ? 1 : 0;
        EXPECT_EQ(red, with_misses);
    }
    RunChart empty;
    empty.set_samples({});
    EXPECT_FALSE(empty.visible());
}

// The real game: the results screen charts the run just played, and only that one.
TEST(RunChart, TheResultsScreenChartsTheRunJustPlayed) {
    MenuFixture f;
    Harness& h = f.harness;
    RestartMenu& r = *f.menu->restart();
    ScoreManager& score = *h.services().score;
    f.start_from_play_screen(f.menu->play()->timer_mode());
    // No enemy comes near: the presses are the test's alone.
    h.services().global->spawnSpeed = 1e9;
    h.step(60);
    // The frames give the expected times: the hit after 60 is at 1 s, the miss after 120 more at 3
    // s, the death after 60 more at 4 s. With the starting point that makes four samples, one of
    // them with a miss.
    score.apply_hit(100.0);
    score.apply_kill();
    h.step(120);
    score.apply_miss(50.0);
    h.step(60);
    h.world()->avatar()->die();
    h.step(240);
    ASSERT_EQ(f.shown(), std::vector<std::string>{"RestartMenu"});
    ASSERT_TRUE(r.chart_box()->is_visible_in_tree());
    const std::vector<RunSample>& got = r.chart()->samples();
    ASSERT_EQ(got.size(), 4u);
    const double times[] = {0.0, 1.0, 3.0, 4.0};
    const int misses[] = {0, 0, 1, 0};
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].time, times[i], 0.1) << i;
        EXPECT_EQ(got[i].misses, misses[i]) << i;
    }
    EXPECT_EQ(got.back().score, r.current_score);
    EXPECT_DOUBLE_EQ(got.back().accuracy, 50.0);

    // A run that ends at its start: its own two points, nothing of the run before.
    f.click(r.restart());
    h.skip_countdown();
    h.services().global->spawnSpeed = 1e9;
    h.world()->avatar()->die();
    h.step(240);
    ASSERT_EQ(r.chart()->samples().size(), 2u);
    EXPECT_EQ(r.chart()->samples().back().score, 0);
    EXPECT_LT(r.chart()->samples().back().time, 0.1);
}

}  // namespace
}  // namespace game::testing
