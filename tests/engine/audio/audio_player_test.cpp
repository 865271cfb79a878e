// Players on a headless server: time kept by the frame's real delta times the pitch, so every
// case here is exact and repeatable.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/audio_player.hpp"
#include "engine/audio/audio_server.hpp"
#include "engine/core/scene_tree.hpp"

namespace engine {
namespace {

// Sixty steps of this add up to one second only within rounding, so positions below are compared
// with a tolerance while end frames are compared exactly.
constexpr double FRAME = 1.0 / 60.0;
constexpr int RATE = 8000;

// The samples are one constant value because these tests read only the length and the loop:
// tone(0.25) holds 2000 samples, a quarter of a second at RATE.
std::shared_ptr<AudioStream> tone(double seconds, bool loop = false) {
    std::vector<float> s(static_cast<std::size_t>(seconds * RATE), 0.5f);
    auto stream = AudioStream::from_float(std::move(s), 1, RATE);
    stream->set_loop(loop);
    return stream;
}

struct Fixture : ::testing::Test {
    // The output is chosen before any player exists, because the first sound played would
    // otherwise start one by itself.
    Fixture() { tree.system<AudioServer>().start_headless(); }

    AudioPlayer* add_player(std::shared_ptr<const AudioStream> stream) {
        auto* p = tree.root().emplace_child<AudioPlayer>("Player");
        p->set_stream(std::move(stream));
        // The handler runs while the tree is stepping, so tree.frame() is the number of the frame
        // in which the end was reported.
        p->finished.connect(tree.root(), [this, p] { finished_frames.push_back(tree.frame()); (void)p; });
        return p;
    }

    SceneTree tree;
    // Shared by every player made with add_player, in the order their ends arrive; an entry does
    // not tell which player ended.
    std::vector<uint64_t> finished_frames;
};

using AudioPlayerTiming = Fixture;

TEST_F(AudioPlayerTiming, EndOfTrackArrivesInTheFrameItHappensAtEachPitch) {
    struct Case {
        double pitch;
        int frame_of_end;
    };
    // The end frame is the stream's length divided by the pitch: one second at pitch 2 lasts half
    // a second, or 30 frames, and at pitch 0.5 it lasts 120.
    for (const Case c : {Case{1.0, 60}, Case{2.0, 30}, Case{0.5, 120}}) {
        // A fresh tree for each case starts the frame count again, so the end frame can be
        // compared directly with the case's number.
        SceneTree t;
        t.system<AudioServer>().start_headless();
        auto* p = t.root().emplace_child<AudioPlayer>();
        p->set_stream(tone(1.0));
        p->set_pitch_scale(c.pitch);
        std::vector<uint64_t> ends;
        p->finished.connect(t.root(), [&] { ends.push_back(t.frame()); });
        p->play();
        for (int f = 1; f <= 200; ++f) {
            t.step(FRAME);
            // One frame before the end the sound must still play, with its position in stream
            // time: at pitch 0.5 and frame 119 that is 119 / 60 * 0.5, about 0.992 s.
            if (f == c.frame_of_end - 1) {
                EXPECT_TRUE(p->is_playing()) << "pitch " << c.pitch;
                EXPECT_NEAR(p->playback_position(), (f * FRAME) * c.pitch, 1e-9);
            }
        }
        // The loop runs to frame 200, well past the latest end at 120, so a second report of the
        // same end would show up here.
        ASSERT_EQ(ends.size(), 1u) << "pitch " << c.pitch;
        EXPECT_EQ(ends[0], static_cast<uint64_t>(c.frame_of_end)) << "pitch " << c.pitch;
        EXPECT_FALSE(p->is_playing());
        EXPECT_EQ(p->playback_position(), 0.0);
    }
}

// Headless play keeps a deferred stream's time from its declared length and never makes it.
TEST_F(AudioPlayerTiming, DeferredStreamEndsOnTimeWithoutBeingMade) {
    int made = 0;
    auto stream = AudioStream::deferred_int16(RATE, 1, RATE, [&made] {
        ++made;
        return std::vector<int16_t>(RATE, 100);
    });
    auto* p = add_player(stream);
    p->play();
    for (int f = 0; f < 60; ++f) tree.step(FRAME);
    EXPECT_EQ(finished_frames, std::vector<uint64_t>{60});
    EXPECT_EQ(made, 0);
    // Reading a sample is what runs the maker, so this has to come after the check that made is
    // still 0. The to_int16 call then reuses the result, which leaves the count at 1.
    EXPECT_FLOAT_EQ(stream->sample(RATE - 1, 0), 100.0f / 32768.0f);
    EXPECT_EQ(stream->to_int16().size(), static_cast<std::size_t>(RATE));
    EXPECT_EQ(made, 1);
}

TEST_F(AudioPlayerTiming, TimeIsRealTimeNotGameTime) {
    auto* p = add_player(tone(1.0));
    // If the player followed game time, 60 frames would move it only 0.1 s and no end would be
    // recorded.
    tree.set_time_scale(0.1);
    p->play();
    for (int f = 0; f < 60; ++f) tree.step(FRAME);
    EXPECT_EQ(finished_frames, std::vector<uint64_t>{60});
}

TEST_F(AudioPlayerTiming, PlayingFromAnOffsetAndPastTheEnd) {
    auto* p = add_player(tone(1.0));
    p->play(0.5);
    EXPECT_NEAR(p->playback_position(), 0.5, 1e-9);
    // Half a second is left after the offset, so the end comes after 30 frames and not 60.
    for (int f = 0; f < 30; ++f) tree.step(FRAME);
    EXPECT_EQ(finished_frames, std::vector<uint64_t>{30});

    p->play(5.0);  // past the end: ends at the next frame
    tree.step(FRAME);
    EXPECT_EQ(finished_frames.size(), 2u);
}

// A sound started during a frame does not count the time that frame covered before it began.
TEST_F(AudioPlayerTiming, SoundStartedInsideAFrameStartsCountingNextFrame) {
    // Calls play from inside a step, and clears fire so that the sound is started once only.
    struct Starter : Node {
        AudioPlayer* target = nullptr;
        bool fire = false;
        void process(double) override {
            if (fire) target->play();
            fire = false;
        }
    };
    auto* starter = tree.root().emplace_child<Starter>();
    auto* p = add_player(tone(0.5));
    starter->target = p;
    starter->fire = true;
    tree.step(FRAME);  // frame 1 starts it
    EXPECT_EQ(p->playback_position(), 0.0);
    for (int f = 0; f < 40; ++f) tree.step(FRAME);
    // Frame 1 adds nothing to the position, so the 30 frames that half a second needs are frames 2
    // to 31.
    EXPECT_EQ(finished_frames, std::vector<uint64_t>{31});
}

TEST_F(AudioPlayerTiming, PitchChangesTakeEffectWhilePlaying) {
    auto* p = add_player(tone(1.0));
    p->play();
    for (int f = 0; f < 30; ++f) tree.step(FRAME);  // 0.5 s at pitch 1
    // The new pitch applies only to time still to come: 0.5 s already played plus 60 frames at
    // 0.25 gives 0.75 s, short of the end.
    p->set_pitch_scale(0.25);
    for (int f = 0; f < 60; ++f) tree.step(FRAME);  // 0.25 s more
    EXPECT_NEAR(p->playback_position(), 0.75, 1e-9);
    EXPECT_TRUE(finished_frames.empty());
}

TEST_F(AudioPlayerTiming, PitchIsKeptAboveZeroAndWithinRange) {
    auto* p = add_player(tone(1.0));
    for (const auto& [asked, kept] : std::vector<std::pair<double, double>>{
             {0.0, AudioPlayer::MIN_PITCH}, {-3.0, AudioPlayer::MIN_PITCH}, {1000.0, AudioPlayer::MAX_PITCH},
             {0.1, 0.1}, {1.4, 1.4}}) {
        p->set_pitch_scale(asked);
        EXPECT_DOUBLE_EQ(p->pitch_scale(), kept) << asked;
    }
    // NaN is ignored rather than clamped, so the pitch stays at the last value the loop set, 1.4.
    // Reordering the cases above would change the expected number.
    p->set_pitch_scale(std::numeric_limits<double>::quiet_NaN());
    EXPECT_DOUBLE_EQ(p->pitch_scale(), 1.4);
}

using AudioPlayerLooping = Fixture;

TEST_F(AudioPlayerLooping, LoopingStreamNeverFinishesAndWrapsWithinItsLoop) {
    auto whole = tone(0.5, true);
    auto intro = tone(1.0);
    intro->set_loop(true, RATE / 2, RATE);  // 0.5 s intro, then 0.5..1.0 again and again
    auto* a = add_player(whole);
    auto* b = add_player(intro);
    a->play();
    b->play();
    for (int f = 0; f < 600; ++f) {
        tree.step(FRAME);
        ASSERT_LT(a->playback_position(), 0.5 + 1e-9);
        // The first pass of b runs through its intro, where positions below 0.5 are right. The
        // check waits until that second is over and the position may only move inside the loop.
        if (f > 60) {
            ASSERT_GE(b->playback_position(), 0.5 - 1e-9);
        }
    }
    EXPECT_TRUE(a->is_playing());
    EXPECT_TRUE(b->is_playing());
    EXPECT_TRUE(finished_frames.empty());
    // Ten seconds is exactly twenty passes of 0.5 s, so the position must be just past a wrap. One
    // left just short of 0.5 would fail.
    EXPECT_NEAR(a->playback_position(), std::fmod(10.0, 0.5), 1e-6);
}

// The music restarts itself from its end handler; a stop is not an end.
TEST_F(AudioPlayerLooping, RestartFromTheEndHandlerAndStopIsNotAnEnd) {
    auto* p = add_player(tone(0.5));
    // Added after the recorder from add_player, so both handlers hear each end. Restarting inside
    // the handler loses no frame, which keeps the ends exactly 30 apart.
    p->finished.connect(tree.root(), [p] { p->play(); });
    p->play();
    for (int f = 0; f < 90; ++f) tree.step(FRAME);
    EXPECT_EQ(finished_frames, (std::vector<uint64_t>{30, 60, 90}));
    EXPECT_TRUE(p->is_playing());
    // One more frame puts the fourth run under way, so the stop interrupts a sound that is
    // playing. Left alone, that run would have ended at frame 120, inside the loop below.
    tree.step(FRAME);
    p->stop();
    for (int f = 0; f < 60; ++f) tree.step(FRAME);
    EXPECT_EQ(finished_frames.size(), 3u);
    EXPECT_FALSE(p->is_playing());
}

using AudioPlayerTree = Fixture;

TEST_F(AudioPlayerTree, PausablePlayersHoldDuringPauseAndAlwaysPlayersGoOn) {
    auto* held = add_player(tone(1.0));
    auto* always = add_player(tone(1.0));
    always->set_process_mode(ProcessMode::Always);
    held->play();
    always->play();
    for (int f = 0; f < 30; ++f) tree.step(FRAME);
    tree.set_paused(true);
    for (int f = 0; f < 60; ++f) tree.step(FRAME);
    EXPECT_NEAR(held->playback_position(), 0.5, 1e-9);
    EXPECT_TRUE(held->is_playing());
    EXPECT_FALSE(always->is_playing());  // ended at frame 60 during the pause
    tree.set_paused(false);
    for (int f = 0; f < 30; ++f) tree.step(FRAME);
    // The held player has 30 frames behind it when the pause begins and needs 30 more after it: 30
    // + 60 + 30 = 120.
    EXPECT_EQ(finished_frames, (std::vector<uint64_t>{60, 120}));
}

TEST_F(AudioPlayerTree, AutoplayStartsOnEnteringAndLeavingStops) {
    auto p = std::make_unique<AudioPlayer>("Music");
    p->set_stream(tone(1.0));
    p->autoplay = true;
    EXPECT_FALSE(p->is_playing());
    p->play();  // outside the tree: nothing plays
    auto* raw = tree.root().add(std::move(p));
    EXPECT_TRUE(raw->is_playing());
    auto* other = tree.root().emplace_child<Node>("Other");
    // Reparenting takes the player out of the tree and puts it back, so the sound is started anew
    // by autoplay, not carried over.
    raw->reparent(other);
    EXPECT_TRUE(raw->is_playing());  // autoplay again on re-entry

    raw->autoplay = false;
    // The returned pointer keeps the player alive outside the tree, so raw can still be read and
    // the following step runs with the player gone from it.
    auto owned = other->remove_child(raw);
    ASSERT_EQ(owned.get(), raw);
    EXPECT_FALSE(raw->is_playing());
    tree.step(FRAME);
}

TEST_F(AudioPlayerTree, FreeingPlayersFromTheirOwnEndHandlerIsSafe) {
    auto* a = add_player(tone(0.25));
    auto* b = add_player(tone(0.25));
    int b_ends = 0;
    b->finished.connect(tree.root(), [&] { ++b_ends; });
    // Both end in the same frame; the first handler frees the other one at once.
    a->finished.connect(tree.root(), [this, a, b] {
        // The player whose handler is running is only queued for freeing, since its signal is
        // still in use. The other is destroyed at once, because the owner returned by remove_child
        // is dropped.
        a->queue_free();
        tree.root().remove_child(b);
    });
    a->play();
    b->play();
    for (int f = 0; f < 30; ++f) tree.step(FRAME);
    EXPECT_EQ(tree.node_count(), 1u);
    // Both sounds would end at frame 15, but b is gone before its turn, so its own handler must
    // not run.
    EXPECT_EQ(b_ends, 0);
}

TEST_F(AudioPlayerTree, EmptyOrMissingStreamPlaysNothing) {
    auto* p = add_player(nullptr);
    p->play();
    EXPECT_FALSE(p->is_playing());
    // A stream with no samples is treated like no stream: play does not start it, so no end is
    // reported either.
    p->set_stream(AudioStream::from_float({}, 1, RATE));
    p->play();
    EXPECT_FALSE(p->is_playing());
    tree.step(FRAME);
    EXPECT_TRUE(finished_frames.empty());
}

TEST_F(AudioPlayerTree, ChangingTheStreamStops) {
    auto* p = add_player(tone(1.0));
    p->play();
    p->set_stream(tone(2.0));
    EXPECT_FALSE(p->is_playing());
}

}  // namespace
}  // namespace engine
