// TouchZone (template "scenes/input"): an Android lane or power-up widget. While a finger is on
// its shape it holds its input action down; it carries a cyan highlight that blinks as a hint.
#pragma once

#include <optional>
#include <set>
#include <string>

#include "engine/scene2d/node2d.hpp"
#include "engine/scene2d/shape.hpp"
#include "engine/ui/color_rect.hpp"
#include "game/ui/lane_widget.hpp"

namespace game {

class TouchZone : public engine::Node2D, public LaneWidget {
public:
    static constexpr engine::Color HIDDEN{0.0, 1.0, 1.0, 0.0};
    static constexpr engine::Color LIT{0.0, 1.0, 1.0, 0.51};
    // Pointer id of the mouse when it stands in for a finger.
    static constexpr int MOUSE_FINGER = -1;

    // `mouse_as_touch`: a left mouse button press counts as a touch (the simulated phone).
    explicit TouchZone(bool mouse_as_touch = false);

    std::string action;
    // A rectangle for a lane zone, a circle for the power-up zone, centred on the position.
    std::optional<engine::Shape> shape;
    engine::Handle<engine::ColorRect> color;

    // The highlight: shape-sized (a square of side radius for a circle), centred on the zone.
    void create_rect();
    // Lane zones: the rectangle takes the slot's current size and the zone its centre.
    void resize();
    void tilt() override;
    void stop_tilt() override;

    // Whether a point of the visible area lies on the shape.
    bool contains_screen_point(engine::Vec2 screen) const;
    bool is_held() const { return !fingers_.empty(); }

    bool input(const engine::InputEvent& event) override;
    void exit_tree() override;

private:
    bool is_circle() const;
    void finger_down(int id);
    void finger_up(int id);

    bool mouse_as_touch_;
    std::set<int> fingers_;
};

}  // namespace game
