// LaneWidgets: the on-screen lane widgets of a run in the Inputs layer: key labels on the desktop,
// touch zones on Android, the power-up widget, and the Android lane growth that follows the
// current target. It also holds which lane each lane action answers.
#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/common/lanes.hpp"

#include "engine/core/anchor.hpp"
#include "engine/input/input_event.hpp"

namespace engine {
class Node;
}

namespace game {

class Inputs;
class LaneWidget;
class PlayFieldHooks;
class ResourceCache;
class ShotJudge;
struct Services;

class LaneWidgets {
public:
    using Keys = LaneKeys;
    // Lane layout -> (action name -> lane key), in lane-table order.
    using KeyMapping = std::map<int, Keys>;

    // The slots of the Inputs layer in column order: LEFT top to bottom, then RIGHT.
    static constexpr std::array<std::string_view, 6> input_positions = {"TOP_LEFT",  "MID_LEFT",  "BOT_LEFT",
                                                                        "TOP_RIGHT", "MID_RIGHT", "BOT_RIGHT"};

    // Takes current_keys for the stored lane layout, once.
    LaneWidgets(Services& services, ResourceCache& templates);

    // The field whose hints the widgets made from now on follow.
    void set_field(const PlayFieldHooks& field) { field_ = &field; }
    // The layer the widgets go in, and the target whose lane grows on Android.
    void set_layer(Inputs& layer, const ShotJudge& targets);

    void create_input();
    void create_power_up_input();
    // Android: the slot of the current target's lane takes twice the share of the others.
    void change_input_size();
    // The widget of a slot (its first child that is not being freed), or null.
    static engine::Node* lane_widget_of(const engine::Node& slot);
    // The power-up widget of the current run, or null.
    LaneWidget* power_up_widget() const;
    // The platform's text of the first event of `device` bound to `action` (a gamepad button by
    // its player-facing name); empty when that device has none.
    std::string binding_text(std::string_view action,
                             engine::BindingDevice device = engine::BindingDevice::KeyboardMouse) const;

    const KeyMapping& key_mapping() const { return key_mapping_; }
    // The lane actions of the stored layout with their lanes, in scan order; empty for a layout
    // without an entry.
    const Keys& current_keys() const { return current_keys_; }

private:
    Services& services_;
    ResourceCache& templates_;
    const PlayFieldHooks* field_ = nullptr;
    engine::Handle<Inputs> layer_;
    const ShotJudge* targets_ = nullptr;
    KeyMapping key_mapping_;
    Keys current_keys_;
};

}  // namespace game
