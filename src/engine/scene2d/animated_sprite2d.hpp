// AnimatedSprite2D: plays frame animations from a shared SpriteFrames in game time, so it stops
// with its node when the tree is paused.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/signal.hpp"
#include "engine/scene2d/node2d.hpp"
#include "engine/scene2d/sprite_frames.hpp"

namespace engine {

class AnimatedSprite2D : public Node2D {
public:
    explicit AnimatedSprite2D(std::string name = "AnimatedSprite2D");

    // Keeps the current animation if the new library has it, else selects its first animation.
    void set_sprite_frames(std::shared_ptr<const SpriteFrames> frames);
    const std::shared_ptr<const SpriteFrames>& sprite_frames() const { return frames_; }

    // Plays `name` (the current animation when empty) at `custom_speed` times its fps; a negative
    // speed plays backwards. A new animation starts at its first frame, or its last with from_end.
    // The animation already selected resumes where it is, or restarts if it had finished.
    // An unknown name keeps the current animation and returns false.
    bool play(std::string_view name = {}, double custom_speed = 1.0, bool from_end = false);
    bool play_backwards(std::string_view name = {}) { return play(name, -1.0, true); }
    // Stops where it is; play() resumes.
    void pause();
    // Stops and returns to the first frame.
    void stop();
    bool is_playing() const { return playing_; }

    const std::string& animation() const { return animation_; }
    // Selects an animation at its first frame without changing whether it plays. False if unknown.
    bool set_animation(std::string_view name);
    int frame() const { return frame_; }
    // Clamped to the animation's frames; the frame starts over.
    void set_frame(int frame);
    // How much of the current frame has been shown, 0 to 1.
    double frame_progress() const;

    // Multiplies every play speed. Negative or non-finite values are ignored.
    double speed_scale() const { return speed_scale_; }
    void set_speed_scale(double scale);
    // Frames per second the playback actually runs at (negative backwards); 0 when stopped.
    double playing_speed() const;

    // The texture of the current frame, or null.
    std::shared_ptr<const Texture> frame_texture() const;

    bool centered() const { return centered_; }
    void set_centered(bool centered) { centered_ = centered; }
    Vec2 offset() const { return offset_; }
    void set_offset(Vec2 offset);
    bool flip_h() const { return flip_h_; }
    void set_flip_h(bool flip) { flip_h_ = flip; }
    bool flip_v() const { return flip_v_; }
    void set_flip_v(bool flip) { flip_v_ = flip; }

    // Played when the node becomes ready.
    const std::string& autoplay() const { return autoplay_; }
    void set_autoplay(std::string name) { autoplay_ = std::move(name); }

    // A non-looping animation showed its last frame (first, backwards) for its full time.
    Signal<> animation_finished;
    // A looping animation wrapped around.
    Signal<> animation_looped;
    Signal<> frame_changed;
    Signal<> animation_changed;

    void ready() override;
    void process(double delta) override;
    void draw(Canvas& canvas) const override;

private:
    // Catch-up bound for one huge step, so a stall cannot spin through thousands of frames.
    static constexpr int MAX_FRAME_STEPS = 256;

    const SpriteFrames::Animation* current() const;
    // Clamps the frame to `anim` and tells whether the progress is still short of its end.
    bool still_inside_frame(const SpriteFrames::Animation& anim);
    // Moves through the frames the progress has passed, telling listeners on the way.
    void advance_frames(bool forward);
    int frame_count() const;
    // Sets the frame index and tells listeners when it changed.
    void show_frame(int frame);
    void select(std::string_view name);

    std::shared_ptr<const SpriteFrames> frames_;
    std::string animation_;
    std::string autoplay_;
    mutable std::size_t animation_index_ = SIZE_MAX;  // where animation_ was last found
    mutable uint64_t found_in_version_ = 0;            // the library's names_version() then
    int frame_ = 0;
    double progress_ = 0.0;  // in relative-duration units of the current frame
    double custom_speed_ = 1.0;
    double speed_scale_ = 1.0;
    bool playing_ = false;
    bool finished_ = false;
    // Bumped by every control call, so playback notices a handler took over.
    uint64_t control_stamp_ = 0;

    bool centered_ = true;
    Vec2 offset_{};
    bool flip_h_ = false;
    bool flip_v_ = false;
};

}  // namespace engine
