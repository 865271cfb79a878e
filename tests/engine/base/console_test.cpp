#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/base/console.hpp"

namespace engine {
namespace {

TEST(Console, PartsJoinWithoutSeparatorsInTheirDefaultTextForm) {
    struct Case {
        double value;
        const char* text;
    };
    const Case reals[] = {
        {2000.0, "2000"}, {0.5, "0.5"}, {0.09999999999999998, "0.1"}, {600.4999999997825, "600.5"},
        {699.7678, "699.7678"}, {-3.25, "-3.25"}, {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"}, {std::numeric_limits<double>::quiet_NaN(), "nan"},
        {-std::numeric_limits<double>::quiet_NaN(), "nan"},
    };
    for (const Case& c : reals) EXPECT_EQ(console::part_text(c.value), c.text) << c.text;
    EXPECT_EQ(console::part_text(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(console::part_text(std::numeric_limits<uint16_t>::max()), "65535");

    ConsoleCapture capture;
    console::set_stdout_enabled(false);
    print("World: Recibidos ", 10, " recursos precargados");
    print("Velocidad: ", 699.77, " | x", true, 'c', std::string(" s"));
    console::set_stdout_enabled(true);
    EXPECT_EQ(capture.lines(), (std::vector<std::string>{"World: Recibidos 10 recursos precargados",
                                                         "Velocidad: 699.77 | xtruec s"}));
    EXPECT_EQ(capture.matching("World").size(), 1u);
}

}  // namespace
}  // namespace engine
