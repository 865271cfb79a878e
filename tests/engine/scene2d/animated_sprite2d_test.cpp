#include "engine/scene2d/animated_sprite2d.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/scene_tree.hpp"
#include "scene2d_test_util.hpp"

namespace engine {
namespace {

// Three-frame animations "walk" (looping) and "die" (not looping), both at 5 fps: at 60 steps a
// second each frame lasts exactly 12 steps.
class AnimatedSpriteTest : public ::testing::Test {
protected:
    SceneTree tree;
    std::shared_ptr<SpriteFrames> frames = std::make_shared<SpriteFrames>();
    AnimatedSprite2D* sprite = nullptr;
    int finished = 0;
    int looped = 0;
    int changed = 0;

    void SetUp() override {
        for (const char* name : {"walk", "die"}) {
            frames->add_animation(name, 5.0, std::string(name) == "walk");
            for (int i = 0; i < 3; ++i) frames->add_frame(name, make_texture(i + 1, 1));
        }
        sprite = tree.root().emplace_child<AnimatedSprite2D>();
        sprite->set_sprite_frames(frames);
        sprite->animation_finished.connect([this] { ++finished; });
        sprite->animation_looped.connect([this] { ++looped; });
        sprite->frame_changed.connect([this] { ++changed; });
    }

    // The frame shown after each of `steps` frames.
    std::vector<int> trace(int steps) {
        std::vector<int> out;
        for (int i = 0; i < steps; ++i) {
            tree.step(test::FRAME);
            out.push_back(sprite->frame());
        }
        return out;
    }
};

std::vector<int> expected_frames(int steps, int steps_per_frame, const std::vector<int>& order) {
    std::vector<int> out;
    for (int i = 1; i <= steps; ++i) out.push_back(order[static_cast<std::size_t>(i / steps_per_frame) % order.size()]);
    return out;
}

TEST_F(AnimatedSpriteTest, FiveFpsAdvancesEveryTwelveSteps) {
    EXPECT_EQ(sprite->animation(), "walk");  // the first animation is selected
    ASSERT_TRUE(sprite->play("walk"));
    EXPECT_EQ(trace(80), expected_frames(80, 12, {0, 1, 2}));
    EXPECT_EQ(looped, 2);  // at steps 36 and 72
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(changed, 6);
    EXPECT_TRUE(sprite->is_playing());
}

TEST_F(AnimatedSpriteTest, NonLoopingAnimationFinishesOnceAndHoldsItsLastFrame) {
    ASSERT_TRUE(sprite->play("die"));
    const std::vector<int> frames_seen = trace(35);
    EXPECT_EQ(frames_seen, expected_frames(35, 12, {0, 1, 2}));
    EXPECT_EQ(finished, 0);
    tree.step(test::FRAME);  // step 36: the last frame has had its 0.2 s
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(sprite->is_playing());
    EXPECT_EQ(trace(60), std::vector<int>(60, 2));
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(looped, 0);

    // Playing it again restarts it.
    ASSERT_TRUE(sprite->play());
    EXPECT_EQ(sprite->frame(), 0);
    trace(36);
    EXPECT_EQ(finished, 2);
}

TEST_F(AnimatedSpriteTest, BackwardsRunsFromTheLastFrameToTheFirst) {
    ASSERT_TRUE(sprite->play_backwards("die"));
    EXPECT_EQ(sprite->frame(), 2);
    EXPECT_EQ(trace(35), expected_frames(35, 12, {2, 1, 0}));
    EXPECT_EQ(finished, 0);
    tree.step(test::FRAME);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(sprite->frame(), 0);
}

TEST_F(AnimatedSpriteTest, SpeedAndPerFrameDurationsScaleTheTiming) {
    sprite->play("walk", 2.0);
    EXPECT_EQ(trace(24), expected_frames(24, 6, {0, 1, 2}));
    sprite->set_speed_scale(0.5);  // 2 x 0.5: back to 12 steps a frame
    sprite->set_frame(0);
    EXPECT_EQ(trace(24), expected_frames(24, 12, {0, 1, 2}));

    // Frame 1 of "slow" counts double.
    frames->add_animation("slow", 5.0);
    frames->add_frame("slow", nullptr);
    frames->add_frame("slow", nullptr, 2.0);
    frames->add_frame("slow", nullptr);
    sprite->set_speed_scale(1.0);
    sprite->play("slow");
    const std::vector<int> seen = trace(48);
    EXPECT_EQ(seen[10], 0);
    EXPECT_EQ(seen[11], 1);  // step 12
    EXPECT_EQ(seen[34], 1);
    EXPECT_EQ(seen[35], 2);  // step 36
    EXPECT_EQ(seen[47], 0);  // step 48 loops
}

TEST_F(AnimatedSpriteTest, ZeroOrNegativeFpsStaysOnTheCurrentFrame) {
    for (const double fps : {0.0, -5.0, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(fps);
        frames->set_animation_fps("walk", fps);
        sprite->play("walk");
        sprite->set_frame(1);
        EXPECT_EQ(trace(100), std::vector<int>(100, 1));
        EXPECT_TRUE(sprite->is_playing());
        EXPECT_EQ(looped + finished, 0);
    }
}

TEST_F(AnimatedSpriteTest, UnknownAnimationKeepsTheCurrentOne) {
    sprite->play("walk");
    trace(13);
    EXPECT_FALSE(sprite->play("fly"));
    EXPECT_FALSE(sprite->set_animation("fly"));
    EXPECT_EQ(sprite->animation(), "walk");
    EXPECT_EQ(sprite->frame(), 1);
    EXPECT_TRUE(sprite->is_playing());

    // Without any library nothing plays and nothing breaks.
    AnimatedSprite2D bare;
    EXPECT_FALSE(bare.play("walk"));
    EXPECT_FALSE(bare.play());
    bare.process(1.0);
    EXPECT_EQ(bare.frame_texture(), nullptr);
}

TEST_F(AnimatedSpriteTest, PauseStopAndTreePause) {
    sprite->play("walk");
    trace(13);
    ASSERT_EQ(sprite->frame(), 1);

    // Game time: a paused tree holds the animation.
    tree.set_paused(true);
    EXPECT_EQ(trace(50), std::vector<int>(50, 1));
    tree.set_paused(false);

    sprite->pause();
    EXPECT_EQ(trace(30), std::vector<int>(30, 1));
    sprite->play();  // resumes mid-frame: one step in, eleven to go
    EXPECT_EQ(trace(11), expected_frames(11, 11, {1, 2}));

    sprite->stop();
    EXPECT_FALSE(sprite->is_playing());
    EXPECT_EQ(sprite->frame(), 0);
    EXPECT_EQ(trace(20), std::vector<int>(20, 0));
}

TEST_F(AnimatedSpriteTest, SwitchingAnimationInsideTheFinishedHandler) {
    sprite->animation_finished.connect([this] { sprite->play("walk"); });
    sprite->play("die");
    trace(36);
    EXPECT_EQ(sprite->animation(), "walk");
    EXPECT_EQ(sprite->frame(), 0);
    EXPECT_TRUE(sprite->is_playing());
    EXPECT_EQ(trace(12).back(), 1);
}

// A handler that frees the sprite from inside a control call ends the call there (the sanitizer
// build sees any use of the freed sprite).
TEST_F(AnimatedSpriteTest, AHandlerMayFreeTheSpriteInsideAControlCall) {
    const std::vector<std::function<void(AnimatedSprite2D&)>> calls = {
        [](AnimatedSprite2D& s) { s.play("die"); },
        [](AnimatedSprite2D& s) { s.play("die", 1.0, true); },
        [](AnimatedSprite2D& s) { s.set_animation("die"); },
    };
    for (std::size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        auto* s = tree.root().emplace_child<AnimatedSprite2D>();
        s->set_sprite_frames(frames);
        s->animation_changed.connect([&tree = tree, s] { tree.root().remove_child(s); });
        calls[i](*s);
        EXPECT_EQ(tree.root().child_count(), 1u);
    }
}

TEST_F(AnimatedSpriteTest, FrameTextureAndLibraryChanges) {
    sprite->play("walk");
    trace(12);
    EXPECT_EQ(sprite->frame_texture()->width, 2);

    // Frames removed under a playing sprite: it clamps instead of reading past the end.
    frames->remove_frame("walk", 2);
    frames->remove_frame("walk", 1);
    trace(30);
    EXPECT_EQ(sprite->frame(), 0);
    frames->clear_frames("walk");
    trace(30);
    EXPECT_EQ(sprite->frame_texture(), nullptr);

    // A library without the current animation selects its first one.
    auto other = std::make_shared<SpriteFrames>();
    other->add_animation("idle");
    sprite->set_sprite_frames(other);
    EXPECT_EQ(sprite->animation(), "idle");
    sprite->process(std::numeric_limits<double>::quiet_NaN());
    sprite->process(-1.0);
}

// The sprite remembers where its animation sits in the shared library; animations added,
// removed, renamed or copied over under it must not leave it showing another one.
TEST_F(AnimatedSpriteTest, TheAnimationIsFoundAgainWhenTheLibraryChangesUnderIt) {
    sprite->play("die");
    ASSERT_EQ(sprite->frame_texture()->width, 1);
    frames->add_frame("die", make_texture(9, 1), 1.0, 0);  // frames change, names stay
    EXPECT_EQ(sprite->frame_texture()->width, 9);

    // "walk" goes: "die" moves to the first place.
    EXPECT_TRUE(frames->remove_animation("walk"));
    EXPECT_EQ(sprite->frame_texture()->width, 9);

    // Renamed away, then a new "die" where the old one was not.
    EXPECT_TRUE(frames->rename_animation("die", "gone"));
    EXPECT_EQ(sprite->frame_texture(), nullptr);
    EXPECT_TRUE(frames->add_animation("die"));
    EXPECT_TRUE(frames->add_frame("die", make_texture(5, 1)));
    EXPECT_EQ(sprite->frame_texture()->width, 5);

    // Another library copied over this one, its "die" in another place.
    SpriteFrames copy;
    copy.add_animation("die");
    copy.add_frame("die", make_texture(7, 1));
    copy.add_animation("idle");
    copy.add_frame("idle", make_texture(8, 1));
    *frames = copy;
    EXPECT_EQ(sprite->frame_texture()->width, 7);
    frames->clear();
    EXPECT_EQ(sprite->frame_texture(), nullptr);
}

TEST(SpriteFrames, NamedAnimationsCanBeAddedFoundRenamedAndRemoved) {
    SpriteFrames lib;
    EXPECT_TRUE(lib.add_animation("run"));
    EXPECT_TRUE(lib.add_animation("jump", 10.0, false));
    EXPECT_FALSE(lib.add_animation("run"));
    EXPECT_FALSE(lib.add_animation(""));
    EXPECT_EQ(lib.animation_names(), (std::vector<std::string>{"run", "jump"}));
    EXPECT_EQ(lib.animation_fps("run"), SpriteFrames::DEFAULT_FPS);
    EXPECT_TRUE(lib.animation_loop("run"));
    EXPECT_FALSE(lib.animation_loop("jump"));

    EXPECT_TRUE(lib.add_frame("run", make_texture(1, 1)));
    EXPECT_TRUE(lib.add_frame("run", make_texture(2, 1), -3.0));  // bad duration becomes 1
    EXPECT_TRUE(lib.add_frame("run", make_texture(3, 1), 0.5, 0));
    EXPECT_FALSE(lib.add_frame("fly", nullptr));
    EXPECT_EQ(lib.frame_count("run"), 3);
    EXPECT_EQ(lib.frame_texture("run", 0)->width, 3);
    EXPECT_EQ(lib.frame_duration("run", 0), 0.5);
    EXPECT_EQ(lib.frame_duration("run", 2), 1.0);
    EXPECT_EQ(lib.frame_texture("run", 7), nullptr);
    EXPECT_FALSE(lib.remove_frame("run", -1));

    EXPECT_FALSE(lib.rename_animation("run", "jump"));
    EXPECT_TRUE(lib.rename_animation("run", "sprint"));
    EXPECT_TRUE(lib.has_animation("sprint"));
    EXPECT_FALSE(lib.has_animation("run"));
    EXPECT_TRUE(lib.remove_animation("sprint"));
    EXPECT_FALSE(lib.remove_animation("sprint"));
    EXPECT_EQ(lib.animation_count(), 1u);
}

}  // namespace
}  // namespace engine
