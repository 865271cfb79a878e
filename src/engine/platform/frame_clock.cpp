#include "engine/platform/frame_clock.hpp"

#include <chrono>
#include <thread>
#include <utility>

#ifdef _WIN32
#include "engine/io/windows_api.hpp"
// clang-format off
#include <mmsystem.h>  // after windows.h, which it needs
// clang-format on
#endif

namespace engine {

SteadyFrameClock::SteadyFrameClock(InputWait input_wait) : input_wait_(std::move(input_wait)) {
#ifdef _WIN32
    timeBeginPeriod(1);  // the default tick of 15.6 ms would make every sleep a frame late
#endif
}

SteadyFrameClock::~SteadyFrameClock() {
#ifdef _WIN32
    timeEndPeriod(1);
#endif
}

double SteadyFrameClock::now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool SteadyFrameClock::sleep_until(double deadline, bool wake_on_input) {
    const double coarse = deadline - SPIN_SECONDS;
    if (wake_on_input && input_wait_) {
        // The event wait may return early for events that are not input (a resize); wait again.
        for (double left = coarse - now(); left > 0.0; left = coarse - now())
            if (input_wait_(left)) return true;
    } else if (const double left = coarse - now(); left > 0.0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(left));
    }
    while (now() < deadline) {
    }
    return false;
}

}  // namespace engine
