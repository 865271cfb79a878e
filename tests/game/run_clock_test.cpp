/*
 * Checks the run clock and what its ticks set off. A frame adds its time to the clock, the clock
 * calls its mission hook, and once 15 seconds have passed since the last tick it raises its
 * multiplier, emits timeElapsed and then hands the multiplier on. The first tests drive a lone
 * clock in a small tree; later ones boot the whole game, where a tick leads to the ramp that sets
 * enemy speed and spawn interval in the shared Global and puts up a notice. The last test follows
 * such a notice until it frees itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/scene_tree.hpp"
#include "engine/render/markup.hpp"
#include "engine/scene2d/label2d.hpp"
#include "engine/scene2d/sprite2d.hpp"
#include "engine/scene2d/viewport.hpp"
#include "game/actors/player/player.hpp"
#include "game/common/speed_follower.hpp"
#include "game/global/global.hpp"
#include "game/global/mission_manager.hpp"
#include "game/global/save_load.hpp"
#include "game/global/score_manager.hpp"
#include "game/levels/run_clock.hpp"
#include "game/levels/world.hpp"
#include "game/ui/menu.hpp"
#include "game/ui/speed_up_notice.hpp"
#include "tests/game/harness.hpp"
#include "tests/game/store_in_place.hpp"
#include "tests/support/temp_dir.hpp"

namespace game {
namespace {

using testing::Harness;
using testing::HarnessOptions;

// Hooks that run whatever the test gives them.
struct FunctionHooks : RunClockHooks {
    // An empty std::function throws when called, so each override asks first; without a function a
    // hook does nothing, and the clock's text counts as not gold.
    std::function<void(RunClock&)> mission;
    std::function<bool(RunClock&, std::string_view)> colour;
    std::function<void(double)> multiplier;
    std::function<void()> reset;
    void current_mission_needs_time_and_acc(RunClock& c) override {
        if (mission) mission(c);
    }
    bool timer_is_gold(RunClock& c, std::string_view plain) override { return colour && colour(c, plain); }
    void hand_multiplier(double m) override {
        if (multiplier) multiplier(m);
    }
    void reset_mission_done() override {
        if (reset) reset();
    }
};

// A clock with its accuracy label in a tree of its own, recording its ticks.
struct ClockFixture {
    engine::SceneTree tree;
    FunctionHooks hooks;
    RunClock* clock = nullptr;
    std::vector<double> ticks;
    std::vector<double> multipliers_handed;

    // The lambdas hold this, so the fixture has to stay in place. The label is added before the
    // clock enters the tree, so it is there from the start, and counting has to be switched on by
    // hand.
    ClockFixture() {
        auto owned = std::make_unique<RunClock>();
        owned->emplace_child<engine::Label2D>("Accuracy");
        clock = tree.root().add(std::move(owned));
        clock->timeElapsed.connect([this](double at) { ticks.push_back(at); });
        hooks.multiplier = [this](double m) { multipliers_handed.push_back(m); };
        clock->set_hooks(hooks);
        clock->set_process(true);
    }
};

TEST(RunClockText, MinutesAndSecondsOfWholeSeconds) {
    struct Case {
        double seconds;
        const char* text;
    };
    // Seconds are cut, not rounded, so 59.9 still reads 00:59. Minutes run past 59 without an hour
    // field, which makes 6000 s 100:00, and a negative time reads as zero.
    const Case cases[] = {{0.0, "00:00"},    {59.9, "00:59"},    {60.0, "01:00"},
                          {3599.5, "59:59"}, {6000.0, "100:00"}, {-3.0, "00:00"}};
    for (const Case& c : cases) EXPECT_EQ(RunClock::format_time(c.seconds), c.text) << c.seconds;
}

TEST(RunClockText, ShownEveryFrameAndGoldOnceTheRecordIsBeaten) {
    ClockFixture f;
    int colour_checks = 0;
    f.hooks.colour = [&](RunClock&, std::string_view) {
        ++colour_checks;
        return false;
    };
    f.tree.step(61.5);
    EXPECT_EQ(f.clock->text(), "01:01");
    EXPECT_EQ(colour_checks, 1);
    // Once the record is beaten the clock colours itself without asking the hook, so the count of
    // checks stays at 1 although another frame has passed.
    f.clock->recordBeaten = true;
    f.tree.step(1.0);
    EXPECT_EQ(f.clock->text(), "[color=#FFD65C]01:02");
    EXPECT_EQ(colour_checks, 1);
}

TEST(RunClock, CountsOnlyWhileSwitchedOnAndNotPaused) {
    ClockFixture f;
    f.clock->set_process(false);
    f.tree.step(5.0);
    EXPECT_EQ(f.clock->elapsedTime, 0.0);
    EXPECT_EQ(f.clock->text(), "00:00");

    f.clock->set_process(true);
    f.tree.step(2.0);
    EXPECT_DOUBLE_EQ(f.clock->elapsedTime, 2.0);
    f.tree.set_paused(true);
    // 20 s is longer than a tick's interval: a clock that ignored the pause would stand at 22 s
    // and would have ticked.
    f.tree.step(20.0);
    EXPECT_DOUBLE_EQ(f.clock->elapsedTime, 2.0);
    EXPECT_TRUE(f.ticks.empty());
    f.tree.set_paused(false);
    f.tree.step(1.0);
    EXPECT_DOUBLE_EQ(f.clock->elapsedTime, 3.0);
}

TEST(RunClock, ALateTickMovesTheNextOneLater) {
    ClockFixture f;
    // The next tick is measured from the real time of the last one. 14.99 + 0.03 gives a tick at
    // 15.02, so the next is due at 30.02 and not at 30: 30.01 is too early, 30.03 is enough.
    f.clock->elapsedTime = 14.99;
    f.tree.step(0.03);
    ASSERT_EQ(f.ticks.size(), 1u);
    EXPECT_NEAR(f.ticks[0], 15.02, 1e-9);
    EXPECT_NEAR(f.clock->lastEmissionTime, 15.02, 1e-9);
    f.clock->elapsedTime = 30.0;
    f.tree.step(0.01);
    EXPECT_EQ(f.ticks.size(), 1u);  // 30.01: not yet 15 s after 15.02
    f.tree.step(0.02);
    ASSERT_EQ(f.ticks.size(), 2u);
    EXPECT_NEAR(f.ticks[1], 30.03, 1e-9);
}

TEST(RunClock, OneTickAtMostAfterALongFrame) {
    ClockFixture f;
    // 40 s hold two intervals, yet one tick comes, and the next is counted from 40: a frame later
    // nothing is due, and 15 s more bring the second tick.
    f.tree.step(40.0);
    ASSERT_EQ(f.ticks, std::vector<double>{40.0});
    EXPECT_DOUBLE_EQ(f.clock->timerMultiplier, 1.0 + 0.5 + 0.05 * (40.0 / 60.0));
    f.tree.step(1.0 / 60.0);
    EXPECT_EQ(f.ticks.size(), 1u);
    f.tree.step(15.0);
    EXPECT_EQ(f.ticks.size(), 2u);
}

TEST(RunClock, MultiplierOnExactTicks) {
    ClockFixture f;
    struct Row {
        int tick;
        double multiplier;
    };
    // A tick at t seconds adds 0.5 + 0.05 * t / 60, which is 0.5 + 0.0125 * n for tick n. Tick 1
    // gives 1.5125, tick 2 adds 0.525 for 2.0375, and after 40 ticks the sum is 1 + 20 + 10.25 =
    // 31.25.
    const Row rows[] = {{1, 1.5125}, {2, 2.0375}, {3, 2.575}, {4, 3.125}, {8, 5.45}, {20, 13.625}, {40, 31.25}};
    int tick = 0;
    for (const Row& r : rows) {
        while (tick < r.tick) {
            f.tree.step(15.0);
            ++tick;
        }
        ASSERT_EQ(f.ticks.size(), static_cast<std::size_t>(r.tick));
        EXPECT_NEAR(f.clock->timerMultiplier, r.multiplier, 1e-9) << r.tick;
        EXPECT_NEAR(f.multipliers_handed.back(), r.multiplier, 1e-9) << r.tick;
    }
}

TEST(RunClock, TheTickIsHandledBeforeTheMultiplierIsHandedOn) {
    ClockFixture f;
    std::vector<std::string> order;
    f.clock->timeElapsed.connect([&](double) {
        order.push_back("tick");
        EXPECT_NEAR(f.clock->timerMultiplier, 1.5125, 1e-12);  // already raised
        EXPECT_EQ(f.clock->lastEmissionTime, 0.0);             // not yet moved on
    });
    f.hooks.multiplier = [&](double) { order.push_back("handed"); };
    f.hooks.mission = [&](RunClock& c) {
        EXPECT_EQ(c.elapsedTime, 15.0);  // right after the frame's time is added
        order.push_back("mission");
    };
    f.tree.step(15.0);
    EXPECT_EQ(order, (std::vector<std::string>{"mission", "tick", "handed"}));
}

TEST(RunClock, ResetPutsEverythingBackAndKeepsItRunning) {
    ClockFixture f;
    bool mission_flag_reset = false;
    f.hooks.reset = [&] { mission_flag_reset = true; };
    // One tick at 31 s moves the multiplier and the last emission away from their starting values;
    // the lines below change other fields, so the checks after the reset have something to catch.
    f.tree.step(31.0);
    f.clock->recordBeaten = true;
    f.clock->baseInterval = 3.0;
    f.clock->accuracy->set_text("[color=#FFD65C]95.00%");
    f.clock->reset_timer();
    EXPECT_EQ(f.clock->elapsedTime, 0.0);
    EXPECT_EQ(f.clock->lastEmissionTime, 0.0);
    EXPECT_EQ(f.clock->baseInterval, 15.0);
    EXPECT_EQ(f.clock->timerMultiplier, 1.0);
    EXPECT_FALSE(f.clock->recordBeaten);
    EXPECT_EQ(f.clock->text(), "00:00");
    EXPECT_EQ(f.clock->accuracy->text(), "100.00%");
    EXPECT_TRUE(mission_flag_reset);
    EXPECT_TRUE(f.clock->is_processing());
    f.tree.step(1.0);
    EXPECT_DOUBLE_EQ(f.clock->elapsedTime, 1.0);
}

using testing::StoreInPlace;

// The play field in survival with the survival tutorial done.
struct SurvivalFixture {
    // Marks the survival tutorial done because, as long as it is needed, its own ramp takes the
    // place of the one tested.
    explicit SurvivalFixture(std::string os = "Linux") : h(HarnessOptions{std::move(os)}) {
        saves.store().set_tutorial_completed("timer");
        global.mode = RunMode::Timer;
    }
    Harness h;
    // Keep the order of these members: h has to exist for the other three, and the store and the
    // Global are taken after the boot.
    World* world = h.boot();
    StoreInPlace saves{h.services()};
    Global& global = *h.services().global;

    std::vector<SpeedUpNotice*> notices() const {
        std::vector<SpeedUpNotice*> out;
        for (const auto& c : world->children())
            if (auto* n = dynamic_cast<SpeedUpNotice*>(c.get())) out.push_back(n);
        return out;
    }
};

TEST(SurvivalRamp, SpeedAndIntervalOnTicks) {
    struct Row {
        double seconds;
        int speed;
        double interval;
        const char* per_second;
    };
    // The speed is cut to a whole number, 699.76 at 15 s becoming 699, while the rate in the
    // console is rounded: 1 / 0.402727 = 2.48 reads 2 and 1 / 0.358184 = 2.79 reads 3. In the rows
    // from 600 s on both values stand at their limits, 2000 and 0.1.
    const Row rows[] = {
        {15.0, 699, 0.402727, "2"},   {15.05, 700, 0.402385, "2"}, {30.0, 841, 0.358184, "3"},
        {45.0, 951, 0.327528, "3"},   {60.0, 1041, 0.304100, "3"}, {120.0, 1292, 0.244198, "4"},
        {300.0, 1681, 0.161646, "6"}, {600.0, 2000, 0.1, "10"},    {900.0, 2000, 0.1, "10"},
    };
    SurvivalFixture f;
    for (const Row& r : rows) {
        // Each row starts from 500 and 0.5 again. The top speed left by the 600 s row would
        // otherwise stop the ramp, and the 900 s row would print nothing.
        f.global.enemySpeed = 500;
        f.global.spawnSpeed = 0.5;
        const engine::ConsoleCapture console;
        f.world->survival_ramp()._on_timer_time_elapsed(r.seconds);
        EXPECT_EQ(f.global.enemySpeed, r.speed) << r.seconds;
        EXPECT_NEAR(f.global.spawnSpeed, r.interval, 5e-7) << r.seconds;
        const std::vector<std::string> lines = console.lines();
        ASSERT_EQ(lines.size(), 2u) << r.seconds;
        EXPECT_EQ(lines[0], engine::console::part_text(r.seconds));
        EXPECT_TRUE(lines[1].starts_with("Velocidad: ")) << lines[1];
        EXPECT_NE(lines[1].find(" | Spawn rate: "), std::string::npos) << lines[1];
        EXPECT_TRUE(lines[1].ends_with(std::string(" | Enemigos/seg: ") + r.per_second +
                                       " | Total Seconds: " + engine::console::part_text(r.seconds)))
            << lines[1];
    }
}

TEST(SurvivalRamp, TheConsoleLineShowsTheSpeedBeforeTruncation) {
    SurvivalFixture f;
    const engine::ConsoleCapture console;
    f.world->survival_ramp()._on_timer_time_elapsed(15.0);
    const std::string line = console.matching("Velocidad: ").at(0);
    EXPECT_TRUE(line.starts_with("Velocidad: 699.76")) << line;
    EXPECT_NE(line.find(" | Spawn rate: 0.40272"), std::string::npos) << line;
}

TEST(SurvivalRamp, ANoticeStandsLargeAtTheCentreBetweenTheClockAndTheAvatar) {
    // Each system's camera zoom puts the avatar's ring elsewhere.
    for (const char* os : {"Linux", "Android"}) {
        SCOPED_TRACE(os);
        SurvivalFixture f(os);
        ASSERT_TRUE(f.h.start_run("timer"));
        f.h.skip_countdown();
        f.world->survival_ramp()._on_timer_time_elapsed(15.0);
        const auto notices = f.notices();
        ASSERT_EQ(notices.size(), 1u);
        // On screen, once popped in: the badge, large, centred across the screen, below the clock's
        // accuracy line and the pause button under it, and above the avatar's charge ring.
        f.h.step(12);
        const auto* badge = dynamic_cast<const engine::Sprite2D*>(notices[0]);
        ASSERT_TRUE(badge && badge->texture() && !badge->texture()->empty());
        const auto& viewport = f.h.tree().system<engine::Viewport>();
        const engine::Vec2 centre = viewport.world_to_screen(badge->global_position());
        // Texture size times the length of the transformed axis gives the size on screen, with the
        // notice's scale and the camera's zoom in it, so it can be compared with the menu's
        // rectangles.
        const double badge_width = badge->texture()->width * viewport.screen_transform(*badge).x.length();
        const double badge_height = badge->texture()->height * viewport.screen_transform(*badge).y.length();
        const engine::Vec2 visible = viewport.visible_size();
        EXPECT_GE(badge_height, 70.0);
        EXPECT_NEAR(centre.x, visible.x / 2.0, 1e-6);
        const engine::Control* pause = f.world->menu()->pauseButton();
        ASSERT_NE(pause, nullptr);
        EXPECT_GT(centre.y - badge_height / 2.0, pause->global_rect().end().y);
        const Player* who = f.world->avatar();
        ASSERT_NE(who, nullptr);
        const double ring_top = viewport.world_to_screen(who->global_position()).y -
                                ChargeMeter::RADIUS * viewport.screen_transform(*who).y.length();
        EXPECT_LT(centre.y + badge_height / 2.0, ring_top);
        EXPECT_GT(badge_width, badge_height);
    }
}

TEST(SurvivalRamp, NothingAtTopSpeedOrInTraining) {
    struct Case {
        const char* mode;
        int speed;
    };
    // The first case stops at the top speed, the other two in training whatever the speed. The
    // interval of 0.25 differs from the 0.1 the ramp would set this late, so an untouched value is
    // told from a recomputed one.
    const Case cases[] = {{"timer", 2000}, {"constant", 500}, {"constant", 2000}};
    for (const Case& c : cases) {
        SurvivalFixture f;
        f.global.mode = mode_of(c.mode).value();
        f.global.enemySpeed = c.speed;
        f.global.spawnSpeed = 0.25;
        const engine::ConsoleCapture console;
        f.world->survival_ramp()._on_timer_time_elapsed(615.0);
        EXPECT_EQ(f.global.enemySpeed, c.speed) << c.mode;
        EXPECT_EQ(f.global.spawnSpeed, 0.25) << c.mode;
        EXPECT_TRUE(console.lines().empty()) << c.mode;
        EXPECT_TRUE(f.notices().empty()) << c.mode;
    }
}

// The field holds nodes and the ramp speaks to SpeedFollower, so an enemy made for the test needs
// both bases; it keeps the last speed it was given.
struct FakeEnemy : engine::Node2D, SpeedFollower {
    FakeEnemy() : Node2D("Slime") {}
    void set_speed(double s) override { speed = s; }
    double speed = 500.0;
};

TEST(SurvivalRamp, EnemiesOnTheFieldTakeTheStoredSpeed) {
    SurvivalFixture f;
    engine::Node* enemies = f.world->get_node("Enemies");
    ASSERT_NE(enemies, nullptr);
    auto* first = enemies->emplace_child<FakeEnemy>();
    auto* second = enemies->emplace_child<FakeEnemy>();
    // This child follows no speed: the ramp has to pass over it without failing.
    enemies->emplace_child<engine::Node2D>("NotAnEnemy");
    f.world->survival_ramp()._on_timer_time_elapsed(15.0);
    EXPECT_EQ(first->speed, 699.0);
    EXPECT_EQ(second->speed, 699.0);
}

TEST(SurvivalRamp, DuringTheTutorialItsOwnRampRunsAndTheNoticeStillShows) {
    SurvivalFixture f;
    f.saves.store().set_tutorial_completed("timer", false);
    ASSERT_TRUE(f.saves.store().needs_tutorial("timer"));
    struct Ticks : TutorialHooks {
        void tutorial_timer_ramp(double at) override { seen.push_back(at); }
        std::vector<double> seen;
    } tutorial;
    // The world outlives tutorial, which is declared after f, so it has to be unregistered before
    // the test ends.
    f.world->tutorials().register_tutorial(tutorial);
    std::vector<double>& tutorial_ticks = tutorial.seen;
    const engine::ConsoleCapture console;
    f.world->survival_ramp()._on_timer_time_elapsed(15.0);
    EXPECT_EQ(tutorial_ticks, std::vector<double>{15.0});
    EXPECT_EQ(f.global.enemySpeed, 500);
    EXPECT_TRUE(console.matching("Velocidad: ").empty());
    EXPECT_EQ(f.notices().size(), 1u);
    // Once it is gone, the ticks no longer reach it.
    f.world->tutorials().unregister_tutorial(tutorial);
    f.world->survival_ramp()._on_timer_time_elapsed(30.0);
    EXPECT_EQ(tutorial_ticks, std::vector<double>{15.0});
}

TEST(SurvivalRamp, TheWorldsClockDrivesTheRamp) {
    SurvivalFixture f;
    ASSERT_TRUE(f.world->timer());
    f.world->timer()->reset_timer();
    f.world->timer()->set_process(true);
    // 14 s of frames stay short of the first tick; 61 more reach about 15.02 s. The tick must not
    // come much later, as at 15.05 s the speed would already be 700.
    f.h.step(14 * 60);
    EXPECT_EQ(f.global.enemySpeed, 500);
    f.h.step(61);  // past 15 s by at most a frame
    EXPECT_EQ(f.global.enemySpeed, 699);
    EXPECT_NEAR(f.world->timer()->timerMultiplier, 1.5125, 1e-3);
    EXPECT_EQ(engine::strip_markup(f.world->timer()->text()), "00:15");
    // Pausing the game stops the clock with it.
    const double at = f.world->timer()->elapsedTime;
    f.h.tree().set_paused(true);
    f.h.step(60);
    EXPECT_EQ(f.world->timer()->elapsedTime, at);
}

// Puts a service of the test's own in place of the game's for as long as it lives.
template <class T>
class ServiceInPlace {
public:
    // The slot's old handle is copied before the slot is overwritten, and the destructor puts it
    // back. The service is only pointed at, so it must be declared before this object and so
    // outlive it.
    ServiceInPlace(engine::Handle<T>& slot, T& service) : slot_(slot), previous_(slot) { slot_ = &service; }
    ~ServiceInPlace() { slot_ = previous_; }
    ServiceInPlace(const ServiceInPlace&) = delete;
    ServiceInPlace& operator=(const ServiceInPlace&) = delete;

private:
    engine::Handle<T>& slot_;
    engine::Handle<T> previous_;
};

struct NoUnlocks : UnlockStore {
    std::vector<int> unlocked_patterns() const override { return {}; }
    void unlock_pattern(int) override {}
};

TEST(SurvivalRamp, TheWorldsClockReachesScoringAndTheMissionFlag) {
    SurvivalFixture f;
    ScoreManager score;
    NoUnlocks unlocks;
    // The mission asks for 2 s and an accuracy of 50. The hit at 80 meets the second at once, so
    // the flag waits for the time: unset after 60 frames, set after 130, about 2.17 s.
    MissionManager missions(unlocks, {MissionEntry{0, "mission_0", "any", {{"time", 2.0}, {"accuracy", 50.0}}, 0}});
    const ServiceInPlace score_in_place(f.h.services().score, score);
    const ServiceInPlace missions_in_place(f.h.services().missions, missions);
    RunClock& clock = *f.world->timer();
    score.apply_hit(80.0);
    clock.set_process(true);
    f.h.step(60);
    EXPECT_FALSE(missions.mission_done);  // one second in
    f.h.step(70);
    EXPECT_TRUE(missions.mission_done);
    f.h.step(15 * 60);
    EXPECT_NEAR(score.timerMultiplier(), clock.timerMultiplier, 1e-12);
    EXPECT_GT(score.timerMultiplier(), 1.5);
    clock.reset_timer();
    EXPECT_FALSE(missions.mission_done);
}

TEST(SpeedUpNotice, PopsInHoldsThenRisesAndFadesInParallelThenFreesItself) {
    engine::SceneTree tree;
    auto owned = std::make_unique<SpeedUpNotice>();
    // Placed before it enters, as the play field does.
    owned->set_position({100.0, 200.0});
    owned->set_scale({2.0, 2.0});
    auto* notice = tree.root().add(std::move(owned));
    // A handle turns false once the notice is freed, where the raw pointer would dangle.
    const engine::Handle<SpeedUpNotice> handle(notice);
    constexpr double HELD = SpeedUpNotice::POP_SECONDS + SpeedUpNotice::HOLD_SECONDS;
    struct Step {
        double after;  // seconds since it entered
        double scale;
        double y;
        double opacity;
    };
    // The pop works on the scale set at placing, 2.0. After the hold the notice rises 50 over 0.6
    // s and fades over 0.5 s: 0.3 s in, it is 25 higher, at 175, with an opacity of 1 - 0.3 / 0.5
    // = 0.4.
    const Step steps[] = {{0.0, 2.0 * SpeedUpNotice::POP_SHARE, 200.0, 1.0},
                          {HELD, 2.0, 200.0, 1.0},
                          {HELD + 0.1, 2.0, 200.0 - 50.0 * 0.1 / 0.6, 0.8},
                          {HELD + 0.3, 2.0, 175.0, 0.4},
                          {HELD + 0.5, 2.0, 200.0 - 50.0 * 0.5 / 0.6, 0.0}};
    double done = 0.0;
    for (const Step& s : steps) {
        tree.step(s.after - done);
        done = s.after;
        ASSERT_TRUE(handle);
        EXPECT_NEAR(handle->scale().x, s.scale, 1e-6) << s.after;
        EXPECT_NEAR(handle->position().y, s.y, 1e-6) << s.after;
        EXPECT_DOUBLE_EQ(handle->position().x, 100.0);
        EXPECT_NEAR(handle->opacity(), s.opacity, 1e-6) << s.after;
    }
    tree.set_paused(true);
    // The notice stands at 0.5 s of its 0.6 s rise, so 0.2 s without the pause would finish and
    // free it. The 0.1 s after the pause then does.
    tree.step(0.2);
    ASSERT_TRUE(handle);  // held still with the game
    tree.set_paused(false);
    tree.step(0.1);
    EXPECT_FALSE(handle);
}

}  // namespace
}  // namespace game
