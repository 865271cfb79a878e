// The menu layer's two music tracks: one at a time from its beginning, starting over at their end,
// and the pitch fall at the end of a run.
#include <gtest/gtest.h>

#include "tests/game/menu_fixture.hpp"

namespace game::testing {
namespace {

// Pairs the pitch a fall is asked to reach with the pitch the game track is left at, so a target
// under 0.1 expects 0.1 instead.
struct FallCase {
    double target;
    bool game_playing;
    bool game_stopped_after;
    double pitch_after;
};

TEST(MenuMusic, PitchFallStopsTheGameTrackAtTheFloorAndHandsOverToTheMenuTrack) {
    const std::vector<FallCase> cases = {
        {0.0, true, true, 0.1},
        {0.1, true, true, 0.1},
        {0.05, true, true, 0.1},
        {0.5, true, false, 0.5},
    };
    for (const FallCase& c : cases) {
        MenuFixture f;
        MenuMusic& music = *f.menu->music();
        music.play_music("Game");
        f.harness.step(30);
        EXPECT_NE(music.lower_pitch_progressively(c.target, 2.0), nullptr);
        // At 60 frames a second this is one second of the two, so the pitch must be between its
        // start and its end.
        f.harness.step(60);
        EXPECT_GT(music.track("Game")->pitch_scale(), c.pitch_after) << "still falling at " << c.target;
        EXPECT_LT(music.track("Game")->pitch_scale(), 1.0);
        // 130 frames have now passed since the fall began, ten more than its two seconds, so the
        // menu track has played about 0.17 s and stays under the 0.2 checked below.
        f.harness.step(70);
        EXPECT_EQ(music.track("Menu")->is_playing(), true) << c.target;
        EXPECT_DOUBLE_EQ(music.track("Menu")->pitch_scale(), 1.0);
        EXPECT_LT(music.track("Menu")->playback_position(), 0.2) << "from its beginning";
        EXPECT_FALSE(music.track("Game")->is_playing()) << "play_music stops every other track";
        EXPECT_NEAR(music.track("Game")->pitch_scale(), c.pitch_after, 1e-9) << c.target;
    }
}

TEST(MenuMusic, NoFallWithoutTheGameTrackPlaying) {
    MenuFixture f;
    MenuMusic& music = *f.menu->music();
    const double at = music.track("Menu")->playback_position();
    EXPECT_EQ(music.lower_pitch_progressively(0.0, 2.0), nullptr);
    f.harness.step(150);
    EXPECT_TRUE(music.track("Menu")->is_playing());
    // After 150 frames, 2.5 s, a restart at the end of a two-second fall would have left the
    // position near 0.5 s.
    EXPECT_GT(music.track("Menu")->playback_position(), at + 2.0) << "the menu track was not started again";
    EXPECT_DOUBLE_EQ(music.track("Game")->pitch_scale(), 1.0);
}

TEST(MenuMusic, ResetPitchAndATrackThatEndsStartsOver) {
    MenuFixture f;
    MenuMusic& music = *f.menu->music();
    music.play_music("Game");
    music.track("Game")->set_pitch_scale(0.3);
    music.reset_music_pitch();
    EXPECT_DOUBLE_EQ(music.track("Game")->pitch_scale(), 1.0);

    // Played fast, the game track reaches its end within a few seconds and begins again.
    music.track("Game")->set_pitch_scale(16.0);
    const double length = music.track("Game")->stream()->duration();
    // At sixteen times the speed a track of 80 s ends after 5 s, or 300 frames; the 30 extra
    // frames let the second pass begin, at normal pitch and well short of half the length.
    const int frames = static_cast<int>(length / 16.0 * 60.0) + 30;
    f.harness.step(frames);
    EXPECT_TRUE(music.track("Game")->is_playing());
    EXPECT_DOUBLE_EQ(music.track("Game")->pitch_scale(), 1.0) << "started again by play_music";
    EXPECT_LT(music.track("Game")->playback_position(), length / 2.0);
}

}  // namespace
}  // namespace game::testing
