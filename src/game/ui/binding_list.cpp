/*
 * Builds a table of labels, a heading row and then one row per action, and keeps pointers to the
 * three cells of each action's row. The constructor fixes the layout and the action names;
 * refresh() fills the key and pad cells from an input map, and they stay empty until then. mark()
 * changes only the look of cells, so the two can be called in either order.
 */
#include "game/ui/binding_list.hpp"

#include <string>

namespace game {

namespace {

constexpr double NAME_WIDTH = 120.0;
constexpr double KEY_WIDTH = 80.0;
constexpr double PAD_WIDTH = 110.0;

// Each row is a container of its own, so the shared minimum widths are what line the cells up as
// columns.
engine::Label* add_cell(engine::Node& row, std::string name, std::string text, double width, bool translate) {
    auto* cell = row.emplace_child<engine::Label>(std::move(name));
    cell->set_auto_translate(translate);
    cell->set_text(text);
    cell->set_font_size_override(BindingList::FONT_SIZE);
    cell->set_custom_minimum_size({width, 0.0});
    if (!translate) cell->set_horizontal_alignment(engine::HorizontalAlignment::Center);
    return cell;
}

}  // namespace

BindingList::BindingList(const std::array<std::string_view, ROWS>& actions) : VBoxContainer("Bindings") {
    set_separation(0.0);
    auto* head = emplace_child<engine::HBoxContainer>("Head");
    add_cell(*head, "Action", "", NAME_WIDTH, false);
    for (auto* h : {add_cell(*head, "Key", "controls_column_key", KEY_WIDTH, true),
                    add_cell(*head, "Pad", "controls_column_pad", PAD_WIDTH, true)}) {
        h->set_theme_type_variation("MutedLabel");
        h->set_horizontal_alignment(engine::HorizontalAlignment::Center);
    }
    for (std::size_t i = 0; i < ROWS; ++i) {
        auto* row = emplace_child<engine::HBoxContainer>(std::string(actions[i]));
        // This is a view: the characters behind `actions` must outlive the list.
        rows_[i].action = actions[i];
        rows_[i].name = add_cell(*row, "Name", "controls_row_" + std::string(actions[i]), NAME_WIDTH, true);
        rows_[i].key = add_cell(*row, "Key", "", KEY_WIDTH, false);
        rows_[i].pad = add_cell(*row, "Pad", "", PAD_WIDTH, false);
    }
}

void BindingList::refresh(const engine::InputMap& map, const KeyText& key_text) {
    for (Row& row : rows_) {
        row.key->set_text(binding_label(map, row.action, engine::BindingDevice::KeyboardMouse, key_text));
        row.pad->set_text(binding_label(map, row.action, engine::BindingDevice::Gamepad, key_text));
    }
}

void BindingList::mark(std::optional<std::size_t> row) {
    // A row out of range counts as none, so mark(7) clears the highlight. An empty marked_ equals
    // no index, which returns every row to the plain look.
    marked_ = row && *row < ROWS ? row : std::nullopt;
    for (std::size_t i = 0; i < ROWS; ++i)
        for (engine::Label* cell : {rows_[i].name, rows_[i].key, rows_[i].pad})
            cell->set_theme_type_variation(marked_ == i ? "RecordLabel" : "");
}

}  // namespace game
