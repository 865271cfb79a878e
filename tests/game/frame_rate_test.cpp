// The settings of named choices (frame rate, lane keys) and low latency on the options screen and in
// settings.ini.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/global/config_file_manager.hpp"
#include "game/global/frame_rate_setting.hpp"
#include "game/global/lane_keys_setting.hpp"
#include "game/levels/world.hpp"
#include "game/ui/menu.hpp"
#include "game/ui/screens/options_menu.hpp"
#include "tests/game/harness.hpp"
#include "tests/support/stored_files.hpp"

namespace game {
namespace {

using testing::Harness;

// A setting of named choices, stepped by a button of the options screen.
struct ChoiceSetting {
    const char* section;
    const char* key;
    // A pointer to a member function, so one test body can fetch a different button for each
    // setting.
    engine::Button* (OptionsMenu::*button)() const;
    // The stored names in the button's order, the default first.
    std::vector<const char*> names;
    const char* caption_prefix;
    // The name of the choice a reader gets now.
    std::string (*loaded)(const ConfigFileManager&);
    // Values no choice has, as written in the file and as the console shows them.
    std::vector<std::pair<const char*, const char*>> absurd;
};

// One row for each setting; both ChoiceSettings tests below run over the rows, so a setting added
// here gets the same checks. The lambdas capture nothing, which is what lets them be stored as
// plain function pointers.
std::vector<ChoiceSetting> choice_settings() {
    return {
        {"display",
         "frame_rate",
         &OptionsMenu::frame_rate,
         {"display", "120", "240", "unlimited"},
         "options_frame_rate_",
         [](const ConfigFileManager& c) { return std::string(named_choice(FRAME_RATE, c.load_frame_rate()).name); },
         {{"\"fast\"", "fast"}, {"144", "144"}, {"true", "true"}, {"\"\"", ""}}},
        {"accessibility",
         "lane_keys",
         &OptionsMenu::lane_keys,
         {"learning", "always", "never"},
         "options_lane_keys_",
         [](const ConfigFileManager& c) { return std::string(named_choice(LANE_KEYS, c.load_lane_keys()).name); },
         {{"\"sometimes\"", "sometimes"}, {"2", "2"}, {"false", "false"}, {"\"\"", ""}}},
    };
}

// Follows one value through three places at each step: what the config manager loads, what the
// button shows and what settings.ini holds.
TEST(ChoiceSettings, DefaultFirstSteppedOnTheOptionsScreenAndStored) {
    for (const ChoiceSetting& s : choice_settings()) {
        SCOPED_TRACE(s.key);
        Harness h;
        h.boot();
        ConfigFileManager& config = *h.services().config;
        EXPECT_EQ(s.loaded(config), s.names.front());
        // Reading the default does not write it: the section is absent from the file until the
        // button has been clicked.
        EXPECT_FALSE(testing_support::parse_stored(h.data().read("settings.ini")).has_section(s.section))
            << "a new file keeps its sections";
        Menu& menu = *h.world()->menu();
        h.click(*menu.main()->options());
        engine::Button* button = (menu.options()->*s.button)();
        ASSERT_TRUE(button->is_visible_in_tree());
        const auto caption = [&](const char* name) { return s.caption_prefix + std::string(name); };
        EXPECT_EQ(button->text(), caption(s.names.front()));
        // Starts at 1 because the first click leaves the default, and the remainder brings the
        // last click back to it. With three names the clicks give "always", "never", "learning".
        for (std::size_t i = 1; i <= s.names.size(); ++i) {
            const char* name = s.names[i % s.names.size()];
            h.click(*button);
            EXPECT_EQ(s.loaded(config), name);
            EXPECT_EQ(button->text(), caption(name));
            EXPECT_EQ(testing_support::parse_stored(h.data().read("settings.ini")).get_value(s.section, s.key),
                      engine::Value(std::string(name)));
        }
        // The loop ended on the default, which a start without any stored value would show too.
        // One more click leaves the second name, so the next start can only have it from the file.
        h.click(*button);
        // The next start shows what was stored.
        Harness again;
        // Must be written before the boot, which is when the second game reads its settings.
        again.data().write("settings.ini", h.data().read("settings.ini"));
        again.boot();
        EXPECT_EQ(s.loaded(*again.services().config), s.names[1]);
        EXPECT_EQ((again.world()->menu()->options()->*s.button)()->text(), caption(s.names[1]));
    }
}

// A bad value has three results: the default is used, the console names the value, and the file as
// it was is kept under another name while settings.ini gets the default. Numbers and booleans
// count as bad too, since only the listed names are valid.
TEST(ChoiceSettings, AbsurdStoredValuesFallBackToTheDefaultAndAreKeptAside) {
    for (const ChoiceSetting& s : choice_settings()) {
        for (const auto& [stored, shown] : s.absurd) {
            SCOPED_TRACE(std::string(s.key) + "=" + stored);
            Harness h;
            // For the first row this gives a [display] section with the line frame_rate="fast".
            // The message then shows the word without its quotes.
            h.data().write("settings.ini", std::string("[") + s.section + "]\n" + s.key + "=" + stored + "\n");
            h.boot();
            EXPECT_EQ(s.loaded(*h.services().config), s.names.front());
            EXPECT_TRUE(h.console().contains(std::string("ConfigFileManager: valor no válido \"") + shown + "\" para " +
                                             s.section + "/" + s.key + "; se usa " + s.names.front()))
                << h.console().lines().back();
            // Exactly one copy: a single bad value must not set the file aside more than once.
            EXPECT_EQ(h.data().files_starting_with("settings.ini.unreadable-").size(), 1u);
            EXPECT_EQ(testing_support::parse_stored(h.data().read("settings.ini")).get_value(s.section, s.key),
                      engine::Value(std::string(s.names.front())));
        }
    }
}

// Low latency is a plain on/off value, so it has its own test instead of a row in the table above.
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
    // Stored as a boolean, not as the text "false"; a quoted word is just what the second half
    // treats as bad.
    EXPECT_EQ(testing_support::parse_stored(h.data().read("settings.ini")).get_value("display", "low_latency"),
              engine::Value(false));

    Harness bad;
    // The quotes make this a string where a boolean is expected, so it does not switch the setting
    // off: the default, on, is used.
    bad.data().write("settings.ini", "[display]\nlow_latency=\"off\"\n");
    bad.boot();
    EXPECT_TRUE(bad.services().config->load_low_latency());
    EXPECT_TRUE(
        bad.console().contains("ConfigFileManager: valor no válido \"off\" para display/low_latency; se usa true"));
    EXPECT_EQ(bad.data().files_starting_with("settings.ini.unreadable-").size(), 1u);
}

// Only the Display choice looks at the second argument, the display's own rate: 75 gives 75, and
// 0, a rate that is not known, falls back to 60. The fixed choices return their number even on a
// 60 Hz display.
TEST(FrameRateSetting, HeldRateOfEachChoice) {
    EXPECT_DOUBLE_EQ(held_frame_rate(FrameRateChoice::Display, 75.0), 75.0);
    EXPECT_DOUBLE_EQ(held_frame_rate(FrameRateChoice::Display, 0.0), 60.0) << "unknown display";
    EXPECT_DOUBLE_EQ(held_frame_rate(FrameRateChoice::Fps120, 60.0), 120.0);
    EXPECT_DOUBLE_EQ(held_frame_rate(FrameRateChoice::Fps240, 60.0), 240.0);
    // Zero is the result for no limit, so a caller must not divide by it to get a frame time.
    EXPECT_DOUBLE_EQ(held_frame_rate(FrameRateChoice::Unlimited, 60.0), 0.0);
}

}  // namespace
}  // namespace game
