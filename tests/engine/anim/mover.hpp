// Mover: the node the animation tests drive, with one value of each animated kind.
#pragma once

#include <string>
#include <utility>

#include "engine/anim/property.hpp"
#include "engine/core/node.hpp"

namespace engine::test {

struct Mover : Node {
    explicit Mover(std::string name = "Mover") : Node(std::move(name)) {}

    double value = 0.0;
    Vec2 position;
};

inline Property<double> value_of(Mover* m) {
    return make_property(m, &Mover::value);
}
inline Property<Vec2> position_of(Mover* m) {
    return make_property(m, &Mover::position);
}

}  // namespace engine::test
