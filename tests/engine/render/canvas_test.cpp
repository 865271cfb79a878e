#include "engine/render/canvas.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "same_batches.hpp"

namespace engine {
namespace {

// What one rectangle should become: its corners through Transform2D::xform, cast to float, in
// the order p, (e.x, p.y), e, p, e, (p.x, e.y).
std::vector<DrawVertex> expected_quad(const Transform2D& t, const Rect2& rect, const TexCoords& uv, Color c,
                                      float effect) {
    const Vec2 p = rect.position, e = rect.end();
    const Vec2 corner[4] = {t.xform(p), t.xform({e.x, p.y}), t.xform(e), t.xform({p.x, e.y})};
    const float u[4] = {uv.u0, uv.u1, uv.u1, uv.u0}, v[4] = {uv.v0, uv.v0, uv.v1, uv.v1};
    std::vector<DrawVertex> out;
    for (int i : {0, 1, 2, 0, 2, 3})
        out.push_back({static_cast<float>(corner[i].x), static_cast<float>(corner[i].y), u[i], v[i],
                       static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b),
                       static_cast<float>(c.a), effect});
    return out;
}

void expect_same_vertices(const DrawVertices& got, const std::vector<DrawVertex>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        // Exact: the list must not move by a rounding step whichever way it was drawn.
        EXPECT_EQ(got[i].x, want[i].x);
        EXPECT_EQ(got[i].y, want[i].y);
        EXPECT_EQ(got[i].u, want[i].u);
        EXPECT_EQ(got[i].v, want[i].v);
        EXPECT_EQ(got[i].r, want[i].r);
        EXPECT_EQ(got[i].g, want[i].g);
        EXPECT_EQ(got[i].b, want[i].b);
        EXPECT_EQ(got[i].a, want[i].a);
        EXPECT_EQ(got[i].effect, want[i].effect);
    }
}

// A transform whose products round: turned, scaled unevenly and moved by fractions.
Transform2D awkward_transform() { return Transform2D::make({10.3, -7.7}, 0.37, {1.3, 0.9}); }

TEST(Canvas, QuadsLandExactlyOnTheTransformedCorners) {
    const auto texture = make_texture(7, 3);
    const Rect2 rect{{1.1, 2.3}, {5.7, 0.9}};
    const Rect2 region{{1.0, 0.5}, {3.0, 2.0}};
    const Color color{0.9, 0.3, 0.7, 0.8};
    struct Case {
        const char* name;
        bool textured, flip_h, flip_v;
    };
    for (const Case& c : {Case{"plain", false, false, false}, Case{"textured", true, false, false},
                          Case{"mirrored", true, true, true}}) {
        SCOPED_TRACE(c.name);
        DrawList list;
        Canvas canvas(list);
        canvas.set_transform(awkward_transform());
        canvas.set_modulate({0.5, 1.0, 0.25, 0.9});
        canvas.set_effect(0.3);
        TexCoords uv{0.0f, 0.0f, 0.0f, 0.0f};
        if (c.textured) {
            canvas.draw_texture(texture, rect, region, color, c.flip_h, c.flip_v);
            uv = texture_coords(*texture, region, c.flip_h, c.flip_v);
        } else {
            canvas.draw_rect(rect, color);
        }
        expect_same_vertices(list.vertices,
                             expected_quad(awkward_transform(), rect, uv, color * canvas.modulate(), 0.3f));
        if (c.textured) {
            EXPECT_FLOAT_EQ(uv.u0, c.flip_h ? 4.0f / 7.0f : 1.0f / 7.0f);
        }
    }
}

// The whole texture (no region) under every mirroring lands on the coordinates worked out from
// the full region, for sides whose quotients round.
TEST(Canvas, WholeTextureCoordinatesMatchTheFullRegion) {
    for (const auto& texture : {make_texture(7, 3), make_texture(1, 13), make_texture(640, 360)})
        for (int flips = 0; flips < 4; ++flips) {
            const bool flip_h = (flips & 1) != 0, flip_v = (flips & 2) != 0;
            DrawList list;
            Canvas canvas(list);
            canvas.set_transform(awkward_transform());
            const Rect2 rect{{1.1, 2.3}, {5.7, 0.9}};
            canvas.draw_texture(texture, rect, std::nullopt, {}, flip_h, flip_v);
            const TexCoords uv = texture_coords(*texture, {{0.0, 0.0}, texture->size()}, flip_h, flip_v);
            expect_same_vertices(list.vertices, expected_quad(awkward_transform(), rect, uv, {}, -1.0f));
        }
}

// Sprites of a few textures drawn in turn keep each texture once among the last few, and every
// batch's texture stays owned by the list; a texture met again after many others is kept again.
TEST(Canvas, TexturesDrawnInTurnAreKeptWithoutRepeats) {
    std::vector<std::shared_ptr<const Texture>> textures;
    for (int i = 0; i < 8; ++i) textures.push_back(make_texture(2 + i, 2));
    DrawList list;
    Canvas canvas(list);
    for (int i = 0; i < 30; ++i) canvas.draw_texture(textures[static_cast<std::size_t>(i % 3)], {{0, 0}, {1, 1}});
    EXPECT_EQ(list.textures.size(), 3u);
    for (const auto& t : textures) canvas.draw_texture(t, {{0, 0}, {1, 1}});
    canvas.draw_texture(textures[0], {{0, 0}, {1, 1}});
    for (const DrawBatch& b : list.batches) {
        bool owned = false;
        for (const auto& t : list.textures) owned = owned || t.get() == b.texture;
        EXPECT_TRUE(owned);
    }
    EXPECT_EQ(list.textures.back(), textures[0]);
}

// A run of quads must give exactly the list that drawing them one by one gives: the same
// vertices, the same batches (none opened for quads too faint to show) and the same textures.
TEST(Canvas, ARunOfQuadsDrawsAsTheQuadsOneByOne) {
    const auto texture = make_texture(8, 8);
    const auto other = make_texture(4, 4);
    const std::vector<CanvasQuad> quads = {
        {{{0.5, 0.25}, {3.3, 3.3}}, {1.0, 1.0, 1.0, 0.0}, {}},  // invisible: opens no batch
        {{{-2.1, 4.7}, {1.9, 2.2}}, {0.2, 0.4, 0.6, 1.0}, {}},
        {{{9.9, -3.3}, {0.7, 0.7}}, {1.0, 0.5, 0.5, 0.0}, {}},  // invisible in the middle
        {{{3.0, 3.0}, {6.0, 1.5}}, {0.7, 0.7, 0.1, 0.5}, {}},
    };
    struct Case {
        const char* name;
        std::shared_ptr<const Texture> texture;  // null: plain colour
        bool after_other;                        // a quad of another texture is drawn first
        bool all_invisible;
    };
    for (const Case& c : {Case{"plain", nullptr, false, false}, Case{"textured", texture, false, false},
                          Case{"after another texture", texture, true, false},
                          Case{"plain after a texture", nullptr, true, false},
                          Case{"nothing visible", texture, true, true}}) {
        SCOPED_TRACE(c.name);
        std::vector<CanvasQuad> run = quads;
        if (c.all_invisible)
            for (CanvasQuad& q : run) q.color.a = 0.0;
        DrawList one_by_one, batched;
        for (DrawList* list : {&one_by_one, &batched}) {
            Canvas canvas(*list);
            canvas.set_transform(awkward_transform());
            canvas.set_modulate({1.0, 0.8, 0.6, 0.75});
            if (c.after_other) canvas.draw_texture(other, {{0, 0}, {2, 2}});
            if (list == &batched) {
                canvas.draw_quads(c.texture, run);
            } else {
                for (const CanvasQuad& q : run)
                    if (c.texture)
                        canvas.draw_texture(c.texture, q.rect, std::nullopt, q.color);
                    else
                        canvas.draw_rect(q.rect, q.color);
            }
        }
        ASSERT_EQ(batched.vertices.size(), one_by_one.vertices.size());
        test::expect_same_batches(batched, one_by_one);
        expect_same_vertices(batched.vertices,
                             std::vector<DrawVertex>(one_by_one.vertices.begin(), one_by_one.vertices.end()));
    }
}

// Text of one colour draws its white quads under a tint: the same vertices as quads of that
// colour, and the canvas's modulate is left as it was.
TEST(Canvas, ATintedRunOfWhiteQuadsDrawsAsQuadsOfThatColour) {
    const auto texture = make_texture(8, 8);
    const Color tint{0.3, 0.65, 0.9, 0.45};
    const Color modulate{0.7, 0.2, 1.0, 0.8};
    std::vector<CanvasQuad> white = {{{{0.5, 0.25}, {3.3, 3.3}}, {1, 1, 1, 1}, {0.1f, 0.2f, 0.3f, 0.4f}},
                                     {{{-2.1, 4.7}, {1.9, 2.2}}, {1, 1, 1, 1}, {0.5f, 0.5f, 0.9f, 0.7f}}};
    std::vector<CanvasQuad> coloured = white;
    for (CanvasQuad& q : coloured) q.color = tint;
    DrawList tinted, plain;
    for (DrawList* list : {&tinted, &plain}) {
        Canvas canvas(*list);
        canvas.set_transform(awkward_transform());
        canvas.set_modulate(modulate);
        if (list == &tinted)
            canvas.draw_quads(texture, white, tint);
        else
            canvas.draw_quads(texture, coloured);
        EXPECT_EQ(canvas.modulate(), modulate);
    }
    expect_same_vertices(tinted.vertices, std::vector<DrawVertex>(plain.vertices.begin(), plain.vertices.end()));
    test::expect_same_batches(tinted, plain);
}

// Runs of quads under a view, against the rule applied quad by quad to the exact vertices: a quad
// whose float corners lie wholly outside is left out, every other one is kept as it is. Runs
// well inside, straddling an edge or with a few quads far out, under turned, mirrored and
// plain transforms; a run wholly inside takes no per-quad test, so its bounds must hold.
TEST(Canvas, RunsUnderAViewKeepExactlyTheQuadsThatShow) {
    const Rect2 view{{0, 0}, {320, 180}};
    std::mt19937 rng(11);
    const auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        const double angle = round % 3 == 0 ? 0.0 : uniform(-3.2, 3.2);
        const Vec2 scale{uniform(0.3, 2.0) * (round % 4 == 1 ? -1.0 : 1.0), uniform(0.3, 2.0)};
        const Transform2D t = Transform2D::make({uniform(-40, 360), uniform(-40, 220)}, angle, scale);
        const int spread = round % 5;  // 0: a tight run, 4: quads far and wide
        std::vector<CanvasQuad> run;
        const int count = 1 + static_cast<int>(rng() % 12);
        for (int i = 0; i < count; ++i) {
            const double reach = spread == 0 ? 8.0 : 60.0 * spread;
            run.push_back({{{uniform(-reach, reach), uniform(-reach, reach)}, {uniform(0.5, 9.0), uniform(0.5, 9.0)}},
                           {uniform(0, 1), uniform(0, 1), uniform(0, 1), 0.7},
                           {}});
        }
        DrawList list;
        Canvas canvas(list);
        canvas.set_view(view);
        canvas.set_transform(t);
        canvas.draw_quads(nullptr, run);
        std::vector<DrawVertex> want;
        for (const CanvasQuad& q : run) {
            const std::vector<DrawVertex> quad = expected_quad(t, q.rect, {0, 0, 0, 0}, q.color, -1.0f);
            float x0 = quad[0].x, y0 = quad[0].y, x1 = x0, y1 = y0;
            for (const DrawVertex& v : quad) {
                x0 = std::min(x0, v.x);
                y0 = std::min(y0, v.y);
                x1 = std::max(x1, v.x);
                y1 = std::max(y1, v.y);
            }
            if (x1 <= view.position.x || y1 <= view.position.y || x0 >= view.end().x || y0 >= view.end().y) continue;
            want.insert(want.end(), quad.begin(), quad.end());
        }
        expect_same_vertices(list.vertices, want);
    }
}

// A run under several transforms at once (an outline's copies) against setting each transform and
// drawing the run: the same vertices and batches, textured or plain, with faint quads, under a
// view the copies straddle, and the canvas's transform left as it was.
TEST(Canvas, ARunUnderSeveralTransformsDrawsAsEachInTurn) {
    const Rect2 view{{0, 0}, {320, 180}};
    const auto texture = make_texture(8, 8);
    std::mt19937 rng(5);
    const auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        const std::shared_ptr<const Texture> used = round % 3 == 2 ? nullptr : texture;
        std::vector<Transform2D> transforms;
        const int copies = 1 + static_cast<int>(rng() % 8);
        for (int i = 0; i < copies; ++i)
            transforms.push_back(Transform2D::make({uniform(-30, 350), uniform(-30, 210)},
                                                   round % 2 == 0 ? 0.0 : uniform(-3.2, 3.2),
                                                   {uniform(0.5, 2.0), 1.0}));
        std::vector<CanvasQuad> run;
        const int count = 1 + static_cast<int>(rng() % 10);
        for (int i = 0; i < count; ++i)
            run.push_back({{{uniform(-40, 40), uniform(-40, 40)}, {uniform(0.5, 9.0), uniform(0.5, 9.0)}},
                           {uniform(0, 1), uniform(0, 1), uniform(0, 1), rng() % 4 == 0 ? 0.0 : uniform(0.1, 1.0)},
                           {0.25f, 0.5f, 0.75f, 1.0f}});
        const Color tint{0.9, 0.8, 0.7, 0.6};
        const Transform2D own = awkward_transform();
        DrawList at_once, in_turn;
        {
            Canvas canvas(at_once);
            canvas.set_view(view);
            canvas.set_transform(own);
            canvas.set_modulate({1.0, 0.5, 1.0, 0.9});
            canvas.draw_quads(used, run, tint, transforms);
            EXPECT_EQ(canvas.transform().origin.x, own.origin.x);
        }
        {
            Canvas canvas(in_turn);
            canvas.set_view(view);
            canvas.set_modulate({1.0, 0.5, 1.0, 0.9});
            for (const Transform2D& t : transforms) {
                canvas.set_transform(t);
                canvas.draw_quads(used, run, tint);
            }
        }
        expect_same_vertices(at_once.vertices,
                             std::vector<DrawVertex>(in_turn.vertices.begin(), in_turn.vertices.end()));
        test::expect_same_batches(at_once, in_turn);
    }
}

// With a view: what lies wholly outside it is left out, and an opaque plain rectangle over all of
// it becomes the clear colour, dropping everything drawn before it. Everything else stays.
TEST(Canvas, ViewLeavesOutWhatCannotBeSeen) {
    const Rect2 view{{0, 0}, {100, 50}};
    const Color black{0, 0, 0, 1};
    const Color red{1, 0, 0, 1};
    auto texture = std::make_shared<const Texture>(make_image(2, 2, Color{1, 1, 1, 1}));
    struct Case {
        const char* what;
        std::function<void(Canvas&)> draw;
        std::size_t kept_quads;
        std::size_t batches;
        Color clear{0, 0, 0, 1};
    };
    const Case cases[] = {
        {"inside and straddling the edge are kept",
         [](Canvas& c) {
             c.draw_rect({{10, 10}, {5, 5}}, Color{1, 0, 0, 1});
             c.draw_rect({{-5, -5}, {10, 10}}, Color{1, 0, 0, 1});
         },
         2, 1},
        {"wholly outside, or touching the edge from outside, is left out",
         [](Canvas& c) {
             c.draw_rect({{-20, 0}, {20, 10}}, Color{1, 0, 0, 1});
             c.draw_rect({{100, 0}, {5, 5}}, Color{1, 0, 0, 1});
             c.draw_rect({{0, 60}, {5, 5}}, Color{1, 0, 0, 1});
             c.draw_rect({{10, 10}, {5, 5}}, Color{1, 0, 0, 1});
         },
         1, 1},
        {"an opaque cover drops what came before, and what follows stays",
         [&](Canvas& c) {
             c.draw_texture(texture, {{10, 10}, {20, 20}});
             c.draw_rect({{20, 20}, {5, 5}}, red);
             c.draw_rect({{-1, -1}, {102, 52}}, Color{0.2, 0.4, 0.6, 1});
             c.draw_texture(texture, {{30, 10}, {20, 20}});
         },
         1, 1, Color{0.2, 0.4, 0.6, 1}},
        {"a cover inside a run of quads keeps the run's later quads",
         [&](Canvas& c) {
             c.draw_rect({{20, 20}, {5, 5}}, red);
             const CanvasQuad run[] = {{{{1, 1}, {2, 2}}, red, {}},
                                       {{{0, 0}, {100, 50}}, Color{0, 1, 0, 1}, {}},
                                       {{{5, 5}, {2, 2}}, red, {}},
                                       {{{6, 6}, {2, 2}}, red, {}}};
             c.draw_quads(nullptr, run);
         },
         2, 1, Color{0, 1, 0, 1}},
        {"a translucent cover hides nothing",
         [](Canvas& c) {
             c.draw_rect({{20, 20}, {5, 5}}, Color{1, 0, 0, 1});
             c.draw_rect({{0, 0}, {100, 50}}, Color{0, 0, 0, 0.99});
         },
         2, 1},
        {"a cover that misses a strip hides nothing",
         [](Canvas& c) {
             c.draw_rect({{20, 20}, {5, 5}}, Color{1, 0, 0, 1});
             c.draw_rect({{0, 0}, {100, 49.5}}, Color{0, 0, 0, 1});
         },
         2, 1},
        {"a textured cover hides nothing (its texels may be clear)",
         [&](Canvas& c) {
             c.draw_rect({{20, 20}, {5, 5}}, red);
             c.draw_texture(texture, {{0, 0}, {100, 50}});
         },
         2, 2},
        {"a cover under the shader effect hides nothing",
         [&](Canvas& c) {
             c.draw_rect({{20, 20}, {5, 5}}, red);
             c.set_effect(1.0);
             c.draw_rect({{0, 0}, {100, 50}}, black);
         },
         2, 1},
        {"a turned cover hides nothing, even when its box covers the view",
         [&](Canvas& c) {
             c.draw_rect({{20, 20}, {5, 5}}, red);
             c.set_transform(Transform2D::make({50, 25}, 0.1, {1, 1}));
             c.draw_rect({{-200, -200}, {400, 400}}, black);
         },
         2, 1},
        {"a faded modulate makes a cover translucent",
         [&](Canvas& c) {
             c.draw_rect({{20, 20}, {5, 5}}, red);
             c.set_modulate(Color{1, 1, 1, 0.5});
             c.draw_rect({{0, 0}, {100, 50}}, black);
         },
         2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawList plain, culled;
        Canvas all(plain), seen(culled);
        seen.set_view(view);
        c.draw(all);
        c.draw(seen);
        EXPECT_EQ(culled.quad_count(), c.kept_quads);
        EXPECT_EQ(culled.batches.size(), c.batches);
        EXPECT_EQ(culled.clear_color, c.clear);
        // The batches still add up to the vertices, from the first one on.
        std::size_t next = 0;
        for (const DrawBatch& b : culled.batches) {
            EXPECT_EQ(b.first_vertex, next);
            next += b.vertex_count;
        }
        EXPECT_EQ(next, culled.vertices.size());
    }
}

}  // namespace
}  // namespace engine
