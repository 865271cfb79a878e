// Named game actions ("jump", "fire") and the keys and buttons bound to them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_event.hpp"

namespace engine {

// Actions keep their declaration order, and each action its bindings in the order
// they were added, so menus and saved files come out stable. Bindings are stored
// reduced by binding_of(): only the key or button counts.
class InputMap {
public:
    // False if the name is empty or already declared.
    bool add_action(std::string_view name);
    bool has_action(std::string_view name) const;
    // False if there was no such action.
    bool erase_action(std::string_view name);
    std::vector<std::string> actions() const;

    // False, with no change, if the action does not exist or the event is not
    // bindable (see is_bindable). Adding a binding the action already has is a no-op
    // that returns true.
    bool action_add_event(std::string_view action, const InputEvent& event);
    // False if the action does not exist.
    bool action_erase_events(std::string_view action);
    // Only the bindings of one kind of device, so remapping the keys keeps the gamepad's and back.
    bool action_erase_events(std::string_view action, BindingDevice device);
    // Removes the binding that event matches; false if there was none.
    bool action_erase_event(std::string_view action, const InputEvent& event);
    // Empty for an unknown action. The reference lasts until the map next changes.
    const std::vector<InputEvent>& action_get_events(std::string_view action) const;
    bool action_has_event(std::string_view action, const InputEvent& event) const;

    // Every action with a binding that event matches, in action order.
    std::vector<std::string> actions_for(const InputEvent& event) const;
    // The same, handed one by one to `f` (a const std::string&), without building a list.
    template <class F>
    void for_each_action_for(const InputEvent& event, F&& f) const {
        for (const Action& a : actions_)
            if (action_binds(a, event)) f(a.name);
    }

private:
    struct Action {
        std::string name;
        std::vector<InputEvent> events;
    };

    static bool action_binds(const Action& action, const InputEvent& event);
    Action* find(std::string_view name);
    const Action* find(std::string_view name) const;

    std::vector<Action> actions_;
};

}  // namespace engine
