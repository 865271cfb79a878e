// Arena: a tiled play-field backdrop with a child SpawnPositions whose markers, named after the
// lanes, give each lane's spawn point.
#pragma once

#include <memory>
#include <string>

#include "engine/render/texture.hpp"

#include "engine/scene2d/node2d.hpp"
#include "game/common/arena_geometry.hpp"
#include "game/common/lanes.hpp"
#include "game/levels/backdrop.hpp"

namespace game {

class Arena : public engine::Node2D {
public:
    explicit Arena(std::string name);

    engine::Node2D& spawn_positions() { return *spawn_positions_; }
    // Adds a marker at `local` (relative to the arena).
    engine::Node2D& add_marker(std::string name, engine::Vec2 local);

    // The arenas are placed at this point; markers sit at the default spawn points from there.
    static engine::Vec2 placement(engine::Vec2 visible_size) { return arena_placement(visible_size); }

private:
    engine::Node2D* spawn_positions_ = nullptr;
};

// An arena drawn with the texture `floor` returns (the backdrop, painted on the arena's first draw
// and shared by every instance).
std::unique_ptr<Arena> make_castle_arena(Backdrop::Painter floor);
std::unique_ptr<Arena> make_dark_arena(Backdrop::Painter floor);

}  // namespace game
