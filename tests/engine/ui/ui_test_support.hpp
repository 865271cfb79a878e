// Pushing pointer and key events through a real tree, as a back end would.
#pragma once

#include "engine/core/scene_tree.hpp"

namespace engine::test {

inline void press(SceneTree& tree, Vec2 at, int button = MOUSE_BUTTON_LEFT) {
    tree.push_input(MouseButtonEvent{button, true, at});
}
inline void release(SceneTree& tree, Vec2 at, int button = MOUSE_BUTTON_LEFT) {
    tree.push_input(MouseButtonEvent{button, false, at});
}
inline void move(SceneTree& tree, Vec2 to) { tree.push_input(MouseMotionEvent{to, {}}); }
inline void click(SceneTree& tree, Vec2 at) {
    press(tree, at);
    release(tree, at);
}
inline void key(SceneTree& tree, Key k) {
    tree.push_input(KeyEvent{k, true, false});
    tree.push_input(KeyEvent{k, false, false});
}

}  // namespace engine::test
