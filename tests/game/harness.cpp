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

}  // namespace game::testing
