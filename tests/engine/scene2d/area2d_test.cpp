#include "engine/scene2d/area2d.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/scene2d/area_system.hpp"
#include "engine/scene2d/canvas_layer.hpp"
#include "scene2d_test_util.hpp"

namespace engine {
namespace {

using Events = std::vector<std::string>;

// Records every area event as "A+B" (A.area_entered(B)) or "A-B" (A.area_exited(B)).
class AreaTest : public ::testing::Test {
protected:
    Events log;  // declared before the tree: tree teardown still reports exits
    SceneTree tree;

    Area2D* make(const std::string& name, Vec2 position, Shape shape, Node* parent = nullptr) {
        auto* area = (parent ? parent : &tree.root())->emplace_child<Area2D>(name);
        area->set_position(position);
        area->add_shape(shape);
        area->area_entered.connect(*area, [this, area](Area2D* other) { log.push_back(area->name() + "+" + other->name()); });
        area->area_exited.connect(*area, [this, area](Area2D* other) { log.push_back(area->name() + "-" + other->name()); });
        return area;
    }

    // Steps one frame and returns its events, sorted.
    Events step() {
        tree.step(test::FRAME);
        return take();
    }
    Events take() {
        Events out;
        out.swap(log);
        std::sort(out.begin(), out.end());
        return out;
    }

    // Checks every directed pair against a brute force over the shapes; returns how many overlap.
    static std::size_t expect_brute_force_agrees(const std::vector<Area2D*>& areas) {
        std::size_t mismatches = 0, overlaps = 0;
        for (Area2D* a : areas)
            for (Area2D* b : areas) {
                if (a == b) continue;
                bool touching = false;
                for (const Shape& sa : a->shapes())
                    for (const Shape& sb : b->shapes())
                        touching = touching || shapes_overlap(sa, a->global_transform(), sb, b->global_transform());
                const bool expected = touching && a->can_detect(*b);
                overlaps += expected ? 1 : 0;
                mismatches += a->overlaps_area(b) != expected ? 1 : 0;
            }
        EXPECT_EQ(mismatches, 0u);
        return overlaps;
    }
};

const Vec2 FAR_AWAY{5000, 5000};

TEST_F(AreaTest, EnterAndExitForShapePairs) {
    struct Case {
        const char* name;
        Shape a;
        double a_degrees;
        Vec2 a_scale;
        Shape b;
        double b_degrees;
        Vec2 overlapping;  // where B overlaps A at the origin
        Vec2 near_miss;    // where their bounds meet but the shapes do not
    };
    const RectShape box{{20, 20}, {}};
    const RectShape bar{{40, 4}, {}};
    const std::vector<Case> cases = {
        {"circle-circle", CircleShape{10, {}}, 0, {1, 1}, CircleShape{5, {}}, 0, {14, 0}, {11, 11}},
        {"scaled circle-circle", CircleShape{1, {}}, 0, {10, 10}, CircleShape{5, {}}, 0, {14, 0}, {11, 11}},
        {"circle-rect", CircleShape{10, {}}, 0, {1, 1}, box, 0, {19, 0}, {18, 18}},
        {"circle-rotated rect", CircleShape{5, {}}, 0, {1, 1}, box, 45, {19, 0}, {13, 13}},
        {"rotated rect-rect", box, 45, {1, 1}, box, 0, {23, 0}, {22, 22}},
        {"rotated parallel bars", bar, 30, {1, 1}, bar, 30, {-1.5, 2.598}, {-2.5, 4.330}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Area2D* a = make("A", {0, 0}, c.a);
        a->set_rotation_degrees(c.a_degrees);
        a->set_scale(c.a_scale);
        Area2D* b = make("B", FAR_AWAY, c.b);
        b->set_rotation_degrees(c.b_degrees);
        EXPECT_EQ(step(), Events{});

        b->set_position(c.near_miss);
        EXPECT_EQ(step(), Events{});
        b->set_position(c.overlapping);
        EXPECT_EQ(step(), (Events{"A+B", "B+A"}));
        EXPECT_EQ(step(), Events{});  // still overlapping: no repeat
        b->set_position(c.near_miss);
        EXPECT_EQ(step(), (Events{"A-B", "B-A"}));

        a->queue_free();
        b->queue_free();
        step();
    }
}

TEST_F(AreaTest, MasksAndFlagsDecideWhoSeesWhom) {
    struct Case {
        const char* name;
        uint32_t a_layer, a_mask, b_layer, b_mask;
        bool a_monitoring, a_monitorable, b_monitoring, b_monitorable;
        Events expected;
    };
    const std::vector<Case> cases = {
        {"defaults", 1, 1, 1, 1, true, true, true, true, {"A+B", "B+A"}},
        {"A's mask misses B's layer", 1, 2, 1, 1, true, true, true, true, {"B+A"}},
        {"B's mask misses A's layer", 2, 1, 1, 1, true, true, true, true, {"A+B"}},
        {"crossed layers", 2, 4, 4, 2, true, true, true, true, {"A+B", "B+A"}},
        {"shared higher bit", 8, 8, 8, 8, true, true, true, true, {"A+B", "B+A"}},
        {"empty masks", 1, 0, 1, 0, true, true, true, true, {}},
        {"A not monitoring", 1, 1, 1, 1, false, true, true, true, {"B+A"}},
        {"A not monitorable", 1, 1, 1, 1, true, false, true, true, {"A+B"}},
        {"neither monitoring", 1, 1, 1, 1, false, true, false, true, {}},
        {"neither monitorable", 1, 1, 1, 1, true, false, true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Area2D* a = make("A", {0, 0}, CircleShape{10, {}});
        Area2D* b = make("B", {5, 0}, CircleShape{10, {}});
        a->set_collision_layer(c.a_layer);
        a->set_collision_mask(c.a_mask);
        b->set_collision_layer(c.b_layer);
        b->set_collision_mask(c.b_mask);
        a->set_monitoring(c.a_monitoring);
        a->set_monitorable(c.a_monitorable);
        b->set_monitoring(c.b_monitoring);
        b->set_monitorable(c.b_monitorable);
        EXPECT_EQ(step(), c.expected);
        EXPECT_EQ(a->overlaps_area(b), std::count(c.expected.begin(), c.expected.end(), "A+B") == 1);
        EXPECT_EQ(b->overlaps_area(a), std::count(c.expected.begin(), c.expected.end(), "B+A") == 1);

        // Leaving: each side that saw the other is told.
        b->set_position(FAR_AWAY);
        Events exits = c.expected;
        for (std::string& e : exits) e[1] = '-';
        EXPECT_EQ(step(), exits);
        a->queue_free();
        b->queue_free();
        step();
    }
}

TEST_F(AreaTest, TurningDetectionOffEndsOverlapsOnTheNextStep) {
    Area2D* a = make("A", {0, 0}, CircleShape{10, {}});
    Area2D* b = make("B", {5, 0}, CircleShape{10, {}});
    ASSERT_EQ(step(), (Events{"A+B", "B+A"}));

    a->set_monitoring(false);
    EXPECT_EQ(step(), Events{"A-B"});
    EXPECT_TRUE(a->get_overlapping_areas().empty());
    EXPECT_TRUE(b->overlaps_area(a));

    a->set_monitorable(false);
    EXPECT_EQ(step(), Events{"B-A"});
    a->set_monitoring(true);
    a->set_monitorable(true);
    EXPECT_EQ(step(), (Events{"A+B", "B+A"}));

    b->set_shape_disabled(0, true);
    EXPECT_EQ(step(), (Events{"A-B", "B-A"}));
    b->set_shape_disabled(0, false);
    EXPECT_EQ(step(), (Events{"A+B", "B+A"}));
    b->clear_shapes();
    EXPECT_EQ(step(), (Events{"A-B", "B-A"}));
    b->add_shape(RectShape{{4, 4}, {-5, 0}});
    EXPECT_EQ(step(), (Events{"A+B", "B+A"}));
}

// An area that neither looks nor shows is left out of the step entirely; moved while so, it must
// be met where it is once it takes part again.
TEST_F(AreaTest, AnAreaThatMeetsNothingIsMetWhereItIsWhenItCanAgain) {
    Area2D* a = make("A", {0, 0}, CircleShape{10, {}});
    make("B", {5, 0}, CircleShape{10, {}});
    make("C", {1000, 0}, CircleShape{10, {}});
    ASSERT_EQ(step(), (Events{"A+B", "B+A"}));

    a->set_monitoring(false);
    a->set_monitorable(false);
    EXPECT_EQ(step(), (Events{"A-B", "B-A"}));
    a->set_position({1005, 0});
    EXPECT_EQ(step(), Events{});
    a->set_collision_layer(0);
    a->set_monitoring(true);
    a->set_monitorable(true);
    a->set_collision_mask(0);
    EXPECT_EQ(step(), Events{});  // no layer to show and no mask to look with: still nothing

    a->set_collision_mask(1);
    EXPECT_EQ(step(), Events{"A+C"});
    a->set_collision_layer(1);
    EXPECT_EQ(step(), Events{"C+A"});
}

TEST_F(AreaTest, OverlapQueriesListWhatWasReported) {
    Area2D* a = make("A", {0, 0}, CircleShape{10, {}});
    Area2D* b = make("B", {5, 0}, CircleShape{10, {}});
    Area2D* c = make("C", {-5, 0}, CircleShape{10, {}});
    Area2D* d = make("D", {500, 0}, CircleShape{10, {}});
    // Nothing is reported before the first fixed step.
    EXPECT_FALSE(a->has_overlapping_areas());
    step();
    std::vector<Area2D*> seen = a->get_overlapping_areas();
    std::sort(seen.begin(), seen.end());
    std::vector<Area2D*> expected{b, c};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(a->overlaps_area(b));
    EXPECT_FALSE(a->overlaps_area(d));
    EXPECT_FALSE(a->overlaps_area(nullptr));
    EXPECT_FALSE(a->overlaps_area(a));
    EXPECT_FALSE(d->has_overlapping_areas());
    EXPECT_EQ(tree.system<AreaSystem>().area_count(), 4u);
}

TEST_F(AreaTest, AreaLeavingTheTreeGivesExitsToOthersOnly) {
    Area2D* a = make("A", {0, 0}, CircleShape{10, {}});
    auto* holder = tree.root().emplace_child<Node2D>("Holder");
    Area2D* b = make("B", {5, 0}, CircleShape{10, {}}, holder);
    ASSERT_EQ(step(), (Events{"A+B", "B+A"}));

    // Removing an ancestor takes the area out with it; the exit comes at once.
    auto owned = tree.root().remove_child(holder);
    EXPECT_EQ(take(), Events{"A-B"});
    EXPECT_FALSE(a->has_overlapping_areas());
    EXPECT_FALSE(b->has_overlapping_areas());
    EXPECT_EQ(step(), Events{});

    tree.root().add_child(std::move(owned));
    EXPECT_EQ(step(), (Events{"A+B", "B+A"}));

    b->queue_free();
    EXPECT_EQ(step(), Events{"A-B"});
    EXPECT_EQ(step(), Events{});
    EXPECT_EQ(tree.system<AreaSystem>().area_count(), 1u);
}

TEST_F(AreaTest, QueueFreeInsideItsOwnEnteredHandler) {
    Area2D* a = make("A", {0, 0}, CircleShape{10, {}});
    Area2D* b = make("B", {1, 0}, CircleShape{10, {}});
    Area2D* c = make("C", {-1, 0}, CircleShape{10, {}});
    a->area_entered.connect(*a, [a](Area2D*) { a->queue_free(); });
    // A stays for the rest of the frame, so every report is made; then the others see it leave.
    EXPECT_EQ(step(), (Events{"A+B", "A+C", "B+A", "B+C", "B-A", "C+A", "C+B", "C-A"}));
    EXPECT_EQ(step(), Events{});
    EXPECT_EQ(b->get_overlapping_areas(), std::vector<Area2D*>{c});
    EXPECT_EQ(tree.system<AreaSystem>().area_count(), 2u);
}

TEST_F(AreaTest, DestroyedInsideItsOwnEnteredHandler) {
    Area2D* a = make("A", {0, 0}, CircleShape{10, {}});
    Area2D* b = make("B", {1, 0}, CircleShape{10, {}});
    Area2D* c = make("C", {-1, 0}, CircleShape{10, {}});
    // Whoever reports first, the area is destroyed in the middle of the step's reports.
    for (Area2D* area : {a, b, c})
        area->area_entered.connect(*area, [area](Area2D*) {
            if (area->name() == "A") area->parent()->remove_child(area);  // the owner drops it here
        });
    const Events events = step();
    auto count = [&](const std::string& e) { return std::count(events.begin(), events.end(), e); };
    // A heard exactly one report: the one it died in.
    EXPECT_EQ(count("A+B") + count("A+C"), 1);
    EXPECT_EQ(count("A-B") + count("A-C"), 0);
    // Whoever had been told about A was told it left; B and C still met.
    EXPECT_EQ(count("B+A"), count("B-A"));
    EXPECT_EQ(count("C+A"), count("C-A"));
    EXPECT_EQ(count("B+C"), 1);
    EXPECT_EQ(count("C+B"), 1);
    EXPECT_EQ(step(), Events{});
    EXPECT_TRUE(b->overlaps_area(c));
    EXPECT_EQ(b->get_overlapping_areas().size(), 1u);
    EXPECT_EQ(tree.system<AreaSystem>().area_count(), 2u);
}

TEST_F(AreaTest, ReplacedInsideAHandlerTheNewcomerInheritsNothing) {
    Area2D* a = make("A", {0, 0}, CircleShape{10, {}});
    make("B", {1, 0}, CircleShape{10, {}});
    make("C", {-1, 0}, CircleShape{10, {}});
    bool replaced = false;
    a->area_entered.connect(*a, [&, a](Area2D*) {
        if (std::exchange(replaced, true)) return;
        a->parent()->remove_child(a);
        // Joins while the step is still reporting; far from everyone.
        make("N", FAR_AWAY, CircleShape{10, {}});
    });
    const Events events = step();
    for (const std::string& e : events) EXPECT_EQ(e.find('N'), std::string::npos) << e;
    EXPECT_EQ(step(), Events{});
    EXPECT_FALSE(tree.root().get_node_as<Area2D>("N")->has_overlapping_areas());
}

TEST_F(AreaTest, HandlersThatMoveOrSilenceOthersDoNotSkipTheRest) {
    Area2D* a = make("A", {0, 0}, CircleShape{10, {}});
    Area2D* b = make("B", {1, 0}, CircleShape{10, {}});
    Area2D* c = make("C", {-1, 0}, CircleShape{10, {}});
    Area2D* d = make("D", {0, 1}, CircleShape{10, {}});
    bool once = false;
    // Areas report in the order they joined, so A's first report comes before anyone else's.
    a->area_entered.connect(*a, [&](Area2D*) {
        if (std::exchange(once, true)) return;
        c->set_monitoring(false);  // C's own reports this step are dropped, so it never needs exits
        b->set_position(FAR_AWAY);
        d->queue_free();
    });
    EXPECT_EQ(step(), (Events{"A+B", "A+C", "A+D", "A-D", "B+A", "B+C", "B+D", "B-D", "D+A", "D+B", "D+C"}));
    EXPECT_FALSE(c->has_overlapping_areas());
    EXPECT_EQ(step(), (Events{"A-B", "B-A", "B-C"}));
}

TEST_F(AreaTest, SteppingTheTreeInsideAHandlerIsSafe) {
    Area2D* a = make("A", {0, 0}, CircleShape{10, {}});
    make("B", {1, 0}, CircleShape{10, {}});
    make("C", {-1, 0}, CircleShape{10, {}});
    bool nested = false;
    a->area_entered.connect(*a, [&](Area2D*) {
        if (std::exchange(nested, true)) return;
        tree.step(test::FRAME);  // its overlap step is skipped rather than run inside this one
    });
    EXPECT_EQ(step(), (Events{"A+B", "A+C", "B+A", "B+C", "C+A", "C+B"}));
    EXPECT_EQ(step(), Events{});
}

TEST_F(AreaTest, PausedAreasKeepTheirOverlapsUntilTheyRunAgain) {
    Area2D* a = make("A", {0, 0}, CircleShape{10, {}});
    Area2D* b = make("B", {5, 0}, CircleShape{10, {}});
    Area2D* always_1 = make("X", {1000, 0}, CircleShape{10, {}});
    Area2D* always_2 = make("Y", {1500, 0}, CircleShape{10, {}});
    always_1->set_process_mode(ProcessMode::Always);
    always_2->set_process_mode(ProcessMode::Always);
    ASSERT_EQ(step(), (Events{"A+B", "B+A"}));

    tree.set_paused(true);
    b->set_position(FAR_AWAY);
    make("C", {-5, 0}, CircleShape{10, {}});
    always_2->set_position({1005, 0});
    // Paused areas neither leave nor meet anything; areas that always run go on as usual.
    EXPECT_EQ(step(), (Events{"X+Y", "Y+X"}));
    EXPECT_EQ(step(), Events{});
    EXPECT_TRUE(a->overlaps_area(b));

    tree.set_paused(false);
    EXPECT_EQ(step(), (Events{"A+C", "A-B", "B-A", "C+A"}));
}

TEST_F(AreaTest, BadShapesAndTransformsDoNotCrashOrOverlap) {
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double INF = std::numeric_limits<double>::infinity();
    make("A", {0, 0}, CircleShape{10, {}});
    make("NoShapes", {0, 0}, CircleShape{1, {}})->clear_shapes();
    make("NaNRadius", {0, 0}, CircleShape{NaN, {}});
    make("InfSize", {0, 0}, RectShape{{INF, 1}, {}});
    make("Flat", {0, 0}, RectShape{{5, 5}, {}})->set_scale({0, 0});
    Area2D* huge = make("Huge", {0, 0}, CircleShape{1e300, {}});
    huge->set_scale({1e300, 1e300});
    Area2D* shaky = make("Shaky", {0, 0}, CircleShape{1, {}});
    shaky->set_position({NaN, NaN});  // ignored: it stays at the origin
    EXPECT_FALSE(shaky->set_shape(5, CircleShape{1, {}}));
    EXPECT_FALSE(shaky->set_shape_disabled(5, true));
    EXPECT_EQ(step(), (Events{"A+Shaky", "Shaky+A"}));
}

TEST_F(AreaTest, BroadPhaseTestsOnlyNearbyPairs) {
    // A 20 x 10 grid, 50 apart, radius 30: each area overlaps its four side neighbours, and the
    // diagonal neighbours' bounds meet without the circles doing so.
    for (int i = 0; i < 200; ++i)
        make("G" + std::to_string(i), {50.0 * (i % 20), 50.0 * (i / 20)}, CircleShape{30, {}});
    step();
    const AreaSystem::StepStats& stats = tree.system<AreaSystem>().last_step_stats();
    EXPECT_EQ(stats.areas, 200u);
    EXPECT_EQ(stats.overlaps, 2u * (19 * 10 + 20 * 9));
    // Side and diagonal neighbours only, far below the 19,900 pairs of a brute force.
    EXPECT_LE(stats.exact_tests, 19u * 10 + 20 * 9 + 2 * 19 * 9);
}

// The sweep meets only areas whose layers and masks can see each other, per kind of area; a few
// kinds, kinds that share layer bits, and more kinds than it tells apart must all agree with a
// brute force.
TEST_F(AreaTest, MatchesABruteForceOnARandomScene) {
    struct Case {
        const char* name;
        std::vector<uint32_t> layers, masks;
    };
    const Case cases[] = {
        {"few kinds", {1, 2}, {0, 2}},
        {"shared bits", {1, 3, 6}, {2, 4, 5}},
        {"past the kinds told apart", {1, 2, 3}, {0, 1, 2, 3}},
        {"single bits", {1, 2, 4, 8, 16}, {0, 1, 2, 4, 8, 16, 31}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Random rng(1234);
        Node* scene = tree.root().emplace_child<Node>("Scene");
        std::vector<Area2D*> areas;
        auto scatter = [&](Area2D* area) {
            area->set_position({rng.randf_range(0, 800), rng.randf_range(0, 800)});
            area->set_rotation(rng.randf_range(-3.2, 3.2));
            const double s = rng.randf_range(0.5, 2.0);
            area->set_scale({s, s});
        };
        auto pick = [&](const std::vector<uint32_t>& from) {
            return from[static_cast<std::size_t>(rng.randi_range(0, static_cast<int64_t>(from.size()) - 1))];
        };
        for (int i = 0; i < 150; ++i) {
            const Shape shape = rng.randf() < 0.5
                                    ? Shape{CircleShape{rng.randf_range(2, 30), {}}}
                                    : Shape{RectShape{{rng.randf_range(2, 60), rng.randf_range(2, 60)}, {}}};
            Area2D* area = make("R" + std::to_string(i), {}, shape, scene);
            if (rng.randf() < 0.3) area->add_shape(CircleShape{rng.randf_range(2, 20), {rng.randf_range(-30, 30), 0}});
            area->set_collision_layer(pick(c.layers));
            area->set_collision_mask(pick(c.masks));
            if (rng.randf() < 0.1) area->set_monitoring(false);
            if (rng.randf() < 0.1) area->set_monitorable(false);
            scatter(area);
            areas.push_back(area);
        }
        auto check = [&] {
            EXPECT_GT(expect_brute_force_agrees(areas), 20u);  // the scene is dense enough to mean something
        };
        step();
        check();
        for (Area2D* a : areas) scatter(a);
        step();
        check();
        scene->queue_free();
        step();
    }
}

// The system keeps an area's placed shapes while its transform stays the same, so moves that
// reach a still area only through its ancestors must still count.
TEST_F(AreaTest, StillAreasMoveWithTheirAncestors) {
    struct Case {
        const char* name;
        Vec2 area_at;  // under the innermost holder
        std::function<void(Node2D& outer, Node2D& inner, CanvasLayer& layer)> change;
    };
    const std::vector<Case> cases = {
        {"parent moves", {0, 0}, [](Node2D&, Node2D& inner, CanvasLayer&) { inner.set_position({-1000, 0}); }},
        {"grandparent moves", {0, 0}, [](Node2D& outer, Node2D&, CanvasLayer&) { outer.set_position({0, 0}); }},
        {"parent turns half round", {500, 0}, [](Node2D&, Node2D& inner, CanvasLayer&) { inner.set_rotation_degrees(180); }},
        {"parent scales", {-1000, 0}, [](Node2D&, Node2D& inner, CanvasLayer&) { inner.set_scale({2, 2}); }},
        {"layer moves", {0, 0}, [](Node2D&, Node2D&, CanvasLayer& layer) { layer.set_offset({-1000, 0}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // layer / outer / inner / A, with A at (1000, 0) in the layer's space; B at the origin of
        // the world.
        auto* layer = tree.root().emplace_child<CanvasLayer>("Layer");
        auto* outer = layer->emplace_child<Node2D>("Outer");
        outer->set_position({1000, 0});
        auto* inner = outer->emplace_child<Node2D>("Inner");
        inner->set_position({-c.area_at.x, 0});
        make("A", c.area_at, CircleShape{10, {}}, inner);
        Area2D* b = make("B", {0, 0}, CircleShape{10, {}});
        ASSERT_EQ(step(), Events{});
        EXPECT_EQ(step(), Events{});  // a step with nothing moving, so the placed shapes are kept

        c.change(*outer, *inner, *layer);
        EXPECT_EQ(step(), (Events{"A+B", "B+A"}));
        outer->set_position({5000, 0});
        EXPECT_EQ(step(), (Events{"A-B", "B-A"}));

        tree.root().remove_child(layer);
        tree.root().remove_child(b);
    }
}

TEST_F(AreaTest, ReparentedAreasAreSeenWhereTheyNowAre) {
    auto* near = tree.root().emplace_child<Node2D>("Near");
    auto* far = tree.root().emplace_child<Node2D>("Far");
    far->set_position(FAR_AWAY);
    Area2D* a = make("A", {0, 0}, CircleShape{10, {}}, far);
    make("B", {5, 0}, CircleShape{10, {}});
    ASSERT_EQ(step(), Events{});

    // Its local position stays, so it lands next to B.
    a->reparent(near, false);
    EXPECT_EQ(step(), (Events{"A+B", "B+A"}));
    // Leaving the tree ends B's view at once; the global position is kept, so they meet again.
    a->reparent(far, true);
    EXPECT_EQ(take(), Events{"B-A"});
    EXPECT_EQ(step(), (Events{"A+B", "B+A"}));
    // Its new parent moving takes it along.
    far->set_position({0, 0});
    EXPECT_EQ(step(), (Events{"A-B", "B-A"}));
}

TEST_F(AreaTest, ShapeChangesOnAStillAreaTakeEffect) {
    Area2D* a = make("A", {0, 0}, CircleShape{10, {}});
    make("B", {50, 0}, CircleShape{10, {}});
    ASSERT_EQ(step(), Events{});
    ASSERT_EQ(step(), Events{});

    const Events enter{"A+B", "B+A"}, exit{"A-B", "B-A"};
    struct Step {
        const char* name;
        std::function<void()> change;
        Events expected;
    };
    const std::vector<Step> steps = {
        {"circle grown to reach B", [&] { a->set_shape(0, CircleShape{45, {}}); }, enter},
        {"replaced by a small box", [&] { a->set_shape(0, RectShape{{20, 20}, {}}); }, exit},
        {"a second shape reaching B", [&] { a->add_shape(CircleShape{10, {45, 0}}); }, enter},
        {"it is disabled", [&] { a->set_shape_disabled(1, true); }, exit},
        {"a third, added after a disabled one, starts enabled", [&] { a->add_shape(CircleShape{10, {40, 0}}); }, enter},
        {"the third off as the second comes back", [&] {
             a->set_shape_disabled(2, true);
             a->set_shape_disabled(1, false);
         }, {}},
        {"both off", [&] { a->set_shape_disabled(1, true); }, exit},
        {"the third back", [&] { a->set_shape_disabled(2, false); }, enter},
        {"cleared", [&] { a->clear_shapes(); }, exit},
        {"a new first shape, with no flag left from before", [&] { a->add_shape(CircleShape{45, {}}); }, enter},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.change();
        EXPECT_EQ(step(), s.expected);
    }
    EXPECT_FALSE(a->is_shape_disabled(0));
}

// Whether an area takes part is kept between steps; a process mode changed above it, with nothing
// moving, must reach it all the same.
TEST_F(AreaTest, ProcessModeChangesAboveAStillAreaReachIt) {
    auto* holder = tree.root().emplace_child<Node2D>("Holder");
    Area2D* a = make("A", {0, 0}, CircleShape{10, {}}, holder);
    Area2D* b = make("B", {5, 0}, CircleShape{10, {}});
    ASSERT_EQ(step(), (Events{"A+B", "B+A"}));

    holder->set_process_mode(ProcessMode::Disabled);
    b->set_position(FAR_AWAY);
    make("C", {-5, 0}, CircleShape{10, {}});
    // A is held as it was: no exit from B, no meeting C.
    EXPECT_EQ(step(), Events{});
    EXPECT_TRUE(a->overlaps_area(b));

    holder->set_process_mode(ProcessMode::Inherit);
    EXPECT_EQ(step(), (Events{"A+C", "A-B", "B-A", "C+A"}));

    // Pausing the tree stops A; an ancestor that always runs carries it on.
    holder->set_process_mode(ProcessMode::Always);
    tree.set_paused(true);
    b->set_position({0, 5});
    EXPECT_EQ(step(), Events{});
    holder->set_process_mode(ProcessMode::Pausable);
    holder->set_process_mode(ProcessMode::Always);
    a->set_position({0, 3});
    EXPECT_EQ(step(), Events{});
    tree.set_paused(false);
    EXPECT_EQ(step(), (Events{"A+B", "B+A", "B+C", "C+B"}));
}

TEST_F(AreaTest, AnAreaTakingAFreedSlotStartsFromItsOwnPlace) {
    Area2D* a = make("A", {0, 0}, CircleShape{10, {}});
    Area2D* b = make("B", {5, 0}, CircleShape{10, {}});
    ASSERT_EQ(step(), (Events{"A+B", "B+A"}));

    // Freed and replaced between steps: the newcomer gets A's slot but none of its placement.
    tree.root().remove_child(a);
    EXPECT_EQ(take(), Events{"B-A"});
    Area2D* n = make("N", FAR_AWAY, RectShape{{4, 4}, {}});
    EXPECT_EQ(step(), Events{});
    EXPECT_FALSE(b->has_overlapping_areas());
    n->set_position({10, 0});
    EXPECT_EQ(step(), (Events{"B+N", "N+B"}));
}

// The sweep order is kept between steps and touched up; areas passing each other, joining and
// leaving, and a change of the sweep axis must not make it miss or invent a pair.
TEST_F(AreaTest, MatchesABruteForceWhileAreasCrossEachOther) {
    Random rng(99);
    std::vector<Area2D*> areas;
    std::vector<Vec2> velocity;
    for (int i = 0; i < 60; ++i) {
        Area2D* area = make("M" + std::to_string(i), {rng.randf_range(0, 1200), rng.randf_range(0, 100)},
                            i % 3 ? Shape{CircleShape{rng.randf_range(5, 25), {}}} : Shape{RectShape{{30, 12}, {}}});
        area->set_collision_mask(static_cast<uint32_t>(rng.randi_range(0, 3)));
        areas.push_back(area);
        // Half go right and half left, so they keep passing each other along the wide axis.
        velocity.push_back({(i % 2 ? 1.0 : -1.0) * rng.randf_range(5, 40), rng.randf_range(-2, 2)});
    }
    std::size_t overlaps = 0;
    for (int frame = 0; frame < 80; ++frame) {
        SCOPED_TRACE(frame);
        if (frame == 40) {
            // Stood on end: now they are spread along y and cross along it.
            for (std::size_t i = 0; i < areas.size(); ++i) {
                const Vec2 p = areas[i]->position();
                areas[i]->set_position({p.y, p.x});
                velocity[i] = {velocity[i].y, velocity[i].x};
            }
        }
        for (std::size_t i = 0; i < areas.size(); ++i) {
            areas[i]->translate(velocity[i]);
            areas[i]->rotate(0.05 * static_cast<double>(i % 4));
        }
        if (frame % 9 == 0) areas[static_cast<std::size_t>(frame) % areas.size()]->set_monitorable(frame % 18 == 0);
        if (frame % 13 == 5) {
            // One leaves the tree and a newcomer joins where it was.
            Area2D* gone = areas[static_cast<std::size_t>(frame) % areas.size()];
            const Vec2 at = gone->position();
            gone->queue_free();
            areas[static_cast<std::size_t>(frame) % areas.size()] = make("J" + std::to_string(frame), at, CircleShape{20, {}});
        }
        step();
        overlaps += expect_brute_force_agrees(areas);
    }
    EXPECT_GT(overlaps, 200u);  // enough meetings over the run to mean something
}

}  // namespace
}  // namespace engine
