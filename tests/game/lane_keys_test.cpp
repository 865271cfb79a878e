// The "Show lane keys" setting on the lanes' labels (its options button and stored value: with the
// other settings of named choices).
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "game/global/config_file_manager.hpp"
#include "game/global/global.hpp"
#include "game/levels/inputs.hpp"
#include "game/levels/lane_widgets.hpp"
#include "game/levels/world.hpp"
#include "game/ui/key_label.hpp"
#include "game/ui/menu.hpp"
#include "tests/game/harness.hpp"

namespace game {
namespace {

using testing::Harness;

// A survival run with the tutorials done, the setting stored before the start.
struct Lanes {
    // A null choice writes no settings file, which tests the default. Both files are written
    // before boot so that the game finds them as it starts.
    explicit Lanes(const char* stored) {
        h.data().write("saves.ini", std::string(testing::TUTORIALS_DONE));
        if (stored) h.data().write("settings.ini", std::string("[accessibility]\nlane_keys=\"") + stored + "\"\n");
        world = h.boot();
        EXPECT_TRUE(h.start_run("timer"));
        h.services().global->spawnSpeed = 1e9;
        h.step(1);
    }
    // Slots count from the top, 0 to 2. The casts are to references, so a slot holding another
    // kind of widget throws instead of giving null.
    KeyLabel& lane(bool left, std::size_t slot) const {
        auto& column = left ? world->inputs()->left() : world->inputs()->right();
        return dynamic_cast<KeyLabel&>(*LaneWidgets::lane_widget_of(*column.child(slot)));
    }
    KeyLabel& power() const { return dynamic_cast<KeyLabel&>(*world->inputs()->find_child("PowerUp")); }
    Harness h;
    World* world = nullptr;
};

TEST(LaneKeysOnTheLanes, EachChoiceSetsTheRestAndTheHint) {
    struct Case {
        const char* stored;
        double rest;
        bool hints;
    };
    // With no stored value the labels behave as with "learning": unseen at rest, but able to
    // blink. "always" changes only the resting opacity, and "never" also turns the hint off.
    const Case cases[] = {
        {nullptr, 0.0, true}, {"learning", 0.0, true}, {"always", KeyLabel::QUIET, true}, {"never", 0.0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(absent)");
        Lanes f(c.stored);
        for (bool left : {true, false})
            for (std::size_t i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(f.lane(left, i).opacity(), c.rest) << left << i;
        EXPECT_DOUBLE_EQ(f.power().opacity(), 0.0) << "the power-up's label sits on the avatar";
        KeyLabel& label = f.lane(true, 1);
        // Hints are allowed by the run here, so when "never" does not blink, the setting alone is
        // the reason.
        f.world->run_lifecycle().set_needsToTilt(true);
        label.tilt();
        EXPECT_EQ(label.is_tilting, c.hints);
        // 36 frames are 0.6 s, the two 0.3 s parts of a blink, so a hinting label is at full
        // opacity now. With "never" it is still at rest.
        f.h.step(36);
        EXPECT_NEAR(label.opacity(), c.hints ? 1.0 : c.rest, 1e-6);
        label.stop_tilt();
        EXPECT_DOUBLE_EQ(label.opacity(), c.rest) << "back to rest after the hint";
    }
}

TEST(LaneKeysOnTheLanes, AChangeDuringARunIsFollowedAtTheNextFrame) {
    Lanes f(nullptr);
    KeyLabel& label = f.lane(false, 2);
    f.world->run_lifecycle().set_needsToTilt(true);
    label.tilt();
    ASSERT_TRUE(label.is_tilting);
    // Saving does not touch the label itself; the step below is what lets it notice the new choice
    // and drop the running blink.
    f.h.services().config->save_lane_keys(LaneKeysChoice::Never);
    f.h.step(1);
    EXPECT_FALSE(label.is_tilting) << "a blinking hint stops";
    EXPECT_DOUBLE_EQ(label.opacity(), 0.0);
    f.h.services().config->save_lane_keys(LaneKeysChoice::Always);
    f.h.step(1);
    EXPECT_DOUBLE_EQ(label.opacity(), KeyLabel::QUIET);
    // The choice that makes the lane labels visible at rest must leave the power-up's label hidden
    // during a run as well.
    EXPECT_DOUBLE_EQ(f.power().opacity(), 0.0);
    f.h.services().config->save_lane_keys(LaneKeysChoice::Learning);
    f.h.step(1);
    EXPECT_DOUBLE_EQ(label.opacity(), 0.0);
}

TEST(LaneKeysOnTheLanes, TheOptionIsOfferedOnlyWhereTheLanesHaveKeys) {
    for (const auto& [os, offered] :
         {std::pair{"Linux", true}, std::pair{"Windows", true}, std::pair{"Web", true}, std::pair{"Android", false}}) {
        Harness h(testing::HarnessOptions{os, 1});
        h.boot();
        Menu& menu = *h.world()->menu();
        // The options page is opened with a real click first, because a button on a hidden page is
        // not visible in the tree, whatever the system offers.
        h.click(*menu.main()->options());
        EXPECT_EQ(menu.options()->lane_keys()->is_visible_in_tree(), offered) << os;
    }
}

}  // namespace
}  // namespace game
