// Launch options: the input is split at NUL bytes into arguments.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/launch_options.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args{"lanekeeper"};
    std::string arg;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(arg);
            arg.clear();
        } else {
            arg += static_cast<char>(data[i]);
        }
    }
    // The text after the last NUL is pushed even when empty: zero bytes of input give one empty
    // argument, and "a", NUL, "b" gives two after the program name.
    args.push_back(arg);
    (void)engine::parse_launch_options(args);
    return 0;
}
