// The frame-rate setting on the options screen and in settings.ini.
#include <gtest/gtest.h>

#include <string>

#include "game/global/config_file_manager.hpp"
#include "game/global/frame_rate_setting.hpp"
#include "game/levels/world.hpp"
#include "game/ui/menu.hpp"
#include "tests/game/harness.hpp"
#include "tests/support/stored_files.hpp"

namespace game {
namespace {

using testing::Harness;

TEST(FrameRateSetting, DisplayByDefaultSteppedOnTheOptionsScreenAndStored) {
    Harness h;
    h.boot();
    ConfigFileManager& config = *h.services().config;
    EXPECT_EQ(config.load_frame_rate(), FrameRateChoice::Display);
    EXPECT_FALSE(testing_support::parse_stored(h.data().read("settings.ini")).has_section("display"))
        << "a new file keeps its sections";
    Menu& menu = *h.world()->menu();
    h.click(*menu.main()->options());
    engine::Button* button = menu.options()->frame_rate();
    ASSERT_TRUE(button->is_visible_in_tree());
    EXPECT_EQ(button->text(), "options_frame_rate_display");
    struct Step {
        const char* stored;
        const char* caption;
        FrameRateChoice choice;
    };
    const Step steps[] = {{"120", "options_frame_rate_120", FrameRateChoice::Fps120},
                          {"240", "options_frame_rate_240", FrameRateChoice::Fps240},
                          {"unlimited", "options_frame_rate_unlimited", FrameRateChoice::Unlimited},
                          {"display", "options_frame_rate_display", FrameRateChoice::Display}};
    for (const Step& s : steps) {
        h.click(*button);
        EXPECT_EQ(config.load_frame_rate(), s.choice) << s.stored;
        EXPECT_EQ(button->text(), s.caption);
        EXPECT_EQ(testing_support::parse_stored(h.data().read("settings.ini")).get_value("display", "frame_rate"),
                  engine::Value(std::string(s.stored)));
    }
    h.click(*button);
    // The next start shows what was stored.
    Harness again;
    again.data().write("settings.ini", h.data().read("settings.ini"));
    again.boot();
    EXPECT_EQ(again.services().config->load_frame_rate(), FrameRateChoice::Fps120);
    EXPECT_EQ(again.world()->menu()->options()->frame_rate()->text(), "options_frame_rate_120");
}

TEST(FrameRateSetting, AbsurdStoredValuesFallBackToTheDisplayAndAreKeptAside) {
    struct Bad {
        const char* stored;
        const char* shown;
    };
    for (const Bad bad : {Bad{"\"fast\"", "fast"}, Bad{"144", "144"}, Bad{"true", "true"}, Bad{"\"\"", ""}}) {
        SCOPED_TRACE(bad.stored);
        Harness h;
        h.data().write("settings.ini", std::string("[display]\nframe_rate=") + bad.stored + "\n");
        h.boot();
        EXPECT_EQ(h.services().config->load_frame_rate(), FrameRateChoice::Display);
        EXPECT_TRUE(h.console().contains(std::string("ConfigFileManager: valor no válido \"") + bad.shown +
                                         "\" para display/frame_rate; se usa display"))
            << h.console().lines().back();
        EXPECT_EQ(h.data().files_starting_with("settings.ini.unreadable-").size(), 1u);
        EXPECT_EQ(testing_support::parse_stored(h.data().read("settings.ini")).get_value("display", "frame_rate"),
                  engine::Value(std::string("display")));
    }
}

TEST(LowLatencySetting, OnByDefaultStoredFromItsBoxAndAbsurdValuesKeptAside) {
    Harness h;
    h.boot();
    ConfigFileManager& config = *h.services().config;
    EXPECT_TRUE(config.load_low_latency());
    Menu& menu = *h.world()->menu();
    h.click(*menu.main()->options());
    engine::CheckBox* box = menu.options()->low_latency_box();
    ASSERT_TRUE(box->is_visible_in_tree());
    EXPECT_TRUE(box->button_pressed());
    EXPECT_EQ(box->text(), "options_low_latency");
    h.click(*box);
    EXPECT_FALSE(config.load_low_latency());
    EXPECT_EQ(testing_support::parse_stored(h.data().read("settings.ini")).get_value("display", "low_latency"),
              engine::Value(false));

    Harness bad;
    bad.data().write("settings.ini", "[display]\nlow_latency=\"off\"\n");
    bad.boot();
    EXPECT_TRUE(bad.services().config->load_low_latency());
    EXPECT_TRUE(
        bad.console().contains("ConfigFileManager: valor no válido \"off\" para display/low_latency; se usa true"));
    EXPECT_EQ(bad.data().files_starting_with("settings.ini.unreadable-").size(), 1u);
}

TEST(FrameRateSetting, HeldRateOfEachChoice) {
    EXPECT_DOUBLE_EQ(held_frame_rate(FrameRateChoice::Display, 75.0), 75.0);
    EXPECT_DOUBLE_EQ(held_frame_rate(FrameRateChoice::Display, 0.0), 60.0) << "unknown display";
    EXPECT_DOUBLE_EQ(held_frame_rate(FrameRateChoice::Fps120, 60.0), 120.0);
    EXPECT_DOUBLE_EQ(held_frame_rate(FrameRateChoice::Fps240, 60.0), 240.0);
    EXPECT_DOUBLE_EQ(held_frame_rate(FrameRateChoice::Unlimited, 60.0), 0.0);
}

}  // namespace
}  // namespace game
