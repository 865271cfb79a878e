/*
 * Plays the game with a simulated gamepad: a run, the menus, remapping, plugging in and out, and
 * the stored buttons. Button and stick changes enter through the harness, count once a frame is
 * stepped, and are then seen as actions of the input map or as moves of the menu focus. The
 * remapping tests follow a binding from the press through the live map to settings.ini and into a
 * second game started from that file. A pad has to be connected before its buttons count, so most
 * tests connect one first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/gamepad.hpp"
#include "game/actors/enemies/enemy.hpp"
#include "game/actors/player/player.hpp"
#include "game/common/gamepad_layout.hpp"
#include "game/global/config_file_manager.hpp"
#include "game/global/global.hpp"
#include "game/levels/world.hpp"
#include "game/ui/key_remapping.hpp"
#include "game/ui/menu.hpp"
#include "tests/game/menu_fixture.hpp"
#include "tests/support/stored_files.hpp"

namespace game {
namespace {

using engine::GamepadButton;
using testing::Harness;
using testing::MenuFixture;
using Names = std::vector<std::string>;

// Gives the lane's default button, not the one bound now, so it fits only a game that has not been
// remapped. The action must have a default, since the result is dereferenced unchecked.
GamepadButton button_of(std::string_view action) {
    return *default_gamepad_button(action);
}

// Picks the pad buttons out of the action's events, in the map's order, and leaves keys aside.
// Tests compare the whole list, so an old button left beside the new one fails as well as a wrong
// one.
std::vector<GamepadButton> pad_bindings(const engine::InputMap& map, std::string_view action) {
    std::vector<GamepadButton> out;
    for (const engine::InputEvent& e : map.action_get_events(action))
        if (const auto* pad = std::get_if<engine::GamepadButtonEvent>(&e)) out.push_back(pad->button);
    return out;
}

// The same for keys, used to show that changing a button leaves the key alone, and the other way
// round.
std::vector<engine::Key> key_bindings(const engine::InputMap& map, std::string_view action) {
    std::vector<engine::Key> out;
    for (const engine::InputEvent& e : map.action_get_events(action))
        if (const auto* key = std::get_if<engine::KeyEvent>(&e)) out.push_back(key->key);
    return out;
}

// Here the real spawner is at work, and the loop answers whatever target the shot judge names,
// with no keyboard or mouse once the run has started.
TEST(GamepadRun, ASurvivalRunIsPlayedWithThePadAlone) {
    Harness h;
    h.data().write("saves.ini", std::string(testing::TUTORIALS_DONE));
    World* world = h.boot();
    h.gamepads().connect(0, "Test pad");
    ASSERT_TRUE(h.start_run("timer"));
    h.skip_countdown();
    // Each target is answered with its lane's button as soon as it is the target.
    for (int frame = 0; frame < 20 * 60; ++frame) {
        Enemy* target = world->shot_judge().find_closest_enemy();
        // With no target, or one whose position key is not a lane, there is no button to press,
        // and button_of would have nothing to return. The frame is just let pass.
        if (!target || !is_lane_key(target->positionKey)) {
            h.step();
            continue;
        }
        h.tap_pad(button_of(target->positionKey));
    }
    EXPECT_GT(world->shot_judge().hits(), 20);
    // Hits alone would hide wrong presses; equal counts show there were none.
    EXPECT_EQ(world->shot_judge().hits(), world->shot_judge().shots()) << "every press met its target";
    EXPECT_FALSE(h.services().global->playerDying()) << "the pad kept every lane clear";

    // The right shoulder releases a charged power-up.
    Player* avatar = world->avatar();
    ASSERT_NE(avatar, nullptr);
    // Sets the charge directly, so the test does not depend on how it is earned. The flag going
    // down is the sign that the power-up was used.
    avatar->canPowerUp = true;
    h.tap_pad(GamepadButton::RightShoulder);
    EXPECT_FALSE(avatar->canPowerUp);
}

// Walks from the main menu into a run and out to the pause screen with the pad, checking at each
// stop which screen is shown and which button has the focus.
TEST(GamepadMenus, TheDpadAndStickMoveAChoosesBGoesBackStartPauses) {
    MenuFixture f;
    Menu& m = *f.menu;
    Harness& h = f.harness;
    h.gamepads().connect(0, "Test pad");
    // The focus is looked at after a frame has run with the pad connected.
    h.step();
    EXPECT_EQ(f.focused(), m.main()->play());
    h.tap_pad(GamepadButton::DpadDown);
    EXPECT_EQ(f.focused(), m.main()->options());
    h.tap_pad(GamepadButton::South);
    EXPECT_EQ(f.shown(), Names{"OptionsMenu"});
    h.tap_pad(GamepadButton::East);
    EXPECT_EQ(f.shown(), Names{"MainMenu"});

    // One step per push of the stick, however long it is held or however it wavers past the mark.
    EXPECT_EQ(f.focused(), m.main()->play());
    // Positive is down on this axis: a full push moves from Play to Options.
    h.pad_axis(engine::GamepadAxis::LeftY, 1.0);
    h.step();
    EXPECT_EQ(f.focused(), m.main()->options());
    // Still a held push, only weaker, so ten more frames must not move the focus again. It has to
    // come back to the middle before a new push counts, which is why 0.0 is sent before the push
    // upwards.
    h.pad_axis(engine::GamepadAxis::LeftY, 0.7);
    h.step(10);
    EXPECT_EQ(f.focused(), m.main()->options());
    h.pad_axis(engine::GamepadAxis::LeftY, 0.0);
    h.step();
    h.pad_axis(engine::GamepadAxis::LeftY, -0.9);
    h.step();
    EXPECT_EQ(f.focused(), m.main()->play());
    h.pad_axis(engine::GamepadAxis::LeftY, 0.0);
    h.step();

    h.tap_pad(GamepadButton::South);
    EXPECT_EQ(f.shown(), Names{"PlayMenu"});
    EXPECT_EQ(f.focused(), m.play()->timer_mode());
    h.tap_pad(GamepadButton::South);
    // No screen shown means that the menu has given way to the run.
    EXPECT_TRUE(f.shown().empty());
    h.skip_countdown();

    // In play B is a lane, A presses no button; only Start pauses.
    for (GamepadButton b : {GamepadButton::East, GamepadButton::South}) {
        h.tap_pad(b);
        EXPECT_FALSE(h.world()->run_lifecycle().is_paused()) << engine::gamepad_button_name(b);
        EXPECT_TRUE(f.shown().empty()) << engine::gamepad_button_name(b);
    }
    h.tap_pad(GamepadButton::Start);
    EXPECT_TRUE(h.world()->run_lifecycle().is_paused());
    EXPECT_EQ(f.shown(), Names{"PauseMenu"});
    // On the pause screen B goes back, which resumes.
    h.tap_pad(GamepadButton::East);
    // Going back does not resume at once: a count runs first, so its frames have to pass before
    // the pause is over.
    h.step(testing::RESUME_COUNT_FRAMES);
    EXPECT_FALSE(h.world()->run_lifecycle().is_paused());
    EXPECT_FALSE(h.tree().paused());
}

// Opens the options and then the controls screen, which starts asking for the lanes one after
// another. The next button or key pressed is taken as the answer for the first lane.
struct PadRemap {
    MenuFixture f;
    PadRemap() {
        f.harness.gamepads().connect(0, "Test pad");
        f.click(f.menu->main()->options());
        f.click(f.menu->options()->controls_options());
    }
    engine::InputMap& map() { return f.harness.tree().input_map(); }
    // Reads the file anew at each call, so a copy taken earlier does not show bindings stored
    // later.
    engine::ConfigFile file() { return testing_support::parse_stored(f.harness.data().read("settings.ini")); }
};

// Each press answers one lane and moves on to the next, in the order the notes beside the presses
// give. Start ends the questions at MID_RIGHT, which therefore keeps its button and key.
TEST(GamepadRemap, AButtonReplacesTheActionsButtonAndKeepsItsKey) {
    PadRemap r;
    Harness& h = r.f.harness;
    h.tap_pad(GamepadButton::West);    // TOP_LEFT
    h.tap(engine::Key::Q);             // MID_LEFT, by key
    h.tap_pad(GamepadButton::DpadUp);  // BOT_LEFT: the d-pad binds, it moves no focus
    // The d-pad normally moves the focus in menus; while a lane is being asked for it is an answer
    // like any other button.
    EXPECT_EQ(r.f.focused(), nullptr);
    h.tap_pad(GamepadButton::LeftTrigger);  // BOT_RIGHT
    h.tap_pad(GamepadButton::Start);        // stops; the rest keep theirs
    h.step(testing::CLOSING_ZOOM_FRAMES);
    EXPECT_EQ(r.f.shown(), Names{"OptionsMenu"});
    EXPECT_FALSE(r.f.menu->remapping()->isEditingDirections);

    struct Row {
        const char* action;
        GamepadButton pad;
        engine::Key key;
    };
    // Each row pairs the changed half with the kept one: TOP_LEFT has the new West and its old S,
    // while MID_LEFT, answered by key, has the new Q and its old DpadLeft.
    const Row rows[] = {
        {"TOP_LEFT", GamepadButton::West, engine::Key::S},   {"MID_LEFT", GamepadButton::DpadLeft, engine::Key::Q},
        {"BOT_LEFT", GamepadButton::DpadUp, engine::Key::F}, {"BOT_RIGHT", GamepadButton::LeftTrigger, engine::Key::J},
        {"MID_RIGHT", GamepadButton::East, engine::Key::K},
    };
    const engine::ConfigFile file = r.file();
    for (const Row& row : rows) {
        EXPECT_EQ(pad_bindings(r.map(), row.action), std::vector<GamepadButton>{row.pad}) << row.action;
        EXPECT_EQ(key_bindings(r.map(), row.action), std::vector<engine::Key>{row.key}) << row.action;
    }
    // Stored at once, each in its own section; untouched actions are not written.
    EXPECT_EQ(file.section_keys("gamepad"), (std::vector<std::string>{"TOP_LEFT", "BOT_LEFT", "BOT_RIGHT"}));
    // The file has its own short names for buttons: West is written as "X" and LeftTrigger as
    // "LT".
    EXPECT_EQ(file.get_value("gamepad", "TOP_LEFT"), engine::Value("X"));
    EXPECT_EQ(file.get_value("gamepad", "BOT_RIGHT"), engine::Value("LT"));
    EXPECT_EQ(file.get_value("keybinding", "TOP_LEFT"), engine::Value("S"));
    EXPECT_EQ(file.get_value("keybinding", "MID_LEFT"), engine::Value("Q"));

    // After a restart the stored buttons play their lanes, and the replaced ones no longer do.
    Harness again;
    again.data().write("settings.ini", h.data().read("settings.ini"));
    again.boot();
    again.gamepads().connect(0, "Test pad");
    for (const Row& row : rows)
        EXPECT_EQ(pad_bindings(again.tree().input_map(), row.action), std::vector<GamepadButton>{row.pad})
            << row.action;
    again.pad(GamepadButton::West, true);
    again.step();
    EXPECT_TRUE(again.tree().input().is_action_just_pressed("TOP_LEFT"));
    // West is still down from the frame before, so TOP_LEFT is held but not newly pressed. DpadUp
    // was its default button; now it starts BOT_LEFT alone.
    again.pad(GamepadButton::DpadUp, true);
    again.step();
    EXPECT_FALSE(again.tree().input().is_action_just_pressed("TOP_LEFT"));
    EXPECT_TRUE(again.tree().input().is_action_just_pressed("BOT_LEFT"));
}

// A button in use elsewhere is reported, not refused: the clash is shown with the name of the
// other action, and both lanes then answer to North.
TEST(GamepadRemap, TheButtonJustPressedNamesTheActionItAnsweredTo) {
    PadRemap r;
    // North is TOP_RIGHT's button; TOP_LEFT takes it too.
    r.f.harness.tap_pad(GamepadButton::North);
    EXPECT_TRUE(r.f.menu->remapping()->clash_shown());
    EXPECT_EQ(r.f.menu->remapping()->previous()->text(), "controls_action_TOP_RIGHT");
    EXPECT_EQ(pad_bindings(r.map(), "TOP_LEFT"), std::vector<GamepadButton>{GamepadButton::North});
    EXPECT_EQ(pad_bindings(r.map(), "TOP_RIGHT"), std::vector<GamepadButton>{GamepadButton::North});
}

TEST(GamepadHotPlug, APadPluggedInMidRunPlaysAndUnpluggingLetsGo) {
    Harness h;
    h.data().write("saves.ini", std::string(testing::TUTORIALS_DONE));
    h.boot();
    ASSERT_TRUE(h.start_run("timer"));
    h.skip_countdown();
    // A reference to the live state, so each check below reads the frame just stepped.
    const engine::InputState& input = h.tree().input();

    // Not plugged in yet: nothing it does counts.
    h.pad(GamepadButton::DpadUp, true);
    h.step();
    EXPECT_FALSE(input.is_action_pressed("TOP_LEFT"));
    h.unplug_pad();

    // The newline and the control character each become one question mark in the console line, so
    // a pad's name cannot break the log into extra lines.
    h.gamepads().connect(0, "Pad\n\x01 one");
    h.gamepads().connect(1, "Pad two");
    EXPECT_TRUE(h.console().contains("Gamepad 0 connected: Pad?? one"));
    EXPECT_TRUE(h.console().contains("Gamepad 1 connected: Pad two"));
    // Both pads hold the same button, so the action stays down until neither of them does.
    h.pad(GamepadButton::DpadUp, true, 0);
    h.pad(GamepadButton::DpadUp, true, 1);
    h.step();
    EXPECT_TRUE(input.is_action_just_pressed("TOP_LEFT"));
    h.unplug_pad(0);
    h.step();
    EXPECT_TRUE(input.is_action_pressed("TOP_LEFT")) << "the other pad still holds it";
    EXPECT_TRUE(h.console().contains("Gamepad 0 disconnected"));
    h.unplug_pad(1);
    h.step();
    EXPECT_FALSE(input.is_action_pressed("TOP_LEFT"));
    // Losing the last pad that held the button counts as letting go: the action ends with a
    // release and does not stay pressed.
    EXPECT_TRUE(input.is_action_just_released("TOP_LEFT"));

    // Plugged in again, it plays at once.
    h.gamepads().connect(0, "Pad one");
    h.pad(GamepadButton::South, true);
    h.step();
    EXPECT_TRUE(input.is_action_just_pressed("BOT_RIGHT"));
}

// The names are read without regard to case or outer spaces, so "x" and " RT " are good. An
// unknown word, an empty one, a number or a list gives TOP_LEFT its default, DpadUp.
TEST(GamepadSettings, BadStoredButtonsAreNamedReplacedAndKeptAside) {
    struct Case {
        const char* stored;      // the value as written in the file
        GamepadButton expected;  // TOP_LEFT's button afterwards
        bool bad;
    };
    const Case cases[] = {
        {"\"x\"", GamepadButton::West, false},       {"\" RT \"", GamepadButton::RightTrigger, false},
        {"\"Banana\"", GamepadButton::DpadUp, true}, {"\"\"", GamepadButton::DpadUp, true},
        {"7", GamepadButton::DpadUp, true},          {"[1, 2]", GamepadButton::DpadUp, true},
    };
    for (const Case& c : cases) {
        Harness h;
        const std::string text =
            std::string("[keybinding]\nTOP_LEFT=\"S\"\n[gamepad]\nTOP_LEFT=") + c.stored + "\nJUMP=\"A\"\n";
        h.data().write("settings.ini", text);
        h.boot();
        EXPECT_EQ(pad_bindings(h.tree().input_map(), "TOP_LEFT"), std::vector<GamepadButton>{c.expected}) << c.stored;
        const auto aside = h.data().files_starting_with("settings.ini.unreadable-");
        const engine::ConfigFile now = testing_support::parse_stored(h.data().read("settings.ini"));
        EXPECT_EQ(now.get_value("gamepad", "JUMP"), engine::Value("A")) << "keys of no action are kept";
        // A good value leaves the file exactly as it was, even where the name is spelt differently
        // from how the game would write it.
        if (!c.bad) {
            EXPECT_TRUE(aside.empty()) << c.stored;
            EXPECT_EQ(h.data().read("settings.ini"), text) << "a sound file is not rewritten at start-up";
            continue;
        }
        const auto said = h.console().matching("ConfigFileManager: botón de mando desconocido");
        // One bad value gives one message, which names the lane and the button used instead.
        ASSERT_EQ(said.size(), 1u) << c.stored;
        EXPECT_TRUE(said[0].ends_with("para TOP_LEFT; se usa DpadUp")) << said[0];
        ASSERT_EQ(aside.size(), 1u) << c.stored;
        const engine::ConfigFile kept = testing_support::parse_stored(h.data().read(aside[0]));
        // The copy must still hold the bad value. Both sides are parsed and turned into text the
        // same way, so a number or a list can be compared just as a string is.
        EXPECT_EQ(engine::to_text(kept.get_value("gamepad", "TOP_LEFT")),
                  engine::to_text(testing_support::parse_stored(text).get_value("gamepad", "TOP_LEFT")))
            << c.stored;
        EXPECT_EQ(now.get_value("gamepad", "TOP_LEFT"), engine::Value("DpadUp")) << c.stored;
        // The repair changes the bad entry only; the key stored for the same lane stays.
        EXPECT_EQ(now.get_value("keybinding", "TOP_LEFT"), engine::Value("S")) << c.stored;
    }
}

}  // namespace
}  // namespace game
