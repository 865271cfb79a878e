/*
 * Drives the real game with a Bot and checks the outcome through the shot judge, the console
 * lines, the saves and the bot's own counts. BotRun starts a survival run itself and plays a fixed
 * number of frames, while BotSession leaves menus, deaths and restarts to the bot. Both inject the
 * bot's events for a frame before stepping that frame. The last tests hand option texts straight
 * to the parsers, with no game booted.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/bot/bot.hpp"
#include "game/global/global.hpp"
#include "game/global/save_load.hpp"
#include "game/levels/world.hpp"
#include "game/ui/menu.hpp"
#include "tests/game/bot_session.hpp"
#include "tests/game/harness.hpp"

namespace game {
namespace {

using testing::Harness;

// A survival run with the tutorials already done, so the bot meets normal play at once. The saves
// are written before boot so that the game starts with them.
struct BotRun {
    explicit BotRun(BotOptions options) {
        h.data().write("saves.ini", std::string(testing::TUTORIALS_DONE));
        world = h.boot();
        // EXPECT rather than ASSERT: a fatal assertion returns from its function, which gtest does
        // not allow in a constructor.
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
    // Empty until the constructor has booted the game, since the bot is built on h.game().
    // Declared after h, it is destroyed before the harness.
    std::optional<Bot> bot;
};

TEST(Bot, PlaysSurvivalToTheTopPace) {
    BotRun run(BotOptions{});
    // At 60 frames a second this is about 667 seconds of play.
    run.play(40000);
    EXPECT_FALSE(run.h.services().global->playerDying());
    EXPECT_EQ(run.world->shot_judge().shots(), run.world->shot_judge().hits());
    EXPECT_GT(run.bot->stats().power_ups, 0);
    bool top = false;
    // The separator after 2000 keeps a line with 2000.5 from matching, and |= remembers a match
    // from any line.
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
    // Guards the division below and keeps the sample large enough: for 41 independent presses at
    // 0.5 one standard deviation is about 0.08, so the 0.15 margin is nearly two.
    ASSERT_GT(stats.presses, 40);
    const double share = static_cast<double>(stats.wrong_presses) / static_cast<double>(stats.presses);
    EXPECT_NEAR(share, 0.5, 0.15);
    // The judge and the bot count separately, so the shots without a hit must equal the bot's
    // wrong presses.
    EXPECT_EQ(run.world->shot_judge().shots() - run.world->shot_judge().hits(), stats.wrong_presses);
}

// A fresh folder: the first survival run is the tutorial, which the bot completes by firing the
// power-up; it stops answering 40 s into each run's clock, dies, and restarts from the results
// screen until the third one. The best of the three is the survival record, with its replay.
TEST(Bot, PlaysTheTutorialThenRestartsAfterEachDeathAndStoresTheBestWithItsReplay) {
    BotOptions options;
    options.runs = 3;
    options.lapse = 40.0;
    testing::BotSession session(options);
    // The session's loop also ends after MAX_FRAMES, so this tells a bot that is done from one
    // that ran out of frames.
    ASSERT_TRUE(session.bot->finished());
    EXPECT_TRUE(session.bot->trouble().empty()) << session.bot->trouble();
    EXPECT_EQ(session.bot->stats().results_screens, 3);
    EXPECT_TRUE(session.h.console().contains("Tutorial timer completado - Cambiando a modo normal"));
    const SaveLoad& saves = *session.h.services().save_load;
    EXPECT_FALSE(saves.needs_tutorial("timer"));
    // Three runs started: the first through Play and Survival, two through Restart.
    int starts = 0;
    for (const std::string& line : session.h.console().lines()) starts += line == "Total patterns final: 2";
    EXPECT_GE(starts, 3);
    EXPECT_TRUE(session.h.world()->menu()->restart()->visible());

    const engine::ValueMap best = saves.get_timer_pbs().get("best").as_map();
    ASSERT_GT(best.get("score").as_int(0), 0);
    const std::optional<Replay> replay = session.replay("timer");
    ASSERT_TRUE(replay);
    EXPECT_EQ(replay->result, (ReplayResult{best.get("time").as_text_or(""), best.get("accuracy").as_text_or(""),
                                            best.get("score").as_int(-1), best.get("max_combo").as_int(-1)}));
    // Played in a new folder on its own backend, so the result cannot lean on the saves of the
    // session above.
    const std::optional<ReplayResult> reached = testing::played_back(*replay);
    ASSERT_TRUE(reached);
    EXPECT_EQ(*reached, replay->result);
}

// No saves are passed, so the survival tutorial is still pending: the bot must end with its
// trouble text instead of waiting out the frame limit.
TEST(Bot, TrainingWaitsForTheSurvivalTutorial) {
    BotOptions options;
    options.mode = "constant";
    testing::BotSession session(options);
    ASSERT_TRUE(session.bot->finished());
    EXPECT_NE(session.bot->trouble().find("waits for the survival tutorial"), std::string::npos);
    EXPECT_TRUE(session.h.services().global->playerFromOptions());
    EXPECT_TRUE(session.h.world()->menu()->play()->visible());
}

TEST(Bot, RunsAndLapseOptions) {
    struct RunsCase {
        const char* text;
        std::optional<int64_t> runs;
    };
    // Whole numbers from 1 to 1000000 pass; a sign, a fraction or a trailing space refuses the
    // whole text.
    const RunsCase runs[] = {{"1", 1},
                             {"3", 3},
                             {"1000000", 1000000},
                             {"0", std::nullopt},
                             {"-1", std::nullopt},
                             {"+2", std::nullopt},
                             {"1000001", std::nullopt},
                             {"2.5", std::nullopt},
                             {"", std::nullopt},
                             {"3 ", std::nullopt}};
    for (const RunsCase& c : runs) EXPECT_EQ(parse_bot_runs(c.text), c.runs) << c.text;
    struct LapseCase {
        const char* text;
        std::optional<double> lapse;
    };
    // Zero is refused and 86400 is the last value taken. Exponents are read, but inf, nan and a
    // unit suffix are not.
    const LapseCase lapses[] = {{"40", 40.0},
                                {"0.5", 0.5},
                                {".5", 0.5},
                                {"86400", 86400.0},
                                {"0", std::nullopt},
                                {"-3", std::nullopt},
                                {"86400.5", std::nullopt},
                                {"inf", std::nullopt},
                                {"nan", std::nullopt},
                                {"1e3", 1000.0},
                                {"4s", std::nullopt},
                                {"", std::nullopt}};
    for (const LapseCase& c : lapses) EXPECT_EQ(parse_bot_lapse(c.text), c.lapse) << c.text;
}

TEST(Bot, MissShareOption) {
    struct Case {
        const char* text;
        std::optional<double> share;
    };
    // Both ends of 0 to 1 are valid shares, unlike the zero lapse above.
    const Case cases[] = {{"0.1", 0.1}, {"0", 0.0}, {"1", 1.0}, {"1.5", std::nullopt},
                          {"-0.1", std::nullopt}, {"ten", std::nullopt}, {"0.1x", std::nullopt}, {"nan", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(parse_miss_share(c.text), c.share) << c.text;
}

}  // namespace
}  // namespace game
