// A system library opened on first use: programs that may never open a window or a sound device
// (headless runs, tests, tools) do not map it, nor what it pulls in, at start.
#pragma once

#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class SharedLibrary {
public:
    // `names` in the order tried; `what` names it in the one error line a failed open prints.
    // Once open it stays open, as a linked library would, until the process ends.
    SharedLibrary(std::initializer_list<const char*> names, std::string what);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // The library's `name`, opening it on the first call; null when it cannot be opened or lacks
    // the name. Thread-safe.
    void* symbol(const char* name);

private:
    std::vector<std::string> names_;
    std::string what_;
    std::once_flag opened_;
    void* handle_ = nullptr;
};

}  // namespace engine

// Defines the C function `name` as a call to the same function of `library` (a SharedLibrary),
// found on its first call. When the library is missing the call does nothing and returns zero,
// which each library's callers already take as its own failure (no window, no device).
#define LK_FORWARD_TO(library, ret, name, params, args)                   \
    extern "C" ret name params {                                          \
        using Result = ret;                                               \
        using Fn = Result(*) params;                                      \
        static const Fn fn = reinterpret_cast<Fn>(library.symbol(#name)); \
        if (!fn) return Result();                                         \
        return fn args;                                                   \
    }
