// Tweeners: the steps a Tween is built from (move a property, wait, call a function, feed a
// function interpolated values). Each one runs on its own clock: an optional delay, then an
// active part; it reports the time it did not use so the next step can carry on with it.
// The functions that callback and method steps call are kept in the step itself, whatever their
// type, so a step with a capturing lambda needs no memory of its own.
#pragma once

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/anim/easing.hpp"
#include "engine/anim/property.hpp"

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

// Base of every step: the delay, the clock and the early end when the step's node is gone.
class Tweener {
public:
    // Times this close to a step's end count as the end, so frame sums that drift by rounding
    // still finish a step on the frame where it is due.
    static constexpr double TIME_EPSILON = 1e-9;

    virtual ~Tweener() = default;
    Tweener(const Tweener&) = delete;
    Tweener& operator=(const Tweener&) = delete;

    // Position of the step in its tween, in the order the steps were added (from 0).
    int index() const { return index_; }
    double delay() const { return delay_; }
    double duration() const { return duration_; }
    bool is_done() const { return done_; }

protected:
    enum class Update { Running, Done, Gone };

    explicit Tweener(double duration = 0.0) : duration_(sanitize_seconds(duration)) {}

    // The delay is over and the active part starts. False when the step has nothing to act on
    // (its node is gone); the step then ends at once.
    virtual bool begin() { return true; }
    // Moves to `time` seconds into the active part; Done once at or past the duration.
    virtual Update update(double time) = 0;

    // Eased progress through the active part at `time`.
    double progress(double time) const;
    void set_delay_seconds(double seconds) { delay_ = sanitize_seconds(seconds); }
    // Negative and NaN times count as zero.
    static double sanitize_seconds(double seconds) { return seconds >= 0.0 ? seconds : 0.0; }

    Trans trans_ = Trans::Linear;
    Ease ease_ = Ease::InOut;

private:
    friend class Tween;

    // Back to "not started", when the step's group (re)starts.
    void reset();
    // Advances the step's clock; true once done, with the time it did not need in `leftover`.
    bool advance(double delta, double& leftover);
    bool end_now(double at, double& leftover);

    // The next step in the order they were added; a step that starts a group ends the one before.
    Tweener* next_ = nullptr;
    bool starts_group_ = false;
    int index_ = 0;
    double duration_ = 0.0;
    double delay_ = 0.0;
    double elapsed_ = 0.0;
    bool begun_ = false;
    bool done_ = false;
};

// Waits; useful to space out the other steps.
class IntervalTweener final : public Tweener {
public:
    explicit IntervalTweener(double seconds) : Tweener(seconds) {}

protected:
    Update update(double time) override;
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

    bool begin() override {
        call();
        return true;
    }
    Update update(double) override { return Update::Done; }
    virtual void call() = 0;
};

// The callback step for a function of type F.
template <class F>
class CallbackTweenerOf final : public CallbackTweener {
public:
    explicit CallbackTweenerOf(F fn) : fn_(std::move(fn)) {}

protected:
    void call() override {
        if (has_function(fn_)) std::invoke(fn_);
    }

private:
    F fn_;
};

// Moves a property of a node to a final value over a duration. The start is the value the
// property has when the step begins (after its delay) unless `from` or `from_current` says
// otherwise. The property is set to exactly the final value when the step completes.
template <Tweenable T>
class PropertyTweener final : public Tweener {
public:
    PropertyTweener(Property<T> property, T final_value, double duration)
        : Tweener(duration), property_(std::move(property)), final_(std::move(final_value)) {}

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
        trans_ = trans;
        return *this;
    }
    PropertyTweener& set_ease(Ease ease_type) {
        ease_ = ease_type;
        return *this;
    }
    PropertyTweener& set_delay(double seconds) {
        set_delay_seconds(seconds);
        return *this;
    }

protected:
    bool begin() override {
        Node* n = property_.target.get();
        if (!n || !property_.valid()) return false;
        T start = from_ ? *from_ : property_.get(*n);
        end_ = relative_ ? T(add_values(start, final_)) : final_;
        start_ = std::move(start);
        return true;
    }

    Update update(double time) override {
        Node* n = property_.target.get();
        if (!n || !start_ || !end_) return Update::Gone;
        if (time >= duration() - TIME_EPSILON) {
            property_.set(*n, *end_);
            return Update::Done;
        }
        property_.set(*n, T(lerp_value(*start_, *end_, progress(time))));
        return Update::Running;
    }

private:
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
        trans_ = trans;
        return *this;
    }
    MethodTweener& set_ease(Ease ease_type) {
        ease_ = ease_type;
        return *this;
    }
    MethodTweener& set_delay(double seconds) {
        set_delay_seconds(seconds);
        return *this;
    }

protected:
    MethodTweener(T from, T to, double duration) : Tweener(duration), from_(std::move(from)), to_(std::move(to)) {}

    // False when the step was given no function.
    virtual bool can_call() const = 0;
    virtual void call(const T& value) = 0;

    bool begin() override { return can_call(); }

    Update update(double time) override {
        if (time >= duration() - TIME_EPSILON) {
            call(to_);
            return Update::Done;
        }
        call(T(lerp_value(from_, to_, progress(time))));
        return Update::Running;
    }

private:
    T from_;
    T to_;
};

// The method step for a function of type F.
template <Tweenable T, class F>
class MethodTweenerOf final : public MethodTweener<T> {
public:
    MethodTweenerOf(F fn, T from, T to, double duration)
        : MethodTweener<T>(std::move(from), std::move(to), duration), fn_(std::move(fn)) {}

protected:
    bool can_call() const override { return has_function(fn_); }
    void call(const T& value) override { std::invoke(fn_, value); }

private:
    F fn_;
};

}  // namespace engine
