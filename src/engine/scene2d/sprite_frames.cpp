/*
 * Stores animations in a vector and looks them up by name with a linear search. Both the reading
 * and the changing methods go through find(), and bad names or indexes give a neutral value or
 * false. Adding, removing or renaming an animation also takes a new stamp, because a remembered
 * pointer into the vector may then be stale. Edits to frames, speed or looping leave the stamp
 * alone.
 */
#include "engine/scene2d/sprite_frames.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

namespace engine {

namespace {

// NaN fails the first comparison, so it becomes 1 just as zero, negative and infinite durations
// do.
double sane_duration(double d) { return d > 0.0 && std::isfinite(d) ? d : 1.0; }

}  // namespace

bool SpriteFrames::add_animation(std::string name, double fps, bool loop) {
    if (name.empty() || has_animation(name)) return false;
    // A NaN speed is stored as 0, which means the animation does not advance; other values are
    // kept as given.
    animations_.push_back({std::move(name), {}, std::isnan(fps) ? 0.0 : fps, loop});
    names_changed();
    return true;
}

bool SpriteFrames::remove_animation(std::string_view name) {
    // Names are unique, so at most one entry goes; the stamp changes only if one did.
    if (std::erase_if(animations_, [&](const Animation& a) { return a.name == name; }) == 0) return false;
    names_changed();
    return true;
}

bool SpriteFrames::rename_animation(std::string_view from, std::string to) {
    Animation* a = find_mut(from);
    // Renaming an animation to its own name succeeds, and still takes a new stamp.
    if (!a || to.empty() || (to != from && has_animation(to))) return false;
    a->name = std::move(to);
    names_changed();
    return true;
}

std::vector<std::string> SpriteFrames::animation_names() const {
    std::vector<std::string> names;
    names.reserve(animations_.size());
    for (const Animation& a : animations_) names.push_back(a.name);
    return names;
}

double SpriteFrames::animation_fps(std::string_view name) const {
    const Animation* a = find(name);
    return a ? a->fps : 0.0;
}

bool SpriteFrames::set_animation_fps(std::string_view name, double fps) {
    Animation* a = find_mut(name);
    if (!a) return false;
    a->fps = std::isnan(fps) ? 0.0 : fps;
    return true;
}

bool SpriteFrames::animation_loop(std::string_view name) const {
    const Animation* a = find(name);
    return a && a->loop;
}

bool SpriteFrames::set_animation_loop(std::string_view name, bool loop) {
    Animation* a = find_mut(name);
    if (!a) return false;
    a->loop = loop;
    return true;
}

bool SpriteFrames::add_frame(std::string_view name, std::shared_ptr<const Texture> texture, double duration, int at) {
    Animation* a = find_mut(name);
    if (!a) return false;
    SpriteFrame frame{std::move(texture), sane_duration(duration)};
    // An index equal to the frame count is out of range here and appends, as does a negative one.
    // With 3 frames, 2 inserts before the last and 3 appends.
    if (at >= 0 && static_cast<std::size_t>(at) < a->frames.size())
        a->frames.insert(a->frames.begin() + at, std::move(frame));
    else
        a->frames.push_back(std::move(frame));
    return true;
}

bool SpriteFrames::set_frame(std::string_view name, int index, std::shared_ptr<const Texture> texture, double duration) {
    Animation* a = find_mut(name);
    if (!a || index < 0 || static_cast<std::size_t>(index) >= a->frames.size()) return false;
    a->frames[static_cast<std::size_t>(index)] = {std::move(texture), sane_duration(duration)};
    return true;
}

bool SpriteFrames::remove_frame(std::string_view name, int index) {
    Animation* a = find_mut(name);
    if (!a || index < 0 || static_cast<std::size_t>(index) >= a->frames.size()) return false;
    // Later frames move down by one, so indexes held by callers past this point now name a
    // different frame.
    a->frames.erase(a->frames.begin() + index);
    return true;
}

bool SpriteFrames::clear_frames(std::string_view name) {
    Animation* a = find_mut(name);
    if (!a) return false;
    a->frames.clear();
    return true;
}

int SpriteFrames::frame_count(std::string_view name) const {
    const Animation* a = find(name);
    return a ? static_cast<int>(a->frames.size()) : 0;
}

std::shared_ptr<const Texture> SpriteFrames::frame_texture(std::string_view name, int index) const {
    const Animation* a = find(name);
    if (!a || index < 0 || static_cast<std::size_t>(index) >= a->frames.size()) return nullptr;
    return a->frames[static_cast<std::size_t>(index)].texture;
}

double SpriteFrames::frame_duration(std::string_view name, int index) const {
    const Animation* a = find(name);
    if (!a || index < 0 || static_cast<std::size_t>(index) >= a->frames.size()) return 0.0;
    return a->frames[static_cast<std::size_t>(index)].duration;
}

void SpriteFrames::names_changed() {
    // One counter serves every library, so two libraries changed separately never carry the same
    // stamp. It is atomic so that changes on different threads still draw distinct numbers. The
    // first stamp is 1, which leaves 0 for a library whose names were never touched.
    static std::atomic<uint64_t> last{0};
    names_version_ = ++last;
}

// The pointer aims into animations_, so it holds only until an animation is added or removed.
const SpriteFrames::Animation* SpriteFrames::find(std::string_view name) const {
    for (const Animation& a : animations_)
        if (a.name == name) return &a;
    return nullptr;
}

SpriteFrames::Animation* SpriteFrames::find_mut(std::string_view name) {
    // The cast only takes off the const that as_const put on, since this method already runs on a
    // non-const library.
    return const_cast<Animation*>(std::as_const(*this).find(name));
}

}  // namespace engine
