#include <gtest/gtest.h>

#include <string>

#include "game/bot/bot.hpp"
#include "game/global/global.hpp"
#include "game/levels/world.hpp"
#include "tests/game/harness.hpp"

namespace game {
namespace {

using testing::Harness;

struct BotRun {
    explicit BotRun(BotOptions options) {
        h.data().write("saves.ini", std::string(testing::TUTORIALS_DONE));
        world = h.boot();
        EXPECT_TRUE(h.start_run("timer"));
        bot.emplace(h.game(), options);
    }
    void play(int frames) {
        for (int f = 0; f < frames; ++f) {
            for (const engine::InputEvent& e : bot->frame_events()) h.inject(e);
            h.step();
        }
    }
    Harness h;
    World* world = nullptr;
    std::optional<Bot> bot;
};

TEST(Bot, PlaysSurvivalToTheTopPace) {
    BotRun run(BotOptions{});
    run.play(40000);
    EXPECT_FALSE(run.h.services().global->playerDying);
    EXPECT_EQ(run.world->shot_judge().shots(), run.world->shot_judge().hits());
    EXPECT_GT(run.bot->stats().power_ups, 0);
    bool top = false;
    for (const std::string& line : run.h.console().lines()) top |= line.starts_with("Velocidad: 2000 |");
    EXPECT_TRUE(top);
    EXPECT_FALSE(run.h.console().contains("Velocidad: 2000.5"));
}

TEST(Bot, MissesTheShareItIsToldTo) {
    BotOptions options;
    options.miss_share = 0.5;
    options.seed = 9;
    BotRun run(options);
    run.play(60 * 20);
    const BotStats& stats = run.bot->stats();
    ASSERT_GT(stats.presses, 40);
    const double share = static_cast<double>(stats.wrong_presses) / static_cast<double>(stats.presses);
    EXPECT_NEAR(share, 0.5, 0.15);
    EXPECT_EQ(run.world->shot_judge().shots() - run.world->shot_judge().hits(), stats.wrong_presses);
}

TEST(Bot, MissShareOption) {
    struct Case {
        const char* text;
        std::optional<double> share;
    };
    const Case cases[] = {{"0.1", 0.1}, {"0", 0.0}, {"1", 1.0}, {"1.5", std::nullopt},
                          {"-0.1", std::nullopt}, {"ten", std::nullopt}, {"0.1x", std::nullopt}, {"nan", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(parse_miss_share(c.text), c.share) << c.text;
}

}  // namespace
}  // namespace game
