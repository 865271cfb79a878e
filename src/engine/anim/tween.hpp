// Tween: a scripted animation built from small steps (property moves, waits, calls) that run
// one after another or together in groups, optionally looped. Held by std::shared_ptr; made
// with create_tween (tween_runner.hpp), which binds it to a node and lets the tree drive it.
// The steps' clocks are plain records in one list (tween_step.hpp), in the order they were added;
// what they act on lives inside the tween (step_arena.hpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "engine/anim/easing.hpp"
#include "engine/anim/property.hpp"
#include "engine/anim/step_arena.hpp"
#include "engine/anim/tweener.hpp"
#include "engine/core/anchor.hpp"
#include "engine/core/signal.hpp"

namespace engine {

class Node;

// When a tween driven by the tree is held still.
enum class TweenPauseMode : uint8_t {
    Bound,    // while its node cannot process (paused and pausable, or disabled) or is outside the tree
    Stop,     // while the tree is paused
    Process,  // never
};

class Tween : public std::enable_shared_from_this<Tween> {
public:
    // `bound` ties the tween to a node: the tween ends, silently, once that node is freed.
    explicit Tween(Node* bound = nullptr);
    ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // --- steps. The references returned stay valid until the tween ends (finishes or is killed).
    template <Tweenable T>
    PropertyTweener<T>& tween_property(Property<T> property, std::type_identity_t<T> final_value, double duration) {
        return append<PropertyTweener<T>>(duration, std::move(property), std::move(final_value));
    }
    IntervalTweener& tween_interval(double seconds);
    // `fn` is anything a std::function<void()> could hold; a null one makes a step that calls nothing.
    template <StepCallable F>
    CallbackTweener& tween_callback(F&& fn) {
        return append<CallbackTweenerOf<StepFunction<F, void()>>>(0.0, std::forward<F>(fn));
    }
    // `fn` is anything a std::function<void(const T&)> could hold; a null one ends the step at once.
    template <Tweenable T, StepCallable<const T&> F>
    MethodTweener<T>& tween_method(F&& fn, T from, T to, double duration) {
        return append<MethodTweenerOf<T, StepFunction<F, void(const T&)>>>(duration, std::forward<F>(fn),
                                                                           std::move(from), std::move(to));
    }

    // --- sequencing. Steps that run together form a group; a group ends with its longest step
    // and the next group starts then.
    // The next step joins the previous step's group.
    Tween& parallel();
    // While on, every new step joins the current group.
    Tween& set_parallel(bool parallel = true);
    // The next step starts a new group; with set_parallel on, the steps after it join that group.
    Tween& chain();
    // Runs the whole sequence `loops` times; 0 (or less) loops endlessly.
    Tween& set_loops(int loops = 0);
    // Curve given to steps added from now on (Linear, InOut until changed).
    Tween& set_trans(Trans trans);
    Tween& set_ease(Ease ease_type);

    // --- clock
    // Multiplies every delta the tween receives; negative, NaN and infinite values are ignored.
    Tween& set_speed_scale(double scale);
    // Counts real time instead of game time when driven by the tree.
    Tween& set_ignore_time_scale(bool ignore = true);
    Tween& set_pause_mode(TweenPauseMode mode);

    // --- control
    // Ends the tween for good; `finished` is not emitted.
    void kill();
    // Back to the first step and the first loop, held still until play().
    void stop();
    void pause();
    void play();
    // Valid and not paused or stopped.
    bool is_running() const { return running_ && is_valid(); }
    // False once finished or killed, or once the bound node is freed.
    bool is_valid() const { return !killed_ && !finished_ && (!has_bound_ || bound_.get() != nullptr); }
    // Advances by `delta` (times the speed scale) now, even while paused; for manual driving and
    // tests. NaN, infinite and negative deltas count as zero. Returns whether the tween has not ended.
    bool custom_step(double delta);

    // --- state
    bool is_bound() const { return has_bound_; }
    // The bound node, null if unbound or freed.
    Node* bound_node() const { return bound_.get(); }
    TweenPauseMode pause_mode() const { return pause_mode_; }
    double speed_scale() const { return speed_scale_; }
    bool ignores_time_scale() const { return ignore_time_scale_; }
    int loops() const { return loops_; }
    int loops_done() const { return loops_done_; }
    std::size_t step_count() const { return static_cast<std::size_t>(step_count_); }
    // Order of creation among all tweens, used by the runner to step them in that order.
    uint64_t serial() const { return serial_; }

    // --- signals
    // Once, when the last loop ends.
    Signal<> finished;
    // At the end of every loop (the last one too), with its index from 0.
    Signal<int> loop_finished;
    // When a step ends, with its index from 0 in the order the steps were added.
    Signal<int> step_finished;

private:
    friend class TweenRunner;

    template <class S, class... A>
    S& append(double duration, A&&... args) {
        static_assert(alignof(S) <= alignof(std::max_align_t), "a step's alignment must suit the arena");
        S* step = ::new (arena_.allocate(sizeof(S), alignof(S))) S(std::forward<A>(args)...);
        if constexpr (std::is_same_v<S, IntervalTweener>) {
            static_assert(std::is_trivially_destructible_v<S>, "a wait has nothing to destroy");
            link_step(*step, duration, nullptr, nullptr);
        } else {
            link_step(*step, duration, step, &StepActionsOf<S>::TABLE);
        }
        return *step;
    }
    void link_step(Tweener& step, double duration, void* action, const StepActions* actions);

    // Advances by an already scaled delta. The caller keeps the tween alive meanwhile.
    bool advance(double delta);
    // advance() for a tween known to be valid and not inside one of its own steps.
    void advance_valid(double delta);
    // Inlined into advance_valid(), its only caller.
    [[gnu::always_inline]] inline void run(double delta);
    // Inlined into run(), its only caller: the loop over a group's steps is every frame's work.
    [[gnu::always_inline]] inline bool advance_group(std::size_t group, double delta, double& leftover, uint64_t epoch);
    // The first step of the group after `group`, NO_GROUP after the last group.
    std::size_t next_group(std::size_t group) const;
    // Something during a step (a callback, a setter) killed, stopped or paused the tween, or
    // freed its node: the step loop must stop at once. Asked after every step: inline. Killing
    // bumps the epoch, and a tween only finishes in run() itself, so the epoch tells it all.
    bool interrupted(uint64_t epoch) {
        if (has_bound_ && !killed_ && !bound_.get()) [[unlikely]]
            kill();
        return epoch != epoch_;
    }
    void finish();
    // Drops the steps and signal connections of an ended tween, which breaks cycles made by
    // callbacks that capture the tween itself.
    void release();
    // Destroys the steps in the order they were added.
    void destroy_steps();

    static constexpr std::size_t NO_GROUP = static_cast<std::size_t>(-1);

    // Read by the runner every frame for every tween: first, to share a cache line.
    double speed_scale_ = 1.0;
    bool ignore_time_scale_ = false;
    TweenPauseMode pause_mode_ = TweenPauseMode::Bound;

    Handle<Node> bound_;
    bool has_bound_ = false;
    bool running_ = true;
    bool killed_ = false;
    bool finished_ = false;
    bool released_ = false;
    bool in_step_ = false;
    // Bumped by kill, stop and pause so a step loop notices them from inside a callback.
    uint64_t epoch_ = 0;
    uint64_t serial_ = 0;

    int step_count_ = 0;
    bool parallel_next_ = false;
    bool parallel_default_ = false;
    bool chain_next_ = false;
    Trans default_trans_ = Trans::Linear;
    Ease default_ease_ = Ease::InOut;

    int loops_ = 1;
    int loops_done_ = 0;
    // First step of the group being played; NO_GROUP before the first and after the last group.
    std::size_t current_group_ = NO_GROUP;
    bool group_started_ = false;

    StepList steps_;
    // Last, so the fields read every frame share the tween's first cache lines.
    StepArena arena_;
};

}  // namespace engine
