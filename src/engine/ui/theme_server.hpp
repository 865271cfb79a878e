// ThemeServer: the theme of a tree's interface (tree.system<ThemeServer>()), used by every
// control that neither has a theme of its own nor an ancestor with one. Until one is set, and
// outside a tree, controls look like Theme::make_default().
#pragma once

#include <memory>

#include "engine/core/scene_tree.hpp"
#include "engine/ui/theme.hpp"

namespace engine {

class ThemeServer : public TreeSystem {
public:
    // Null goes back to the built-in look.
    void set_theme(std::shared_ptr<const Theme> theme) { theme_ = std::move(theme); }
    const Theme& theme() const { return theme_ ? *theme_ : builtin(); }

    // Theme::make_default(), made once; it never changes.
    static const Theme& builtin();

private:
    std::shared_ptr<const Theme> theme_;
};

}  // namespace engine
