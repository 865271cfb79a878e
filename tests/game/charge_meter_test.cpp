// The power-up's charge meter around the avatar through a real run: empty between runs, filling
// with the charge, gold with the releasing key's name once charged, gone once the avatar dies.
#include "game/actors/player/charge_meter.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene_tree.hpp"
#include "engine/input/input_map.hpp"
#include "game/actors/player/player.hpp"
#include "game/common/lanes.hpp"
#include "game/global/global.hpp"
#include "game/levels/world.hpp"
#include "game/ui/menu.hpp"
#include "tests/game/harness.hpp"

namespace game {
namespace {

using testing::Harness;
using testing::HarnessOptions;

// A survival run past its countdown in which no enemy is sent (the 15-second ticks would send
// them again).
struct ChargedRun {
    explicit ChargedRun(std::string os) : h(HarnessOptions{std::move(os)}) {
        h.data().write("saves.ini", std::string(testing::TUTORIALS_DONE));
        world = h.boot();
        auto* who = dynamic_cast<Player*>(world->menu()->player());
        meter = who ? who->charge_meter() : nullptr;
    }
    void start() {
        EXPECT_TRUE(h.start_run("timer"));
        h.services().global->spawnSpeed = 1e9;
        h.skip_countdown();
    }
    void seconds(double s) {
        for (int i = static_cast<int>(s * 60.0 + 0.5); i > 0; --i) {
            h.services().global->spawnSpeed = 1e9;
            h.step();
        }
    }
    Harness h;
    World* world = nullptr;
    const ChargeMeter* meter = nullptr;
};

TEST(ChargeMeter, FillsWithTheChargeAndNamesTheKeyOnceCharged) {
    struct Case {
        const char* os;
        const char* key;  // the cap's text once charged; empty: no cap
    };
    const Case cases[] = {{"Linux", "Space"}, {"Android", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.os);
        ChargedRun r(c.os);
        ASSERT_NE(r.meter, nullptr);
        r.h.step();
        EXPECT_FALSE(r.meter->shown_share()) << "nothing on the main menu";
        r.start();
        ASSERT_TRUE(r.meter->shown_share());
        const double early = *r.meter->shown_share();
        EXPECT_GT(early, 0.0);
        EXPECT_LT(early, 0.2);
        r.seconds(15.0);
        ASSERT_TRUE(r.meter->shown_share());
        EXPECT_NEAR(*r.meter->shown_share() - early, 0.5, 0.02) << "one thirtieth a second";
        EXPECT_FALSE(r.meter->charged());
        EXPECT_FALSE(r.meter->key()->visible());

        r.seconds(13.0);
        EXPECT_TRUE(r.world->avatar()->canPowerUp);
        EXPECT_TRUE(r.meter->charged());
        EXPECT_EQ(r.meter->key()->visible(), std::string(c.key) != "");
        if (r.meter->key()->visible()) {
            EXPECT_EQ(r.meter->key()->text(), c.key);
            EXPECT_GT(r.meter->cap_rect().size.x, r.meter->key()->size().x * ChargeMeter::KEY_SCALE);
        }

        // Released: nothing during the release, then a new charge from empty.
        r.world->avatar()->shoot_power_up();
        r.h.step();
        EXPECT_FALSE(r.meter->shown_share());
        EXPECT_FALSE(r.meter->key()->visible());
        r.seconds(1.0);
        ASSERT_TRUE(r.meter->shown_share());
        EXPECT_LT(*r.meter->shown_share(), 0.05);

        r.world->avatar()->die();
        r.h.step();
        EXPECT_FALSE(r.meter->shown_share()) << "gone with the avatar's death";
    }
}

// The cap names the key bound when the charge completes, not the default one.
TEST(ChargeMeter, NamesTheKeyBoundNow) {
    ChargedRun r("Linux");
    r.start();
    engine::InputMap& map = r.h.tree().input_map();
    map.action_erase_events(POWERUP_ACTION);
    map.action_add_event(POWERUP_ACTION, engine::KeyEvent{engine::Key::Q});
    r.seconds(28.0);
    ASSERT_TRUE(r.meter->charged());
    EXPECT_EQ(r.meter->key()->text(), "Q");
}

}  // namespace
}  // namespace game
