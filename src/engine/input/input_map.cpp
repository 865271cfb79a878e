/*
 * Keeps a list of named actions with their bindings and answers which actions an input event
 * stands for. An action is looked up by name with a linear search, and events are compared with
 * stored bindings through same_binding(), so adding, erasing and matching agree on what counts as
 * the same key or button. An event is reduced by binding_of() before it is stored. Working on the
 * bindings of an undeclared name changes nothing and gives false or an empty list.
 */
#include "engine/input/input_map.hpp"

#include <algorithm>

namespace engine {
namespace {

bool binds(const std::vector<InputEvent>& bindings, const InputEvent& event) {
    return std::any_of(bindings.begin(), bindings.end(),
                       [&](const InputEvent& binding) { return same_binding(binding, event); });
}

}  // namespace

// The pointer leads into actions_, so it holds only until an action is added or erased; the
// callers here use it within one call.
InputMap::Action* InputMap::find(std::string_view name) {
    auto it = std::find_if(actions_.begin(), actions_.end(), [&](const Action& a) { return a.name == name; });
    return it == actions_.end() ? nullptr : &*it;
}

const InputMap::Action* InputMap::find(std::string_view name) const {
    auto it = std::find_if(actions_.begin(), actions_.end(), [&](const Action& a) { return a.name == name; });
    return it == actions_.end() ? nullptr : &*it;
}

bool InputMap::add_action(std::string_view name) {
    // Searching first keeps names unique, which find() relies on, as it stops at the first match.
    if (name.empty() || find(name) != nullptr) return false;
    actions_.push_back(Action{std::string(name), {}});
    return true;
}

bool InputMap::has_action(std::string_view name) const {
    return find(name) != nullptr;
}

bool InputMap::erase_action(std::string_view name) {
    auto it = std::find_if(actions_.begin(), actions_.end(), [&](const Action& a) { return a.name == name; });
    if (it == actions_.end()) return false;
    // Erasing from the vector moves the later actions down by one, which keeps the declaration
    // order.
    actions_.erase(it);
    return true;
}

std::vector<std::string> InputMap::actions() const {
    std::vector<std::string> names;
    names.reserve(actions_.size());
    for (const Action& a : actions_) names.push_back(a.name);
    return names;
}

bool InputMap::action_add_event(std::string_view action, const InputEvent& event) {
    Action* a = find(action);
    if (a == nullptr || !is_bindable(event)) return false;
    // A duplicate would make the binding list in menus show the same key twice.
    if (!binds(a->events, event)) a->events.push_back(binding_of(event));
    return true;
}

bool InputMap::action_erase_events(std::string_view action) {
    Action* a = find(action);
    if (a == nullptr) return false;
    a->events.clear();
    return true;
}

bool InputMap::action_erase_events(std::string_view action, BindingDevice device) {
    Action* a = find(action);
    if (a == nullptr) return false;
    std::erase_if(a->events, [&](const InputEvent& binding) { return binding_device(binding) == device; });
    return true;
}

bool InputMap::action_erase_event(std::string_view action, const InputEvent& event) {
    Action* a = find(action);
    if (a == nullptr) return false;
    // std::erase_if returns how many bindings went, so a known action without a match also gives
    // false.
    const auto removed =
        std::erase_if(a->events, [&](const InputEvent& binding) { return same_binding(binding, event); });
    return removed > 0;
}

const std::vector<InputEvent>& InputMap::action_get_events(std::string_view action) const {
    // The static empty list gives the returned reference something to refer to when there is no
    // such action; a local one would be gone on return.
    static const std::vector<InputEvent> NO_EVENTS;
    const Action* a = find(action);
    return a == nullptr ? NO_EVENTS : a->events;
}

bool InputMap::action_has_event(std::string_view action, const InputEvent& event) const {
    const Action* a = find(action);
    return a != nullptr && binds(a->events, event);
}

bool InputMap::action_binds(const Action& action, const InputEvent& event) {
    return binds(action.events, event);
}

std::vector<std::string> InputMap::actions_for(const InputEvent& event) const {
    std::vector<std::string> names;
    for (const Action& a : actions_) {
        if (binds(a.events, event)) names.push_back(a.name);
    }
    return names;
}

}  // namespace engine
