#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "engine/core/scene_tree.hpp"
#include "engine/scene2d/viewport.hpp"
#include "game/actors/player/player.hpp"
#include "game/global/config_file_manager.hpp"
#include "game/global/global.hpp"
#include "game/global/save_load.hpp"
#include "game/global/score_manager.hpp"
#include "game/levels/run_clock.hpp"
#include "game/levels/world.hpp"
#include "game/ui/lights_overlay.hpp"
#include "game/ui/score_and_combo.hpp"
#include "tests/game/harness.hpp"
#include "tests/game/store_in_place.hpp"

namespace game {
namespace {

constexpr const char* GOLD = "[color=#FFD65C]";

// The real play field with a survival best of 100 points and a combo of 2, tutorial done.
struct Hud {
    testing::Harness h;
    World* world = h.boot();
    testing::StoreInPlace saves{h.services()};
    ScoreManager& score = *h.services().score;
    ScoreAndCombo& hud = *world->scoreAndCombo();

    Hud() {
        saves.store().set_tutorial_completed("timer");
        saves.store().set_timer_pb("00:30", "90.00%", 100, 2);
        h.services().global->mode = RunMode::Timer;
    }
    void seconds(double s) { h.step(static_cast<int>(s * 60.0 + 0.5)); }
    // Read as markup would write it: the gold tag, then the number.
    static std::string shown(const HudLabel& label) {
        return (label.gold() ? std::string(GOLD) : std::string()).append(label.text());
    }
    std::string score_text() const { return shown(*hud.score()); }
    std::string combo_text() const { return shown(*hud.combo()); }
    void combo_of(int64_t value) {
        RunNumbers numbers = score.numbers();
        numbers.combo = value;
        score.load_numbers(numbers);
        score.update_combo.emit();
    }
};

TEST(ScoreAndComboCountUp, DurationsAreOneMillisecondAPointWithinLimits) {
    struct Case {
        int64_t points;
        double seconds;
    };
    const Case cases[] = {{0, 0.1},     {50, 0.1},  {100, 0.1},   {250, 0.25},   {-250, 0.25},
                          {499, 0.499}, {500, 0.5}, {-1000, 0.5}, {1000000, 0.5}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(ScoreAndCombo::count_up_seconds(c.points), c.seconds) << c.points;
}

TEST(ScoreAndComboCountUp, CountsUpAndDownLinearlyToTheSum) {
    Hud f;
    ASSERT_NE(f.world->scoreAndCombo(), nullptr);
    EXPECT_EQ(f.score_text(), "0");
    EXPECT_EQ(f.combo_text(), "x0");
    // 250 points over 0.25 s: half-way after 0.125 s.
    f.score.update_score.emit(50);
    f.seconds(0.1);
    EXPECT_EQ(f.hud.current_display_score(), 50);
    f.score.update_score.emit(250);
    f.h.step(8);  // 0.133 s of 0.25
    EXPECT_NEAR(static_cast<double>(f.hud.current_display_score()), 50 + 250 * 8 / 15.0, 2.0);
    f.h.step(8);
    EXPECT_EQ(f.hud.current_display_score(), 300);
    // A penalty of 1000 counts down over 0.5 s and shows its minus sign.
    f.score.update_score.emit(-1000);
    f.seconds(0.25);
    EXPECT_NEAR(static_cast<double>(f.hud.current_display_score()), -200.0, 20.0);
    f.seconds(0.26);
    EXPECT_EQ(f.hud.target_score(), -700);
    EXPECT_EQ(f.score_text(), "-700");
}

TEST(ScoreAndComboCountUp, ASecondChangeContinuesFromTheValueReached) {
    Hud f;
    f.score.update_score.emit(400);  // 0.4 s
    f.seconds(0.2);
    const int64_t reached = f.hud.current_display_score();
    EXPECT_NEAR(static_cast<double>(reached), 200.0, 10.0);
    f.score.update_score.emit(100);  // now 300 to go: 0.3 s from the value reached
    f.h.step(1);
    EXPECT_GE(f.hud.current_display_score(), reached);
    EXPECT_LE(f.hud.current_display_score(), reached + 20);
    f.seconds(0.15);
    EXPECT_NEAR(static_cast<double>(f.hud.current_display_score()), reached + 150.0, 20.0);
    f.seconds(0.16);
    EXPECT_EQ(f.hud.current_display_score(), 500);
}

// A reset mid-count (the end of a tutorial during a run) leaves nothing to finish: the display
// stays at "0" for a run whose score is 0.
TEST(ScoreAndComboCountUp, AResetStopsARunningCount) {
    Hud f;
    f.score.update_score.emit(5000);  // 0.5 s, above the best: gold
    f.seconds(0.1);
    ASSERT_GT(f.hud.current_display_score(), 0);
    f.score.reset_all();
    EXPECT_EQ(f.score_text(), "0");
    f.seconds(0.6);
    EXPECT_EQ(f.score_text(), "0");
    EXPECT_EQ(f.hud.current_display_score(), 0);
    // The next change counts from 0.
    f.score.update_score.emit(50);
    f.seconds(0.2);
    EXPECT_EQ(f.score_text(), "50");
}

TEST(ScoreAndComboGold, TheScoreIsGoldOnlyWhileAboveTheBest) {
    Hud f;
    f.score.update_score.emit(100);  // equal to the best
    f.seconds(0.2);
    EXPECT_EQ(f.score_text(), "100");
    f.score.update_score.emit(50);
    f.seconds(0.2);
    EXPECT_EQ(f.score_text(), std::string(GOLD) + "150");
    EXPECT_EQ(f.hud.score()->text(), "150") << "the number alone: its gold is the label's colour, not markup";
    // A penalty back below the best loses the gold.
    f.score.update_score.emit(-100);
    f.seconds(0.2);
    EXPECT_EQ(f.score_text(), "50");
}

TEST(ScoreAndComboGold, TheComboStaysGoldOnceBeatenUntilTheNextRun) {
    Hud f;
    f.combo_of(2);
    EXPECT_EQ(f.combo_text(), "x2");
    f.combo_of(3);
    EXPECT_EQ(f.combo_text(), std::string(GOLD) + "x3");
    EXPECT_TRUE(f.hud.already_record_combo());
    f.combo_of(0);  // a miss
    EXPECT_EQ(f.combo_text(), std::string(GOLD) + "x0");
    f.score.reset_all();  // the next run
    EXPECT_EQ(f.combo_text(), "x0");
    EXPECT_FALSE(f.hud.already_record_combo());
    f.combo_of(1);
    EXPECT_EQ(f.combo_text(), "x1");
}

// Every 25th combo the combo bumps higher than usual, its plate's gold rim lights and the chime
// plays; the same number shown again, a drop or any other number does none of it.
TEST(ScoreAndComboMilestones, EveryTwentyFifthComboBumpsHigherLightsAndChimes) {
    Hud f;
    struct Step {
        int64_t combo;
        bool milestone;
    };
    const Step steps[] = {{24, false}, {25, true},  {25, false}, {26, false}, {0, false},
                          {25, true},  {49, false}, {50, true},  {75, true},  {100, true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.combo);
        f.hud.milestone_sound()->stop();
        f.combo_of(s.combo);
        EXPECT_EQ(f.hud.milestone_sound()->is_playing(), s.milestone);
        EXPECT_DOUBLE_EQ(f.hud.combo()->bump_scale(),
                         s.milestone ? ScoreAndCombo::MILESTONE_SCALE : HudLabel::BUMP_SCALE);
        EXPECT_DOUBLE_EQ(f.hud.combo_glow()->opacity(), s.milestone ? 1.0 : f.hud.combo_glow()->opacity());
        f.seconds(ScoreAndCombo::MILESTONE_GLOW_SECONDS + 0.1);
        EXPECT_DOUBLE_EQ(f.hud.combo_glow()->opacity(), 0.0) << "the light goes out by itself";
    }
    // The rim sits around the combo's plate.
    const engine::Rect2 glow = f.hud.combo_glow()->rect();
    const engine::Rect2 plate = f.hud.get_node_as<engine::Control>("ComboPlate")->rect();
    EXPECT_LT(glow.position.x, plate.position.x);
    EXPECT_GT(glow.end().x, plate.end().x);
    // Drawn behind the plate and the number: only its rim shows, the number stays readable.
    std::size_t glow_at = 0, plate_at = 0, number_at = 0;
    for (std::size_t i = 0; i < f.hud.child_count(); ++i) {
        const engine::Node* child = f.hud.child(i);
        if (child == f.hud.combo_glow()) glow_at = i;
        if (child->name() == "ComboPlate") plate_at = i;
        if (child == f.hud.combo()) number_at = i;
    }
    EXPECT_LT(glow_at, plate_at);
    EXPECT_LT(plate_at, number_at);
    // A reset starts the count again and puts out a light still on.
    f.combo_of(125);
    f.score.reset_all();
    EXPECT_DOUBLE_EQ(f.hud.combo_glow()->opacity(), 0.0);
    f.combo_of(25);
    EXPECT_TRUE(f.hud.milestone_sound()->is_playing());
}

TEST(ScoreAndComboGold, NothingIsGoldWhileTheSurvivalTutorialIsPending) {
    testing::Harness h;
    World* world = h.boot();
    h.services().global->mode = RunMode::Timer;
    ASSERT_TRUE(h.services().save_load->needs_tutorial("timer"));
    ScoreAndCombo& hud = *world->scoreAndCombo();
    h.services().score->update_score.emit(500);
    h.services().score->load_numbers({.combo = 5});
    h.services().score->update_combo.emit();
    h.step(40);
    EXPECT_EQ(hud.score()->text(), "500");
    EXPECT_EQ(hud.combo()->text(), "x5");
    RunClock& clock = *world->timer();
    clock.set_process(true);
    h.step(121);  // a frame past two seconds, clear of rounding
    EXPECT_EQ(clock.text(), "00:02");
    EXPECT_FALSE(clock.recordBeaten);
}

TEST(ScoreAndComboGold, TheSurvivalClockStaysGoldOnceBeatenAndTheAccuracyIsAskedAtEachPress) {
    Hud f;
    RunClock& clock = *f.world->timer();
    clock.reset_timer();
    clock.set_process(true);
    f.h.step(30 * 60 + 1);             // a frame past 30 s, clear of rounding
    EXPECT_EQ(clock.text(), "00:30");  // equal to the best
    f.seconds(1.0);
    EXPECT_EQ(clock.text(), std::string(GOLD) + "00:31");
    EXPECT_TRUE(clock.recordBeaten);
    // A record that moves on does not take the gold back in this run.
    f.saves.store().set_timer_pb("09:00", "90.00%", 100, 2);
    f.seconds(1.0);
    EXPECT_EQ(clock.text(), std::string(GOLD) + "00:32");

    // The rule's accuracy is written plain, then coloured.
    for (const auto& [acc, text, gold] : {std::tuple{90.0, "90.00%", true}, std::tuple{89.99, "89.99%", false}}) {
        f.score.apply_hit(acc);
        EXPECT_EQ(clock.accuracy->text(), gold ? std::string(GOLD) + text : std::string(text)) << text;
    }
}

// The gold of the clock is asked at every frame from a context kept between frames: a best stored
// during a training run must be seen at the next frame, even while the seconds shown stay the same.
TEST(ScoreAndComboGold, TheTrainingClockFollowsABestStoredDuringTheRun) {
    Hud f;
    f.saves.store().set_tutorial_completed("constant");
    f.saves.store().set_constant_pb("00:01", ConfigFileManager::DEFAULT_SPEED, ConfigFileManager::DEFAULT_SPAWN_RATE);
    f.h.services().global->mode = RunMode::Constant;
    RunClock& clock = *f.world->timer();
    clock.reset_timer();
    clock.set_process(true);
    f.h.step(2 * 60 + 1);
    EXPECT_EQ(clock.text(), std::string(GOLD) + "00:02");
    EXPECT_FALSE(clock.recordBeaten);
    f.saves.store().set_constant_pb("09:00", ConfigFileManager::DEFAULT_SPEED, ConfigFileManager::DEFAULT_SPAWN_RATE);
    f.h.step(1);
    EXPECT_EQ(clock.text(), "00:02");
    // Played at another pace, the stored best is not this run's.
    f.h.services().config->save_enemy_settings("speed", engine::Value(800));
    f.h.step(1);
    EXPECT_EQ(clock.text(), std::string(GOLD) + "00:02");
}

TEST(ScoreAndComboBump, BothNumbersBumpAboutTheirOuterCornerAndSettle) {
    Hud f;
    HudLabel& score = *f.hud.score();
    HudLabel& combo = *f.hud.combo();
    f.score.update_score.emit(50);
    EXPECT_EQ(score.pivot(), (engine::Vec2{0.0, 0.0}));
    EXPECT_DOUBLE_EQ(score.rotation_degrees(), 5.0);
    EXPECT_DOUBLE_EQ(score.bump_scale(), 1.2);
    f.combo_of(1);
    EXPECT_EQ(combo.pivot(), (engine::Vec2{combo.size().x, 0.0}));
    EXPECT_DOUBLE_EQ(combo.rotation_degrees(), -5.0);
    EXPECT_DOUBLE_EQ(combo.bump_scale(), 1.2);
    // The pivot stays put on screen while the label turns about it.
    const engine::Vec2 corner = combo.global_transform().xform(combo.pivot());
    EXPECT_NEAR(corner.x, combo.position().x + combo.size().x, 1e-9);
    EXPECT_NEAR(corner.y, combo.position().y, 1e-9);

    // A new bump stops the running one and starts over.
    f.h.step(6);
    const auto first = score.bump_tween();
    f.score.update_score.emit(50);
    EXPECT_FALSE(first->is_valid());
    EXPECT_DOUBLE_EQ(score.bump_scale(), 1.2);
    f.seconds(0.32);
    for (const HudLabel* label : {&score, &combo}) {
        EXPECT_DOUBLE_EQ(label->bump_scale(), 1.0) << label->name();
        EXPECT_DOUBLE_EQ(label->rotation_degrees(), 0.0) << label->name();
    }
}

// The numbers read at a glance: at least this tall on screen at the run's camera zoom.
constexpr double READABLE_PX = 28.0;

double on_screen_font(const testing::Harness& h, const engine::CanvasItem& item, int font_size) {
    auto& tree = const_cast<testing::Harness&>(h).tree();
    return font_size * tree.system<engine::Viewport>().screen_transform(item).y.length();
}

TEST(ScoreAndComboLayout, EveryNumberIsReadableOnScreenDuringARun) {
    testing::Harness h;
    h.data().write("saves.ini", std::string(testing::TUTORIALS_DONE));
    World* world = h.boot();
    ASSERT_TRUE(h.start_run("timer"));
    h.skip_countdown();
    ASSERT_TRUE(world->player());
    const auto& viewport = h.tree().system<engine::Viewport>();
    const engine::Camera2D* camera = viewport.current_camera();
    ASSERT_NE(camera, nullptr);
    EXPECT_LT(camera->zoom().x, 0.7) << "the run's camera is zoomed out";
    const engine::Rect2 screen{{0.0, 0.0}, viewport.visible_size()};

    ScoreAndCombo& hud = *world->scoreAndCombo();
    EXPECT_TRUE(hud.visible());
    for (const HudLabel* label : {hud.score(), hud.combo()}) {
        EXPECT_GE(on_screen_font(h, *label, label->font_size()), READABLE_PX) << label->name();
        const engine::Rect2 r = label->screen_rect();
        EXPECT_TRUE(screen.contains(r.position) && screen.contains(r.end() - engine::Vec2{1.0, 1.0})) << label->name();
    }
    RunClock& clock = *world->timer();
    EXPECT_TRUE(clock.is_visible_in_tree());
    for (const engine::Label2D* label : {static_cast<engine::Label2D*>(&clock), clock.accuracy.get()}) {
        ASSERT_NE(label, nullptr);
        EXPECT_GE(on_screen_font(h, *label, label->font_size()), READABLE_PX) << label->name();
        const engine::Vec2 top = viewport.world_to_screen(label->global_position());
        EXPECT_TRUE(screen.contains(top)) << label->name();
        EXPECT_LT(top.y, viewport.visible_size().y * 0.25) << label->name() << " stands at the top";
    }
    // Zooming back in at the end of the run keeps the clock's size on screen.
    const double before = on_screen_font(h, clock, clock.font_size());
    world->avatar()->death.emit();
    h.step(60);
    EXPECT_NEAR(on_screen_font(h, clock, clock.font_size()), before, 0.5);
}

TEST(ScoreAndComboLayout, TheLightsFadeWhenTheAvatarDies) {
    testing::Harness h;
    h.data().write("saves.ini", std::string(testing::TUTORIALS_DONE));
    World* world = h.boot();
    ASSERT_TRUE(h.start_run("timer"));
    h.skip_countdown();
    LightsOverlay* lights = world->lights();
    ASSERT_NE(lights, nullptr);
    EXPECT_DOUBLE_EQ(lights->panel(0)->shader_intensity(), LightsOverlay::START_INTENSITY);
    world->avatar()->death.emit();
    h.step(60);
    for (int i = 0; i < lights->panel_count(); ++i)
        EXPECT_NEAR(lights->panel(i)->shader_intensity(), LightsOverlay::END_INTENSITY, 1e-9) << i;
    EXPECT_FALSE(world->scoreAndCombo()->visible());
}

}  // namespace
}  // namespace game
