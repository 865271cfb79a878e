// The guided first runs, played through the real game on a fresh data folder: the hint label, the
// survival tutorial's pace, blinking hints and completion, the training tutorial, and the normal
// run that follows each.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "engine/input/key.hpp"
#include "game/actors/enemies/enemy.hpp"
#include "game/actors/player/player.hpp"
#include "game/global/config_file_manager.hpp"
#include "game/global/global.hpp"
#include "game/global/save_load.hpp"
#include "game/global/score_manager.hpp"
#include "game/levels/inputs.hpp"
#include "game/ui/lane_widget.hpp"
#include "game/ui/tutorial_hint.hpp"
#include "tests/game/menu_fixture.hpp"

namespace game::testing {
namespace {

constexpr std::string_view SURVIVAL_DONE = "[tutorial]\ntimer_completed=true\n";

// A player who answers every target at once with its lane's default key.
struct TutorialRun {
    explicit TutorialRun(std::string_view saves = "", HarnessOptions options = {}) : f(options, saves) {
        w = f.harness.world();
    }

    Enemy* target() const { return w->shot_judge().find_closest_enemy(); }
    // The key of the lane the target came from (training tutorial enemies carry no lane key).
    std::optional<engine::Key> key_of(const Enemy& e) const {
        for (std::size_t i = 0; i < LANES.size(); ++i)
            if (w->spawnPositions()[i] == e.initialPosition) return engine::key_from_name(LANES[i].default_binding);
        return std::nullopt;
    }
    // Plays on until `done` holds (checked every frame) or `max_frames` have passed.
    void play_until(const std::function<bool()>& done, int max_frames = 6000) {
        for (int i = 0; i < max_frames && !done(); ++i) {
            Enemy* t = w->run_lifecycle().run_clock_running() ? target() : nullptr;
            std::optional<engine::Key> key = t ? key_of(*t) : std::nullopt;
            if (key) f.harness.key(*key, true);
            f.harness.step();
            if (key) f.harness.key(*key, false);
            ASSERT_FALSE(services().global->playerDying()) << "the player died at clock " << w->timer()->elapsedTime;
        }
    }
    void play_to_clock(double seconds) {
        play_until([this, seconds] { return w->timer()->elapsedTime >= seconds; });
    }
    Services& services() { return f.harness.services(); }
    TutorialHint* hint() const { return w->tutorial().hint(); }
    // The names of the widgets blinking now.
    std::set<std::string> blinking() const {
        std::set<std::string> out;
        Inputs* layer = w->inputs();
        for (engine::VBoxContainer* column : {&layer->left(), &layer->right()})
            for (const auto& slot : column->children())
                if (auto* widget = dynamic_cast<LaneWidget*>(LaneWidgets::lane_widget_of(*slot));
                    widget && widget->is_tilting)
                    out.insert(slot->name());
        if (LaneWidget* p = w->lane_widgets().power_up_widget(); p && p->is_tilting) out.insert("PowerUp");
        return out;
    }

    MenuFixture f;
    World* w = nullptr;
};

// The next enemy to come onto the field, the player holding back meanwhile.
Enemy* next_spawned(TutorialRun& r) {
    const auto last = [&r]() -> engine::Node* {
        const auto& all = r.w->enemies()->children();
        return all.empty() ? nullptr : all.back().get();
    };
    engine::Node* before = last();
    for (int i = 0; i < 120 && last() == before; ++i) r.f.harness.step();
    return last() != before ? dynamic_cast<Enemy*>(last()) : nullptr;
}

// A console line that is a number alone, within [low, high].
bool has_bare_number_in(const engine::ConsoleCapture& console, double low, double high) {
    for (const std::string& line : console.lines()) {
        try {
            std::size_t used = 0;
            const double v = std::stod(line, &used);
            if (used == line.size() && v >= low && v <= high) return true;
        } catch (...) {
        }
    }
    return false;
}

bool alive(const Enemy& e) {
    return e.is_in_group(Enemy::ENEMIES_TAG);
}

// --- the hint label on its own

struct HintCase {
    const char* os;
    const char* mode;
    std::string entry, at_15, at_30;
};

TEST(TutorialHint, TextsPerModeAndSystemAtEntryFifteenAndThirtySeconds) {
    const std::vector<HintCase> cases = {
        {"Linux", "timer", "survival_tutorial_label1_pc", "survival_tutorial_label2", "survival_tutorial_label3_pc"},
        {"Windows", "timer", "survival_tutorial_label1_pc", "survival_tutorial_label2", "survival_tutorial_label3_pc"},
        {"macOS", "timer", "survival_tutorial_label1_pc", "survival_tutorial_label2", "survival_tutorial_label3_pc"},
        {"Android", "timer", "survival_tutorial_label1_phone", "survival_tutorial_label2", "survival_tutorial_label3"},
        {"Web", "timer", std::string(TutorialHint::TEMPLATE_TEXT), "survival_tutorial_label2",
         "survival_tutorial_label2"},
        {"Linux", "constant", "training_tutorial_label1", "training_tutorial_label2", "training_tutorial_label3"},
        {"Android", "constant", "training_tutorial_label1", "training_tutorial_label2", "training_tutorial_label3"},
        {"Web", "constant", "training_tutorial_label1", "training_tutorial_label2", "training_tutorial_label3"},
    };
    for (const HintCase& c : cases) {
        Harness h({c.os});
        World* w = h.boot();
        h.services().global->mode = mode_of(c.mode).value();
        auto* hint = w->inputs()->add(w->resource_cache().load_resource_as<TutorialHint>(scene_paths::TUTORIAL));
        ASSERT_NE(hint, nullptr) << c.os;
        h.step();
        const std::string what = std::string(c.os) + " " + c.mode;
        EXPECT_EQ(hint->name(), "Tutorial");
        EXPECT_EQ(hint->label()->name(), "Label");
        EXPECT_EQ(hint->label()->text(), c.entry) << what;
        EXPECT_LT(hint->label()->opacity(), 0.1) << what << ": it fades in";
        h.step(30);
        EXPECT_DOUBLE_EQ(hint->label()->opacity(), 1.0) << what;
        // The label sits centred, 100 pixels below the middle of the 1152x648 view.
        const engine::Vec2 size = hint->label()->combined_minimum_size();
        EXPECT_DOUBLE_EQ(hint->label()->position().x, (1152.0 - size.x) / 2.0) << what;
        EXPECT_DOUBLE_EQ(hint->label()->position().y, (648.0 - size.y) / 2.0 + 100.0) << what;
        EXPECT_LE(size.x, 1152.0) << what << ": the text fits the view";

        h.step(15 * 60 - 30);  // timer 15.0 s: the fade to the second text starts
        EXPECT_TRUE(hint->message_shown_15) << what;
        h.step(31);  // half a second out, then the new text
        EXPECT_EQ(hint->label()->text(), c.at_15) << what;
        const engine::Vec2 again = hint->label()->combined_minimum_size();
        EXPECT_DOUBLE_EQ(hint->label()->position().x, (1152.0 - again.x) / 2.0) << what << ": re-centred";
        EXPECT_LE(again.x, 1152.0) << what;
        h.step(15 * 60 + 60);
        EXPECT_TRUE(hint->message_shown_30) << what;
        EXPECT_EQ(hint->label()->text(), c.at_30) << what;
        EXPECT_LE(hint->label()->combined_minimum_size().x, 1152.0) << what;
        EXPECT_DOUBLE_EQ(hint->label()->opacity(), 1.0) << what;
    }
}

TEST(TutorialHint, StandsStillWhilePausedAndAFrameOverTheWholeWindowSkipsTheSecondText) {
    Harness h;
    World* w = h.boot();
    auto* hint = w->inputs()->add(w->resource_cache().load_resource_as<TutorialHint>(scene_paths::TUTORIAL));
    h.step(60);
    const double at = hint->timer;
    h.tree().set_paused(true);
    h.step(60);
    EXPECT_DOUBLE_EQ(hint->timer, at);
    h.tree().set_paused(false);
    h.step(1, 15.5);  // one long frame from below 15 s to past 16 s
    EXPECT_GT(hint->timer, 16.0);
    EXPECT_FALSE(hint->message_shown_15);
    h.step(1, 15.0);
    EXPECT_TRUE(hint->message_shown_30);
    // Completion fades it out and frees it.
    hint->fade_out_and_free();
    h.step(31);
    EXPECT_EQ(w->inputs()->find_child("Tutorial"), nullptr);
}

// --- the survival tutorial

TEST(SurvivalTutorial, PaceHintsPowerUpAndCompletionThenANormalRun) {
    TutorialRun r;
    Services& s = r.services();
    ASSERT_TRUE(s.save_load->needs_tutorial("timer"));
    ASSERT_TRUE(r.f.harness.start_run("timer"));
    // The first tick falls in the countdown: the hint and the tutorial pace, no enemy.
    r.f.harness.step(40);
    ASSERT_NE(r.hint(), nullptr);
    EXPECT_EQ(static_cast<int>(s.global->enemySpeed), 200);
    EXPECT_DOUBLE_EQ(s.global->spawnSpeed, 1.0);
    EXPECT_EQ(r.w->enemies()->child_count(), 0u);
    EXPECT_EQ(r.hint()->label()->text(), "survival_tutorial_label1_pc");

    // Once a target has waited 3.5 s after its tick, exactly its lane blinks.
    r.f.harness.step(150);
    r.f.harness.step(4 * 60);
    Enemy* first = r.target();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->speed, 200.0);
    EXPECT_EQ(r.blinking(), std::set<std::string>{first->positionKey});
    // A hit stops that lane and lights the next target's at once.
    const std::string hit_lane = first->positionKey;
    r.f.harness.tap(*r.key_of(*first));
    Enemy* next = r.target();
    if (next && next->positionKey != hit_lane) {
        EXPECT_EQ(r.blinking(), std::set<std::string>{next->positionKey});
    } else if (!next) {
        EXPECT_TRUE(r.blinking().empty());
    }

    // The 15-second tick: the bare number, then 350 and about 0.75 s.
    r.play_to_clock(15.0);
    r.play_until([&] { return s.global->enemySpeed != 200; });
    EXPECT_EQ(static_cast<int>(s.global->enemySpeed), 350);
    EXPECT_NEAR(s.global->spawnSpeed, 0.75, 0.002);
    EXPECT_TRUE(has_bare_number_in(r.f.harness.console(), 15.0, 15.02));
    EXPECT_TRUE(r.f.harness.console().matching("Velocidad: ").empty()) << "not the normal ramp";
    for (const auto& child : r.w->enemies()->children())
        if (auto* e = dynamic_cast<Enemy*>(child.get()); e && alive(*e)) {
            EXPECT_EQ(e->speed, 350.0);
        }

    // The 30-second tick: 500 and 0.5.
    r.play_to_clock(30.5);
    EXPECT_EQ(static_cast<int>(s.global->enemySpeed), 500);
    EXPECT_DOUBLE_EQ(s.global->spawnSpeed, 0.5);
    // Past the hint's 30-second mark the first hit stops every lane and lights the power-up.
    ASSERT_GE(r.hint()->timer, 30.0);
    r.play_until([&] { return r.blinking() == std::set<std::string>{"PowerUp"}; }, 300);
    EXPECT_EQ(r.blinking(), std::set<std::string>{"PowerUp"});
    EXPECT_EQ(r.hint()->label()->text(), "survival_tutorial_label3_pc");

    // The charge is full 30 s after the start: the power-up fires and every hint stops.
    ASSERT_TRUE(r.w->avatar()->canPowerUp);
    r.f.harness.tap(engine::Key::Space);
    EXPECT_TRUE(r.w->tutorial().power_up_tutorial_pressed);
    EXPECT_FALSE(r.w->run_lifecycle().needsToTilt());
    EXPECT_TRUE(r.blinking().empty());

    // Completion at the first tick at 35 s or later.
    std::size_t enemies_before = 0;
    r.play_until([&] {
        enemies_before = r.w->enemies()->child_count();
        return !s.save_load->needs_tutorial("timer");
    });
    EXPECT_EQ(r.w->enemies()->child_count(), enemies_before) << "the completion tick spawns nothing";
    EXPECT_TRUE(r.f.harness.console().contains("Tutorial timer completado - Cambiando a modo normal"));
    EXPECT_TRUE(s.save_load->is_tutorial_completed("timer"));
    EXPECT_LT(r.w->timer()->elapsedTime, 0.05);
    EXPECT_DOUBLE_EQ(r.w->timer()->timerMultiplier, 1.0);
    EXPECT_EQ(r.w->timer()->accuracy->text(), "100.00%");
    EXPECT_EQ(s.score->get_score(), 0);
    EXPECT_EQ(s.score->get_max_combo(), 0);
    EXPECT_EQ(r.w->shot_judge().shots(), 0);
    EXPECT_EQ(r.w->shot_judge().hits(), 0);
    EXPECT_EQ(static_cast<int>(s.global->enemySpeed), 500);
    EXPECT_DOUBLE_EQ(s.global->spawnSpeed, 0.5);
    r.f.harness.step(31);
    EXPECT_EQ(r.w->inputs()->find_child("Tutorial"), nullptr) << "faded out and freed";

    // The same run goes on as a normal survival run: lane keys, 500, every 0.5 s.
    Enemy* newest = next_spawned(r);
    ASSERT_NE(newest, nullptr);
    EXPECT_EQ(newest->speed, 500.0);
    EXPECT_FALSE(newest->positionKey.empty());
    EXPECT_TRUE(r.blinking().empty());
}

TEST(SurvivalTutorial, NeverCompletesWithoutThePowerUpAndADeathLeavesItDue) {
    TutorialRun r;
    Services& s = r.services();
    ASSERT_TRUE(r.f.harness.start_run("timer"));
    r.f.harness.step(40);
    r.play_to_clock(40.0);
    EXPECT_TRUE(s.save_load->needs_tutorial("timer"));
    EXPECT_FALSE(r.f.harness.console().contains("Tutorial timer completado - Cambiando a modo normal"));
    EXPECT_EQ(static_cast<int>(s.global->enemySpeed), 500);
    EXPECT_DOUBLE_EQ(s.global->spawnSpeed, 0.5);

    // A death frees the hint; a restart is a new tutorial at 200 and one enemy a second.
    r.w->avatar()->die();
    r.f.harness.step();
    EXPECT_EQ(r.w->inputs()->find_child("Tutorial"), nullptr);
    r.f.harness.step(200);
    ASSERT_TRUE(r.f.menu->restart()->visible());
    EXPECT_FALSE(r.f.menu->restart()->mission_status()->visible()) << "hidden while the tutorial is due";
    r.f.click(r.f.menu->restart()->restart());
    EXPECT_EQ(static_cast<int>(s.global->enemySpeed), 500);
    r.f.harness.step(60);
    EXPECT_NE(r.hint(), nullptr);
    EXPECT_EQ(static_cast<int>(s.global->enemySpeed), 200);
    EXPECT_DOUBLE_EQ(s.global->spawnSpeed, 1.0);
}

TEST(SurvivalTutorial, OnceThePowerUpWasFiredARepeatShowsNoHintsAndCompletesWithoutIt) {
    TutorialRun r;
    Services& s = r.services();
    ASSERT_TRUE(r.f.harness.start_run("timer"));
    r.f.harness.step(40);
    r.play_until([&] { return r.w->avatar()->canPowerUp; });
    r.f.harness.tap(engine::Key::Space);
    ASSERT_TRUE(r.w->tutorial().power_up_tutorial_pressed);
    r.w->avatar()->die();
    r.f.harness.step(200);
    ASSERT_TRUE(s.save_load->needs_tutorial("timer")) << "the run ended before completion";

    r.f.click(r.f.menu->restart()->restart());
    bool blinked = false;
    double clock_before = 0.0;
    r.play_until([&] {
        blinked |= !r.blinking().empty();
        if (!s.save_load->needs_tutorial("timer")) return true;
        clock_before = r.w->timer()->elapsedTime;
        return false;
    });
    EXPECT_FALSE(blinked);
    EXPECT_GT(clock_before, 34.5) << "completion comes with the first tick at 35 s or later";
    EXPECT_LT(clock_before, 36.0);
    EXPECT_FALSE(s.save_load->needs_tutorial("timer"));
    EXPECT_TRUE(r.f.harness.console().contains("Tutorial timer completado - Cambiando a modo normal"));
}

// --- the training tutorial

TEST(TrainingTutorial, SlowUnkeyedEnemiesNoBlinkingCompletionAtThirtyThreeSeconds) {
    TutorialRun r(SURVIVAL_DONE);
    Services& s = r.services();
    s.config->save_enemy_settings("speed", engine::Value(700));
    ASSERT_TRUE(s.save_load->needs_tutorial("constant"));
    // As in the session that has just finished the survival tutorial.
    r.f.menu->main()->mission_container()->hide();
    r.f.click(r.f.menu->main()->play());
    r.f.click(r.f.menu->play()->constant_mode());
    r.f.harness.step(50);
    EXPECT_EQ(r.hint(), nullptr) << "the first tick comes 1 s after the start";
    r.f.harness.step(20);
    ASSERT_NE(r.hint(), nullptr);
    EXPECT_EQ(r.hint()->label()->text(), "training_tutorial_label1");
    EXPECT_EQ(r.w->enemies()->child_count(), 0u) << "nothing during the countdown";

    r.play_to_clock(10.0);
    ASSERT_GT(r.w->enemies()->child_count(), 0u);
    for (const auto& child : r.w->enemies()->children()) {
        auto* e = dynamic_cast<Enemy*>(child.get());
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->positionKey.empty());
        if (!alive(*e)) continue;
        EXPECT_EQ(e->speed, 200.0);
    }
    bool blinked = false;
    r.play_until([&] {
        blinked |= !r.blinking().empty();
        return r.w->timer()->elapsedTime >= 32.9;
    });
    EXPECT_FALSE(blinked);
    EXPECT_TRUE(s.save_load->needs_tutorial("constant"));

    r.play_until([&] { return !s.save_load->needs_tutorial("constant"); }, 120);
    EXPECT_TRUE(r.f.harness.console().contains("Tutorial constant completado - Cambiando a modo normal"));
    EXPECT_TRUE(r.f.menu->main()->mission_container()->visible());
    EXPECT_LT(r.w->timer()->elapsedTime, 0.05);
    EXPECT_EQ(s.score->get_score(), 0);
    EXPECT_EQ(r.w->shot_judge().shots(), 0);
    for (const auto& child : r.w->enemies()->children())
        if (auto* e = dynamic_cast<Enemy*>(child.get()); e && alive(*e)) {
            EXPECT_EQ(e->speed, 700.0) << "the stored training speed";
        }

    // The normal training run: lane keys, the stored speed.
    Enemy* newest = next_spawned(r);
    ASSERT_NE(newest, nullptr);
    EXPECT_EQ(newest->speed, 700.0);
    EXPECT_FALSE(newest->positionKey.empty());
}

}  // namespace
}  // namespace game::testing
