/*
 * Turns game time into a frame index and draws that frame's texture. process() adds scaled time to
 * progress_, and only when the current frame is used up does advance_frames() walk on, emitting
 * signals as it goes. Control calls such as play(), stop() and set_frame() bump control_stamp_, so
 * a walk whose signal handler made one of them gives up instead of overwriting the new state.
 * Handlers may also free the sprite, so code that goes on after a signal first checks a Handle to
 * itself.
 */
#include "engine/scene2d/animated_sprite2d.hpp"

#include "engine/render/canvas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_tree_timer.hpp"

namespace engine {

namespace {

// Zero, negative, infinite and NaN durations count as 1, so dividing by a duration or waiting for
// its end works.
double sane_duration(double d) { return d > 0.0 && std::isfinite(d) ? d : 1.0; }

}  // namespace

AnimatedSprite2D::AnimatedSprite2D(std::string name) : Node2D(std::move(name)) {}

void AnimatedSprite2D::set_sprite_frames(std::shared_ptr<const SpriteFrames> frames) {
    frames_ = std::move(frames);
    // The cached index belongs to the old library; SIZE_MAX fails the bounds test in current() and
    // forces a search by name.
    animation_index_ = SIZE_MAX;
    ++control_stamp_;
    if (!current()) {
        const bool any = frames_ && frames_->animation_count() > 0;
        select(any ? std::string_view(frames_->animations().front().name) : std::string_view{});
        return;
    }
    progress_ = 0.0;
    // The same animation may be shorter in the new library: frame 5 of one that now has 3 frames
    // becomes 2.
    show_frame(std::min(frame_, std::max(frame_count() - 1, 0)));
}

bool AnimatedSprite2D::play(std::string_view name, double custom_speed, bool from_end) {
    // With an empty name, target views animation_ itself. It then equals animation_, so select()
    // is not called and the string is not assigned from itself.
    const std::string_view target = name.empty() ? std::string_view(animation_) : name;
    const SpriteFrames::Animation* anim = frames_ ? frames_->find(target) : nullptr;
    if (!anim) return false;
    ++control_stamp_;
    const int last = std::max(static_cast<int>(anim->frames.size()) - 1, 0);
    custom_speed_ = std::isfinite(custom_speed) ? custom_speed : 1.0;
    // A handler of the signals below may free the sprite.
    const Handle<AnimatedSprite2D> self(this);
    if (target != animation_) {
        select(target);
        if (!self) return true;
        show_frame(from_end ? last : 0);
    } else if (finished_) {
        progress_ = 0.0;
        show_frame(from_end ? last : 0);
    }
    if (!self) return true;
    finished_ = false;
    playing_ = true;
    return true;
}

void AnimatedSprite2D::pause() {
    ++control_stamp_;
    playing_ = false;
}

void AnimatedSprite2D::stop() {
    ++control_stamp_;
    playing_ = false;
    finished_ = false;
    progress_ = 0.0;
    show_frame(0);
}

bool AnimatedSprite2D::set_animation(std::string_view name) {
    if (!frames_ || !frames_->has_animation(name)) return false;
    ++control_stamp_;
    if (name != animation_) {
        // A handler of animation_changed may free the sprite.
        const Handle<AnimatedSprite2D> self(this);
        select(name);
        if (!self) return true;
    }
    finished_ = false;
    progress_ = 0.0;
    show_frame(0);
    return true;
}

void AnimatedSprite2D::set_frame(int frame) {
    ++control_stamp_;
    finished_ = false;
    progress_ = 0.0;
    show_frame(std::clamp(frame, 0, std::max(frame_count() - 1, 0)));
}

double AnimatedSprite2D::frame_progress() const {
    const SpriteFrames::Animation* anim = current();
    if (!anim || frame_ >= static_cast<int>(anim->frames.size())) return 0.0;
    return std::clamp(progress_ / sane_duration(anim->frames[static_cast<std::size_t>(frame_)].duration), 0.0, 1.0);
}

void AnimatedSprite2D::set_speed_scale(double scale) {
    // Zero is allowed: it freezes the frame in process() while playing_ stays true.
    if (scale >= 0.0 && std::isfinite(scale)) speed_scale_ = scale;
}

double AnimatedSprite2D::playing_speed() const {
    const SpriteFrames::Animation* anim = current();
    if (!playing_ || !anim || !(anim->fps > 0.0)) return 0.0;
    return anim->fps * custom_speed_ * speed_scale_;
}

std::shared_ptr<const Texture> AnimatedSprite2D::frame_texture() const {
    const SpriteFrames::Animation* anim = current();
    if (!anim || frame_ < 0 || frame_ >= static_cast<int>(anim->frames.size())) return nullptr;
    return anim->frames[static_cast<std::size_t>(frame_)].texture;
}

void AnimatedSprite2D::set_offset(Vec2 offset) {
    if (std::isfinite(offset.x) && std::isfinite(offset.y)) offset_ = offset;
}

void AnimatedSprite2D::ready() {
    Node2D::ready();
    if (!autoplay_.empty()) play(autoplay_);
}

void AnimatedSprite2D::process(double delta) {
    if (!playing_ || !(delta > 0.0) || !std::isfinite(delta)) return;
    const SpriteFrames::Animation* anim = current();
    if (!anim || anim->frames.empty() || !(anim->fps > 0.0)) return;
    const double rate = anim->fps * custom_speed_ * speed_scale_;
    if (rate == 0.0 || !std::isfinite(rate)) return;
    const bool forward = rate > 0.0;
    // Progress counts nominal frames, not seconds: at 10 fps a delta of 0.05 adds 0.5, so a frame
    // of duration 2 lasts 0.2 seconds. The sign of the rate only picks the direction.
    progress_ += delta * std::abs(rate);
    // Most steps end inside the frame shown: nothing to tell, so no handle to watch handlers with.
    if (!still_inside_frame(*anim)) advance_frames(forward);
}

bool AnimatedSprite2D::still_inside_frame(const SpriteFrames::Animation& anim) {
    const int count = static_cast<int>(anim.frames.size());
    // Needs at least one frame, or the upper bound would be -1; process() has already turned empty
    // animations away.
    frame_ = std::clamp(frame_, 0, count - 1);
    return progress_ < sane_duration(anim.frames[static_cast<std::size_t>(frame_)].duration) - TIME_EPSILON;
}

void AnimatedSprite2D::advance_frames(bool forward) {
    // A handler may stop, restart or free this sprite; then this step is over.
    const Handle<AnimatedSprite2D> self(this);
    const uint64_t stamp = control_stamp_;
    // self is tested first, because control_stamp_ cannot be read once the sprite is freed.
    auto interrupted = [&] { return !self || control_stamp_ != stamp; };

    for (int step = 0; step < MAX_FRAME_STEPS; ++step) {
        const SpriteFrames::Animation* anim = current();
        if (!anim || anim->frames.empty()) return;
        const int count = static_cast<int>(anim->frames.size());
        frame_ = std::clamp(frame_, 0, count - 1);
        const double duration = sane_duration(anim->frames[static_cast<std::size_t>(frame_)].duration);
        if (progress_ < duration - TIME_EPSILON) return;

        if (frame_ == (forward ? count - 1 : 0)) {
            if (!anim->loop) {
                // Held at the full duration, so frame_progress() reads 1 while the last frame
                // stays up.
                progress_ = duration;
                playing_ = false;
                finished_ = true;
                ++control_stamp_;
                // Emitted once the state is settled, so a handler can call play() and have it
                // restart. Nothing touches the sprite afterwards, so it may also be freed here.
                animation_finished.emit();
                return;
            }
            // The surplus carries over: 2.5 with a duration of 1 leaves 1.5 for the next frame.
            // The tolerance above lets progress_ be slightly under the duration, hence the floor
            // at 0.
            progress_ = std::max(progress_ - duration, 0.0);
            const int before = frame_;
            frame_ = forward ? 0 : count - 1;
            animation_looped.emit();
            if (interrupted()) return;
            // A one-frame animation loops without changing its frame.
            if (frame_ != before) {
                frame_changed.emit();
                if (interrupted()) return;
            }
        } else {
            progress_ = std::max(progress_ - duration, 0.0);
            frame_ += forward ? 1 : -1;
            frame_changed.emit();
            if (interrupted()) return;
        }
    }
    // The step bound was reached, so the rest of the time is dropped: 600 frames' worth at
    // duration 1 moves 256 frames and forgets 344.
    progress_ = 0.0;
}

const SpriteFrames::Animation* AnimatedSprite2D::current() const {
    if (!frames_) return nullptr;
    const auto& list = frames_->animations();
    // Names and places only change with the library's names version.
    if (animation_index_ < list.size() && found_in_version_ == frames_->names_version()) return &list[animation_index_];
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].name == animation_) {
            animation_index_ = i;
            found_in_version_ = frames_->names_version();
            return &list[i];
        }
    return nullptr;
}

int AnimatedSprite2D::frame_count() const {
    const SpriteFrames::Animation* anim = current();
    return anim ? static_cast<int>(anim->frames.size()) : 0;
}

void AnimatedSprite2D::show_frame(int frame) {
    if (frame == frame_) return;
    frame_ = frame;
    frame_changed.emit();
}

// Resets everything tied to the old animation before emitting, and leaves playing_ alone. The
// return to frame 0 is told through animation_changed only. The handler may free the sprite, so a
// caller must check before touching it again.
void AnimatedSprite2D::select(std::string_view name) {
    animation_.assign(name);  // keeps its room: switching between short and long names allocates once
    animation_index_ = SIZE_MAX;
    progress_ = 0.0;
    finished_ = false;
    frame_ = 0;
    animation_changed.emit();
}

void AnimatedSprite2D::draw(Canvas& canvas) const {
    // The frame's own handle, not a copy: the frames outlive the draw.
    const SpriteFrames::Animation* anim = current();
    if (!anim || frame_ < 0 || frame_ >= static_cast<int>(anim->frames.size())) return;
    const std::shared_ptr<const Texture>& texture = anim->frames[static_cast<std::size_t>(frame_)].texture;
    if (!texture || texture->empty()) return;
    const Vec2 size = texture->size();
    // Centred, a 32 by 16 texture starts at (-16, -8) before the offset is added.
    const Vec2 origin = (centered_ ? size * -0.5 : Vec2{}) + offset_;
    canvas.draw_texture(texture, {origin, size}, std::nullopt, self_modulate(), flip_h_, flip_v_);
}

}  // namespace engine
