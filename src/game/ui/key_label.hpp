// KeyLabel: the desktop lane widget, a label showing the key bound to its action on a key cap.
// It stays invisible unless a hint makes it blink, between dim and full so the key can be read
// in every phase. The "Show lane keys" setting can keep a lane's label quietly shown, or hidden
// even for a hint. It names the action's gamepad button instead while the player plays with a pad.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/ui/label.hpp"
#include "game/global/lane_keys_setting.hpp"
#include "game/ui/lane_widget.hpp"

namespace game {

class KeyLabel : public engine::Label, public LaneWidget {
public:
    static constexpr double SIDE = 100.0;
    // The cap's least side, and its room around a longer key name.
    static constexpr double CAP = 84.0;
    static constexpr double CAP_PADDING = 14.0;
    // The blink's low phase.
    static constexpr double DIM = 0.35;
    // Shown at rest when the player keeps the lane keys shown.
    static constexpr double QUIET = 0.6;

    // False for a label away from a lane's slot (the power-up's), which never shows at rest.
    bool at_lane_slot = true;

    // Centred text, 100 by 100 at least, the "KeyLabel" look, fully transparent. `pad_text`: the
    // gamepad button's name, shown while the last input came from a pad (empty: the key stays).
    explicit KeyLabel(std::string name = "KeyLabel", std::string text = {}, std::string pad_text = {});

    void tilt() override;
    void stop_tilt() override;
    void ready() override;
    // Follows a change of the setting, made in the options at any time, and of the device.
    void process(double delta) override;
    LaneKeysChoice lane_keys() const { return lane_keys_; }
    void draw(engine::Canvas& canvas) const override;
    // Where the cap is drawn, centred on the label.
    engine::Rect2 cap_rect() const;

private:
    void follow_setting();
    void follow_device();
    double rest_opacity() const;

    std::string key_text_;
    std::string pad_text_;
    LaneKeysChoice lane_keys_ = LaneKeysChoice::Learning;
    std::optional<uint64_t> settings_revision_;
};

}  // namespace game
