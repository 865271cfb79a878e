/*
 * Turns values into text with the console functions and checks which sink each line reaches: a
 * ConsoleCapture, standard output, standard error or a log file. The switches for output,
 * verbosity and log file outlast the call that sets them, so each test puts back what it changed
 * before it ends.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include "engine/base/console.hpp"

namespace engine {
namespace {

TEST(Console, PartsJoinWithoutSeparatorsInTheirDefaultTextForm) {
    struct Case {
        double value;
        const char* text;
    };
    // 699.7678 needs seven significant digits, so a six-digit default would fail here, while
    // 600.4999999997825 must round to 600.5, so printing every digit would fail too. The sign
    // survives on infinity but is dropped from NaN.
    const Case reals[] = {
        {2000.0, "2000"},
        {0.5, "0.5"},
        {0.09999999999999998, "0.1"},
        {600.4999999997825, "600.5"},
        {699.7678, "699.7678"},
        {-3.25, "-3.25"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
        {-std::numeric_limits<double>::quiet_NaN(), "nan"},
    };
    for (const Case& c : reals) EXPECT_EQ(console::part_text(c.value), c.text) << c.text;
    // The lowest int64_t has no positive counterpart, so formatting it by negating first would
    // overflow.
    EXPECT_EQ(console::part_text(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(console::part_text(std::numeric_limits<uint16_t>::max()), "65535");

    ConsoleCapture capture;
    // Turning standard output off does not stop the capture, which still receives both lines
    // below.
    console::set_stdout_enabled(false);
    print("World: Recibidos ", 10, " recursos precargados");
    // A bool prints as a word and a char as its character, not as numbers, which gives "xtruec s"
    // with nothing between the parts.
    print("Velocidad: ", 699.77, " | x", true, 'c', std::string(" s"));
    console::set_stdout_enabled(true);
    EXPECT_EQ(capture.lines(),
              (std::vector<std::string>{"World: Recibidos 10 recursos precargados", "Velocidad: 699.77 | xtruec s"}));
    EXPECT_EQ(capture.matching("World").size(), 1u);
}

// Diagnostics keep standard output for the game's lines; info shows only when verbose.
TEST(Console, DiagnosticsGoToStandardErrorWithTheirLevel) {
    ConsoleCapture capture;
    // One capture spans both passes, so it ends up with two copies of each message.
    for (const bool verbose : {false, true}) {
        console::set_verbose(verbose);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        report_error("Render: ", 3, " failures");
        report_warning("Audio: no sound");
        report_info("Font: ", "/x/DejaVuSans.ttf");
        print("Idioma: en");
        // Both streams are released before the checks, since gtest writes its failure messages to
        // standard output and they would otherwise be swallowed.
        const std::string err = testing::internal::GetCapturedStderr();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out, "Idioma: en\n");
        EXPECT_EQ(err, std::string("error: Render: 3 failures\nwarning: Audio: no sound\n") +
                           (verbose ? "info: Font: /x/DejaVuSans.ttf\n" : ""))
            << verbose;
    }
    console::set_verbose(false);
    // Tests read diagnostics as they read console lines, whatever is shown.
    EXPECT_EQ(capture.matching("Font: ").size(), 2u);
    EXPECT_TRUE(capture.contains("Render: 3 failures"));
}

// A GUI program has no console of its own: the log file holds what the console shows, in order,
// diagnostics with their level, and nothing once it is let go.
TEST(Console, LogFileHoldsWhatTheConsoleShows) {
    std::FILE* log = std::tmpfile();
    ASSERT_NE(log, nullptr);
    console::set_log_file(log);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    print("World: Recibidos ", 10, " recursos precargados");
    report_warning("Audio: no sound");
    report_info("Font: hidden unless verbose");
    // The console gives up the file here but does not close it: the test still reads it and closes
    // it below.
    console::set_log_file(nullptr);
    print("after the log was let go");
    // The text is not needed, but the call is what ends the capture of standard error.
    testing::internal::GetCapturedStderr();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "World: Recibidos 10 recursos precargados\nafter the log was let go\n");

    // A stream that was just written must be repositioned before it is read, and reading has to
    // start from the first byte.
    std::rewind(log);
    std::string logged;
    char buffer[256];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, log)) logged.append(buffer, n);
    std::fclose(log);
    EXPECT_EQ(logged, "World: Recibidos 10 recursos precargados\nwarning: Audio: no sound\n");
}

}  // namespace
}  // namespace engine
