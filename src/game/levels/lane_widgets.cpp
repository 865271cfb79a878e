/*
 * Builds the widgets for each lane and for the power-up, and on Android enlarges the lane of the
 * closest enemy. set_layer() comes first: without a layer in the scene tree the create methods do
 * nothing. Both of them queue the old widget for deletion and add the new one in the same call, so
 * the lookups skip children already queued. change_input_size() then works on the touch zones that
 * create_input() put in the slots.
 */
#include "game/levels/lane_widgets.hpp"

#include "engine/core/scene_tree.hpp"
#include "engine/input/input_map.hpp"
#include "engine/scene2d/viewport.hpp"
#include "engine/ui/box_container.hpp"
#include "game/actors/enemies/enemy.hpp"
#include "game/common/binding_label.hpp"
#include "game/common/lane_columns.hpp"
#include "game/common/scene_paths.hpp"
#include "game/common/services.hpp"
#include "game/global/global.hpp"
#include "game/levels/inputs.hpp"
#include "game/levels/resource_cache.hpp"
#include "game/levels/shot_judge.hpp"
#include "game/scenes/touch_zone.hpp"
#include "game/ui/key_label.hpp"

namespace game {

namespace {

// A layout number without an entry gives an empty list, not an error.
std::vector<std::pair<std::string, std::string>> keys_of_layout(const LaneWidgets::KeyMapping& mapping, int layout) {
    const auto it = mapping.find(layout);
    return it != mapping.end() ? it->second : std::vector<std::pair<std::string, std::string>>{};
}

constexpr double POWER_UP_RADIUS = 105.0;
constexpr double TARGET_SHARE = 2.0;
constexpr double OTHER_SHARE = 1.0;
const engine::Vec2 HALF_LABEL{KeyLabel::SIDE / 2.0, KeyLabel::SIDE / 2.0};
constexpr engine::BindingDevice PAD = engine::BindingDevice::Gamepad;

bool is_android(const Services& services) {
    return services.system.os_name == "Android";
}

// A widget still waiting to be freed has given up its name, so the new one gets it.
void retire(engine::Node* widget) {
    if (widget) widget->queue_free();
}

}  // namespace

LaneWidgets::LaneWidgets(Services& services, ResourceCache& templates) : services_(services), templates_(templates) {
    std::vector<std::pair<std::string, std::string>> six;
    for (const LaneInfo& lane : LANES) six.emplace_back(std::string(lane.key), std::string(lane.key));
    // Only layout 3 gets an entry, with each lane key serving as its own action name, so another
    // stored layout leaves current_keys_ empty. Without Global, layout 3 is taken.
    key_mapping_[3] = std::move(six);
    current_keys_ = keys_of_layout(key_mapping_, services_.global ? services_.global->keys : 3);
}

// The layer is held through a handle and checked at each use, but the judge is kept as a plain
// pointer and must outlive the calls to change_input_size().
void LaneWidgets::set_layer(Inputs& layer, const ShotJudge& targets) {
    layer_ = &layer;
    targets_ = &targets;
}

engine::Node* LaneWidgets::lane_widget_of(const engine::Node& slot) {
    for (const auto& child : slot.children())
        if (!child->is_queued_for_deletion()) return child.get();
    return nullptr;
}

LaneWidget* LaneWidgets::power_up_widget() const {
    const Inputs* layer = layer_.get();
    if (!layer) return nullptr;
    engine::Node* widget = layer->find_child("PowerUp");
    return widget && !widget->is_queued_for_deletion() ? dynamic_cast<LaneWidget*>(widget) : nullptr;
}

std::string LaneWidgets::binding_text(std::string_view action, engine::BindingDevice device) const {
    const Inputs* layer = layer_.get();
    engine::SceneTree* tree = layer ? layer->tree() : nullptr;
    // While the layer is in no tree, the bindings come from the services' tree.
    const engine::InputMap& map = tree ? tree->input_map() : services_.tree.input_map();
    return binding_label(map, action, device, services_.key_label);
}

void LaneWidgets::create_input() {
    Inputs* layer = layer_.get();
    if (!layer || !layer->tree()) return;
    const engine::Vec2 visible = layer->tree()->system<engine::Viewport>().visible_size();
    for (engine::VBoxContainer* column : {&layer->left(), &layer->right()})
        column->set_custom_minimum_size({lane_column_width(visible), column->custom_minimum_size().y});

    const bool android = is_android(services_);
    std::size_t i = 0;
    for (const auto& child : layer->children()) {
        auto* column = dynamic_cast<engine::VBoxContainer*>(child.get());
        if (!column) continue;
        for (const auto& slot_node : column->children()) {
            auto* slot = dynamic_cast<engine::Control*>(slot_node.get());
            // Names are handed out by position: the index runs on from LEFT into RIGHT, so the
            // fourth slot visited gets input_positions[3], TOP_RIGHT. The order of columns and
            // slots must match that table.
            if (!slot || i >= input_positions.size()) continue;
            const std::string name(input_positions[i++]);
            retire(lane_widget_of(*slot));
            if (android) {
                auto zone = templates_.load_resource_as<TouchZone>(scene_paths::TOUCH_ZONE);
                // The old widget is already retired here, so a template that fails to load leaves
                // the slot without a new one.
                if (!zone) continue;
                zone->shape = engine::RectShape{};
                zone->set_name(name);
                zone->action = name;
                zone->field = field_;
                // The slot takes ownership, so the zone is reached through the returned pointer
                // from here on.
                TouchZone* placed = slot->add(std::move(zone));
                placed->resize();
                placed->create_rect();
            } else {
                auto label = std::make_unique<KeyLabel>(name, binding_text(name), binding_text(name, PAD));
                label->field = field_;
                // A slot of 200 by 100 has its centre at (100, 50); taking off half a label's side
                // on both axes centres the label there.
                label->set_position(slot->size() * 0.5 - HALF_LABEL);
                slot->add(std::move(label));
            }
        }
    }
}

void LaneWidgets::create_power_up_input() {
    Inputs* layer = layer_.get();
    if (!layer || !layer->tree()) return;
    retire(layer->find_child("PowerUp"));
    const engine::Vec2 centre = layer->tree()->system<engine::Viewport>().visible_size() * 0.5;
    if (is_android(services_)) {
        auto zone = templates_.load_resource_as<TouchZone>(scene_paths::TOUCH_ZONE);
        if (!zone) return;
        zone->shape = engine::CircleShape{POWER_UP_RADIUS, {}};
        zone->action = std::string(POWERUP_ACTION);
        zone->set_position(centre);
        zone->set_name("PowerUp");
        zone->field = field_;
        zone->create_rect();
        // The widget goes straight into the layer, outside the columns, so the column casts in
        // create_input() and change_input_size() pass over it.
        layer->add_child(std::move(zone));
        return;
    }
    auto label = std::make_unique<KeyLabel>("PowerUp", binding_text(POWERUP_ACTION), binding_text(POWERUP_ACTION, PAD));
    label->field = field_;
    label->at_lane_slot = false;
    label->set_position(centre - HALF_LABEL);
    layer->add_child(std::move(label));
}

void LaneWidgets::change_input_size() {
    if (!is_android(services_) || !targets_) return;
    const Enemy* target = targets_->find_closest_enemy();
    Inputs* layer = layer_.get();
    // With no closest enemy the shares stay as they were.
    if (!target || !layer) return;
    for (const auto& child : layer->children()) {
        auto* column = dynamic_cast<engine::VBoxContainer*>(child.get());
        if (!column) continue;
        bool changed = false;
        for (const auto& slot_node : column->children()) {
            auto* slot = dynamic_cast<engine::Control*>(slot_node.get());
            if (!slot) continue;
            // Shares of 2, 1 and 1 give the target's slot half of the height its column divides;
            // the other column gets 1, 1 and 1.
            const double share = slot->name() == target->positionKey ? TARGET_SHARE : OTHER_SHARE;
            changed |= slot->stretch_ratio != share;
            slot->stretch_ratio = share;
        }
        // The shares are laid out at once, so the zones below take the new sizes this frame.
        if (changed) column->sort_children();
        // This runs even when no share changed, so zones created since the last change are fitted
        // too.
        for (const auto& slot_node : column->children())
            if (auto* zone = dynamic_cast<TouchZone*>(lane_widget_of(*slot_node))) zone->resize();
    }
}

}  // namespace game
