#include "tests/game/harness.hpp"

namespace game::testing {

Harness::Harness(HarnessOptions options) : options_(std::move(options)) {
    engine::console::set_stdout_enabled(false);
    GameOptions g;
    g.data_dir = data_.path();
    g.system = engine::system_with_override(options_.os_name);
    g.seed = options_.seed;
    g.ad_sdk = options_.ad_sdk;
    game_ = std::make_unique<Game>(g);
}

World* Harness::boot() {
    World* w = game_->boot();
    step();
    return w;
}

void Harness::step(int frames, double delta) {
    loop_.fixed_delta = delta;
    for (int i = 0; i < frames; ++i) engine::run_frame(game_->tree(), backend_, loop_, frame_++);
}

void Harness::tap(engine::Key key) {
    this->key(key, true);
    step();
    this->key(key, false);
    step();
}

void Harness::click(engine::Vec2 at) {
    backend_.inject(engine::MouseButtonEvent{engine::MOUSE_BUTTON_LEFT, true, at});
    step();
    backend_.inject(engine::MouseButtonEvent{engine::MOUSE_BUTTON_LEFT, false, at});
    step();
}

void Harness::pad(engine::GamepadButton button, bool down, int id) {
    engine::GamepadSnapshot& s = pads_.at(static_cast<std::size_t>(id));
    if (button == engine::GamepadButton::LeftTrigger || button == engine::GamepadButton::RightTrigger) {
        s.axis(button == engine::GamepadButton::LeftTrigger ? engine::GamepadAxis::LeftTrigger
                                                            : engine::GamepadAxis::RightTrigger,
               down ? 1.0 : 0.0);
    } else {
        s.buttons.at(static_cast<std::size_t>(button)) = down;
    }
    backend_.gamepads().update(id, s);
}

void Harness::pad_axis(engine::GamepadAxis axis, double value, int id) {
    engine::GamepadSnapshot& s = pads_.at(static_cast<std::size_t>(id));
    s.axis(axis, value);
    backend_.gamepads().update(id, s);
}

void Harness::unplug_pad(int id) {
    backend_.gamepads().disconnect(id);
    pads_.at(static_cast<std::size_t>(id)) = {};
}

void Harness::tap_pad(engine::GamepadButton button, int id) {
    pad(button, true, id);
    step();
    pad(button, false, id);
    step();
}

}  // namespace game::testing
