/*
 * Turns a gallery name into its view by exact match, or null if unknown; the name list and the
 * dispatch are separate, so a new view needs an entry in both.
 */
#include "game/gallery/gallery.hpp"

#include <algorithm>

namespace game {

const std::vector<std::string_view>& gallery_names() {
    static const std::vector<std::string_view> names = {GALLERY_REVIEW, GALLERY_ARENA};
    return names;
}

bool is_gallery_name(std::string_view name) {
    const auto& names = gallery_names();
    return std::find(names.begin(), names.end(), name) != names.end();
}

engine::Node* build_gallery(Game& game, std::string_view name) {
    if (name == GALLERY_ARENA) return build_arena_view(game);
    if (name == GALLERY_REVIEW) return build_review_view(game);
    return nullptr;
}

}  // namespace game
