// The phone's way back into an ended run: the results screen's Respawn button shows a rewarded
// advertisement, and when it closes the same run goes on after the countdown, with its score,
// combo and time.
#include <gtest/gtest.h>

#include "game/actors/player/player.hpp"
#include "game/global/ad_manager.hpp"
#include "game/global/global.hpp"
#include "game/global/score_manager.hpp"
#include "game/global/scriptable_ad_sdk.hpp"
#include "tests/game/menu_fixture.hpp"

namespace game::testing {
namespace {

// A count of frames handed straight to step: at the 60 frames per second that frames() assumes,
// 200 is about 3.3 seconds between die() and the check that the results are up.
constexpr int DEATH_TO_RESULTS = 200;

HarnessOptions phone(AdFill fill) {
    HarnessOptions o;
    o.os_name = "Android";
    // The lambda copies fill, because it is called after phone() has returned and the parameter is
    // gone.
    o.ad_sdk = [fill](const Services&) { return std::make_unique<ScriptableAdSdk>(fill); };
    return o;
}

int frames(double seconds) {
    // Adding 0.5 before the cast rounds to the nearest frame, so a product just under a whole
    // number does not lose one: 1.0 second gives 60.5, cut to 60.
    return static_cast<int>(seconds * 60.0 + 0.5);
}

TEST(AndroidRespawn, ARewardedAdvertisementContinuesTheEndedRun) {
    MenuFixture f(phone(AdFill::Fill));
    Menu& m = *f.menu;
    World* w = f.harness.world();
    Services& s = f.harness.services();
    f.harness.step(frames(0.5));  // the SDK has served its first advertisements
    ASSERT_TRUE(s.ads->is_rewarded_ad_loaded);

    f.start_from_play_screen(m.play()->timer_mode());
    engine::Camera2D* camera = w->avatar()->camera.get();
    f.harness.step(frames(1.0));
    EXPECT_NEAR(camera->zoom().x, 0.5, 1e-6) << "the phone plays at zoom 0.5";
    // Score and combo get values far from zero, so a run that started afresh instead of going on
    // would fail the comparisons at the end.
    s.score->load_numbers({.score = 2500, .combo = 7, .maxCombo = 7});
    w->timer()->elapsedTime = w->timer()->lastEmissionTime = 42.0;
    w->avatar()->die();
    f.harness.step(DEATH_TO_RESULTS);
    ASSERT_TRUE(m.restart()->visible());
    ASSERT_TRUE(m.restart()->respawn()->visible()) << "the phone's results offer Respawn";
    // Taken once the results are up, so the continued run is compared with what the ended run
    // really held.
    const int64_t score = s.score->get_score(), combo = s.score->combo(), max_combo = s.score->get_max_combo();

    f.click(m.restart()->respawn());
    f.harness.step();
    // A cast to a reference throws if the SDK is of another type, which fails the test here.
    auto& sdk = dynamic_cast<ScriptableAdSdk&>(s.ads->sdk());
    EXPECT_TRUE(sdk.showing(AdKind::Rewarded));
    EXPECT_TRUE(m.restart()->visible()) << "the results wait behind the advertisement";

    // The extra 0.1 second is six frames of margin past the end of the advertisement.
    f.harness.step(frames(ScriptableAdSdk::SHOW_SECONDS + 0.1));
    EXPECT_TRUE(f.harness.console().contains("Anuncio rewarded cerrado"));
    EXPECT_FALSE(m.restart()->visible());
    EXPECT_TRUE(s.global->playerDying()) << "the run waits a second before it goes on";

    f.harness.step(frames(1.0));
    EXPECT_FALSE(s.global->playerDying());
    EXPECT_FALSE(s.global->playerFromOptions());
    EXPECT_EQ(w->avatar()->parent(), w);
    f.harness.skip_countdown();
    EXPECT_TRUE(w->run_lifecycle().run_clock_running());
    // Only the end of the text is compared, so whatever precedes the time does not matter; 42.0
    // seconds must read 00:42.
    EXPECT_TRUE(w->timer()->text().ends_with("00:42")) << w->timer()->text();
    EXPECT_EQ(s.score->get_score(), score);
    EXPECT_EQ(s.score->combo(), combo);
    EXPECT_EQ(s.score->get_max_combo(), max_combo);
    EXPECT_NEAR(camera->zoom().x, 0.5, 1e-6);
}

TEST(AndroidRespawn, WithoutAReadyAdvertisementRespawnLeavesTheResultsShown) {
    MenuFixture f(phone(AdFill::Manual));
    Menu& m = *f.menu;
    World* w = f.harness.world();
    f.start_from_play_screen(m.play()->timer_mode());
    w->avatar()->die();
    f.harness.step(DEATH_TO_RESULTS);
    ASSERT_TRUE(m.restart()->visible());
    f.click(m.restart()->respawn());
    // 180 frames leave time for a continuation to show itself before the results are checked
    // again.
    f.harness.step(frames(3.0));
    EXPECT_TRUE(m.restart()->visible());
    EXPECT_TRUE(f.harness.services().global->playerDying());
}

}  // namespace
}  // namespace game::testing
