// How lines of text sit in the box they are placed in.
#pragma once

#include <cstdint>

namespace engine {

enum class HorizontalAlignment : uint8_t { Left, Center, Right };
enum class VerticalAlignment : uint8_t { Top, Center, Bottom };

}  // namespace engine
