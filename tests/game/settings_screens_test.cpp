// The settings screens driven as a player drives them: the volume sliders, the screen-shake check
// box, the training settings with their clamps and the slider/field sync, and key remapping over
// the arena with its test shots, hints and closing zoom.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_server.hpp"
#include "engine/audio/volume.hpp"
#include "engine/scene2d/viewport.hpp"
#include "game/actors/enemies/enemy.hpp"
#include "game/actors/player/player.hpp"
#include "game/common/arena_geometry.hpp"
#include "game/global/config_file_manager.hpp"
#include "game/global/global.hpp"
#include "game/projectiles/bullet.hpp"
#include "game/projectiles/shockwave.hpp"
#include "game/ui/applied_notice.hpp"
#include "game/ui/caption_translations.hpp"
#include "game/ui/slider_percent.hpp"
#include "game/ui/volume_slider.hpp"
#include "tests/game/menu_fixture.hpp"

namespace game::testing {
namespace {

// The node path is built from the bus name, so \"SFX\" leads to SFXRow/SFXSlider. The names of the
// rows and of the audio buses therefore have to agree.
VolumeSlider* volume_slider(Menu& m, const std::string& bus) {
    return m.audio()->content()->get_node_as<VolumeSlider>(bus + "Row/" + bus + "Slider");
}

// The percentage shown beside a bus's slider.
std::string volume_percent(const Menu& m, const std::string& bus) {
    return m.audio()->content()->get_node_as<engine::Label>(bus + "Row/" + bus + "Percent")->text();
}

// Reads the audio server itself, so the tests see what would be heard and not just what the slider
// shows.
double bus_db(MenuFixture& f, const std::string& bus) {
    auto& audio = f.harness.tree().system<engine::AudioServer>();
    return audio.bus_volume_db(audio.bus_index(bus));
}

// Focus in, the text typed over, and (unless `keep_focus`) focus out.
void type_into(MenuFixture& f, engine::LineEdit* field, const std::u32string& text, bool keep_focus = false) {
    // The field is emptied directly, but the new text arrives as character events through the
    // focused control, as typing does, and all of it is delivered in the single step. Moving the
    // focus to Apply leaves the field without pressing the button, so nothing is stored by that.
    field->grab_focus();
    field->set_text("");
    for (char32_t c : text) f.harness.inject(engine::CharacterEvent{c});
    f.harness.step();
    if (!keep_focus) f.menu->training()->apply()->grab_focus();
}

// One bus with its name in the audio server, its key in the stored settings, the slider value to
// set, and the decibels and percent text that must follow from it.
struct VolumeCase {
    std::string bus;
    std::string key;
    double value;
    double db;
    std::string percent;
};

TEST(VolumeSliders, StoreTheirBusVolumeAndRestoreItAtTheNextStart) {
    // The value 0 is listed with SILENCE_DB because the logarithm of zero is minus infinity; the
    // other rows use the ordinary conversion, where 0.5 is about -6 dB.
    const std::vector<VolumeCase> cases = {
        {"Master", "master", 0.0, engine::SILENCE_DB, "0%"},
        {"Music", "music", 0.5, engine::linear_to_db(0.5), "50%"},
        {"SFX", "sfx", 0.25, engine::linear_to_db(0.25), "25%"},
    };
    for (const VolumeCase& c : cases) {
        std::string settings;
        {
            // The inner scope ends the first program before the second one boots, so the only
            // thing carried over is the text of the settings file.
            MenuFixture f;
            // An untouched bus plays at 0 dB, which is the linear value 1 and matches the 100%
            // shown below.
            EXPECT_DOUBLE_EQ(bus_db(f, c.bus), 0.0) << c.bus;
            f.click(f.menu->main()->options());
            f.click(f.menu->options()->music_options());
            EXPECT_EQ(volume_percent(*f.menu, c.bus), "100%") << c.bus;
            volume_slider(*f.menu, c.bus)->set_value(c.value);
            EXPECT_EQ(volume_percent(*f.menu, c.bus), c.percent) << c.bus;
            EXPECT_DOUBLE_EQ(bus_db(f, c.bus), c.db) << c.bus;
            // The value is read from the configuration right after the slider moved, with no
            // button pressed, so moving the slider alone has to store it.
            EXPECT_EQ(f.harness.services().config->load_audio_settings().get(c.key), engine::Value(c.value)) << c.bus;
            settings = f.harness.data().read("settings.ini");
        }
        // The next start applies it before the audio screen is ever opened.
        Harness next;
        next.data().write("settings.ini", settings);
        next.data().write("saves.ini", std::string(TUTORIALS_DONE));
        next.boot();
        next.step();
        auto& audio = next.tree().system<engine::AudioServer>();
        EXPECT_DOUBLE_EQ(audio.bus_volume_db(audio.bus_index(c.bus)), c.db) << c.bus;
        // The slider and its text are checked besides the bus, since a slider left at its default
        // would disagree with what is heard.
        EXPECT_DOUBLE_EQ(volume_slider(*next.world()->menu(), c.bus)->value(), c.value) << c.bus;
        EXPECT_EQ(volume_percent(*next.world()->menu(), c.bus), c.percent) << c.bus;
    }
}

TEST(VolumeSliders, PercentTextRoundsAndStaysInRange) {
    // The share is rounded to the nearest whole percent: 0.333 gives 33 and 0.995 gives 99.5,
    // hence 100. Values outside 0 to 1 are held at the ends, so -0.2 gives 0% and 7.0 gives 100%,
    // and NaN is shown as 0%.
    const std::pair<double, const char*> cases[] = {{0.0, "0%"},   {0.004, "0%"}, {0.333, "33%"}, {0.995, "100%"},
                                                    {1.0, "100%"}, {-0.2, "0%"},  {7.0, "100%"},  {std::nan(""), "0%"}};
    for (const auto& [share, text] : cases) EXPECT_EQ(SliderPercent::text_for(share), text) << share;
}

TEST(VolumeSliders, KeyboardStepsMoveTheFocusedSlider) {
    MenuFixture f;
    f.click(f.menu->main()->options());
    f.click(f.menu->options()->music_options());
    // The keys below act on whatever has the focus, so the test first makes sure that the screen
    // opens with the Master slider focused.
    ASSERT_EQ(f.focused(), volume_slider(*f.menu, "Master"));
    f.harness.tap(engine::Key::Left);
    // Only the direction is checked, not the step size. Left changes the value and stores it,
    // while Down leaves the slider and moves the focus to the next one.
    EXPECT_LT(volume_slider(*f.menu, "Master")->value(), 1.0);
    EXPECT_LT(f.harness.services().config->load_audio_settings().get("master").as_real(), 1.0);
    f.harness.tap(engine::Key::Down);
    EXPECT_EQ(f.focused(), volume_slider(*f.menu, "Music"));
}

TEST(ScreenShake, TheCheckBoxStoresAtOnceAndShowsTheStoredValueAtStart) {
    std::string settings;
    {
        MenuFixture f;
        f.click(f.menu->main()->options());
        EXPECT_TRUE(f.menu->options()->check_box()->button_pressed());
        f.click(f.menu->options()->check_box());
        // Clicking the box, which starts checked, must reach the configuration without leaving the
        // screen.
        EXPECT_EQ(f.harness.services().config->load_video_settings().get("screenShake"), engine::Value(false));
        settings = f.harness.data().read("settings.ini");
    }
    Harness next;
    next.data().write("settings.ini", settings);
    next.boot();
    next.step();
    // The screen has not been opened in this second program, so the box must take the stored value
    // while starting up.
    EXPECT_FALSE(next.world()->menu()->options()->check_box()->button_pressed());
}

// What is typed, what each field reads once it has lost the focus, and where each slider ends.
// Field and slider are listed apart because they may differ: the field takes any whole number in
// its range, the slider only its own steps.
struct TypedCase {
    const char* what;
    std::u32string speed;
    std::u32string spawnrate;
    std::string speed_field;  // after focus out
    std::string spawnrate_field;
    double speed_slider;
    double spawn_slider;
};

// The range each field says it takes is the range it clamps to, in every language.
TEST(TrainingSettings, RangeTextsNameTheClampedRange) {
    const std::pair<const char*, std::pair<std::int64_t, std::int64_t>> ranges[] = {
        {"constant_speed_range", {TrainingSettings::SPEED_MIN, TrainingSettings::SPEED_MAX}},
        {"constant_spawnrate_range", {TrainingSettings::SPAWNRATE_MIN, TrainingSettings::SPAWNRATE_MAX}},
    };
    // Both language tables are searched, since a changed limit would otherwise leave one of the
    // translations naming the old range.
    for (const TranslationTable* table : {&english_captions(), &spanish_captions()}) {
        for (const auto& [key, range] : ranges) {
            const auto it = std::find_if(table->begin(), table->end(), [key](const auto& e) { return e.first == key; });
            ASSERT_NE(it, table->end()) << key;
            const std::string text(it->second);
            // The spaces around the lower limit make it match as a whole number, so a limit of 1
            // is not found inside 10. The upper limit has to end the text.
            EXPECT_NE(text.find(" " + std::to_string(range.first) + " "), std::string::npos) << text;
            EXPECT_TRUE(text.ends_with(" " + std::to_string(range.second))) << text;
        }
    }
    MenuFixture f;
    f.click(f.menu->main()->options());
    f.click(f.menu->options()->constant_mode_config());
    for (const char* name : {"SpeedRange", "SpawnrateRange"})
        EXPECT_TRUE(f.menu->training()->get_node_as<engine::Label>(name)->is_visible_in_tree()) << name;
}

TEST(TrainingSettings, TypedNumbersAreClampedOnFocusOutAndTheSliderShowsTheNearestStep) {
    // The speed slider starts at 400 and moves in hundreds, while the field accepts 350 to 2000.
    // So 730 stays in the field and shows as 700 on the slider, and 350 shows as 400. Text without
    // digits, an empty field and negative numbers all end at the lower limit.
    const std::vector<TypedCase> cases = {
        {"inside the grid", U"1200", U"4", "1200", "4", 1200.0, 4.0},
        {"between steps", U"730", U"3", "730", "3", 700.0, 3.0},
        {"below the slider", U"350", U"1", "350", "1", 400.0, 1.0},
        {"above the clamp", U"9999", U"0", "2000", "1", 2000.0, 1.0},
        {"below the clamp", U"12", U"11", "350", "10", 400.0, 10.0},
        {"no digits", U"fast", U"", "350", "1", 400.0, 1.0},
        {"negative", U"-800", U"-3", "350", "1", 400.0, 1.0},
    };
    for (const TypedCase& c : cases) {
        MenuFixture f;
        f.click(f.menu->main()->options());
        f.click(f.menu->options()->constant_mode_config());
        // A new fixture for each case starts from the default settings, so no case sees numbers
        // typed by the one before.
        TrainingSettings* t = f.menu->training();
        type_into(f, t->speed(), c.speed);
        type_into(f, t->spawnrate(), c.spawnrate);
        EXPECT_EQ(t->speed()->text(), c.speed_field) << c.what;
        EXPECT_EQ(t->spawnrate()->text(), c.spawnrate_field) << c.what;
        EXPECT_DOUBLE_EQ(t->speed_slider()->value(), c.speed_slider) << c.what;
        EXPECT_DOUBLE_EQ(t->spawn_slider()->value(), c.spawn_slider) << c.what;
        // Nothing is stored before Apply or Back.
        EXPECT_EQ(f.harness.services().config->load_enemy_settings().get("speed"), engine::Value(500)) << c.what;
    }
}

TEST(TrainingSettings, WhileTypingTheSliderFollowsButTheTextStaysAsTyped) {
    MenuFixture f;
    f.click(f.menu->main()->options());
    f.click(f.menu->options()->constant_mode_config());
    TrainingSettings* t = f.menu->training();
    // The focus is kept here, and that is the whole difference: the slider already shows the
    // clamped 2000, but the text must not be rewritten under the player's cursor.
    type_into(f, t->speed(), U"9999", true);
    EXPECT_TRUE(t->is_speed_editing);
    EXPECT_EQ(t->speed()->text(), "9999");
    EXPECT_DOUBLE_EQ(t->speed_slider()->value(), 2000.0);
}

TEST(TrainingSettings, ApplyAndBackStoreWhatTheFieldsShowAsWholeNumbers) {
    // Both ways of storing are run on the same input and differ only in the screen that is left
    // showing and in the notice.
    for (bool by_back : {false, true}) {
        MenuFixture f;
        f.click(f.menu->main()->options());
        f.click(f.menu->options()->constant_mode_config());
        TrainingSettings* t = f.menu->training();
        type_into(f, t->speed(), U"730", true);
        // The spawn rate still has the focus when the button is clicked, so the 0 has to be
        // clamped to 1 on the way into the settings.
        type_into(f, t->spawnrate(), U"0", true);
        f.click(by_back ? static_cast<engine::Control*>(f.menu->constant()->back()) : t->apply());
        const engine::ValueMap stored = f.harness.services().config->load_enemy_settings();
        EXPECT_EQ(stored.get("speed"), engine::Value(730)) << by_back;
        EXPECT_EQ(stored.get("spawnrate"), engine::Value(1)) << by_back;
        // The stored 730 lies between two slider steps. It survives because the field is what gets
        // stored, not the slider at 700.
        EXPECT_EQ(t->speed()->text(), "730");
        EXPECT_DOUBLE_EQ(t->speed_slider()->value(), 700.0);
        EXPECT_EQ(f.shown(), (std::vector<std::string>{by_back ? "OptionsMenu" : "ConstantMenu"}));
        // Only Back says so.
        auto* notice = dynamic_cast<AppliedNotice*>(f.menu->find_child("Applied"));
        // Back has to create the notice, and Apply, which stays on the screen, must not.
        EXPECT_EQ(notice != nullptr, by_back);
        if (notice) {
            EXPECT_EQ(notice->textToUse, "options_applied_pop_up");
        }
    }
}

TEST(TrainingSettings, TheKeyboardReachesEveryControlAndStepsTheSliders) {
    MenuFixture f;
    f.click(f.menu->main()->options());
    f.click(f.menu->options()->constant_mode_config());
    TrainingSettings* t = f.menu->training();
    // Opening the screen focuses the speed slider, which is why it is missing from the Tab order
    // below.
    ASSERT_EQ(f.focused(), t->speed_slider());
    f.harness.tap(engine::Key::Right);
    // One step to the right goes from the default 500 to 600, and the field follows the slider.
    EXPECT_EQ(t->speed()->text(), "600");
    const std::vector<engine::Control*> order = {t->speed(), t->spawn_slider(), t->spawnrate(), t->apply(),
                                                 f.menu->constant()->back()};
    for (engine::Control* next : order) {
        f.harness.tap(engine::Key::Tab);
        EXPECT_EQ(f.focused(), next) << next->name();
    }
    // The Tab walk ended on Back, so Enter presses it, and leaving this way stores the 600.
    f.harness.tap(engine::Key::Enter);
    EXPECT_EQ(f.harness.services().config->load_enemy_settings().get("speed"), engine::Value(600));
}

TEST(TrainingSettings, OpeningLoadsTheStoredPairClampedAndDraggingRewritesTheFields) {
    MenuFixture f;
    // The stored 350 is valid for the field but below the slider's start, and the 40 is above the
    // spawn rate's limit of 10, so loading has to treat the two differently.
    f.harness.services().config->save_enemy_settings("speed", engine::Value(350));
    f.harness.services().config->save_enemy_settings("spawnrate", engine::Value(40));
    f.click(f.menu->main()->options());
    f.click(f.menu->options()->constant_mode_config());
    TrainingSettings* t = f.menu->training();
    EXPECT_EQ(t->speed()->text(), "350");
    EXPECT_DOUBLE_EQ(t->speed_slider()->value(), 400.0);
    EXPECT_EQ(t->spawnrate()->text(), "10");

    // A drag of the spawn slider brings both fields to their sliders each frame.
    t->spawn_slider()->drag_started.emit();
    t->spawn_slider()->set_value(6.0);
    f.harness.step();
    EXPECT_EQ(t->spawnrate()->text(), "6");
    // Only the spawn slider was moved, yet the speed field goes from 350 to 400, because the sync
    // copies both sliders into their fields while either one is dragged.
    EXPECT_EQ(t->speed()->text(), "400");
    t->spawn_slider()->drag_ended.emit(true);
    // Setting the value without a signal leaves the per-frame sync as the only thing that could
    // still rewrite the field, so an unchanged 6 proves that the sync has ended.
    t->spawn_slider()->set_value_no_signal(2.0);
    f.harness.step();
    // The sync stopped with the drag.
    EXPECT_EQ(t->spawnrate()->text(), "6");
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

using engine::Key;

// Opens the controls screen on construction, which is also where remapping starts to listen, so a
// test can send its first key at once. The two readers look at different places, the stored
// configuration and the input map in use, because a binding has to reach both.
struct Remap {
    MenuFixture f;
    // With the program's English texts when `as_program`.
    explicit Remap(bool as_program = false) : f(HarnessOptions{.as_program = as_program}) {
        f.click(f.menu->main()->options());
        f.click(f.menu->options()->controls_options());
    }
    // The key stored for `action`, "" when none.
    std::string stored(std::string_view action) {
        // The stored event is taken as a key event; std::get throws if an action were stored with
        // another kind, which would fail the test loudly.
        for (const auto& [name, event] : f.harness.services().config->load_keybindings())
            if (name == action) return std::string(engine::key_name(std::get<engine::KeyEvent>(event).key));
        return {};
    }
    // The live bindings of `action` from one kind of device.
    std::vector<engine::InputEvent> live(std::string_view action,
                                         engine::BindingDevice device = engine::BindingDevice::KeyboardMouse) {
        // An action can hold bindings of both keyboard and gamepad, so they are filtered by device
        // before a test counts them.
        std::vector<engine::InputEvent> out;
        for (const engine::InputEvent& e : f.harness.tree().input_map().action_get_events(action))
            if (engine::binding_device(e) == device) out.push_back(e);
        return out;
    }
};

// A sequence of input with the complete set of keys and the screens expected after it. The actions
// that were not reached are listed too, with their defaults, so a binding that landed on the wrong
// action is noticed.
struct RemapCase {
    const char* what;
    std::vector<engine::InputEvent> events;  // each delivered in its own frame
    std::vector<std::string> bound;          // the seven actions' keys afterwards
    std::vector<std::string> shown;
};

// The two flags say whether the key is pressed and whether the event is an automatic repeat.
engine::InputEvent down(Key k) {
    return engine::KeyEvent{k, true, false};
}
engine::InputEvent up(Key k) {
    return engine::KeyEvent{k, false, false};
}
// A press with the repeat flag set, as sent while a key is held down.
engine::InputEvent repeat(Key k) {
    return engine::KeyEvent{k, true, true};
}

TEST(KeyRemapping, BindsTheActionsInOrderAndStoresEachAtOnce) {
    // The defaults in this order are S, D, F, J, K, L and Space. A key goes to the first action
    // not yet bound, so three keys change the first three entries. Escape ends the round and keeps
    // what was set, which leaves the R after it without effect, while Enter is bound as the
    // seventh key like any other.
    const std::vector<RemapCase> cases = {
        {"seven keys",
         {down(Key::Q), up(Key::Q), down(Key::W), down(Key::E), down(Key::U), down(Key::I), down(Key::O),
          down(Key::Enter)},
         {"Q", "W", "E", "U", "I", "O", "Enter"},
         {"OptionsMenu"}},
        {"three, then cancel",
         {down(Key::Q), down(Key::W), down(Key::E), down(Key::Escape), down(Key::R)},
         {"Q", "W", "E", "J", "K", "L", "Space"},
         {"OptionsMenu"}},
        {"a held key binds once, its release nothing",
         {down(Key::Q), repeat(Key::Q), repeat(Key::Q), up(Key::Q)},
         {"Q", "D", "F", "J", "K", "L", "Space"},
         {"ControlsMenu"}},
        {"a mouse button binds nothing",
         {engine::MouseButtonEvent{2, true, {10.0, 10.0}}, down(Key::Q)},
         {"Q", "D", "F", "J", "K", "L", "Space"},
         {"ControlsMenu"}},
        {"the arrows and Tab bind like any key and move no focus",
         {down(Key::Up), down(Key::Down), down(Key::Tab), down(Key::Left)},
         {"Up", "Down", "Tab", "Left", "K", "L", "Space"},
         {"ControlsMenu"}},
        {"the same key twice binds two actions",
         {down(Key::Q), up(Key::Q), down(Key::Q)},
         {"Q", "Q", "F", "J", "K", "L", "Space"},
         {"ControlsMenu"}},
    };
    for (const RemapCase& c : cases) {
        Remap r;
        for (const engine::InputEvent& e : c.events) {
            r.f.harness.inject(e);
            // One frame per event keeps a press and its release apart and lets each binding finish
            // before the next key arrives.
            r.f.harness.step();
        }
        // After a finished or cancelled round the options return only when the zoom is over. Where
        // remapping is still going on, the wait must change nothing.
        r.f.harness.step(CLOSING_ZOOM_FRAMES);
        for (std::size_t i = 0; i < KeyRemapping::order.size(); ++i) {
            const std::string_view action = KeyRemapping::order[i];
            EXPECT_EQ(r.stored(action), c.bound[i]) << c.what << ": " << action;
            const std::vector<engine::InputEvent> live = r.live(action);
            // Exactly one keyboard binding must remain, so a new key has to replace the old one
            // and not be added beside it.
            ASSERT_EQ(live.size(), 1u) << c.what << ": " << action;
            EXPECT_EQ(engine::key_name(std::get<engine::KeyEvent>(live[0]).key), c.bound[i]) << c.what;
        }
        EXPECT_EQ(r.f.shown(), c.shown) << c.what;
    }
}

using Names = std::vector<std::string>;

TEST(KeyRemapping, AKeyBoundElsewhereIsAcceptedAndTheClashIsNamed) {
    Remap r;
    // Without the program's texts the labels show their translation keys, and the checks below
    // compare those keys.
    KeyRemapping* m = r.f.menu->remapping();
    // K is MID_RIGHT's key; TOP_LEFT takes it too.
    r.f.harness.tap(Key::K);
    EXPECT_EQ(r.stored("TOP_LEFT"), "K");
    EXPECT_EQ(r.stored("MID_RIGHT"), "K");
    EXPECT_TRUE(m->clash_shown());
    // previous() names the action that already had the key, and action() names the one asked for
    // next, since TOP_LEFT is now done.
    EXPECT_EQ(m->previous()->text(), "controls_action_MID_RIGHT");
    EXPECT_EQ(m->action()->text(), "controls_action_MID_LEFT");
    // A key bound to nothing names nothing.
    r.f.harness.tap(Key::X);
    EXPECT_FALSE(m->clash_shown());
}

// Rounds up, so at least the given time passes: 0.25 s makes 15 frames, and a time that falls
// between two frames gets one more.
int frames_of(double seconds) {
    return static_cast<int>(std::ceil(seconds * 60.0));
}

// The list stays in view from the first key on, marks the row asked for, follows each binding of
// either device, and the line above it says what was just set; the last one is said over the
// arena, since the screen closes with it.
TEST(KeyRemapping, TheListShowsEveryBindingAndEachKeyJustSetIsConfirmed) {
    // The texts compared here are the English ones a player reads, so the harness is started as
    // the program. The pad is connected before anything is read, since both columns are checked.
    Remap r(true);
    r.f.harness.gamepads().connect(0, "Test pad");
    KeyRemapping* m = r.f.menu->remapping();
    BindingList* list = m->list();
    const auto column = [&](bool pad) {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < BindingList::ROWS; ++i) out.push_back((pad ? list->pad(i) : list->key(i))->text());
        return out;
    };
    // Visibility alone would not reveal a list that sticks out of its panel, so all four edges are
    // compared on screen.
    const auto inside_the_panel = [&] {
        const engine::Rect2 panel = r.f.menu->controls()->backdrop()->screen_rect(), at = list->screen_rect();
        return list->is_visible_in_tree() && at.position.x >= panel.position.x && at.position.y >= panel.position.y &&
               at.end().x <= panel.end().x && at.end().y <= panel.end().y;
    };
    using Texts = std::vector<std::string>;
    EXPECT_EQ(column(false), (Texts{"S", "D", "F", "J", "K", "L", "Space"}));
    EXPECT_EQ(column(true), (Texts{"D-pad Up", "D-pad Left", "D-pad Down", "A", "B", "Y", "RB"}));
    // The mark is the row of the action asked for next, counted from 0, so it moves to 1 after the
    // first binding.
    EXPECT_EQ(list->marked(), 0u);
    EXPECT_FALSE(m->confirmation_shown()) << "nothing set yet";
    EXPECT_TRUE(inside_the_panel());

    r.f.harness.tap(Key::Q);
    EXPECT_EQ(column(false), (Texts{"Q", "D", "F", "J", "K", "L", "Space"}));
    EXPECT_EQ(list->marked(), 1u);
    EXPECT_TRUE(m->confirmation_shown());
    EXPECT_EQ(m->confirmed()->text(), "Q is set for Top left lane");

    r.f.harness.tap_pad(engine::GamepadButton::DpadRight);
    // The button was taken for the second action, whose turn it was. A round can mix devices: a
    // press on either one advances it and replaces only that device's binding.
    EXPECT_EQ(column(true), (Texts{"D-pad Up", "D-pad Right", "D-pad Down", "A", "B", "Y", "RB"}));
    EXPECT_EQ(column(false)[1], "D") << "a button leaves the key";
    EXPECT_EQ(m->confirmed()->text(), "D-pad Right is set for Middle left lane");
    EXPECT_EQ(list->marked(), 2u);
    EXPECT_TRUE(inside_the_panel()) << "the panel changed sides";

    // With Q and the pad button two actions are done. These four keys take the third to the sixth,
    // which leaves the seventh, the power-up, for B.
    for (Key k : {Key::Z, Key::X, Key::C, Key::V}) r.f.harness.tap(k);
    r.f.harness.tap(Key::B);
    EXPECT_EQ(r.f.shown(), Names{}) << "the screen closes with the seventh key";
    RemapHints* hints = r.f.menu->remap_hints();
    const auto* said = hints->get_node_as<engine::Label>("Confirmed/Text");
    ASSERT_NE(said, nullptr);
    EXPECT_EQ(said->text(), "B is set for Power-up");
    // Long enough to be read, then gone.
    r.f.harness.step(frames_of(RemapHints::CONFIRM_HOLD_SECONDS - 0.1));
    // This point lies 0.1 s before the fade begins, so the text has to be at practically full
    // opacity.
    ASSERT_NE(hints->find_child("Confirmed"), nullptr);
    EXPECT_GT(said->effective_opacity(), 0.99);
    // The remaining 0.1 s of hold, the fade and 0.1 s to spare. From here on the label may have
    // been freed with its parent, so only the lookup by name is used.
    r.f.harness.step(frames_of(RemapHints::CONFIRM_FADE_SECONDS + 0.2));
    EXPECT_EQ(hints->find_child("Confirmed"), nullptr);
}

// A position on screen does not depend on the parent, so it can be compared across a move of the
// item from one parent to another.
engine::Vec2 on_screen_of(MenuFixture& f, const engine::CanvasItem& item) {
    return f.harness.tree().system<engine::Viewport>().screen_transform(item).origin;
}

// The comparisons are strict, so two rectangles that only share an edge do not overlap.
bool overlap(const engine::Rect2& a, const engine::Rect2& b) {
    return a.position.x < b.position.x + b.size.x && b.position.x < a.position.x + a.size.x &&
           a.position.y < b.position.y + b.size.y && b.position.y < a.position.y + a.size.y;
}

// The newest child of `container` of type T, or null.
template <class T>
T* newest(engine::Node* container) {
    // The walk keeps the last match, so with children in the order they were added this is the
    // newest one. Nodes already queued for deletion are passed over, since they stay in the list
    // until they are really freed.
    T* found = nullptr;
    for (const auto& child : container->children())
        if (auto* t = dynamic_cast<T*>(child.get()); t && !t->is_queued_for_deletion()) found = t;
    return found;
}

// Nodes queued for deletion are left out here too, so something that was just destroyed does not
// count as present.
template <class T>
int count(engine::Node* container) {
    int n = 0;
    for (const auto& child : container->children())
        if (dynamic_cast<T*>(child.get()) && !child->is_queued_for_deletion()) ++n;
    return n;
}

// Each hint's place: its cell (or the centre object) and the column it stands in.
struct HintCase {
    const char* name;
    const char* cell;
    const char* column;  // "" for the centre
    Key key;
};

// The rows stand in the order of KeyRemapping::order, because the test uses one index for both:
// down the left side, up the right side, then the power-up. A change to that order has to be made
// here as well.
const HintCase HINTS[] = {
    {"tl", "TOP_LEFT", "LEFT", Key::Q},   {"ml", "MID_LEFT", "LEFT", Key::W},   {"bl", "BOT_LEFT", "LEFT", Key::E},
    {"br", "BOT_RIGHT", "RIGHT", Key::U}, {"bm", "MID_RIGHT", "RIGHT", Key::I}, {"bt", "TOP_RIGHT", "RIGHT", Key::O},
    {"pu", "PowerUp", "", Key::P},
};

TEST(KeyRemapping, TheAvatarStepsIntoTheArenaAndTheArenaShows) {
    MenuFixture f;
    World* w = f.harness.world();
    Menu* m = f.menu;
    auto* avatar = dynamic_cast<Player*>(m->player());
    ASSERT_NE(avatar, nullptr);
    // Taken before the controls screen opens, while the avatar still belongs to the menu, to prove
    // that moving it into the arena does not make it jump on screen.
    const engine::Vec2 before = on_screen_of(f, *avatar);
    f.click(m->main()->options());
    f.click(m->options()->controls_options());
    EXPECT_EQ(f.shown(), Names{"ControlsMenu"});
    EXPECT_FALSE(m->credits_container()->visible());
    EXPECT_EQ(avatar->parent(), w);
    // The avatar already stands in the world as a child, but the world must not treat it as the
    // player of a run yet.
    EXPECT_EQ(w->player(), nullptr) << "the avatar of the runs is set when remapping ends";
    const engine::Vec2 now = on_screen_of(f, *avatar);
    EXPECT_NEAR(now.x, before.x, 1e-6);
    EXPECT_NEAR(now.y, before.y, 1e-6);
    EXPECT_EQ(w->timer()->visible(), false) << "no countdown";
    // The menu's background has to be gone after 0.25 s, well before the zoom is checked a full
    // second later.
    f.harness.step(frames_of(0.25));
    EXPECT_NEAR(m->background()->opacity(), 0.0, 1e-9);
    f.harness.step(frames_of(1.0));
    // The amount by which the camera zooms out is kept as a difference, so the resulting zoom is 1
    // minus that value.
    const double zoomed = 1.0 - f.harness.services().global->OS_camera_zoom.x;
    EXPECT_NEAR(avatar->camera->zoom().x, zoomed, 1e-6);
    EXPECT_FALSE(w->run_lifecycle().run_clock_running()) << "the cancel key cannot pause anything";
}

TEST(KeyRemapping, EachBindingFiresATestShotTowardItsLaneAndTheHintsGoOneByOne) {
    Remap r;
    World* w = r.f.harness.world();
    Menu* m = r.f.menu;
    auto* avatar = dynamic_cast<Player*>(m->player());
    ASSERT_NE(avatar, nullptr);
    const engine::Vec2 visible = r.f.harness.tree().system<engine::Viewport>().visible_size();
    const double zoomed = 1.0 - r.f.harness.services().global->OS_camera_zoom.x;
    RemapHints* hints = m->remap_hints();
    // Each round first checks the hint for the action being asked for, then binds it and looks at
    // the shot. The bindings build on one another, so the rounds cannot run alone or in another
    // order.
    for (std::size_t i = 0; i < KeyRemapping::order.size(); ++i) {
        const HintCase& c = HINTS[i];
        const std::string what = std::string(KeyRemapping::order[i]);
        // Only the hint of the action bound next shows, in its lane's cell.
        for (std::size_t j = 0; j < RemapHints::COUNT; ++j)
            EXPECT_EQ(hints->label(j)->visible(), j == i) << what << ", hint " << j;
        engine::Control* hint = hints->label(i);
        EXPECT_EQ(hint->name(), c.name);
        EXPECT_EQ(hint->parent()->name(), c.cell) << what;
        const engine::Rect2 at = hint->screen_rect();
        const engine::Vec2 centre = at.position + at.size / 2.0;
        // An empty column marks the power-up. It has no lane and no portal, so its hint is
        // measured against the middle of the screen, and the lane lookup in the other branch,
        // which is dereferenced unchecked, is never made for it.
        if (std::string_view(c.column).empty()) {
            EXPECT_NEAR(centre.x, visible.x / 2.0, 1.0) << what;
            EXPECT_NEAR(centre.y, visible.y / 2.0, 1.0) << what;
        } else {
            EXPECT_EQ(hint->parent()->parent()->name(), c.column) << what;
            const bool left = std::string_view(c.column) == "LEFT";
            // Beside its lane's portal as the zoomed-out camera shows it, on the arena's side.
            const engine::Rect2 portal = portal_on_screen(LANES[*lane_index(c.cell)].default_spawn, visible, zoomed);
            // On the left the hint's left edge stands PORTAL_GAP to the right of the portal, and
            // on the right it is mirrored, with the hint's right edge the same gap before the
            // portal.
            if (left)
                EXPECT_NEAR(at.position.x, portal.end().x + RemapHints::PORTAL_GAP, 1.0) << what;
            else
                EXPECT_NEAR(at.end().x, portal.position.x - RemapHints::PORTAL_GAP, 1.0) << what;
            EXPECT_NEAR(centre.y, portal.position.y + portal.size.y / 2.0, 1.0) << what;
            // The screen stands on the other side, clear of the lane's hint.
            EXPECT_FALSE(overlap(m->controls()->backdrop()->screen_rect(), at)) << what;
        }
        EXPECT_TRUE(avatar->full_body()->is_visible_in_tree());

        // Earlier test shots may still be flying, so the count is taken just before the key and
        // only the difference of one is checked.
        const int bullets = count<Bullet>(w->bullets());
        r.f.harness.tap(c.key);
        EXPECT_EQ(r.stored(KeyRemapping::order[i]), engine::key_name(c.key)) << what;
        const engine::Vec2 dir = KeyRemapping::directions[i];
        EXPECT_NEAR(avatar->shootDirection.x, dir.x, 1e-9) << what;
        EXPECT_NEAR(avatar->shootDirection.y, dir.y, 1e-9) << what;
        // The first six actions are lanes and fire a bullet; the seventh is the power-up, which
        // has to be followed over time.
        if (i < 6) {
            ASSERT_EQ(count<Bullet>(w->bullets()), bullets + 1) << what;
            Bullet* shot = newest<Bullet>(w->bullets());
            EXPECT_NEAR(shot->direction.x, dir.x, 1e-9) << what;
            EXPECT_NEAR(shot->direction.y, dir.y, 1e-9) << what;
            EXPECT_EQ(avatar->full_body()->animation(), shot_animation(dir)) << what;
            EXPECT_EQ(avatar->full_body()->animation(), KeyRemapping::order[i]) << "the pose of the lane";
            // Held down or let go, the key binds nothing more and fires nothing.
            r.f.harness.inject(repeat(c.key));
            // This step delivers the repeat event. Without a guard against repeats a held key
            // would run through all the actions that are left.
            r.f.harness.step();
            EXPECT_EQ(count<Bullet>(w->bullets()), bullets + 1) << what;
            EXPECT_EQ(m->remapping()->index, static_cast<int>(i) + 1) << what;
        } else {
            EXPECT_FALSE(avatar->canPowerUp) << "the test power-up leaves nothing armed";
            EXPECT_EQ(count<Shockwave>(w->bullets()), 0);
            // The shockwave appears only after the avatar's rise, so none may exist right after
            // the key and exactly one must exist just past RISE_SECONDS.
            r.f.harness.step(frames_of(Player::RISE_SECONDS + 0.05));
            EXPECT_EQ(count<Shockwave>(w->bullets()), 1) << "the power-up bursts into its shockwave";
        }
    }
    for (std::size_t j = 0; j < RemapHints::COUNT; ++j) EXPECT_FALSE(hints->label(j)->visible());
}

// One way of leaving the screen: the events to send first and whether the Back button is clicked
// after them.
struct LeaveCase {
    const char* what;
    std::vector<engine::InputEvent> events;
    bool back_button;
};

TEST(KeyRemapping, LeavingZoomsBackAndTheOptionsReturnTwoSecondsLater) {
    // The three ways out are finishing, cancelling and clicking Back. They bind different numbers
    // of keys but must all leave the game in the same state.
    const std::vector<LeaveCase> cases = {
        {"seven keys", {down(Key::Q), down(Key::W), down(Key::E), down(Key::U), down(Key::I), down(Key::O), down(Key::P)},
         false},
        {"cancel after three", {down(Key::Q), down(Key::W), down(Key::E), down(Key::Escape)}, false},
        {"Back after one", {down(Key::Q)}, true},
    };
    for (const LeaveCase& c : cases) {
        Remap r;
        World* w = r.f.harness.world();
        Menu* m = r.f.menu;
        auto* avatar = dynamic_cast<Player*>(m->player());
        // Lets the opening zoom finish, so the closing one starts from the fully zoomed-out
        // camera.
        r.f.harness.step(frames_of(1.1));
        for (const engine::InputEvent& e : c.events) {
            r.f.harness.inject(e);
            r.f.harness.step();
        }
        if (c.back_button) r.f.click(m->controls()->back());
        // Everything up to the wait is true as soon as the screen is left: no more keys are taken,
        // the avatar is the world's player, and the camera is on its way back.
        EXPECT_FALSE(m->remapping()->isEditingDirections) << c.what;
        EXPECT_TRUE(r.f.shown().empty()) << c.what << ": nothing until the zoom is over";
        EXPECT_EQ(w->player(), avatar) << c.what;
        EXPECT_FALSE(avatar->canPowerUp) << c.what;
        EXPECT_TRUE(w->run_lifecycle().is_zooming()) << c.what;
        r.f.harness.step(CLOSING_ZOOM_FRAMES);
        EXPECT_EQ(r.f.shown(), Names{"OptionsMenu"}) << c.what;
        EXPECT_TRUE(m->credits_container()->visible()) << c.what;
        // During remapping the avatar was a child of the world. It has to be handed back to the
        // menu, where it stood before.
        EXPECT_EQ(avatar->parent(), m) << c.what;
        EXPECT_NEAR(avatar->camera->zoom().x, 1.0, 1e-9) << c.what;
        EXPECT_NEAR(m->background()->opacity(), 1.0, 1e-9) << c.what;
        EXPECT_FALSE(avatar->immortal) << c.what;
        EXPECT_FALSE(avatar->start_particles()->emitting()) << c.what;
        EXPECT_FALSE(avatar->ready_particles()->emitting()) << c.what;
        // Bound as far as it went, and stored.
        EXPECT_EQ(r.stored("TOP_LEFT"), "Q") << c.what;
        // Seven events mean that every action was bound, so the sixth has O. In the other cases
        // its turn never came, and the default L must still be stored.
        EXPECT_EQ(r.stored("TOP_RIGHT"), c.events.size() == 7 ? "O" : "L") << c.what;
    }
}

TEST(KeyRemapping, AfterARunItFreesTheEnemiesClearsTheDyingFlagAndTheNextRunStartsAfresh) {
    MenuFixture f;
    World* w = f.harness.world();
    Menu* m = f.menu;
    // The same Global object serves the first run, the remapping and the second run, so whatever
    // one of them leaves behind would show in the next.
    Global& g = *f.harness.services().global;
    f.start_from_play_screen(m->play()->timer_mode());
    f.harness.step(frames_of(4.0));
    ASSERT_GT(count<Enemy>(w->enemies()), 0) << "enemies walk toward the avatar";
    // Set to a value other than the 500 a run starts with, so the check at the end can tell
    // whether the next start resets it.
    g.enemySpeed = 900;  // as a long run leaves it
    w->avatar()->die();
    f.harness.step(frames_of(4.0));
    ASSERT_TRUE(m->restart()->visible());
    // These two checks secure the starting point: the run has ended and the flag is still set,
    // otherwise finding it cleared later would prove nothing.
    ASSERT_TRUE(g.playerDying());
    f.click(m->restart()->back());
    f.click(m->main()->options());
    f.click(m->options()->controls_options());
    EXPECT_FALSE(g.playerDying());
    f.harness.step();
    EXPECT_EQ(count<Enemy>(w->enemies()), 0) << "the turned-back enemies are gone";
    EXPECT_NE(w->avatar()->full_body()->animation(), "DEATH");
    // Dying may have changed the avatar's animation and opacity, so it must be standing and fully
    // visible again before it can show test shots.
    EXPECT_NEAR(w->avatar()->opacity(), 1.0, 1e-9);

    f.harness.tap(Key::Q);
    ASSERT_EQ(count<Bullet>(w->bullets()), 1) << "the avatar shoots again";
    // The last run's pattern, half used, goes: the stage, running again, draws a fresh one.
    const Spawner& spawner = w->spawner();
    // Index above 0 and below the size means that the old pattern is half used. Only then does an
    // index of 0 further down show that a new pattern was drawn.
    ASSERT_GT(spawner.pattern_index(), 0);
    ASSERT_LT(static_cast<std::size_t>(spawner.pattern_index()), spawner.current_pattern().size());
    f.harness.tap(Key::Escape);
    // Waits just over one spawn interval after cancelling, long enough for the running stage to
    // draw its pattern.
    f.harness.step(frames_of(g.spawnSpeed + 0.05));
    EXPECT_EQ(spawner.pattern_index(), 0);
    EXPECT_FALSE(spawner.current_pattern().empty());
    f.harness.step(CLOSING_ZOOM_FRAMES);
    ASSERT_EQ(f.shown(), Names{"OptionsMenu"});
    EXPECT_FALSE(g.playerDying()) << "so the next run takes the first start";
    f.click(m->options()->back_options());
    f.start_from_play_screen(m->play()->timer_mode());
    EXPECT_TRUE(w->run_lifecycle().run_clock_running());
    // A test shot was fired at Q, and the first run may have left counts of its own. Neither may
    // be carried into the new run, so both counters must read 0.
    EXPECT_EQ(w->shot_judge().shots(), 0);
    EXPECT_EQ(w->shot_judge().hits(), 0);
    EXPECT_EQ(g.enemySpeed, 500);
    EXPECT_EQ(w->avatar()->parent(), w);
    EXPECT_FALSE(m->restart()->visible());
    // The power-up's start emitter lights only at a first start.
    EXPECT_TRUE(w->avatar()->start_particles()->emitting());
}

}  // namespace
}  // namespace game::testing
