/*
 * Holds the shared font, signals when it changes and hands out the face for laying out and drawing
 * text.
 */
#include "engine/render/font_server.hpp"

namespace engine {

void FontServer::set_font(std::shared_ptr<const Font> font) {
    // Setting the same font again emits nothing.
    if (font == font_) return;
    font_ = std::move(font);
    font_changed.emit();
}

TextFace FontServer::face() const {
    if (!font_) return {};
    return {font_, font_.get()};
}

TextFace face_for(const Node& node) {
    if (!node.tree()) return {};
    return node.tree()->system<FontServer>().face();
}

}  // namespace engine
