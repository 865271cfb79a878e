// FontServer: the font a tree's text is measured and drawn with (tree.system<FontServer>()).
// Without a font, text measures with the stand-in metrics and interface text draws as blocks,
// so headless runs and tests lay out the same way on every machine.
#pragma once

#include <memory>

#include "engine/core/scene_tree.hpp"
#include "engine/core/signal.hpp"
#include "engine/render/font.hpp"
#include "engine/render/font_metrics.hpp"

namespace engine {

// What text is laid out with, and the font to draw it with (null: none).
struct TextFace {
    std::shared_ptr<const FontMetrics> metrics = StandInMetrics::shared();
    const Font* font = nullptr;
};

class FontServer : public TreeSystem {
public:
    // Null goes back to the stand-in metrics.
    void set_font(std::shared_ptr<const Font> font);
    const std::shared_ptr<const Font>& font() const { return font_; }
    TextFace face() const;

    // Emitted after set_font, so interface text re-measures.
    Signal<> font_changed;

private:
    std::shared_ptr<const Font> font_;
};

// The face of the node's tree, or the stand-in outside a tree.
TextFace face_for(const Node& node);

}  // namespace engine
