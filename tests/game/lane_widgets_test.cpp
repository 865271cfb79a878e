/*
 * Checks what fills the six lane slots and the power-up spot in a run: key labels on desktop
 * systems, touch zones on Android. Most cases share a fixture that boots the game under a chosen
 * system name and starts a survival run, since the widgets are looked up in the running world.
 * Cases about targets skip the countdown, place enemies by hand and step a frame before they look
 * at the slots. The blink cases count frames instead, to land on known points of the animation.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "engine/core/scene_tree.hpp"
#include "engine/scene2d/viewport.hpp"
#include "engine/ui/box_container.hpp"
#include "game/actors/enemies/enemy.hpp"
#include "game/global/global.hpp"
#include "game/levels/inputs.hpp"
#include "game/levels/world.hpp"
#include "game/scenes/touch_zone.hpp"
#include "game/ui/key_label.hpp"
#include "tests/game/harness.hpp"

namespace game {
namespace {

using testing::Harness;
using testing::HarnessOptions;

// A started survival run under the given system name, with shortcuts to its lanes. The world
// pointer is borrowed from the game inside the harness, so it is valid only as long as this
// object.
struct Widgets {
    explicit Widgets(std::string os) : h(HarnessOptions{std::move(os), 1}) {
        h.data().write("saves.ini", std::string(testing::TUTORIALS_DONE));
        world = h.boot();
        EXPECT_TRUE(h.start_run("timer"));
        // The target cases reckon only with the enemies they place themselves, so the run's own
        // spawning has to stay out of the way.
        h.services().global->spawnSpeed = 1e9;
    }
    engine::VBoxContainer& column(bool left) const { return left ? world->inputs()->left() : world->inputs()->right(); }
    // Callers cast the result to the widget they expect; with a pointer cast, a wrong kind shows
    // up as null.
    engine::Node* widget(bool left, std::size_t slot) const {
        return LaneWidgets::lane_widget_of(*column(left).child(slot));
    }
    // The stretch ratios from top to bottom. A slot's height is its part of the sum: {1, 2, 1}
    // gives the middle slot 2/4, half the column.
    std::vector<double> shares(bool left) const {
        std::vector<double> out;
        for (const auto& s : column(left).children()) out.push_back(dynamic_cast<engine::Control&>(*s).stretch_ratio);
        return out;
    }
    // Puts a motionless enemy on a lane's spawn point. The lane must be one of the known names,
    // because the index is dereferenced unchecked. Everything is set before the enemy joins the
    // tree, which then owns it; the returned pointer is only for looking at it or changing it.
    Enemy* place(std::string_view lane) {
        auto enemy = world->resource_cache().load_resource_as<Enemy>(scene_paths::ENEMIES[0]);
        const engine::Vec2 point = world->spawnPositions()[*lane_index(lane)];
        enemy->set_position(point);
        enemy->initialPosition = point;
        // At speed 0 it stays on its spawn point however many frames a case steps.
        enemy->speed = 0.0;
        enemy->positionKey = std::string(lane);
        return world->find_child("Enemies")->add(std::move(enemy));
    }
    Harness h;
    World* world = nullptr;
};

TEST(KeyLabels, ShowTheBoundKeysAndStayInvisible) {
    Widgets w("Windows");
    const char* left[] = {"S", "D", "F"};
    // Top to bottom, like the left list, so the J key belongs to the lowest right lane.
    const char* right[] = {"L", "K", "J"};
    const char* left_names[] = {"TOP_LEFT", "MID_LEFT", "BOT_LEFT"};
    for (std::size_t i = 0; i < 3; ++i) {
        auto* l = dynamic_cast<KeyLabel*>(w.widget(true, i));
        auto* r = dynamic_cast<KeyLabel*>(w.widget(false, i));
        ASSERT_NE(l, nullptr);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(l->text(), left[i]);
        EXPECT_EQ(r->text(), right[i]);
        EXPECT_EQ(l->name(), left_names[i]);
        EXPECT_EQ(l->opacity(), 0.0);
        EXPECT_EQ(l->theme_type_variation(), "KeyLabel");
        EXPECT_EQ(l->size(), (engine::Vec2{100.0, 100.0}));
        const auto& slot = dynamic_cast<const engine::Control&>(*l->parent());
        // A control's position is its top left corner, so centring a 100 by 100 label takes half
        // the slot less 50 each way.
        EXPECT_EQ(l->position(), (slot.size() * 0.5 - engine::Vec2{50.0, 50.0}));
    }
    auto* power = dynamic_cast<KeyLabel*>(w.world->inputs()->find_child("PowerUp"));
    ASSERT_NE(power, nullptr);
    EXPECT_EQ(power->text(), "Space");
    const engine::Vec2 centre = w.h.tree().system<engine::Viewport>().visible_size() * 0.5;
    EXPECT_EQ(power->position(), (centre - engine::Vec2{50.0, 50.0}));
}

TEST(KeyLabels, KeyNamesComeFromThePlatform) {
    Harness h;
    h.data().write("saves.ini", std::string(testing::TUTORIALS_DONE));
    // Replaced before boot, so that it is in place when the run's labels get their texts. The
    // angle brackets show that the name came through this function, as the plain key name would be
    // just S.
    h.services().key_label = [](engine::Key k) { return "<" + std::string(engine::key_name(k)) + ">"; };
    World* world = h.boot();
    ASSERT_TRUE(h.start_run("timer"));
    EXPECT_EQ(dynamic_cast<KeyLabel*>(LaneWidgets::lane_widget_of(*world->inputs()->left().child(0)))->text(), "<S>");
}

// The last device pressed decides: a pad button (bound or not) turns every label to the pad's
// names, a key turns them back; a label without a pad button keeps its key.
TEST(KeyLabels, NameThePadsButtonsWhileThePlayerPlaysWithAPad) {
    Widgets w("Windows");
    // A pad has to be connected before its buttons count as input.
    w.h.gamepads().connect(0, "Test pad");
    // An action the pad has no button for.
    w.world->inputs()->add(std::make_unique<KeyLabel>("Unbound", "Q"));
    // Collects the texts in a fixed order: left lanes from the top, right lanes from the top, the
    // power-up, then the extra label. The two lists below follow it.
    const auto texts = [&] {
        std::vector<std::string> out;
        for (const bool left : {true, false})
            for (std::size_t i = 0; i < 3; ++i) out.push_back(dynamic_cast<KeyLabel&>(*w.widget(left, i)).text());
        for (const char* other : {"PowerUp", "Unbound"})
            out.push_back(dynamic_cast<KeyLabel&>(*w.world->inputs()->find_child(other)).text());
        return out;
    };
    using Texts = std::vector<std::string>;
    const Texts keys{"S", "D", "F", "L", "K", "J", "Space", "Q"};
    const Texts pad{"D-pad Up", "D-pad Left", "D-pad Down", "Y", "B", "A", "RB", "Q"};
    EXPECT_EQ(texts(), keys) << "before any input";
    // None of the expected texts names this trigger, so the labels must change because a pad was
    // used, not because a lane's own button was pressed.
    w.h.tap_pad(engine::GamepadButton::LeftTrigger);
    w.h.step();
    EXPECT_EQ(texts(), pad);
    // Only the extra label shows Q; a key that no lane or power-up label names is enough to bring
    // the key names back.
    w.h.tap(engine::Key::Q);
    w.h.step();
    EXPECT_EQ(texts(), keys);
    w.h.pad_axis(engine::GamepadAxis::LeftY, 1.0);
    w.h.step(2);
    EXPECT_EQ(texts(), pad) << "a stick pushed out counts as the pad";
}

TEST(KeyLabels, BlinkOnlyWhenAllowedAndOnce) {
    Widgets w("Windows");
    auto* label = dynamic_cast<KeyLabel*>(w.widget(true, 1));
    w.world->run_lifecycle().set_needsToTilt(false);
    label->tilt();
    EXPECT_FALSE(label->is_tilting);
    w.world->run_lifecycle().set_needsToTilt(true);
    label->tilt();
    ASSERT_TRUE(label->is_tilting);
    // Keeps the running animation to compare with: a second tilt during a blink must leave it in
    // place rather than start a new one.
    auto running = label->tilt_tween;
    label->tilt();
    EXPECT_EQ(label->tilt_tween, running);
    // First 0.3 s up to the dim phase, then to full: the key can be read in both.
    w.h.step(18);
    // 18 frames at 60 a second are 0.3 s, the end of the first part; the next 18 end the second.
    EXPECT_NEAR(label->opacity(), KeyLabel::DIM, 1e-6);
    w.h.step(18);
    EXPECT_NEAR(label->opacity(), 1.0, 1e-6);
    label->stop_tilt();
    EXPECT_FALSE(label->is_tilting);
    EXPECT_EQ(label->opacity(), 0.0);
    // Not blinking: stop_tilt leaves the opacity alone.
    label->set_opacity(0.4);
    label->stop_tilt();
    EXPECT_EQ(label->opacity(), 0.4);
}

TEST(TouchZones, FillTheSlotsAndTheCircleSitsOnTheAvatar) {
    Widgets w("Android");
    const char* names[] = {"TOP_LEFT", "MID_LEFT", "BOT_LEFT", "TOP_RIGHT", "MID_RIGHT", "BOT_RIGHT"};
    for (std::size_t i = 0; i < 6; ++i) {
        // The index runs through the left column, then the right: 4 is not below 3 and leaves
        // remainder 1, so it means the middle right lane.
        auto* zone = dynamic_cast<TouchZone*>(w.widget(i < 3, i % 3));
        ASSERT_NE(zone, nullptr) << i;
        EXPECT_EQ(zone->name(), names[i]);
        EXPECT_EQ(zone->action, names[i]);
        const auto& slot = dynamic_cast<const engine::Control&>(*zone->parent());
        ASSERT_TRUE(zone->shape && std::holds_alternative<engine::RectShape>(*zone->shape));
        EXPECT_EQ(std::get<engine::RectShape>(*zone->shape).size, slot.size());
        // Unlike a label, a zone is placed by its centre, so half the slot's size puts a rectangle
        // of the full size exactly over the slot.
        EXPECT_EQ(zone->position(), slot.size() * 0.5);
        ASSERT_TRUE(zone->color);
        EXPECT_EQ(zone->color->color, TouchZone::HIDDEN);
        EXPECT_EQ(zone->color->size(), slot.size());
    }
    auto* power = dynamic_cast<TouchZone*>(w.world->inputs()->find_child("PowerUp"));
    ASSERT_NE(power, nullptr);
    EXPECT_EQ(power->action, "POWERUP");
    const engine::Vec2 centre = w.h.tree().system<engine::Viewport>().visible_size() * 0.5;
    EXPECT_EQ(power->position(), centre);
    ASSERT_TRUE(std::holds_alternative<engine::CircleShape>(*power->shape));
    EXPECT_EQ(std::get<engine::CircleShape>(*power->shape).radius, 105.0);
    EXPECT_EQ(power->color->size(), (engine::Vec2{105.0, 105.0}));
    // The highlight is placed by its corner, so moving it back by half its side, 105 / 2 = 52.5,
    // centres it on the circle.
    EXPECT_EQ(power->color->position(), (engine::Vec2{-52.5, -52.5}));
}

TEST(TouchZones, TheTargetsSlotGrowsAndFollowsTheTarget) {
    Widgets w("Android");
    w.h.skip_countdown();
    // Placed before the other enemy, so it is the target at first and its lane is the one that
    // grows.
    Enemy* first = w.place("MID_LEFT");
    w.place("TOP_RIGHT");
    w.h.step();
    EXPECT_EQ(w.shares(true), (std::vector<double>{1, 2, 1}));
    EXPECT_EQ(w.shares(false), (std::vector<double>{1, 1, 1}));
    auto* grown = dynamic_cast<TouchZone*>(w.widget(true, 1));
    const auto& slot = dynamic_cast<const engine::Control&>(*grown->parent());
    // The touch area must grow with its slot, or presses in the added height would miss it.
    EXPECT_EQ(std::get<engine::RectShape>(*grown->shape).size, slot.size());
    EXPECT_NEAR(slot.size().y, w.column(true).size().y / 2.0, 1.0);

    // The enemy stays in the tree but no longer counts as a target, so the growth has to pass to
    // the other enemy's lane, and the first column has to shrink back.
    first->remove_from_group("targets");
    w.h.step();
    EXPECT_EQ(w.shares(true), (std::vector<double>{1, 1, 1}));
    EXPECT_EQ(w.shares(false), (std::vector<double>{2, 1, 1}));
}

// The same placement as on the phone, where it would give {1, 2, 1}; key labels gain nothing from
// a larger slot.
TEST(TouchZones, DesktopLanesNeverGrow) {
    Widgets w("Windows");
    w.h.skip_countdown();
    w.place("MID_LEFT");
    w.h.step();
    EXPECT_EQ(w.shares(true), (std::vector<double>{1, 1, 1}));
}

TEST(TouchZones, AMousePressOnTheSimulatedPhoneIsATouch) {
    Widgets w("Android");
    w.h.skip_countdown();
    w.place("BOT_RIGHT");
    auto* zone = dynamic_cast<TouchZone*>(w.widget(false, 2));
    // The centre of the lowest slot lies 5/6 down the column. Once the slot grows to the lower
    // half, that point is still inside, so the press lands in it either way.
    const engine::Vec2 at = zone->global_position();
    w.h.inject(engine::MouseButtonEvent{engine::MOUSE_BUTTON_LEFT, true, at});
    w.h.step();
    EXPECT_TRUE(w.h.tree().input().is_action_pressed("BOT_RIGHT"));
    // The press is also judged as a shot at the waiting enemy, so the whole way from mouse to hit
    // is covered.
    EXPECT_EQ(w.world->shot_judge().hits(), 1);
    w.h.inject(engine::MouseButtonEvent{engine::MOUSE_BUTTON_LEFT, false, at});
    w.h.step();
    EXPECT_FALSE(w.h.tree().input().is_action_pressed("BOT_RIGHT"));

    // A finger on the power-up circle holds POWERUP.
    w.h.inject(engine::TouchEvent{3, engine::TouchPhase::Down, w.h.tree().system<engine::Viewport>().visible_size() * 0.5});
    w.h.step();
    EXPECT_TRUE(w.h.tree().input().is_action_pressed("POWERUP"));
}

TEST(TouchZones, AZoneBlinksItsHighlight) {
    Widgets w("Android");
    auto* zone = dynamic_cast<TouchZone*>(w.widget(true, 0));
    zone->tilt();
    ASSERT_TRUE(zone->is_tilting);
    // 36 frames are 0.6 s, the same moment at which a blinking key label reaches its peak; a zone
    // shows it in the alpha of its highlight.
    w.h.step(36);
    EXPECT_NEAR(zone->color->color.a, 0.51, 1e-6);
    zone->stop_tilt();
    EXPECT_EQ(zone->color->color, TouchZone::HIDDEN);
}

TEST(LaneWidgets, TheEndOfARunFreesThemAll) {
    Widgets w("Windows");
    w.world->run_lifecycle().mirror_enemies();
    // The widgets are looked for only after a full frame, so that their removal has had time to
    // take effect.
    w.h.step();
    for (bool left : {true, false})
        for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(w.column(left).child(i)->child_count(), 0u);
    EXPECT_EQ(w.world->inputs()->child_count(), 2u);
}

}  // namespace
}  // namespace game
