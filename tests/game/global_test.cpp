/*
 * Checks the configuration and global services, mostly by booting just those two through the
 * harness and reading or changing the global object directly. The frame-freeze cases also step
 * frames, because the time scale comes back only as the scene tree runs. The phase cases read the
 * booted global once and then work on bare phase objects, which need neither services nor frames.
 */
#include <gtest/gtest.h>

#include <climits>
#include <limits>

#include "game/global/config_file_manager.hpp"
#include "game/global/global.hpp"
#include "tests/game/harness.hpp"

namespace game {
namespace {

using testing::Harness;

// Android alone gets the smaller step. A system name with no setting of its own, such as Haiku,
// must come out like the desktop ones.
TEST(Global, ZoomStepPerSystem) {
    struct Case {
        const char* os;
        double zoom;
    };
    const Case cases[] = {{"Windows", 0.6}, {"Android", 0.5}, {"Linux", 0.6}, {"Web", 0.6}, {"Haiku", 0.6}};
    for (const Case& c : cases) {
        Harness h({.os_name = c.os});
        h.boot_services();
        EXPECT_EQ(h.services().global->OS_camera_zoom, (engine::Vec2{c.zoom, c.zoom})) << c.os;
    }
}

TEST(Global, ServicesStartInOrderAndReadTheLaneLayout) {
    Harness h;
    // The file has to exist before the services boot, as the value is read while they start:
    // amount=3 must arrive as keys == 3.
    h.data().write("settings.ini", "[keys]\namount=3\n");
    h.boot_services();
    const engine::Node& root = h.tree().root();
    // Stops the test here when a service is missing, since the lines below index children 0 and 1.
    ASSERT_GE(root.child_count(), 2u);
    EXPECT_EQ(root.child(0)->name(), "ConfigFileManager");
    EXPECT_EQ(root.child(1)->name(), "Global");
    EXPECT_EQ(h.services().global->keys, 3);
}

TEST(Global, EnemySpeedHoldsWholeNumbers) {
    struct Case {
        double stored;
        int expected;
    };
    // Fractions are cut towards zero, so -12.9 gives -12 and not -13. A plain cast of 1e300 or NaN
    // to int is undefined in C++, so the table pins them to INT_MAX and 0.
    const Case cases[] = {{699.77, 699}, {2000.0, 2000}, {-12.9, -12}, {0.999, 0}, {1e300, INT_MAX},
                          {std::numeric_limits<double>::quiet_NaN(), 0}};
    testing_support::TempDir dir;
    ConfigFileManager config(dir.path());
    for (const Case& c : cases) {
        Global g(config, {});
        g.enemySpeed = c.stored;
        EXPECT_EQ(g.enemySpeed, c.expected) << c.stored;
    }
}

TEST(Global, FrameFreezeRestoresAfterOneRealSecondEvenWhilePaused) {
    for (bool pause_in_between : {false, true}) {
        Harness h;
        h.boot_services();
        Global& g = *h.services().global;
        g.frame_freeze(0.1, 1.0);
        EXPECT_DOUBLE_EQ(h.tree().time_scale(), 0.1);
        // At 60 frames a second, 30 + 28 frames are about 0.97 s, just short of the freeze's end,
        // and 3 more make about 1.02 s. Counted in scaled time, only about 0.1 s would have passed
        // by then.
        h.step(30);
        if (pause_in_between) h.tree().set_paused(true);
        h.step(28);
        EXPECT_DOUBLE_EQ(h.tree().time_scale(), 0.1) << pause_in_between;
        h.step(3);
        EXPECT_DOUBLE_EQ(h.tree().time_scale(), 1.0) << pause_in_between;
    }
}

TEST(Global, FrameFreezeRestoresOneEvenIfTheScaleChangedMeanwhile) {
    Harness h;
    h.boot_services();
    h.services().global->frame_freeze(0.1, 0.5);
    h.tree().set_time_scale(3.0);
    // 32 frames are about 0.53 s, just past the 0.5 s freeze. The restore writes 1.0 outright:
    // neither the 3.0 set meanwhile nor a product of the two survives.
    h.step(32);
    EXPECT_DOUBLE_EQ(h.tree().time_scale(), 1.0);
}

// The ids are what the records, the missions and the console keep: these two, as written.
TEST(Global, ModesKeepTheirIds) {
    Harness h;
    h.boot_services();
    EXPECT_EQ(h.services().global->mode, RunMode::Timer) << "a program starts in survival";
    for (const RunMode mode : {RunMode::Timer, RunMode::Constant}) EXPECT_EQ(mode_of(mode_id(mode)), mode);
    EXPECT_EQ(mode_id(RunMode::Timer), "timer");
    EXPECT_EQ(mode_id(RunMode::Constant), "constant");
    // Ids match exactly: a capital letter or a trailing blank is enough for no mode to be found.
    for (const char* other : {"", "Timer", "training", "timer "}) EXPECT_FALSE(mode_of(other)) << other;
}

// Each step moves one of the two phase flags and keeps the other, from every phase: a death in
// the menus (a quit) ends the run without taking the avatar into the field, and a start after an
// ended run is still dying until the restart revives the avatar.
TEST(Global, RunPhaseSteps) {
    Harness h;
    h.boot_services();
    const Global& global = *h.services().global;
    EXPECT_EQ(global.run_phase().phase(), RunPhase::Menu) << "a program starts in the menus";
    EXPECT_FALSE(global.playerDying());
    EXPECT_TRUE(global.playerFromOptions());

    using Step = void (RunPhaseState::*)();
    struct Case {
        RunPhase from;
        Step step;
        RunPhase to;
    };
    // As pairs (dying, from options), Menu is (false, true), Running (false, false), Dying (true,
    // false) and Ended (true, true). A step that finds its flag already set as it wants changes
    // nothing, as with leave_field in Menu.
    const Case cases[] = {
        {RunPhase::Menu, &RunPhaseState::enter_field, RunPhase::Running},
        {RunPhase::Menu, &RunPhaseState::end_run, RunPhase::Ended},
        {RunPhase::Menu, &RunPhaseState::leave_field, RunPhase::Menu},
        {RunPhase::Menu, &RunPhaseState::revive, RunPhase::Menu},
        {RunPhase::Running, &RunPhaseState::end_run, RunPhase::Dying},
        {RunPhase::Running, &RunPhaseState::leave_field, RunPhase::Menu},
        {RunPhase::Running, &RunPhaseState::enter_field, RunPhase::Running},
        {RunPhase::Dying, &RunPhaseState::leave_field, RunPhase::Ended},
        {RunPhase::Dying, &RunPhaseState::revive, RunPhase::Running},
        {RunPhase::Ended, &RunPhaseState::enter_field, RunPhase::Dying},
        {RunPhase::Ended, &RunPhaseState::revive, RunPhase::Menu},
        {RunPhase::Ended, &RunPhaseState::end_run, RunPhase::Ended},
    };
    // The steps that reach each phase from the menus.
    const auto reach = [](RunPhase phase) {
        // A new state is in Menu. Running takes the first step, Dying both, and Ended only the
        // second, since a run ended from the menus never clears the options flag.
        RunPhaseState state;
        if (phase == RunPhase::Running || phase == RunPhase::Dying) state.enter_field();
        if (phase == RunPhase::Dying || phase == RunPhase::Ended) state.end_run();
        return state;
    };
    for (const Case& c : cases) {
        RunPhaseState state = reach(c.from);
        // A wrong starting phase stops the test, so that a fault in reaching it is not blamed on
        // the step under test.
        ASSERT_EQ(state.phase(), c.from);
        (state.*c.step)();
        EXPECT_EQ(state.phase(), c.to) << static_cast<int>(c.from);
        EXPECT_EQ(state.playerDying(), c.to == RunPhase::Dying || c.to == RunPhase::Ended);
        EXPECT_EQ(state.playerFromOptions(), c.to == RunPhase::Menu || c.to == RunPhase::Ended);
    }
}

}  // namespace
}  // namespace game
