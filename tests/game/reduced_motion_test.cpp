/*
 * Drives a booted game through its real menus, camera and widgets to check what the reduced motion
 * setting changes and what it must leave alone. Most tests boot a Harness, save the setting
 * through ConfigFileManager, then start a run or build a widget and step frames at 60 a second,
 * reading zooms, offsets, scales and opacities. The two sides of the setting run in separate
 * Harness instances, so stored files and game state do not carry over. The setting is saved after
 * boot but before the run or the feedback begins.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/ui/box_container.hpp"
#include "game/actors/player/player.hpp"
#include "game/actors/player/player_camera.hpp"
#include "game/global/config_file_manager.hpp"
#include "game/global/global.hpp"
#include "game/global/reduced_motion.hpp"
#include "game/global/score_manager.hpp"
#include "game/levels/inputs.hpp"
#include "game/levels/lane_widgets.hpp"
#include "game/levels/world.hpp"
#include "game/scenes/touch_zone.hpp"
#include "game/ui/key_label.hpp"
#include "game/ui/menu.hpp"
#include "game/ui/score_and_combo.hpp"
#include "game/ui/score_popup.hpp"
#include "game/ui/speed_up_notice.hpp"
#include "tests/game/harness.hpp"
#include "tests/support/stored_files.hpp"

namespace game {
namespace {

using testing::Harness;
using testing::HarnessOptions;

TEST(ReducedMotion, OffByDefaultStoredFromTheOptionsScreenAndReadBack) {
    Harness h;
    h.boot();
    ConfigFileManager& config = *h.services().config;
    Menu& menu = *h.world()->menu();
    EXPECT_FALSE(config.load_reduced_motion());
    // With the setting off the duration passes through unchanged; after the click below the same
    // 2.0 comes back multiplied by REDUCED_ZOOM_SHARE.
    EXPECT_DOUBLE_EQ(zoom_duration(h.services(), 2.0), 2.0);
    const std::string fresh = h.data().read("settings.ini");
    // The setting has already been read once above, so this also shows that reading the default
    // does not write the section.
    EXPECT_FALSE(testing_support::parse_stored(fresh).has_section("accessibility")) << "a new file keeps its sections";

    h.click(*menu.main()->options());
    engine::CheckBox* box = menu.options()->reduced_motion_box();
    ASSERT_TRUE(box->is_visible_in_tree()) << "shown beside screen shake";
    EXPECT_FALSE(box->button_pressed());
    EXPECT_EQ(box->text(), "options_reduced_motion");
    // One click both ticks the box and stores the value; there is no separate apply step before
    // the reads that follow.
    h.click(*box);
    EXPECT_TRUE(config.load_reduced_motion());
    EXPECT_DOUBLE_EQ(zoom_duration(h.services(), 2.0), 2.0 * REDUCED_ZOOM_SHARE);
    const engine::ConfigFile stored = testing_support::parse_stored(h.data().read("settings.ini"));
    // The stored value has to be a real boolean, not text: the next test shows that a quoted value
    // is refused.
    EXPECT_EQ(stored.get_value("accessibility", "reduced_motion"), engine::Value(true));
    EXPECT_EQ(stored.get_value("video", "screenShake"), engine::Value(true)) << "screen shake is its own setting";

    // Also offered on the options screen of a paused run.
    Harness again;
    // The files must be in place before boot(), because the new game is expected to come up with
    // them.
    again.data().write("settings.ini", h.data().read("settings.ini"));
    again.data().write("saves.ini", std::string(testing::TUTORIALS_DONE));
    again.boot();
    EXPECT_TRUE(again.services().config->load_reduced_motion());
    Menu& m2 = *again.world()->menu();
    // The box already shows the stored value although its screen has not been opened in this game.
    EXPECT_TRUE(m2.options()->reduced_motion_box()->button_pressed());
    ASSERT_TRUE(again.start_run("timer"));
    again.skip_countdown();
    // The pause screen leads to the same options screen object as the main menu, so the click
    // below toggles that one box, from on to off.
    again.tap(engine::Key::Escape);
    again.click(*m2.pause()->options());
    ASSERT_TRUE(m2.options()->reduced_motion_box()->is_visible_in_tree());
    again.click(*m2.options()->reduced_motion_box());
    EXPECT_FALSE(again.services().config->load_reduced_motion());
}

TEST(ReducedMotion, BadStoredValueReadsAsOffAndIsKeptAside) {
    Harness h;
    // The quotes make this a string where a boolean is expected, which is enough for the value to
    // be refused.
    h.data().write("settings.ini", "[accessibility]\nreduced_motion=\"yes\"\n");
    h.boot();
    EXPECT_FALSE(h.services().config->load_reduced_motion());
    EXPECT_TRUE(h.console().contains(
        "ConfigFileManager: valor no válido \"yes\" para accessibility/reduced_motion; se usa false"));
    // The name is matched by its prefix only, and exactly one copy must exist. Its content is read
    // back below to show that the refused text survives.
    const auto aside = h.data().files_starting_with("settings.ini.unreadable-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(testing_support::parse_stored(h.data().read(aside[0])).get_value("accessibility", "reduced_motion"),
              engine::Value("yes"));
}

TEST(ReducedMotion, NoCameraShakeAtAllNotEvenOnDeath) {
    struct Case {
        bool reduced;
        bool screen_shake;
        bool dying;
        bool shakes;
    };
    // The third row shows that death shakes the camera even with screen shake turned off. The last
    // two show that reduced motion wins over both the screen shake setting and death.
    const Case cases[] = {
        {false, true, false, true}, {false, false, false, false}, {false, false, true, true},
        {true, true, false, false}, {true, true, true, false},
    };
    for (const Case& c : cases) {
        Harness h;
        h.boot();
        // Both settings and the run phase are set before trigger_shake(), so they are in force
        // when the shake is asked for.
        h.services().config->save_reduced_motion(c.reduced);
        h.services().config->save_video_settings("screenShake", engine::Value(c.screen_shake));
        c.dying ? h.services().global->run_phase().end_run() : h.services().global->run_phase().revive();
        auto* camera = dynamic_cast<PlayerCamera*>(h.tree().get_first_node_in_group("camera"));
        ASSERT_NE(camera, nullptr);
        camera->set_shake_values(20.0, 1.0);
        camera->trigger_shake();
        // Five frames are few enough that a shake which did start still has strength left when it
        // is measured.
        h.step(5);
        // Strength and offset are checked separately: one shows whether a shake is active, the
        // other whether the picture really left its resting place.
        const bool moved = camera->offset() != camera->initial_offset;
        EXPECT_EQ(camera->shakeStrength > 0.0, c.shakes) << c.reduced << c.screen_shake << c.dying;
        EXPECT_EQ(moved, c.shakes) << c.reduced << c.screen_shake << c.dying;
    }
}

// A run's widgets with hints allowed; each case reads one widget's highlight.
struct Hints {
    // The harness is built in the initializer list because boot() needs it, and world stays null
    // until then. Start failures use EXPECT, since the ASSERT macros return from the function and
    // cannot be used in a constructor.
    explicit Hints(std::string os, bool reduced) : h(HarnessOptions{std::move(os), 1}) {
        h.data().write("saves.ini", std::string(testing::TUTORIALS_DONE));
        world = h.boot();
        h.services().config->save_reduced_motion(reduced);
        EXPECT_TRUE(h.start_run("timer"));
        h.services().global->spawnSpeed = 1e9;
        world->run_lifecycle().set_needsToTilt(true);
    }
    Harness h;
    World* world = nullptr;
};

TEST(ReducedMotion, HintsAreASteadyHighlightInsteadOfABlink) {
    struct Case {
        const char* os;
        bool power_up;
    };
    const Case cases[] = {{"Windows", false}, {"Windows", true}, {"Android", false}, {"Android", true}};
    for (const Case& c : cases) {
        for (bool reduced : {false, true}) {
            Hints w(c.os, reduced);
            engine::Node* node = c.power_up ? w.world->inputs()->find_child("PowerUp")
                                            : LaneWidgets::lane_widget_of(*w.world->inputs()->left().child(1));
            auto* widget = dynamic_cast<LaneWidget*>(node);
            ASSERT_NE(widget, nullptr) << c.os << c.power_up;
            // Brings both kinds of widget to one scale from 0 to 1. A key label gives its opacity;
            // a touch zone gives its alpha divided by that of LIT, so a zone at exactly LIT.a
            // reads 1.
            const std::function<double()> lit = [node]() -> double {
                if (auto* label = dynamic_cast<KeyLabel*>(node)) return label->opacity();
                return dynamic_cast<TouchZone*>(node)->color->color.a / TouchZone::LIT.a;
            };
            widget->tilt();
            ASSERT_TRUE(widget->is_tilting);
            // Two seconds of hint: a blink falls back to its low phase after each lit step (dark
            // for a touch zone, dim for a key, which stays readable); a calm hint only ever
            // grows brighter and then stays lit.
            double highest = 0.0, lowest_after_lit = 1.0, previous = lit();
            bool only_brighter = true;
            for (int frame = 0; frame < 120; ++frame) {
                w.h.step();
                const double now = lit();
                // The small tolerance keeps rounding in a steady value from counting as a step
                // down.
                only_brighter = only_brighter && now >= previous - 1e-9;
                // This runs before highest is updated, so the frame that first gets bright is not
                // counted as a low. With 0.5, 1.0, 0.4 the second frame still sees a highest of
                // 0.5, and only the third sets the low, to 0.4.
                if (highest > 0.99) lowest_after_lit = std::min(lowest_after_lit, now);
                highest = std::max(highest, now);
                previous = now;
            }
            const std::string what =
                std::string(c.os) + (c.power_up ? " power-up" : " lane") + (reduced ? " reduced" : " normal");
            EXPECT_GT(highest, 0.99) << what;
            EXPECT_EQ(only_brighter, reduced) << what;
            // A steady hint must still be fully lit after the 120 frames. For a blink the lowest
            // sample is compared with a 0.05 margin, as frames need not land exactly on its low
            // point.
            if (reduced)
                EXPECT_NEAR(lit(), 1.0, 1e-9) << what;
            else
                EXPECT_NEAR(lowest_after_lit, dynamic_cast<KeyLabel*>(node) ? KeyLabel::DIM : 0.0, 0.05) << what;
            widget->stop_tilt();
            // No frame is stepped in between, so the highlight has to go out within the
            // stop_tilt() call itself.
            EXPECT_NEAR(lit(), 0.0, 1e-9) << what << ": stop_tilt darkens it as before";
        }
    }
}


// The camera's travel is shorter; the darkening and the end of the run keep their time.
TEST(ReducedMotion, ZoomsAreShorterAndTheRunEndsOnTime) {
    for (bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced" : "normal");
        Harness h;
        h.data().write("saves.ini", std::string(testing::TUTORIALS_DONE));
        h.boot();
        h.services().config->save_reduced_motion(reduced);
        World* w = h.world();
        ASSERT_TRUE(h.start_run("timer"));
        engine::Camera2D* camera = w->avatar()->camera.get();
        // Read before any frame is stepped, so it is the starting point for both the full and the
        // partial travel.
        const double start_zoom = camera->zoom().x;
        h.step(20);  // a third of a second
        const double travelled = start_zoom - camera->zoom().x;
        // Within 20 frames the reduced zoom has covered the whole of OS_camera_zoom.x, while the
        // normal one is still more than 0.01 short of it.
        if (reduced)
            EXPECT_NEAR(camera->zoom().x, start_zoom - h.services().global->OS_camera_zoom.x, 1e-9);
        else
            EXPECT_LT(travelled, h.services().global->OS_camera_zoom.x - 0.01);
        h.skip_countdown();
        w->avatar()->die();
        // One real second at a tenth of the pace, then 1.9 s of game time: about 174 frames.
        h.step(60 + 60);
        EXPECT_FALSE(w->menu()->restart()->visible()) << "the results wait for the end of the zoom";
        if (reduced) {
            EXPECT_NEAR(camera->zoom().x, 1.0, 1e-9);
        }
        // This makes 180 frames since the death, just past the expected 174, whichever zoom was
        // used.
        h.step(60);
        EXPECT_TRUE(w->menu()->restart()->visible());
    }
}

// The feedback of hits, misses and speed-ups: with reduced motion nothing of it turns, grows,
// rises or bumps; it shows where it stands and fades. Either way the shared random sequence is
// the same, so seeded runs stay the same.
TEST(ReducedMotion, FeedbackShowsWhereItStandsAndFades) {
    // Indexed by the bool itself: slot 0 holds the normal pass, slot 1 the reduced one.
    double next_random[2] = {};
    for (bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced" : "normal");
        Harness h;
        World* w = h.boot();
        h.services().config->save_reduced_motion(reduced);
        engine::Node2D& bullets = *w->bullets();

        auto made = std::make_unique<ScorePopup>();
        made->set_position({300.0, 200.0});
        made->textToUse = ScorePopup::make_text(ScoreManager::BRONZE, 100);
        // A handle turns false once its node is freed, so the end of the popup can be tested
        // without touching a dead pointer.
        const engine::Handle<ScorePopup> popup(bullets.add(std::move(made)));
        // Drawn right after the popup joins the tree. If one mode used more or fewer random
        // numbers by then, this draw would differ between the passes and fail the final
        // comparison.
        next_random[reduced] = h.tree().random().randf();

        auto badge = std::make_unique<SpeedUpNotice>();
        badge->set_position({500.0, 100.0});
        // A resting scale other than 1 shows whether the notice keeps the size it was given or
        // starts its pop-in from another.
        badge->set_scale({2.0, 2.0});
        const engine::Handle<SpeedUpNotice> notice(w->add(std::move(badge)));

        ScoreAndCombo& hud = *w->scoreAndCombo();
        h.services().score->update_combo.emit();
        EXPECT_DOUBLE_EQ(hud.combo()->bump_scale(), reduced ? 1.0 : HudLabel::BUMP_SCALE);
        // The tilt may go to either side, so only its size is compared.
        EXPECT_DOUBLE_EQ(std::abs(hud.combo()->rotation_degrees()), reduced ? 0.0 : 5.0);
        // A milestone: no bump either, the gold rim alone.
        RunNumbers numbers = h.services().score->numbers();
        // Only the combo is changed in a copy of the current numbers, so the other values are
        // loaded back as they were.
        numbers.combo = ScoreAndCombo::MILESTONE;
        h.services().score->load_numbers(numbers);
        h.services().score->update_combo.emit();
        EXPECT_DOUBLE_EQ(hud.combo()->bump_scale(), reduced ? 1.0 : ScoreAndCombo::MILESTONE_SCALE);
        EXPECT_DOUBLE_EQ(hud.combo_glow()->opacity(), 1.0);

        // No frame has been stepped yet, so the popup's turn and the notice's starting scale are
        // set when they are added.
        EXPECT_EQ(popup->rotation_degrees() == 0.0, reduced);
        EXPECT_EQ(notice->scale().x == 2.0, reduced) << "pops in unless still";
        h.step(36);  // 0.6 s
        ASSERT_TRUE(popup);
        EXPECT_EQ(popup->position().y == 200.0, reduced) << "rises unless still";
        EXPECT_EQ(popup->scale().x, ScorePopup::SETTLED_SCALE);
        EXPECT_LT(popup->opacity(), 1.0);
        // 54 frames in all: the popup is gone in both modes, so the setting does not change how
        // long it lives.
        h.step(18);  // 0.9 s
        EXPECT_FALSE(popup);
        // 74 frames in all, about 1.23 s. The notice outlives the popup and is caught while it
        // fades.
        h.step(20);  // the notice's hold is over
        ASSERT_TRUE(notice);
        EXPECT_EQ(notice->position().y == 100.0, reduced) << "rises unless still";
        EXPECT_LT(notice->opacity(), 1.0);
    }
    EXPECT_DOUBLE_EQ(next_random[0], next_random[1]);
}

}  // namespace
}  // namespace game
