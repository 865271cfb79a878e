/*
 * Checks the draw list that DrawListBuilder makes from a scene tree: which items yield quads, in
 * what order, where on the screen and in what colour. A test sets up nodes, calls build() and
 * reads back the vertices, six to a quad, and the batches, each of which is a run of quads with
 * one texture. Several tests give neighbouring sprites different textures so that the list of
 * batch textures shows the draw order. Two tests compare random trees with a simpler calculation
 * of the same result, and others keep one builder over several changes to catch state left from an
 * earlier build.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "engine/core/scene_tree.hpp"
#include "engine/scene2d/camera2d.hpp"
#include "engine/scene2d/canvas_layer.hpp"
#include "engine/scene2d/draw_list_builder.hpp"
#include "engine/scene2d/node2d.hpp"
#include "engine/scene2d/particles2d.hpp"
#include "engine/scene2d/sprite2d.hpp"
#include "engine/scene2d/viewport.hpp"
#include "scene2d_test_util.hpp"

namespace engine {
namespace {

// The screen rectangle covered by quad `index` of a list.
Rect2 quad_rect(const DrawList& list, std::size_t index) {
    // Start far outside the range of coordinates the tests use, so the first vertex replaces all
    // four bounds. The index must be below quad_count(), as nothing here checks it.
    double x0 = 1e18, y0 = 1e18, x1 = -1e18, y1 = -1e18;
    for (std::size_t i = index * 6; i < index * 6 + 6; ++i) {
        x0 = std::min<double>(x0, list.vertices[i].x);
        y0 = std::min<double>(y0, list.vertices[i].y);
        x1 = std::max<double>(x1, list.vertices[i].x);
        y1 = std::max<double>(y1, list.vertices[i].y);
    }
    return {{x0, y0}, {x1 - x0, y1 - y0}};
}

TEST(DrawList, SixtySpritesOfOneTextureAreOneDrawCall) {
    SceneTree tree;
    auto texture = make_texture(16, 16, {1, 0, 0, 1});
    for (int i = 0; i < 60; ++i) {
        auto* s = tree.root().emplace_child<Sprite2D>("S");
        s->set_texture(texture);
        s->set_position({10.0 * i, 20.0});
    }
    DrawList list;
    DrawListBuilder().build(tree, list);
    EXPECT_EQ(list.quad_count(), 60u);
    // Position differs from sprite to sprite but is baked into the vertices, so it does not split
    // the batch.
    EXPECT_EQ(list.batches.size(), 1u);
}

// A deferred texture is made by the first draw only, and measures by its given size before that.
TEST(DrawList, DeferredSpriteTextureIsMadeOnFirstDraw) {
    SceneTree tree;
    int made = 0;
    auto* s = tree.root().emplace_child<Sprite2D>("S");
    s->set_centered(false);
    // The lambda counts its calls through a reference, so the counter must outlive the sprite's
    // use of it.
    s->set_deferred_texture({16, 8}, [&made] {
        ++made;
        return make_texture(16, 8, {0, 1, 0, 1});
    });
    EXPECT_TRUE(test::near(s->rect().size, {16, 8}));
    test::step_frames(tree, 3);
    // Steps alone must not make the texture; only a draw asks for it.
    EXPECT_EQ(made, 0);
    // The second pass has a new list and a new builder, so the texture made in the first pass can
    // only have been kept by the sprite.
    for (int draw = 0; draw < 2; ++draw) {
        DrawList list;
        DrawListBuilder().build(tree, list);
        ASSERT_EQ(list.quad_count(), 1u);
        EXPECT_TRUE(test::near(quad_rect(list, 0).size, {16, 8}));
    }
    EXPECT_EQ(made, 1);
    EXPECT_EQ(s->texture()->width, 16);
    s->set_texture(nullptr);
    // Clearing the texture also drops the deferred size, so the sprite does not go on measuring 16
    // by 8.
    EXPECT_EQ(s->rect().size, Vec2{});
}

TEST(DrawList, CameraMovesTheWorldButNotTheLayers) {
    SceneTree tree;
    tree.system<Viewport>().set_visible_size(test::SCREEN);
    auto texture = make_texture(10, 10);
    auto* camera = tree.root().emplace_child<Camera2D>("Cam");
    camera->set_position({576.0 + 100.0, 324.0});
    camera->set_zoom({2.0, 2.0});
    camera->make_current();
    auto* world_sprite = tree.root().emplace_child<Sprite2D>("W");
    world_sprite->set_texture(texture);
    world_sprite->set_position({676.0, 324.0});  // at the camera: the screen centre
    auto* layer = tree.root().emplace_child<CanvasLayer>("HUD");
    auto* hud = layer->emplace_child<Sprite2D>("H");
    hud->set_texture(texture);
    // With centring off the position is the top left corner, so the check below can expect x = 5
    // directly.
    hud->set_centered(false);
    hud->set_position({5.0, 5.0});

    DrawList list;
    DrawListBuilder().build(tree, list);
    ASSERT_EQ(list.quad_count(), 2u);
    const Rect2 w = quad_rect(list, 0);  // the world first, then the layer above it
    EXPECT_NEAR(w.position.x + w.size.x / 2, 576.0, 1e-6);
    EXPECT_NEAR(w.position.y + w.size.y / 2, 324.0, 1e-6);
    EXPECT_NEAR(w.size.x, 20.0, 1e-6);  // twice as big at zoom 2
    const Rect2 h = quad_rect(list, 1);
    // With the camera's mapping applied, the corner would be at (5 - 676) * 2 + 576 = -766 and the
    // sprite 20 wide.
    EXPECT_NEAR(h.position.x, 5.0, 1e-6);
    EXPECT_NEAR(h.size.x, 10.0, 1e-6);
}

TEST(DrawList, HiddenSubtreesTransparentItemsAndOpacityDownTheTree) {
    SceneTree tree;
    auto texture = make_texture(4, 4);
    auto* parent = tree.root().emplace_child<Sprite2D>("P");
    parent->set_texture(texture);
    parent->set_opacity(0.5);
    auto* child = parent->emplace_child<Sprite2D>("C");
    child->set_texture(texture);
    auto* hidden = tree.root().emplace_child<Sprite2D>("Hidden");
    hidden->set_texture(texture);
    hidden->hide();
    hidden->emplace_child<Sprite2D>("UnderHidden")->set_texture(texture);
    auto* gone = tree.root().emplace_child<Sprite2D>("Gone");
    gone->set_texture(texture);
    gone->set_opacity(0.0);

    DrawList list;
    DrawListBuilder().build(tree, list);
    // Only the parent and its child are left. The hidden sprite takes its child with it, and the
    // sprite with opacity 0 yields no quad at all, not a transparent one.
    ASSERT_EQ(list.quad_count(), 2u);
    EXPECT_FLOAT_EQ(list.vertices[0].a, 0.5f);
    EXPECT_FLOAT_EQ(list.vertices[6].a, 0.5f);  // inherited
}

TEST(DrawList, ZIndexOrdersSiblingsAndLayersOrderByIndex) {
    SceneTree tree;
    auto red = make_texture(2, 2, {1, 0, 0, 1});
    auto blue = make_texture(2, 2, {0, 0, 1, 1});
    // Both layers are added before the world sprites and the top one first, so tree order alone
    // would give the wrong result.
    auto* top_layer = tree.root().emplace_child<CanvasLayer>("Top");
    top_layer->set_layer(5);
    top_layer->emplace_child<Sprite2D>("T")->set_texture(blue);
    auto* low_layer = tree.root().emplace_child<CanvasLayer>("Low");
    low_layer->set_layer(-1);
    low_layer->emplace_child<Sprite2D>("L")->set_texture(red);
    auto* a = tree.root().emplace_child<Sprite2D>("A");
    a->set_texture(red);
    a->set_z_index(1);
    tree.root().emplace_child<Sprite2D>("B")->set_texture(blue);

    DrawList list;
    DrawListBuilder().build(tree, list);
    // Textures alternate along the expected order, so no two neighbours can merge and each batch
    // is one sprite.
    ASSERT_EQ(list.batches.size(), 4u);
    EXPECT_EQ(list.batches[0].texture, red.get());   // layer -1 below the world
    EXPECT_EQ(list.batches[1].texture, blue.get());  // B before A: A has the higher z
    EXPECT_EQ(list.batches[2].texture, red.get());
    EXPECT_EQ(list.batches[3].texture, blue.get());  // layer 5 on top
}

// Random trees of sprites with z indices (ties, negatives, z lists nested in z lists, plain nodes
// between), each sprite its own texture, drawn by one builder over several changes: the batches
// must follow a walk that stable-sorts every sibling list by z.
TEST(DrawList, ZIndexOrderMatchesAStableSortOfEverySiblingList) {
    // A fixed seed makes every run build the same trees, so a failure can be repeated from the
    // round and frame it reports.
    std::mt19937 rng(23);
    // Gives a number from 0 to n - 1; n must be above zero.
    const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 20; ++round) {
        SceneTree tree;
        // Starts with the root, so there is always a parent to pick from.
        std::vector<Node*> parents{&tree.root()};
        std::vector<Sprite2D*> sprites;
        std::vector<std::shared_ptr<const Texture>> textures;
        // Half under the root: sibling lists long enough for a sort to reorder ties.
        for (int i = 0; i < 80; ++i) {
            Node* parent =
                pick(2) == 0 ? &tree.root() : parents[static_cast<std::size_t>(pick(static_cast<int>(parents.size())))];
            if (pick(6) == 0) {
                parents.push_back(parent->emplace_child<Node>("Plain"));
                continue;
            }
            auto* s = parent->emplace_child<Sprite2D>("S");
            // One texture for each sprite keeps batches from merging, and the vector keeps the
            // textures alive for the pointer comparison.
            textures.push_back(make_texture(1, 1, {1, 0, 0, 1}));
            s->set_texture(textures.back());
            // Values run from -2 to 2 with extra weight on 0, which gives many ties, also with
            // plain nodes.
            s->set_z_index(pick(3) == 0 ? 0 : pick(5) - 2);
            sprites.push_back(s);
            parents.push_back(s);
        }
        // Lives across the frames of a round, so any order it has kept must be brought up to date
        // when z indices change.
        DrawListBuilder builder;
        DrawList list;
        for (int frame = 0; frame < 4; ++frame) {
            std::vector<const Texture*> expected;
            // The lambda is handed to itself as an argument because it can't name itself inside
            // its own body.
            const auto walk = [&](auto&& self, Node& node) -> void {
                std::vector<Node*> order;
                for (const auto& c : node.children()) order.push_back(c.get());
                // Ties must keep tree order, hence the stable sort. Plain nodes have no z index
                // and are sorted as if it were 0.
                std::stable_sort(order.begin(), order.end(), [](Node* a, Node* b) {
                    const auto* ca = as_canvas_item(a);
                    const auto* cb = as_canvas_item(b);
                    return (ca ? ca->z_index() : 0) < (cb ? cb->z_index() : 0);
                });
                for (Node* child : order) {
                    // The sprite is recorded before its children, as a parent is drawn beneath
                    // them. Plain nodes add nothing themselves but are still walked.
                    if (auto* s = dynamic_cast<Sprite2D*>(child)) expected.push_back(s->texture().get());
                    self(self, *child);
                }
            };
            walk(walk, tree.root());
            builder.build(tree, list);
            std::vector<const Texture*> drawn;
            for (const DrawBatch& b : list.batches) drawn.push_back(b.texture);
            ASSERT_EQ(drawn, expected) << "round " << round << ", frame " << frame;
            for (int k = 0; k < 5; ++k)
                sprites[static_cast<std::size_t>(pick(static_cast<int>(sprites.size())))]->set_z_index(pick(5) - 2);
        }
    }
}

// One builder across frames keeps its layer list; layers added, freed or given another index since
// the last frame must show as if built afresh.
TEST(DrawList, ReusedBuilderFollowsLayerChanges) {
    SceneTree tree;
    auto red = make_texture(2, 2, {1, 0, 0, 1});
    auto blue = make_texture(2, 2, {0, 0, 1, 1});
    auto green = make_texture(2, 2, {0, 1, 0, 1});
    auto* first = tree.root().emplace_child<CanvasLayer>("First");
    first->emplace_child<Sprite2D>("R")->set_texture(red);
    auto* second = tree.root().emplace_child<CanvasLayer>("Second");
    second->emplace_child<Sprite2D>("B")->set_texture(blue);
    DrawListBuilder builder;
    DrawList list;
    // Builds into the same list each time, so the comparison also shows that build() replaces the
    // old contents and does not append to them.
    auto order = [&] {
        builder.build(tree, list);
        std::vector<const Texture*> out;
        for (const DrawBatch& b : list.batches) out.push_back(b.texture);
        return out;
    };
    using Order = std::vector<const Texture*>;
    EXPECT_EQ(order(), (Order{red.get(), blue.get()}));  // equal indices keep tree order
    first->set_layer(3);
    // The second layer still has the default index of 1, so raising the first to 3 puts it on top.
    EXPECT_EQ(order(), (Order{blue.get(), red.get()}));
    first->set_layer(1);
    EXPECT_EQ(order(), (Order{red.get(), blue.get()}));
    // A layer inside another is placed by its own index, not its parent's: at -1 it is drawn
    // before the layer that holds it.
    auto* third = second->emplace_child<CanvasLayer>("Third");
    third->set_layer(-1);
    third->emplace_child<Sprite2D>("G")->set_texture(green);
    EXPECT_EQ(order(), (Order{green.get(), red.get(), blue.get()}));
    // The returned owner is dropped at once, so the layer and its sprite are destroyed here. The
    // builder must not reach them through the list it kept from the last build.
    tree.root().remove_child(first);
    EXPECT_EQ(order(), (Order{green.get(), blue.get()}));
}

// Records the modulate the builder gave it, beside what the item itself works out.
class TintProbe : public Node2D {
public:
    using Node2D::Node2D;
    // draw() is const, so the probe can't note the colour in an ordinary member and adds it to the
    // shared list.
    void draw(Canvas& canvas) const override { drawn.push_back({this, canvas.modulate()}); }
    struct Seen {
        const TintProbe* item;
        Color modulate;
    };
    // Shared by all probes and never emptied by them: clear it before each build. The item
    // pointers are good only as long as the tree of that round.
    static inline std::vector<Seen> drawn;
};

// Stricter than comparing values: 0.0 and -0.0 differ here. It relies on Color having no padding
// bytes, whose contents would be arbitrary.
bool same_bits(const Color& a, const Color& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The builder carries the modulates down the tree instead of asking each item to climb it: on
// random trees of items, plain nodes and layers, with white and coloured modulates, every item
// is drawn with exactly the colour effective_modulate() gives.
TEST(DrawList, ModulatesCarriedDownMatchEachItemsOwnChain) {
    std::mt19937 rng(7);
    const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // A third of the channels are exactly 1; the rest are fractions such as 500 / 997 that binary
    // can't hold exactly. Their products round, so multiplying in another order can change the
    // last bits, which the bitwise check would notice.
    const auto channel = [&] { return pick(3) == 0 ? 1.0 : pick(1000) / 997.0; };
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        SceneTree tree;
        std::vector<Node*> parents{&tree.root()};
        std::vector<TintProbe*> probes;
        for (int i = 0; i < 60; ++i) {
            Node* parent = parents[static_cast<std::size_t>(pick(static_cast<int>(parents.size())))];
            // Of eight kinds, one is a plain node and one a layer, both of which break the
            // modulate chain; the other six are probes.
            const int kind = pick(8);
            if (kind == 0) {
                parents.push_back(parent->emplace_child<Node>("N"));
            } else if (kind == 1) {
                auto* layer = parent->emplace_child<CanvasLayer>("L");
                layer->set_layer(pick(3) - 1);
                parents.push_back(layer);
            } else {
                auto* p = parent->emplace_child<TintProbe>("P");
                if (pick(2)) p->set_modulate({channel(), channel(), channel(), channel()});
                if (pick(3) == 0) p->set_self_modulate({channel(), channel(), channel(), channel()});
                probes.push_back(p);
                parents.push_back(p);
            }
        }
        TintProbe::drawn.clear();
        DrawList list;
        DrawListBuilder().build(tree, list);
        // Without this count, a build that drew nothing would pass, since the loop below would
        // have nothing to compare.
        EXPECT_EQ(TintProbe::drawn.size(), probes.size());
        for (const TintProbe::Seen& seen : TintProbe::drawn)
            EXPECT_TRUE(same_bits(seen.modulate, seen.item->effective_modulate()));
    }
}

TEST(DrawList, ShaderIntensityRidesOnTheVertices) {
    SceneTree tree;
    auto* s = tree.root().emplace_child<Sprite2D>("S");
    s->set_texture(make_texture(2, 2));
    s->set_shader_intensity(0.75);
    tree.root().emplace_child<Sprite2D>("Plain")->set_texture(make_texture(2, 2));
    DrawList list;
    DrawListBuilder().build(tree, list);
    ASSERT_EQ(list.quad_count(), 2u);
    EXPECT_FLOAT_EQ(list.vertices[0].effect, 0.75f);
    // Vertex 6 opens the second quad. A sprite with no intensity set carries a negative effect,
    // which tells it apart from the one above.
    EXPECT_LT(list.vertices[6].effect, 0.0f);
}

TEST(DrawList, ParticlesDrawWhereTheyWereEmitted) {
    SceneTree tree;
    auto* p = tree.root().emplace_child<Particles2D>("P");
    p->set_amount(8);
    p->set_explosiveness(1.0);
    p->set_one_shot(true);
    p->set_emitting(true);
    tree.step(1.0 / 60.0);
    DrawList list;
    DrawListBuilder().build(tree, list);
    EXPECT_EQ(list.quad_count(), static_cast<std::size_t>(p->alive_count()));
    // The count check above would also hold with no particles alive, so at least one is required.
    EXPECT_GT(list.quad_count(), 0u);
    EXPECT_LE(list.batches.size(), 1u);
}

// Particles are coloured as they are drawn, each by its own age on the ramp, with the colour
// settings of the last step: settings changed since show from the next step on.
TEST(DrawList, ParticlesShowTheColoursOfTheirLastStep) {
    SceneTree tree;
    auto* p = tree.root().emplace_child<Particles2D>("P");
    p->set_amount(2);  // emitted half a lifetime apart
    p->set_gravity({0, 0});
    p->set_color({1, 1, 1, 0.5});
    p->set_color_ramp({1, 0, 0, 1}, {0, 0, 1, 1});
    test::step_frames(tree, 45);
    ASSERT_EQ(p->alive_count(), 2);
    // Reads one vertex for each quad, the first of its six, as the particle's colour.
    const auto drawn = [&] {
        DrawList list;
        DrawListBuilder().build(tree, list);
        std::vector<Color> colours;
        for (std::size_t q = 0; q < list.quad_count(); ++q) {
            const DrawVertex& v = list.vertices[q * 6];
            colours.push_back({v.r, v.g, v.b, v.a});
        }
        return colours;
    };
    // The colours go through float as they do in the vertices, so the two lists can be compared
    // exactly. Dead particles keep their place in the array but yield no quad, so they are
    // skipped.
    const auto expected = [&] {
        std::vector<Color> colours;
        for (const Particle& particle : p->particles()) {
            if (!particle.alive) continue;
            const Color c = p->color_of(particle);
            colours.push_back({static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b),
                               static_cast<float>(c.a)});
        }
        return colours;
    };
    const std::vector<Color> first = drawn();
    EXPECT_EQ(first, expected());
    ASSERT_EQ(first.size(), 2u);
    EXPECT_NE(first[0].r, first[1].r);  // each by its own age
    for (const Color& c : first) {
        // At a fraction t along the ramp, red is 1 - t and blue is t, so they add up to 1 at any
        // age.
        EXPECT_NEAR(c.r + c.b, 1.0, 1e-6);  // red to blue
        // The ramp's alpha is 1 at both ends, so what is left is the 0.5 of the particle colour.
        EXPECT_FLOAT_EQ(c.a, 0.5f);
    }

    p->set_color({0, 1, 0, 1});
    p->clear_color_ramp();
    // The settings have changed but no step has run, so the colours must be those of the first
    // draw.
    EXPECT_EQ(drawn(), first);
    tree.step(1.0 / 60.0);
    // With the ramp gone age no longer matters, and both particles get the same plain colour.
    EXPECT_EQ(drawn(), (std::vector<Color>(2, Color{0, 1, 0, 1})));
}

}  // namespace
}  // namespace engine
