// What the drawn frame of the real game leaves out: the main menu's opaque backdrop hides the
// play field beneath it.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene2d/draw_list_builder.hpp"
#include "game/game.hpp"
#include "tests/game/harness.hpp"

namespace game {
namespace {

using testing::Harness;

TEST(HiddenDrawing, TheMainMenuDrawsNothingOfThePlayFieldBeneathItsBackdrop) {
    Harness h;
    h.boot();
    h.step(30);
    engine::DrawListBuilder builder;
    engine::DrawList all, seen;
    builder.set_culling(false);
    builder.build(h.tree(), all);
    builder.set_culling(true);
    builder.build(h.tree(), seen);
    // Without culling the frame fills the screen at least twice: the arena, then the backdrop.
    const auto fills_screen = [](const engine::DrawList& list) {
        std::size_t n = 0;
        for (std::size_t i = 0; i + 5 < list.vertices.size(); i += 6) {
            const engine::DrawVertex &a = list.vertices[i], &e = list.vertices[i + 2];
            if (std::min(a.x, e.x) <= 0 && std::min(a.y, e.y) <= 0 && std::max(a.x, e.x) >= VISIBLE_SIZE.x &&
                std::max(a.y, e.y) >= VISIBLE_SIZE.y)
                ++n;
        }
        return n;
    };
    EXPECT_GE(fills_screen(all), 2u);
    EXPECT_EQ(fills_screen(seen), 0u) << "the backdrop is the clear colour, and nothing beneath it is drawn";
    EXPECT_EQ(seen.clear_color, (engine::Color{0, 0, 0, 1}));
    EXPECT_LT(seen.quad_count(), all.quad_count());
}

}  // namespace
}  // namespace game
