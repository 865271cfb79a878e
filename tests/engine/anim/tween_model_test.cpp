// Random tweens stepped by hand against a timeline worked out on paper: each group starts when the
// one before ends (its longest step), each step ends at its group's start plus its delay and
// duration, each pass follows the last. Times are sums of binary fractions, so both sides are exact.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/anim/easing.hpp"
#include "engine/anim/tween.hpp"
#include "mover.hpp"

namespace engine {
namespace {

using test::Mover;
using test::value_of;

enum class Kind { Wait, Move, Adder };

struct Planned {
    Kind kind = Kind::Wait;
    double delay = 0.0;
    double duration = 0.0;
    bool joins = false;
    Trans trans = Trans::Linear;
    Ease ease_type = Ease::InOut;
    double from = 0.0;
    double to = 0.0;
    // For an adder: the steps it appends, as a chain of their own, when it runs.
    std::vector<Planned> extra;
};

struct Timed {
    int group = 0;
    double start = 0.0;  // of its group, in the first pass
};

class Model {
public:
    explicit Model(std::vector<Planned> steps, int loops) : loops_(loops) {
        // An adder's steps go to the end of the list, a chain of their own.
        for (const Planned& p : steps) flat_.push_back(p);
        for (const Planned& p : steps)
            for (std::size_t i = 0; i < p.extra.size(); ++i) {
                Planned e = p.extra[i];
                if (i == 0) e.joins = false;
                flat_.push_back(e);
            }
        int group = -1;
        for (std::size_t i = 0; i < flat_.size(); ++i) {
            if (i == 0 || !flat_[i].joins) ++group;
            groups_.push_back(group);
        }
        group_start_.assign(static_cast<std::size_t>(group + 1), 0.0);
        double at = 0.0;
        for (int g = 0; g <= group; ++g) {
            group_start_[static_cast<std::size_t>(g)] = at;
            double end = at;
            for (std::size_t i = 0; i < flat_.size(); ++i)
                if (groups_[i] == g) end = std::max(end, at + flat_[i].delay + flat_[i].duration);
            at = end;
        }
        pass_ = at;
    }

    double pass_length() const { return pass_; }
    const std::vector<Planned>& steps() const { return flat_; }

    // Every event up to `now`, keyed for the order the tween reports them in.
    std::vector<std::tuple<int, int, int, int>> events_until(double now) const {
        std::vector<std::tuple<int, int, int, int>> out;  // pass, group, order, what
        for (int p = 0; p < loops_; ++p) {
            const double base = p * pass_;
            for (std::size_t i = 0; i < flat_.size(); ++i) {
                const double end = base + start_of(i) + flat_[i].delay + flat_[i].duration;
                if (end <= now) out.emplace_back(p, groups_[i], static_cast<int>(i), 0);
            }
            if (base + pass_ <= now) out.emplace_back(p, 1 << 20, 0, 1);
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    // The value a moving step has left in its target at `now`.
    double value_at(std::size_t i, double now) const {
        const Planned& s = flat_[i];
        double value = s.from;
        for (int p = 0; p < loops_; ++p) {
            const double begin = p * pass_ + start_of(i) + s.delay;
            if (begin > now) break;
            const double start = p == 0 ? s.from : s.to;
            const double time = now - begin;
            if (time >= s.duration - TweenStep::TIME_EPSILON) {
                value = s.to;
                continue;
            }
            const double t = s.duration <= 0.0 ? 1.0 : ease(time / s.duration, s.trans, s.ease_type);
            value = lerp_value(start, s.to, t);
        }
        return value;
    }

private:
    double start_of(std::size_t i) const { return group_start_[static_cast<std::size_t>(groups_[i])]; }

    int loops_;
    std::vector<Planned> flat_;
    std::vector<int> groups_;
    std::vector<double> group_start_;
    double pass_ = 0.0;
};

// Binary fractions only, so every sum on both sides is exact.
struct Dice {
    std::mt19937 rng;
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    double sixteenths(int most) { return below(most + 1) / 16.0; }

    Planned step(bool may_add) {
        Planned p;
        const int roll = below(10);
        p.kind = roll < 3 ? Kind::Wait : (may_add && roll == 9 ? Kind::Adder : Kind::Move);
        // A wait has no delay of its own.
        p.delay = p.kind != Kind::Wait && below(3) == 0 ? sixteenths(6) : 0.0;
        p.duration = p.kind == Kind::Adder ? 0.0 : sixteenths(12);
        p.joins = below(3) == 0;
        p.trans = static_cast<Trans>(below(11));
        p.ease_type = static_cast<Ease>(below(4));
        p.from = below(200) - 100;
        p.to = below(200) - 100;
        if (p.kind == Kind::Adder) {
            const int extra = 1 + below(8);
            for (int i = 0; i < extra; ++i) p.extra.push_back(step(false));
        }
        return p;
    }
};

struct Built {
    std::shared_ptr<Tween> tween = std::make_shared<Tween>();
    std::vector<std::unique_ptr<Mover>> targets;
    std::vector<std::tuple<int, int, int, int>> log;  // frame, what (0 step, 1 loop, 2 finished), index
};

// An adder's steps drive the targets from `first_extra` on.
void append(Built& b, Tween& tween, const Planned& p, Mover& target, const std::vector<Planned>* extra,
            std::size_t first_extra) {
    if (p.joins) tween.parallel();
    switch (p.kind) {
        case Kind::Wait:
            tween.tween_interval(p.duration);
            break;
        case Kind::Move:
            tween.tween_property(value_of(&target), p.to, p.duration)
                .set_delay(p.delay)
                .set_trans(p.trans)
                .set_ease(p.ease_type);
            break;
        case Kind::Adder:
            tween
                .tween_callback([&b, &tween, extra, first_extra] {
                    tween.chain();
                    for (std::size_t i = 0; i < extra->size(); ++i) {
                        Planned e = (*extra)[i];
                        if (i == 0) e.joins = false;
                        append(b, tween, e, *b.targets[first_extra + i], nullptr, 0);
                    }
                })
                .set_delay(p.delay);
            break;
    }
}

TEST(TweenModel, RandomTweensFollowTheTimeline) {
    for (unsigned seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Dice dice{std::mt19937(seed)};
        const int count = 1 + dice.below(14);
        const int loops = dice.below(3) == 0 ? 1 + dice.below(3) : 1;
        // One adder at most (and only in a single pass): the model appends its steps at the end.
        std::vector<Planned> plan;
        bool adder = false;
        for (int i = 0; i < count; ++i) {
            plan.push_back(dice.step(loops == 1 && !adder && i + 1 < count));
            adder = adder || plan.back().kind == Kind::Adder;
        }
        // At least one step takes time, so every pass does.
        plan.back().duration = std::max(plan.back().duration, 1.0 / 16.0);
        const Model model(plan, loops);

        Built b;
        for (std::size_t i = 0; i < model.steps().size(); ++i) {
            b.targets.push_back(std::make_unique<Mover>());
            b.targets.back()->value = model.steps()[i].from;
        }
        // The targets of an adder's steps follow the planned steps, in the model's order.
        b.tween->set_loops(loops);
        std::size_t next_extra = plan.size();
        for (std::size_t i = 0; i < plan.size(); ++i) {
            append(b, *b.tween, plan[i], *b.targets[i], &plan[i].extra, next_extra);
            next_extra += plan[i].extra.size();
        }
        int frame = 0;
        b.tween->step_finished.connect([&](int index) { b.log.emplace_back(frame, 0, index, 0); });
        b.tween->loop_finished.connect([&](int index) { b.log.emplace_back(frame, 1, index, 0); });
        b.tween->finished.connect([&] { b.log.emplace_back(frame, 2, 0, 0); });

        double now = 0.0;
        std::vector<std::tuple<int, int, int, int>> expected;
        std::set<std::tuple<int, int, int, int>> reported;
        while (now <= model.pass_length() * loops + 0.5) {
            ++frame;
            const double delta = (1 + dice.below(8)) / 64.0;
            now += delta;
            b.tween->custom_step(delta);
            // What the model says became due in this frame, in the tween's order.
            for (const auto& event : model.events_until(now)) {
                if (!reported.insert(event).second) continue;
                const auto& [pass, group, order, what] = event;
                if (what == 0)
                    expected.emplace_back(frame, 0, order, 0);
                else
                    expected.emplace_back(frame, 1, pass, 0);
                if (what == 1 && pass == loops - 1) expected.emplace_back(frame, 2, 0, 0);
            }
            ASSERT_EQ(b.log, expected) << "frame " << frame << " at " << now;
            for (std::size_t i = 0; i < model.steps().size(); ++i) {
                if (model.steps()[i].kind != Kind::Move) continue;
                ASSERT_DOUBLE_EQ(b.targets[i]->value, model.value_at(i, now)) << "step " << i << " frame " << frame;
            }
        }
        EXPECT_FALSE(b.tween->is_valid());
    }
}

}  // namespace
}  // namespace engine
