/*
 * Loads a library through dlopen when a symbol is first asked for, taking the first candidate name
 * that opens, and looks symbols up with dlsym.
 */
#include "engine/base/shared_library.hpp"

#include <dlfcn.h>

#include <utility>

#include "engine/base/console.hpp"

namespace engine {

SharedLibrary::SharedLibrary(std::initializer_list<const char*> names, std::string what)
    : names_(names.begin(), names.end()), what_(std::move(what)) {}

void* SharedLibrary::symbol(const char* name) {
    // Failure also uses up the flag, so it is reported once and not retried. Threads arriving
    // meanwhile wait here, so they see the final handle.
    std::call_once(opened_, [this] {
        std::string reasons;
        for (const std::string& file : names_) {
            // Local: the game's own forwarding functions keep their names to themselves.
            handle_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (handle_) return;
            if (const char* why = dlerror()) reasons.append(reasons.empty() ? "" : "; ").append(why);
        }
        report_error(what_, ": could not load ", names_.empty() ? std::string() : names_.front(), " (", reasons, ")");
    });
    return handle_ ? dlsym(handle_, name) : nullptr;
}

}  // namespace engine
