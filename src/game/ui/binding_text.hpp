// The name shown for the first binding of an input action: a key as the desktop's keyboard names
// it (through Services::key_label), anything else in the input map's own words. Empty for an
// action with no binding.
#pragma once

#include <string>
#include <string_view>

namespace engine {
class InputMap;
}  // namespace engine

namespace game {

struct Services;

std::string binding_text(const engine::InputMap& map, const Services& services, std::string_view action);

}  // namespace game
