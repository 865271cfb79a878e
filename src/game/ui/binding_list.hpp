// BindingList: the controls screen's table of what every action is bound to now, a row per
// action in binding order with its key and its gamepad button. The row of the action that is
// bound next stands out, so the player sees the whole list while answering one row at a time.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "engine/input/input_map.hpp"
#include "engine/ui/box_container.hpp"
#include "engine/ui/label.hpp"
#include "game/common/binding_label.hpp"

namespace game {

class BindingList : public engine::VBoxContainer {
public:
    static constexpr std::size_t ROWS = 7;
    static constexpr int FONT_SIZE = 19;

    explicit BindingList(const std::array<std::string_view, ROWS>& actions);

    // Reads every row's key and button from `map` again.
    void refresh(const engine::InputMap& map, const KeyText& key_text);
    // The row that stands out (none: every row alike).
    void mark(std::optional<std::size_t> row);

    engine::Label* key(std::size_t row) const { return row < ROWS ? rows_[row].key : nullptr; }
    engine::Label* pad(std::size_t row) const { return row < ROWS ? rows_[row].pad : nullptr; }
    std::optional<std::size_t> marked() const { return marked_; }

private:
    struct Row {
        std::string_view action;
        engine::Label* name = nullptr;
        engine::Label* key = nullptr;
        engine::Label* pad = nullptr;
    };
    std::array<Row, ROWS> rows_{};
    std::optional<std::size_t> marked_;
};

}  // namespace game
