// Tweeners: the steps a Tween is built from (move a property, wait, call a function, feed a
// function interpolated values), as their builder sees them. Each one runs on its own clock, a
// record in the tween's step list (tween_step.hpp): an optional delay, then an active part. The
// typed part kept here is what the step acts on; the functions that callback and method steps
// call are kept in it, whatever their type, so a step with a capturing lambda needs no memory of
// its own.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/anim/easing.hpp"
#include "engine/anim/property.hpp"
#include "engine/anim/tween_step.hpp"

namespace engine {

// A function a step can call with `Args`: anything a std::function of that kind could hold.
template <class F, class... Args>
concept StepCallable = std::is_constructible_v<std::function<void(Args...)>, F>;

// What a step keeps of the function it is given: the function itself, or an empty std::function
// for a null one.
template <class F, class Signature>
using StepFunction =
    std::conditional_t<std::is_null_pointer_v<std::decay_t<F>>, std::function<Signature>, std::decay_t<F>>;

// An empty std::function or a null function pointer leaves its step nothing to call.
template <class F>
bool has_function(const F& fn) {
    if constexpr (std::is_constructible_v<bool, const F&>)
        return static_cast<bool>(fn);
    else
        return true;
}

// Base of every step as its builder sees it: reads and settings of the step's record. The record
// lives in the tween's step list and is reached by position, so it may move as the tween grows.
class Tweener {
public:
    static constexpr double TIME_EPSILON = TweenStep::TIME_EPSILON;

    Tweener(const Tweener&) = delete;
    Tweener& operator=(const Tweener&) = delete;

    // Position of the step in its tween, in the order the steps were added (from 0).
    int index() const { return step().index; }
    double delay() const { return step().delay; }
    double duration() const { return step().duration; }
    bool is_done() const { return step().done; }

protected:
    Tweener() = default;
    // Steps are destroyed by their tween, through their type's StepActionsOf.
    ~Tweener() = default;

    TweenStep& step() const { return (*steps_)[slot_]; }
    void set_delay_seconds(double seconds) { step().delay = TweenStep::sanitize_seconds(seconds); }
    void set_trans_of_step(Trans trans) { step().set_curve(trans, step().ease_type); }
    void set_ease_of_step(Ease ease_type) { step().set_curve(step().trans, ease_type); }

private:
    friend class Tween;

    StepList* steps_ = nullptr;
    std::size_t slot_ = 0;
};

// The table through which a tween reaches a step of type S: begin_step, update_step and the
// destructor, without virtual functions.
template <class S>
struct StepActionsOf {
    static bool begin(void* action) { return static_cast<S*>(action)->begin_step(); }
    static StepUpdate update(void* action, const TweenStep& step, double time) {
        return static_cast<S*>(action)->update_step(step, time);
    }
    static void destroy(void* action) { static_cast<S*>(action)->~S(); }
    static constexpr StepActions TABLE{&begin, &update, &destroy};
};

// Waits; useful to space out the other steps. Its record alone does the waiting.
class IntervalTweener final : public Tweener {
public:
    IntervalTweener() = default;
};

// Calls a function once, when its delay is over.
class CallbackTweener : public Tweener {
public:
    CallbackTweener& set_delay(double seconds) {
        set_delay_seconds(seconds);
        return *this;
    }

protected:
    CallbackTweener() = default;
    ~CallbackTweener() = default;
};

// The callback step for a function of type F.
template <class F>
class CallbackTweenerOf final : public CallbackTweener {
public:
    explicit CallbackTweenerOf(F fn) : fn_(std::move(fn)) {}

private:
    template <class>
    friend struct StepActionsOf;

    bool begin_step() {
        if (has_function(fn_)) std::invoke(fn_);
        return true;
    }
    StepUpdate update_step(const TweenStep&, double) { return StepUpdate::Done; }

    F fn_;
};

// Moves a property of a node to a final value over a duration. The start is the value the
// property has when the step begins (after its delay) unless `from` or `from_current` says
// otherwise. The property is set to exactly the final value when the step completes.
template <Tweenable T>
class PropertyTweener final : public Tweener {
public:
    PropertyTweener(Property<T> property, T final_value)
        : property_(std::move(property)), final_(std::move(final_value)) {}

    // Starts from `value` instead of the property's value at the start.
    PropertyTweener& from(T value) {
        from_ = std::move(value);
        return *this;
    }
    // Starts from the value the property has now, while the tween is being built.
    PropertyTweener& from_current() {
        if (Node* n = property_.target.get(); n && property_.get) from_ = property_.get(*n);
        return *this;
    }
    // The final value is an offset added to the start value.
    PropertyTweener& as_relative(bool relative = true) {
        relative_ = relative;
        return *this;
    }
    PropertyTweener& set_trans(Trans trans) {
        set_trans_of_step(trans);
        return *this;
    }
    PropertyTweener& set_ease(Ease ease_type) {
        set_ease_of_step(ease_type);
        return *this;
    }
    PropertyTweener& set_delay(double seconds) {
        set_delay_seconds(seconds);
        return *this;
    }

private:
    template <class>
    friend struct StepActionsOf;

    bool begin_step() {
        Node* n = property_.target.get();
        if (!n || !property_.valid()) return false;
        T start = from_ ? *from_ : property_.get(*n);
        end_ = relative_ ? T(add_values(start, final_)) : final_;
        start_ = std::move(start);
        return true;
    }

    // The setter may add steps, which moves `step`: it is read first.
    StepUpdate update_step(const TweenStep& step, double time) {
        Node* n = property_.target.get();
        if (!n || !start_ || !end_) return StepUpdate::Gone;
        if (time >= step.duration - TIME_EPSILON) {
            property_.set(*n, *end_);
            return StepUpdate::Done;
        }
        const T value(lerp_value(*start_, *end_, step.progress(time)));
        property_.set(*n, value);
        return StepUpdate::Running;
    }

    Property<T> property_;
    T final_;
    std::optional<T> from_;
    bool relative_ = false;
    // Resolved when the step begins; optional because T need not be default-constructible.
    std::optional<T> start_;
    std::optional<T> end_;
};

// Calls a function with values interpolated from `from` to `to` over a duration, ending with
// exactly `to`.
template <Tweenable T>
class MethodTweener : public Tweener {
public:
    MethodTweener& set_trans(Trans trans) {
        set_trans_of_step(trans);
        return *this;
    }
    MethodTweener& set_ease(Ease ease_type) {
        set_ease_of_step(ease_type);
        return *this;
    }
    MethodTweener& set_delay(double seconds) {
        set_delay_seconds(seconds);
        return *this;
    }

protected:
    MethodTweener(T from, T to) : from_(std::move(from)), to_(std::move(to)) {}
    ~MethodTweener() = default;

    T from_;
    T to_;
};

// The method step for a function of type F.
template <Tweenable T, class F>
class MethodTweenerOf final : public MethodTweener<T> {
public:
    MethodTweenerOf(F fn, T from, T to) : MethodTweener<T>(std::move(from), std::move(to)), fn_(std::move(fn)) {}

private:
    template <class>
    friend struct StepActionsOf;

    // A step given no function ends at once.
    bool begin_step() { return has_function(fn_); }

    // The function may add steps, which moves `step`: it is read first.
    StepUpdate update_step(const TweenStep& step, double time) {
        if (time >= step.duration - Tweener::TIME_EPSILON) {
            std::invoke(fn_, this->to_);
            return StepUpdate::Done;
        }
        const T value(lerp_value(this->from_, this->to_, step.progress(time)));
        std::invoke(fn_, value);
        return StepUpdate::Running;
    }

    F fn_;
};

}  // namespace engine
