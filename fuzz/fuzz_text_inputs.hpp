// What every fuzz target shares: a check that stays active in every build type.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace fuzz_support {

inline void check(bool ok, const char* what, std::string_view input) {
    if (ok) return;
    std::fprintf(stderr, "check failed: %s\ninput (%zu bytes)\n", what, input.size());
    std::abort();
}

}  // namespace fuzz_support
