// FrameClock: the time the frame limiter reads and the waiting it does. The steady clock sleeps to
// just short of a deadline and spins the rest, since a sleep can overshoot by a fraction of a
// millisecond; tests give the limiter a clock of their own that never waits.
#pragma once

#include <functional>
#include <utility>

namespace engine {

class FrameClock {
public:
    virtual ~FrameClock() = default;
    // Seconds from an arbitrary start; never goes back.
    virtual double now() = 0;
    // Returns at `deadline`, or earlier when `wake_on_input` is set and input arrived (true then).
    virtual bool sleep_until(double deadline, bool wake_on_input) = 0;
};

class SteadyFrameClock final : public FrameClock {
public:
    // The part of a wait that is spun rather than slept: Windows wakes a sleeper on its timer's
    // tick (1 ms once asked for), Linux within tens of microseconds.
#ifdef _WIN32
    static constexpr double SPIN_SECONDS = 0.0015;
#else
    static constexpr double SPIN_SECONDS = 0.0003;
#endif

    // Blocks up to the given seconds for input and says whether any came (a window's event wait);
    // without one, waits ignore input.
    using InputWait = std::function<bool(double seconds)>;

    explicit SteadyFrameClock(InputWait input_wait = {});
    ~SteadyFrameClock() override;
    SteadyFrameClock(const SteadyFrameClock&) = delete;
    SteadyFrameClock& operator=(const SteadyFrameClock&) = delete;

    double now() override;
    bool sleep_until(double deadline, bool wake_on_input) override;

private:
    InputWait input_wait_;
};

}  // namespace engine
