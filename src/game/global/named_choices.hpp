// A setting of a few choices, stored by name in settings.ini and shown on the options screen by a
// caption; the options screen steps through them in the table's order.
#pragma once

#include <algorithm>
#include <iterator>
#include <optional>
#include <span>
#include <string_view>

namespace game {

template <typename Choice>
struct NamedChoice {
    Choice choice;
    std::string_view name;
    std::string_view caption_key;
};

// The entry of `choice`, which the table must hold.
template <typename Choice>
const NamedChoice<Choice>& named_choice(std::span<const NamedChoice<Choice>> table, Choice choice) {
    return *std::find_if(table.begin(), table.end(),
                         [choice](const NamedChoice<Choice>& t) { return t.choice == choice; });
}

template <typename Choice>
std::optional<Choice> choice_named(std::span<const NamedChoice<Choice>> table, std::string_view name) {
    for (const NamedChoice<Choice>& t : table)
        if (t.name == name) return t.choice;
    return std::nullopt;
}

// The choice after `choice`, back to the first after the last.
template <typename Choice>
Choice choice_after(std::span<const NamedChoice<Choice>> table, Choice choice) {
    const auto at = std::next(&named_choice(table, choice));
    return at == table.data() + table.size() ? table.front().choice : at->choice;
}

}  // namespace game
