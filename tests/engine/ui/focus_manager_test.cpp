#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/ui/box_container.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/focus_manager.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/line_edit.hpp"
#include "tests/engine/ui/ui_test_support.hpp"

namespace engine {
namespace {

using test::click;
using test::key;

// A column of three buttons with a label between the first two, and a row of two below.
struct Menu : ::testing::Test {
    std::vector<std::string> log;  // outlives the tree, whose teardown still reports focus_exited
    SceneTree tree;
    VBoxContainer* column = nullptr;
    Button *play = nullptr, *options = nullptr, *exit = nullptr, *left = nullptr, *right = nullptr;

    Button* add_button(Node* parent, const std::string& name) {
        auto* b = parent->emplace_child<Button>(name, name);
        b->set_custom_minimum_size({100, 40});
        b->focus_entered.connect([this, name] { log.push_back("in " + name); });
        b->focus_exited.connect([this, name] { log.push_back("out " + name); });
        return b;
    }
    std::string focused() {
        Control* f = tree.system<FocusManager>().focused();
        return f ? f->name() : "none";
    }
    void SetUp() override {
        column = tree.root().emplace_child<VBoxContainer>("Column");
        play = add_button(column, "Play");
        column->emplace_child<Label>("Title", "title");
        options = add_button(column, "Options");
        exit = add_button(column, "Exit");
        auto* row = column->emplace_child<HBoxContainer>("Row");
        left = add_button(row, "Left");
        right = add_button(row, "Right");
        column->set_size({400, 400});
    }
};

TEST_F(Menu, TabWalksTreeOrderBothWaysAndWraps) {
    std::vector<std::string> seen;
    for (int i = 0; i < 6; ++i) {
        key(tree, Key::Tab);
        seen.push_back(focused());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Play", "Options", "Exit", "Left", "Right", "Play"}));
    tree.push_input(KeyEvent{Key::LeftShift, true});
    key(tree, Key::Tab);
    EXPECT_EQ(focused(), "Right");
    key(tree, Key::Tab);
    EXPECT_EQ(focused(), "Left");
    tree.push_input(KeyEvent{Key::LeftShift, false});
}

TEST_F(Menu, ArrowsMoveByPositionOnScreen) {
    key(tree, Key::Down);  // from nothing: the first
    EXPECT_EQ(focused(), "Play");
    key(tree, Key::Down);
    EXPECT_EQ(focused(), "Options");
    key(tree, Key::Down);
    key(tree, Key::Down);  // the row's right button is nearer straight below the wide Exit
    EXPECT_EQ(focused(), "Right");
    key(tree, Key::Left);
    EXPECT_EQ(focused(), "Left");
    key(tree, Key::Left);  // nothing further left: the key is not used
    EXPECT_EQ(focused(), "Left");
    key(tree, Key::Up);
    EXPECT_EQ(focused(), "Exit");
    key(tree, Key::Up);
    key(tree, Key::Up);
    key(tree, Key::Up);  // past the top: round to the end of the list
    EXPECT_EQ(focused(), "Right");
}

TEST_F(Menu, HiddenAndDisabledControlsAreSkippedAndLoseFocus) {
    options->hide();
    exit->set_disabled(true);
    key(tree, Key::Tab);
    key(tree, Key::Tab);
    EXPECT_EQ(focused(), "Left");

    left->hide();  // the focused control disappears: the focus goes with the next frame
    tree.step(0.016);
    EXPECT_EQ(focused(), "none");
    EXPECT_EQ(log, (std::vector<std::string>{"in Play", "out Play", "in Left", "out Left"}));

    column->hide();  // a hidden parent hides them all
    key(tree, Key::Tab);
    EXPECT_EQ(focused(), "none");
}

TEST_F(Menu, ControlLeavingTheTreeLosesFocusAndClickFocuses) {
    click(tree, {50, 20});  // Play is at the top of the column
    EXPECT_EQ(focused(), "Play");
    exit->grab_focus();
    EXPECT_EQ(focused(), "Exit");
    exit->queue_free();
    tree.step(0.016);
    EXPECT_EQ(focused(), "none");
    EXPECT_EQ(log, (std::vector<std::string>{"in Play", "out Play", "in Exit", "out Exit"}));
}

TEST_F(Menu, EnterActivatesTheFocusedButtonOnly) {
    int plays = 0, exits = 0;
    play->pressed.connect([&] { ++plays; });
    exit->pressed.connect([&] { ++exits; });
    key(tree, Key::Enter);  // nothing focused: nothing happens
    key(tree, Key::Tab);
    key(tree, Key::Enter);
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(exits, 0);
}

TEST_F(Menu, APadMovesWithTheDpadOrTheStickAndChoosesWithA) {
    int exits = 0;
    exit->pressed.connect([&] { ++exits; });
    auto pad = [&](GamepadButton b) {
        tree.push_input(GamepadButtonEvent{1, b, true});
        tree.push_input(GamepadButtonEvent{1, b, false});
    };
    auto stick = [&](GamepadAxis a, double v) { tree.push_input(GamepadAxisEvent{0, a, v}); };
    pad(GamepadButton::DpadDown);  // from nothing: the first, as the arrows do
    EXPECT_EQ(focused(), "Play");
    pad(GamepadButton::DpadDown);
    EXPECT_EQ(focused(), "Options");
    // The stick moves once per push past the mark, whatever it does on the way.
    for (double v : {0.3, 0.6, 0.8, 1.0, 0.55}) stick(GamepadAxis::LeftY, v);
    EXPECT_EQ(focused(), "Exit");
    stick(GamepadAxis::LeftY, 0.0);
    stick(GamepadAxis::LeftY, -1.0);
    EXPECT_EQ(focused(), "Options");
    stick(GamepadAxis::LeftY, 1.0);  // straight across: the other way at once
    EXPECT_EQ(focused(), "Exit");
    stick(GamepadAxis::RightY, 1.0);  // the right stick does not navigate
    EXPECT_EQ(focused(), "Exit");
    pad(GamepadButton::South);
    EXPECT_EQ(exits, 1);
    pad(GamepadButton::East);  // going back is the screen's, not the focus manager's
    EXPECT_EQ(focused(), "Exit");

    // Held (a screen taking every key), nothing moves the focus from nothing.
    tree.system<FocusManager>().set_focus(nullptr);
    tree.system<FocusManager>().hold_navigation(true);
    pad(GamepadButton::DpadDown);
    key(tree, Key::Down);
    EXPECT_EQ(focused(), "none");
    tree.system<FocusManager>().hold_navigation(false);
    pad(GamepadButton::DpadUp);
    EXPECT_EQ(focused(), "Right");
}

TEST(FocusManager, NonInteractiveControlsLetPointerEventsThrough) {
    SceneTree tree;
    auto* button = tree.root().emplace_child<Button>("Under");
    button->set_size({100, 100});
    auto* label = tree.root().emplace_child<Label>("Over", "over the button");
    label->set_size({100, 100});  // drawn above, sees events first, but is not interactive
    int pressed = 0;
    button->pressed.connect([&] { ++pressed; });
    click(tree, {50, 50});
    EXPECT_EQ(pressed, 1);
}

// Systems are found by a slot per type: the controls of two trees taking turns, and those of a
// tree made where a destroyed one stood, must each reach their own tree's focus manager.
TEST(FocusManager, EachTreeKeepsItsOwnFocus) {
    const auto focused_in = [](SceneTree& tree) {
        Control* f = tree.system<FocusManager>().focused();
        return f ? f->name() : std::string("none");
    };
    SceneTree a, b;
    a.root().emplace_child<Button>("A", "a");
    b.root().emplace_child<Button>("B", "b");
    key(a, Key::Tab);
    EXPECT_EQ(focused_in(a), "A");
    EXPECT_EQ(focused_in(b), "none");
    key(b, Key::Tab);
    EXPECT_EQ(focused_in(b), "B");
    EXPECT_EQ(focused_in(a), "A");

    std::optional<SceneTree> in_turn(std::in_place);
    in_turn->root().emplace_child<Button>("Old", "old");
    key(*in_turn, Key::Tab);
    EXPECT_EQ(focused_in(*in_turn), "Old");
    for (const char* name : {"New", "Newer"}) {
        in_turn.emplace();  // most likely where the last one stood
        Button* button = in_turn->root().emplace_child<Button>(name, name);
        EXPECT_FALSE(button->has_focus()) << name;
        key(*in_turn, Key::Tab);
        EXPECT_EQ(focused_in(*in_turn), name);
        EXPECT_TRUE(button->has_focus()) << name;
    }
}

// A control that routes every event to the focus manager, as every control did before keys that
// cannot reach any control were answered without a visit: the model the real controls must match.
template <class Base>
struct RoutesEverything : Base {
    using Base::Base;
    bool input(const InputEvent& event) override {
        SceneTree* tree = this->tree();
        return tree && tree->system<FocusManager>().route(*this, event);
    }
};

// A node between the screens that takes Escape to show or hide the second screen, so the order of
// visits counts.
struct ScreenToggle : Node {
    CanvasItem* screen = nullptr;
    ScreenToggle() : Node("Toggle") {}
    bool input(const InputEvent& event) override {
        const auto* k = std::get_if<KeyEvent>(&event);
        if (!k || !k->pressed || k->key != Key::Escape) return false;
        screen->set_visible(!screen->visible());
        return false;
    }
};

// A plain node among the controls that logs the keys it gets, gives a button the focus on Enter (a
// key that reaches no control from nothing, so the button's press shows whether the walk still
// offered it the key) and stops the event on its own key, so which nodes get an event, and in what order, shows in the
// log.
struct KeyCatcher : Node {
    std::vector<std::string>* log = nullptr;
    Button* target = nullptr;
    Key stops = Key::Unknown;
    KeyCatcher() : Node("Catcher") {}
    bool input(const InputEvent& event) override {
        const auto* k = std::get_if<KeyEvent>(&event);
        if (!k) return false;
        log->push_back(std::string(name()).append(" saw ").append(std::to_string(static_cast<int>(k->key))));
        if (k->pressed && k->key == Key::Enter) target->grab_focus();
        return k->pressed && k->key == stops;
    }
};

// Two screens of buttons, a label and a text field, built from real or model controls; every
// focus, hover and press goes into the log.
struct Screens {
    std::vector<std::string> log;
    SceneTree tree;
    std::vector<VBoxContainer*> screens;
    std::vector<Button*> buttons;

    template <class T>
    T* make(bool model, Node* parent, const std::string& name) {
        T* c = model ? parent->emplace_child<RoutesEverything<T>>(name) : parent->emplace_child<T>(name);
        c->focus_entered.connect([this, name] { log.push_back("in " + name); });
        c->focus_exited.connect([this, name] { log.push_back("out " + name); });
        c->mouse_entered.connect([this, name] { log.push_back("over " + name); });
        c->mouse_exited.connect([this, name] { log.push_back("off " + name); });
        return c;
    }
    explicit Screens(bool model) {
        for (int s = 0; s < 2; ++s) {
            auto* screen = tree.root().emplace_child<VBoxContainer>("Screen" + std::to_string(s));
            screen->set_position({300.0 * s, 0.0});
            for (int b = 0; b < 3; ++b) {
                const std::string name = "B" + std::to_string(s) + std::to_string(b);
                Button* button = make<Button>(model, screen, name);
                button->set_custom_minimum_size({120, 40});
                button->pressed.connect([this, name] { log.push_back("pressed " + name); });
                buttons.push_back(button);
            }
            make<Label>(model, screen, "Label" + std::to_string(s));
            screen->set_size({200, 300});
            screens.push_back(screen);
            if (s == 0) tree.root().emplace_child<ScreenToggle>();
        }
        static_cast<ScreenToggle*>(tree.root().child(1))->screen = screens[1];
        make<LineEdit>(model, screens[0], "Field")->set_custom_minimum_size({120, 30});
        // One among the first screen's controls (its button after it in the walk), one seeing
        // events before every control.
        const struct {
            Node* parent;
            std::size_t at;
            std::size_t target;
            Key stops;
        } catchers[] = {{screens[0], 2, 0, Key::Left}, {&tree.root(), 3, 1, Key::Right}};
        for (const auto& c : catchers) {
            auto* catcher = c.parent->emplace_child<KeyCatcher>();
            c.parent->move_child(catcher, c.at);
            catcher->log = &log;
            catcher->target = buttons[c.target];
            catcher->stops = c.stops;
        }
    }
    std::string state() {
        auto& focus = tree.system<FocusManager>();
        const auto name = [](Control* c) { return c ? c->name() : std::string("none"); };
        return name(focus.focused()) + "|" + name(focus.hovered()) + "|" + name(focus.pointer_holder());
    }
};

// Random keys, pointer events, focus changes, hidden and shown screens, controls moved between
// screens and focus modes changed under the router, plain nodes among the controls that move the
// focus or stop an event: the real controls give the same focus, hover, presses and log as
// controls that route every event.
TEST(FocusManager, RoutingMatchesVisitingEveryControl) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        Screens real(false), model(true);
        std::mt19937 random(seed);
        const Key keys[] = {Key::Tab,   Key::Up,    Key::Down, Key::Left, Key::Right,
                            Key::Enter, Key::Space, Key::A,    Key::D,    Key::Escape};
        for (int step = 0; step < 400; ++step) {
            const int op = static_cast<int>(random() % 10);
            const int which = static_cast<int>(random() % 6);
            const Key k = keys[random() % std::size(keys)];
            const Vec2 at{static_cast<double>(random() % 600), static_cast<double>(random() % 320)};
            const bool flag = random() % 2 == 0;
            for (Screens* s : {&real, &model}) {
                Button* button = s->buttons[static_cast<std::size_t>(which)];
                switch (op) {
                    case 0:
                    case 1:
                        s->tree.push_input(KeyEvent{k, flag, false});
                        break;
                    case 2:
                        s->screens[which % 2]->set_visible(flag);
                        break;
                    case 3:
                        flag ? button->grab_focus() : button->release_focus();
                        break;
                    case 4:
                        test::move(s->tree, at);
                        break;
                    case 5:
                        flag ? test::press(s->tree, at) : test::release(s->tree, at);
                        break;
                    case 6:
                        s->tree.system<FocusManager>().hold_navigation(flag);
                        break;
                    case 7:
                        button->reparent(s->screens[flag ? 1 : 0]);
                        break;
                    case 8:
                        s->tree.step(1.0 / 60.0);
                        break;
                    case 9:
                        button->focus_mode = flag ? FocusMode::None : FocusMode::All;
                        break;
                }
            }
            ASSERT_EQ(real.state(), model.state()) << "seed " << seed << " step " << step << " op " << op;
            ASSERT_EQ(real.log, model.log) << "seed " << seed << " step " << step << " op " << op;
        }
    }
}

// A control keeps no tie to the tree it left: moved to another tree, it takes that tree's focus.
TEST(FocusManager, AControlMovedToAnotherTreeRoutesThere) {
    SceneTree a, b;
    Button* button = a.root().emplace_child<Button>("Moved", "moved");
    key(a, Key::Tab);
    ASSERT_TRUE(button->has_focus());
    std::unique_ptr<Node> taken = a.root().remove_child(button);
    EXPECT_EQ(a.system<FocusManager>().focused(), nullptr);
    b.root().add_child(std::move(taken));
    key(b, Key::Tab);
    EXPECT_EQ(b.system<FocusManager>().focused(), button);
    EXPECT_EQ(a.system<FocusManager>().focused(), nullptr);
    // Back again, and out of both: keys reach no control and change nothing.
    a.root().add_child(b.root().remove_child(button));
    key(a, Key::Down);
    EXPECT_EQ(a.system<FocusManager>().focused(), button);
    std::unique_ptr<Node> outside = a.root().remove_child(button);
    EXPECT_FALSE(button->input(KeyEvent{Key::Tab, true, false}));
    EXPECT_EQ(a.system<FocusManager>().focused(), nullptr);
    EXPECT_EQ(b.system<FocusManager>().focused(), nullptr);
}

}  // namespace
}  // namespace engine
