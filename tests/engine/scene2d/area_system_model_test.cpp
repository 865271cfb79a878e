// The overlap system against a brute force over every pair of areas, frame by frame, through a
// random run of everything that can change under it: areas joining, moving, changing parent and
// leaving, their holders moving, masks, flags and shapes changing, process modes and the pause.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/scene2d/area2d.hpp"
#include "engine/scene2d/canvas_layer.hpp"
#include "engine/scene2d/node2d.hpp"
#include "scene2d_test_util.hpp"

namespace engine {
namespace {

class ModelArea;

// What the system should report, worked out from the areas alone. It numbers the areas the way
// the system does (a leaving area's number is the next one given out), since both report a
// step's exits and then its enters in order of observer, then other.
struct Model {
    std::vector<std::string> log;       // what the areas reported
    std::vector<std::string> expected;  // what the model says they should have
    std::vector<ModelArea*> by_number;
    std::vector<uint32_t> free;
    std::set<uint64_t> current;  // (observer << 32) | other

    static uint64_t key(uint32_t observer, uint32_t other) { return (uint64_t{observer} << 32) | other; }
    void join(ModelArea* area);
    void leave(ModelArea* area);
    void step();
};

class ModelArea : public Area2D {
public:
    ModelArea(Model& model, int id) : Area2D("M" + std::to_string(id)), model_(model), id_(std::to_string(id)) {
        area_entered.connect(*this, [this](Area2D* other) { report("+", other); });
        area_exited.connect(*this, [this](Area2D* other) { report("-", other); });
        // After the system's own exit handling, which was connected first.
        tree_exiting.connect(*this, [this] { model_.leave(this); });
    }

    void enter_tree() override {
        Area2D::enter_tree();
        model_.join(this);
    }

    std::string event(const char* sign, const ModelArea& other) const {
        return std::string(id_).append(sign).append(other.id_);
    }

    uint32_t number = 0;

private:
    void report(const char* sign, Area2D* other) { model_.log.push_back(event(sign, *static_cast<ModelArea*>(other))); }

    Model& model_;
    std::string id_;
};

void Model::join(ModelArea* area) {
    if (free.empty()) {
        area->number = static_cast<uint32_t>(by_number.size());
        by_number.push_back(area);
    } else {
        area->number = free.back();
        free.pop_back();
        by_number[area->number] = area;
    }
}

void Model::leave(ModelArea* area) {
    const uint32_t n = area->number;
    for (auto it = current.begin(); it != current.end();) {
        const auto observer = static_cast<uint32_t>(*it >> 32), other = static_cast<uint32_t>(*it);
        if (observer != n && other != n) {
            ++it;
            continue;
        }
        // Its own view goes silently; the others are told at once.
        if (other == n) expected.push_back(by_number[observer]->event("-", *area));
        it = current.erase(it);
    }
    by_number[n] = nullptr;
    free.push_back(n);
}

bool touching(const Area2D& a, const Area2D& b) {
    for (std::size_t i = 0; i < a.shapes().size(); ++i)
        for (std::size_t j = 0; j < b.shapes().size(); ++j)
            if (!a.is_shape_disabled(i) && !b.is_shape_disabled(j) &&
                shapes_overlap(a.shapes()[i], a.global_transform(), b.shapes()[j], b.global_transform()))
                return true;
    return false;
}

void Model::step() {
    std::set<uint64_t> next;
    for (ModelArea* a : by_number)
        for (ModelArea* b : by_number)
            if (a && b && a != b && a->can_process() && b->can_process() && a->can_detect(*b) && touching(*a, *b))
                next.insert(key(a->number, b->number));
    std::vector<uint64_t> exits, enters;
    for (uint64_t k : current)
        if (!next.count(k) && by_number[k >> 32]->can_process() && by_number[static_cast<uint32_t>(k)]->can_process())
            exits.push_back(k);
    for (uint64_t k : next)
        if (!current.count(k)) enters.push_back(k);
    for (uint64_t k : exits) {
        expected.push_back(by_number[k >> 32]->event("-", *by_number[static_cast<uint32_t>(k)]));
        current.erase(k);
    }
    for (uint64_t k : enters) {
        expected.push_back(by_number[k >> 32]->event("+", *by_number[static_cast<uint32_t>(k)]));
        current.insert(k);
    }
}

class AreaSystemModel : public ::testing::TestWithParam<int> {
protected:
    Model model;  // declared before the tree: its teardown still reports to the areas
    SceneTree tree;
};

TEST_P(AreaSystemModel, ReportsWhatABruteForceFindsInTheSameOrder) {
    // Crowds on both sides of the count where the sweep starts telling kinds of area apart.
    const int crowd = GetParam();
    Random rng(static_cast<uint64_t>(crowd) * 7919 + 17);
    auto below = [&](std::size_t n) {
        return static_cast<std::size_t>(rng.randi_range(0, static_cast<int64_t>(n) - 1));
    };
    auto chance = [&](double p) { return rng.randf() < p; };
    const uint32_t bits[] = {0, 1, 2, 3, 4, 5, 6};

    // Holders: two under the world, one nested, one in a canvas layer.
    std::vector<Node2D*> holders;
    holders.push_back(tree.root().emplace_child<Node2D>("H0"));
    holders.push_back(tree.root().emplace_child<Node2D>("H1"));
    holders.push_back(holders[1]->emplace_child<Node2D>("H2"));
    auto* layer = tree.root().emplace_child<CanvasLayer>("Layer");
    holders.push_back(layer->emplace_child<Node2D>("H3"));

    auto random_shape = [&]() -> Shape {
        const Vec2 offset = chance(0.7) ? Vec2{} : Vec2{rng.randf_range(-20, 20), rng.randf_range(-20, 20)};
        if (chance(0.6)) return CircleShape{rng.randf_range(4, 40), offset};
        return RectShape{{rng.randf_range(4, 70), rng.randf_range(4, 70)}, offset};
    };
    auto random_place = [&](Node2D& node) {
        node.set_position({rng.randf_range(0, 500), rng.randf_range(0, 500)});
        if (chance(0.3)) node.set_rotation(rng.randf_range(-3.2, 3.2));
        if (chance(0.2)) node.set_scale({rng.randf_range(0.5, 2), rng.randf_range(0.5, 2)});
    };
    std::vector<ModelArea*> areas;
    int made = 0;
    auto add_area = [&] {
        auto* area = holders[below(holders.size())]->emplace_child<ModelArea>(model, made++);
        area->add_shape(random_shape());
        if (chance(0.2)) area->add_shape(random_shape());
        area->set_collision_layer(bits[below(7)]);
        area->set_collision_mask(bits[below(7)]);
        random_place(*area);
        areas.push_back(area);
    };
    for (int i = 0; i < crowd; ++i) add_area();

    const ProcessMode modes[] = {ProcessMode::Inherit, ProcessMode::Pausable, ProcessMode::Always,
                                 ProcessMode::Disabled};
    std::size_t reported = 0;
    for (int frame = 0; frame < 240; ++frame) {
        SCOPED_TRACE(frame);
        const int changes = static_cast<int>(rng.randi_range(0, 6));
        for (int c = 0; c < changes; ++c) {
            const std::size_t what = below(14);
            if (what == 0 || areas.empty()) {
                // A few at once, so newcomers land all over the sweep's order together.
                for (std::size_t n = 1 + below(4); n > 0; --n) add_area();
                continue;
            }
            const std::size_t pick = below(areas.size());
            ModelArea* area = areas[pick];
            switch (what) {
                case 1: {  // freed
                    areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(pick));
                    area->parent()->remove_child(area);
                    break;
                }
                case 2:
                    area->reparent(holders[below(holders.size())], chance(0.5));
                    break;
                case 3:
                    area->set_monitoring(!area->monitoring());
                    break;
                case 4:
                    area->set_monitorable(!area->monitorable());
                    break;
                case 5:
                    area->set_collision_layer(bits[below(7)]);
                    break;
                case 6:
                    area->set_collision_mask(bits[below(7)]);
                    break;
                case 7:
                    area->set_shape(0, random_shape());
                    break;
                case 8:
                    if (chance(0.5))
                        area->add_shape(random_shape());
                    else
                        area->set_shape_disabled(below(area->shapes().size()), chance(0.5));
                    break;
                case 9:
                    area->clear_shapes();
                    area->add_shape(random_shape());
                    break;
                case 10:
                    random_place(*holders[below(holders.size())]);
                    break;
                case 11:
                    if (chance(0.5))
                        area->set_process_mode(modes[below(4)]);
                    else
                        holders[below(holders.size())]->set_process_mode(modes[below(4)]);
                    break;
                case 12:
                    tree.set_paused(chance(0.3));
                    break;
                default:
                    layer->set_offset({rng.randf_range(-50, 50), rng.randf_range(-50, 50)});
                    break;
            }
        }
        // Most areas drift every frame; some sit still for a while.
        for (std::size_t i = 0; i < areas.size(); ++i)
            if ((i + static_cast<std::size_t>(frame) / 20) % 3 != 0)
                areas[i]->translate({rng.randf_range(-15, 15), rng.randf_range(-15, 15)});

        model.step();
        tree.step(test::FRAME);
        ASSERT_EQ(model.log, model.expected);
        reported += model.log.size();
        model.log.clear();
        model.expected.clear();
    }
    EXPECT_GT(reported, 2u * static_cast<std::size_t>(crowd));  // enough meetings and partings to mean something
}

INSTANTIATE_TEST_SUITE_P(Crowds, AreaSystemModel, ::testing::Values(12, 40, 90));

}  // namespace
}  // namespace engine
