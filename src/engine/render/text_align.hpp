// How lines of text sit in their box; shared by text layout, world-space labels and controls.
#pragma once

#include <cstdint>

namespace engine {

enum class HorizontalAlignment : uint8_t { Left, Center, Right };

}  // namespace engine
