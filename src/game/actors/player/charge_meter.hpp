// ChargeMeter: the power-up's charge as a ring of segments around the avatar, one a second of the
// charge, filling clockwise from the top; once charged the ring turns gold and a key cap under
// it names the key that releases the power-up, or its pad button while the player plays with a
// pad (on the desktop; Android's is the touch zone the avatar stands in). Nothing shows between
// runs or once the avatar has died.
#pragma once

#include <optional>
#include <string>

#include "engine/core/anchor.hpp"
#include "engine/input/input_event.hpp"
#include "engine/scene2d/label2d.hpp"
#include "engine/scene2d/node2d.hpp"

namespace game {

class Player;
struct Services;

class ChargeMeter : public engine::Node2D {
public:
    static constexpr int SEGMENTS = 30;
    static constexpr double RADIUS = 160.0;
    static constexpr double SEGMENT_LENGTH = 22.0;
    static constexpr double SEGMENT_DEPTH = 26.0;
    // The key cap's centre below the avatar, and its text at 40 screen pixels at the run's zoom.
    static constexpr double CAP_Y = RADIUS + 95.0;
    static constexpr int KEY_FONT_SIZE = 40;
    static constexpr double KEY_SCALE = 2.5;
    static constexpr double CAP_PADDING = 14.0;
    static constexpr double PULSE_PER_SECOND = 2.0;

    ChargeMeter(const Player& owner, const Services& services, std::string name = "ChargeMeter");

    // What the meter shows this frame: none, a share of the charge, or charged.
    std::optional<double> shown_share() const { return share_; }
    bool charged() const { return share_ && *share_ >= 1.0; }
    // The key's name on the cap while charged; empty on Android.
    const engine::Label2D* key() const { return key_.get(); }
    // The cap around the key's name, in the meter's coordinates; empty when no cap shows.
    engine::Rect2 cap_rect() const;

    void process(double delta) override;
    void draw(engine::Canvas& canvas) const override;

private:
    void on_charged();

    const Player& owner_;
    const Services& services_;
    engine::Handle<engine::Label2D> key_;
    std::optional<double> share_;
    engine::BindingDevice named_for_ = engine::BindingDevice::KeyboardMouse;
    bool steady_ = false;
    double time_ = 0.0;
};

}  // namespace game
