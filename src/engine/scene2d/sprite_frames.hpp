// SpriteFrames: a library of named frame animations for AnimatedSprite2D, shared between sprites.
// A frame's duration is relative: it shows for duration / fps seconds (1 = one frame's time).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/texture.hpp"

namespace engine {

struct SpriteFrame {
    std::shared_ptr<const Texture> texture;
    double duration = 1.0;
};

class SpriteFrames {
public:
    static constexpr double DEFAULT_FPS = 5.0;

    struct Animation {
        std::string name;
        std::vector<SpriteFrame> frames;
        double fps = DEFAULT_FPS;  // zero or less: the animation does not advance
        bool loop = true;
    };

    // False for an empty or taken name.
    bool add_animation(std::string name, double fps = DEFAULT_FPS, bool loop = true);
    bool has_animation(std::string_view name) const { return find(name) != nullptr; }
    bool remove_animation(std::string_view name);
    // False when `from` is missing or `to` is empty or taken.
    bool rename_animation(std::string_view from, std::string to);
    void clear() {
        animations_.clear();
        names_changed();
    }
    // In the order they were added.
    std::vector<std::string> animation_names() const;
    std::size_t animation_count() const { return animations_.size(); }

    // Unknown names read as 0 fps, no loop, no frames; setters on them do nothing and return false.
    double animation_fps(std::string_view name) const;
    bool set_animation_fps(std::string_view name, double fps);
    bool animation_loop(std::string_view name) const;
    bool set_animation_loop(std::string_view name, bool loop);

    // Appends (or inserts before `at` when it is in range). Durations that are not positive and
    // finite become 1.
    bool add_frame(std::string_view name, std::shared_ptr<const Texture> texture, double duration = 1.0, int at = -1);
    bool set_frame(std::string_view name, int index, std::shared_ptr<const Texture> texture, double duration = 1.0);
    bool remove_frame(std::string_view name, int index);
    bool clear_frames(std::string_view name);
    int frame_count(std::string_view name) const;
    std::shared_ptr<const Texture> frame_texture(std::string_view name, int index) const;
    double frame_duration(std::string_view name, int index) const;

    const Animation* find(std::string_view name) const;
    const std::vector<Animation>& animations() const { return animations_; }
    // A new process-wide stamp whenever an animation is added, removed or renamed (copies share
    // it with their source), so a sprite can keep where it found its animation until then.
    uint64_t names_version() const { return names_version_; }

private:
    Animation* find_mut(std::string_view name);
    void names_changed();

    std::vector<Animation> animations_;
    uint64_t names_version_ = 0;
};

}  // namespace engine
