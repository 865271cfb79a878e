#include "game/levels/arena.hpp"

#include "game/art/arena_art.hpp"

namespace game {

namespace {

constexpr engine::Vec2 VISIBLE_SIZE{1152.0, 648.0};

std::unique_ptr<Arena> make_arena(std::string name, Backdrop::Painter floor) {
    auto arena = std::make_unique<Arena>(std::move(name));
    // The backdrop goes first so everything else of the arena draws over it.
    auto* tiles = arena->emplace_child<Backdrop>("Floor", floor);
    tiles->set_scale({static_cast<double>(ARENA_SCALE), static_cast<double>(ARENA_SCALE)});
    arena->move_child(tiles, 0);
    // Markers at the default spawn points, measured from where the arena is placed.
    const engine::Vec2 origin = Arena::placement(VISIBLE_SIZE);
    for (const LaneInfo& lane : LANES) arena->add_marker(std::string(lane.key), lane.default_spawn - origin);
    return arena;
}

}  // namespace

Arena::Arena(std::string name) : Node2D(std::move(name)) {
    spawn_positions_ = emplace_child<engine::Node2D>("SpawnPositions");
}

engine::Node2D& Arena::add_marker(std::string name, engine::Vec2 local) {
    auto* marker = spawn_positions_->emplace_child<engine::Node2D>(std::move(name));
    marker->set_position(local);
    return *marker;
}

std::unique_ptr<Arena> make_castle_arena(Backdrop::Painter floor) {
    return make_arena("TilesetCastle", floor);
}
std::unique_ptr<Arena> make_dark_arena(Backdrop::Painter floor) {
    return make_arena("TilesetDark", floor);
}

}  // namespace game
