// The settings screens driven as a player drives them: the volume sliders, the screen-shake check
// box and the training settings with their clamps and the slider/field sync.
#include <gtest/gtest.h>

#include "engine/audio/audio_server.hpp"
#include "engine/audio/volume.hpp"
#include "game/global/config_file_manager.hpp"
#include "game/ui/applied_notice.hpp"
#include "game/ui/volume_slider.hpp"
#include "tests/game/menu_fixture.hpp"

namespace game::testing {
namespace {

VolumeSlider* volume_slider(Menu& m, const std::string& bus) {
    return m.audio()->content()->get_node_as<VolumeSlider>(bus + "Slider");
}

double bus_db(MenuFixture& f, const std::string& bus) {
    auto& audio = f.harness.tree().system<engine::AudioServer>();
    return audio.bus_volume_db(audio.bus_index(bus));
}

// Focus in, the text typed over, and (unless `keep_focus`) focus out.
void type_into(MenuFixture& f, engine::LineEdit* field, const std::u32string& text, bool keep_focus = false) {
    field->grab_focus();
    field->set_text("");
    for (char32_t c : text) f.harness.inject(engine::CharacterEvent{c});
    f.harness.step();
    if (!keep_focus) f.menu->training()->apply()->grab_focus();
}

struct VolumeCase {
    std::string bus;
    std::string key;
    double value;
    double db;
};

TEST(VolumeSliders, StoreTheirBusVolumeAndRestoreItAtTheNextStart) {
    const std::vector<VolumeCase> cases = {
        {"Master", "master", 0.0, engine::SILENCE_DB},
        {"Music", "music", 0.5, engine::linear_to_db(0.5)},
        {"SFX", "sfx", 0.25, engine::linear_to_db(0.25)},
    };
    for (const VolumeCase& c : cases) {
        std::string settings;
        {
            MenuFixture f;
            EXPECT_DOUBLE_EQ(bus_db(f, c.bus), 0.0) << c.bus;
            f.click(f.menu->main()->options());
            f.click(f.menu->options()->music_options());
            volume_slider(*f.menu, c.bus)->set_value(c.value);
            EXPECT_DOUBLE_EQ(bus_db(f, c.bus), c.db) << c.bus;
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
        EXPECT_DOUBLE_EQ(volume_slider(*next.world()->menu(), c.bus)->value(), c.value) << c.bus;
    }
}

TEST(VolumeSliders, KeyboardStepsMoveTheFocusedSlider) {
    MenuFixture f;
    f.click(f.menu->main()->options());
    f.click(f.menu->options()->music_options());
    ASSERT_EQ(f.focused(), volume_slider(*f.menu, "Master"));
    f.harness.tap(engine::Key::Left);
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
        EXPECT_EQ(f.harness.services().config->load_video_settings().get("screenShake"), engine::Value(false));
        settings = f.harness.data().read("settings.ini");
    }
    Harness next;
    next.data().write("settings.ini", settings);
    next.boot();
    next.step();
    EXPECT_FALSE(next.world()->menu()->options()->check_box()->button_pressed());
}

struct TypedCase {
    const char* what;
    std::u32string speed;
    std::u32string spawnrate;
    std::string speed_field;  // after focus out
    std::string spawnrate_field;
    double speed_slider;
    double spawn_slider;
};

TEST(TrainingSettings, TypedNumbersAreClampedOnFocusOutAndTheSliderShowsTheNearestStep) {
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
    type_into(f, t->speed(), U"9999", true);
    EXPECT_TRUE(t->is_speed_editing);
    EXPECT_EQ(t->speed()->text(), "9999");
    EXPECT_DOUBLE_EQ(t->speed_slider()->value(), 2000.0);
}

TEST(TrainingSettings, ApplyAndBackStoreWhatTheFieldsShowAsWholeNumbers) {
    for (bool by_back : {false, true}) {
        MenuFixture f;
        f.click(f.menu->main()->options());
        f.click(f.menu->options()->constant_mode_config());
        TrainingSettings* t = f.menu->training();
        type_into(f, t->speed(), U"730", true);
        type_into(f, t->spawnrate(), U"0", true);
        f.click(by_back ? static_cast<engine::Control*>(f.menu->constant()->back()) : t->apply());
        const engine::ValueMap stored = f.harness.services().config->load_enemy_settings();
        EXPECT_EQ(stored.get("speed"), engine::Value(730)) << by_back;
        EXPECT_EQ(stored.get("spawnrate"), engine::Value(1)) << by_back;
        EXPECT_EQ(t->speed()->text(), "730");
        EXPECT_DOUBLE_EQ(t->speed_slider()->value(), 700.0);
        EXPECT_EQ(f.shown(), (std::vector<std::string>{by_back ? "OptionsMenu" : "ConstantMenu"}));
        // Only Back says so.
        auto* notice = dynamic_cast<AppliedNotice*>(f.menu->find_child("Applied"));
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
    ASSERT_EQ(f.focused(), t->speed_slider());
    f.harness.tap(engine::Key::Right);
    EXPECT_EQ(t->speed()->text(), "600");
    const std::vector<engine::Control*> order = {t->speed(), t->spawn_slider(), t->spawnrate(), t->apply(),
                                                 f.menu->constant()->back()};
    for (engine::Control* next : order) {
        f.harness.tap(engine::Key::Tab);
        EXPECT_EQ(f.focused(), next) << next->name();
    }
    f.harness.tap(engine::Key::Enter);
    EXPECT_EQ(f.harness.services().config->load_enemy_settings().get("speed"), engine::Value(600));
}

TEST(TrainingSettings, OpeningLoadsTheStoredPairClampedAndDraggingRewritesTheFields) {
    MenuFixture f;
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
    EXPECT_EQ(t->speed()->text(), "400");
    t->spawn_slider()->drag_ended.emit(true);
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

struct Remap {
    MenuFixture f;
    Remap() {
        f.click(f.menu->main()->options());
        f.click(f.menu->options()->controls_options());
    }
    // The key stored for `action`, "" when none.
    std::string stored(std::string_view action) {
        for (const auto& [name, event] : f.harness.services().config->load_keybindings())
            if (name == action) return std::string(engine::key_name(std::get<engine::KeyEvent>(event).key));
        return {};
    }
    // The live bindings of `action` from one kind of device.
    std::vector<engine::InputEvent> live(std::string_view action,
                                         engine::BindingDevice device = engine::BindingDevice::KeyboardMouse) {
        std::vector<engine::InputEvent> out;
        for (const engine::InputEvent& e : f.harness.tree().input_map().action_get_events(action))
            if (engine::binding_device(e) == device) out.push_back(e);
        return out;
    }
};

struct RemapCase {
    const char* what;
    std::vector<engine::InputEvent> events;  // each delivered in its own frame
    std::vector<std::string> bound;          // the seven actions' keys afterwards
    std::vector<std::string> shown;
};

engine::InputEvent down(Key k) {
    return engine::KeyEvent{k, true, false};
}
engine::InputEvent up(Key k) {
    return engine::KeyEvent{k, false, false};
}
engine::InputEvent repeat(Key k) {
    return engine::KeyEvent{k, true, true};
}

TEST(KeyRemapping, BindsTheActionsInOrderAndStoresEachAtOnce) {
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
            r.f.harness.step();
        }
        for (std::size_t i = 0; i < KeyRemapping::order.size(); ++i) {
            const std::string_view action = KeyRemapping::order[i];
            EXPECT_EQ(r.stored(action), c.bound[i]) << c.what << ": " << action;
            const std::vector<engine::InputEvent> live = r.live(action);
            ASSERT_EQ(live.size(), 1u) << c.what << ": " << action;
            EXPECT_EQ(engine::key_name(std::get<engine::KeyEvent>(live[0]).key), c.bound[i]) << c.what;
        }
        EXPECT_EQ(r.f.shown(), c.shown) << c.what;
    }
}

TEST(KeyRemapping, AKeyBoundElsewhereIsAcceptedAndTheClashIsNamed) {
    Remap r;
    KeyRemapping* m = r.f.menu->remapping();
    // K is MID_RIGHT's key; TOP_LEFT takes it too.
    r.f.harness.tap(Key::K);
    EXPECT_EQ(r.stored("TOP_LEFT"), "K");
    EXPECT_EQ(r.stored("MID_RIGHT"), "K");
    EXPECT_TRUE(m->clash_shown());
    EXPECT_EQ(m->previous()->text(), "controls_action_MID_RIGHT");
    EXPECT_EQ(m->action()->text(), "controls_action_MID_LEFT");
    // A key bound to nothing names nothing.
    r.f.harness.tap(Key::X);
    EXPECT_FALSE(m->clash_shown());
}

}  // namespace
}  // namespace game::testing
