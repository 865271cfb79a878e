// KeyRemapping: the content of the controls screen. It binds the six lane actions and the
// power-up one after the other to the next fresh key or gamepad button press, stores each binding
// at once, says which key was just set for which action, and names the action the pressed key or
// button answered to before, so a clash is seen (it is still accepted). The list of every
// action's key and button stays in view meanwhile. A key replaces the action's key and a button its button: the
// keyboard and the gamepad keep a binding each.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/base/math.hpp"
#include "engine/core/signal.hpp"
#include "engine/input/input_event.hpp"
#include "engine/ui/box_container.hpp"
#include "engine/ui/label.hpp"
#include "game/common/services.hpp"
#include "game/ui/binding_list.hpp"
#include "game/ui/remap_hints.hpp"

namespace game {

class KeyRemapping : public engine::VBoxContainer {
public:
    static constexpr std::array<std::string_view, 7> order = {"TOP_LEFT",  "MID_LEFT",  "BOT_LEFT", "BOT_RIGHT",
                                                              "MID_RIGHT", "TOP_RIGHT", "POWERUP"};
    // The avatar's test-shot direction for each action of `order`: toward its lane; the power-up
    // aims as the top right lane does.
    static constexpr std::array<engine::Vec2, 7> directions = {{{-0.938977, -0.343981},
                                                                {-0.999951, 0.009901},
                                                                {-0.934414, 0.356188},
                                                                {0.940943, 0.338565},
                                                                {0.999956, 0.009345},
                                                                {0.945091, -0.326807},
                                                                {0.945091, -0.326807}}};

    explicit KeyRemapping(Services& services);

    bool isEditingDirections = false;
    int index = 0;
    // An action was bound: its position in `order`, before `index` moves on. The test shot.
    engine::Signal<int> bound;

    // The marks over the arena that show which action is bound next.
    void set_hints(RemapHints* hints) { hints_ = hints; }

    static constexpr int SMALL_TEXT = 17;
    static constexpr int ACTION_TEXT = 32;

    engine::Label* action() const { return action_.get(); }
    // "S is set for Top left lane": the last binding made, shown from the first one on.
    engine::Label* confirmed() const { return confirmed_.get(); }
    bool confirmation_shown() const { return confirmed_->opacity() > 0.0; }
    BindingList* list() const { return list_.get(); }
    engine::Label* previous() const { return previous_.get(); }
    bool clash_shown() const { return previous_->opacity() > 0.0; }

    void start();
    void stop();
    // A key press binds the current action; releases and repeats bind nothing. True when the
    // seventh action was just bound.
    bool take(const engine::KeyEvent& key);
    // The same for a gamepad button press (never the cancel button, which the menu keeps).
    bool take_gamepad(const engine::GamepadButtonEvent& pad);

private:
    // Binds `binding` in place of the action's binding of the same device, stores it, moves on.
    bool bind(const engine::InputEvent& binding);
    void show_current();
    void show_clash(bool on);
    void show_confirmed(bool on);
    std::string confirmation(std::size_t row) const;
    void refresh_list();
    static engine::Label* wrapped(engine::Label* label, int font_size);

    Services& services_;
    engine::Handle<RemapHints> hints_;
    engine::Handle<engine::Label> action_;
    engine::Handle<engine::Label> previous_caption_;
    engine::Handle<engine::Label> previous_;
    engine::Handle<engine::Label> confirmed_;
    engine::Handle<BindingList> list_;
    engine::InputEvent last_binding_;
};

}  // namespace game
