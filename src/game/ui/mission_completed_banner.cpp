/*
 * Announces a completed mission in the tallest free band of the parent screen. ready() translates
 * the texts first, then place_in picks the band and the letter size, and only then does the tween
 * start, since its slide begins from the place found. A timer from the tree runs beside the tween,
 * and close() fades the banner out before freeing it.
 */
#include "game/ui/mission_completed_banner.hpp"

#include <algorithm>

#include "engine/anim/tween_runner.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/scene2d/properties.hpp"
#include "engine/ui/translation.hpp"
#include "game/ui/control_properties.hpp"

namespace game {

namespace {

struct Band {
    double top = 0.0;
    double bottom = 0.0;
    double height() const { return bottom - top; }
};

// The free stretches of [0, height) between the vertical extents of `taken`.
std::vector<Band> free_bands(std::vector<engine::Rect2> taken, double height, double gap) {
    // Sorted by top edge, the rectangles can be taken in one pass downwards.
    std::sort(taken.begin(), taken.end(),
              [](const engine::Rect2& a, const engine::Rect2& b) { return a.position.y < b.position.y; });
    std::vector<Band> out;
    double from = gap;
    for (const engine::Rect2& r : taken) {
        if (r.position.y - gap > from) out.push_back({from, r.position.y - gap});
        // The maximum keeps a short rectangle beside a tall one from moving the edge back up. With
        // height 600, gap 10 and extents 50 to 100 and 80 to 200, the bands are 10 to 40 and 210
        // to 590.
        from = std::max(from, r.end().y + gap);
    }
    if (height - gap > from) out.push_back({from, height - gap});
    return out;
}

}  // namespace

MissionCompletedBanner::MissionCompletedBanner(std::string name, std::string mission,
                                               std::vector<engine::Rect2> keep_clear)
    : RichTextLabel(std::move(name)), mission_(std::move(mission)), keep_clear_(std::move(keep_clear)) {
    // ready() translates the parts itself and wraps them in markup, so the finished text is no
    // translation key.
    set_auto_translate(false);
    set_horizontal_alignment(engine::HorizontalAlignment::Center);
    set_font_size_override(FONT_SIZE);
    set_process_mode(engine::ProcessMode::Always);
}

void MissionCompletedBanner::place_in(const engine::Control& parent) {
    std::vector<engine::Rect2> taken = keep_clear_;
    for (const auto& child : parent.children()) {
        const auto* c = dynamic_cast<const engine::Control*>(child.get());
        // Other banners do not count as obstacles, so two at once may choose the same band.
        if (!c || c == this || !c->visible() || dynamic_cast<const MissionCompletedBanner*>(c)) continue;
        // An empty control covers nothing, yet its gaps would split a band.
        if (c->size().x > 0.0 && c->size().y > 0.0) taken.push_back(c->rect());
    }
    const std::vector<Band> bands = free_bands(std::move(taken), parent.size().y, GAP);
    // With no free band the whole height serves; among equally tall bands the upper one wins.
    Band band{0.0, parent.size().y};
    if (!bands.empty())
        band = *std::max_element(bands.begin(), bands.end(),
                                 [](const Band& a, const Band& b) { return a.height() < b.height(); });
    const double width = parent.size().x - 2.0 * GAP;
    // The largest letters that fit, the mission under the heading or, where the band is low,
    // beside it.
    bool fits = false;
    // Each size is tried on two lines, then on one, before the letters shrink by 2. If nothing
    // fits, the last try stays: the smallest size tried, on one line.
    for (int size = FONT_SIZE; size >= LEAST_FONT_SIZE && !fits; size -= 2)
        for (const std::string_view between : {"\n", " - "}) {
            set_text(heading_ + (mission_text_.empty() ? std::string() : std::string(between) + mission_text_));
            set_font_size_override(size);
            const engine::Vec2 need = combined_minimum_size();
            // SLIDE is added because the banner later moves down by that much and must still end
            // inside the band.
            fits = need.x <= width && need.y + SLIDE <= band.height();
            if (fits) break;
        }
    top_ = band.top;
    set_size({parent.size().x, combined_minimum_size().y});
    set_position({0.0, top_});
}

void MissionCompletedBanner::ready() {
    const engine::TranslationServer& tr = tree()->system<engine::TranslationServer>();
    heading_ = "[color=#FFD65C][wave amp=40 freq=4]" + tr.tr("mission_completed") + "[/wave][/color]";
    mission_text_ = mission_.empty() ? std::string() : tr.tr(mission_);
    set_text(heading_ + (mission_text_.empty() ? std::string() : "\n" + mission_text_));
    // Under a parent that is not a Control the placing is skipped and the text stays as set above.
    if (auto* screen = dynamic_cast<engine::Control*>(parent())) place_in(*screen);
    set_opacity(0.0);
    auto tween = engine::create_tween(*this);
    tween->set_trans(engine::Trans::Linear);
    tween->tween_property(engine::props::opacity(this), 1.0, FADE_IN_SECONDS);
    // HOLD_SECONDS counts from the start of the fade-in, hence the subtraction; the slide and the
    // fade-out follow in turn.
    tween->tween_interval(HOLD_SECONDS - FADE_IN_SECONDS);
    tween->tween_property(control_y(this), top_ + SLIDE, SLIDE_SECONDS);
    tween->tween_property(engine::props::opacity(this), 0.0, FADE_OUT_SECONDS);
    timer_ = tree()->create_timer(LIFETIME_SECONDS);
    timer_->timeout.connect(*this, [this] { _on_timer_timeout(); });
}

void MissionCompletedBanner::close() {
    // The callback runs after the fade, when the banner may already be gone; the handle tells.
    engine::Handle<MissionCompletedBanner> self(this);
    auto tween = engine::create_tween(*this);
    tween->tween_property(engine::props::opacity(this), 0.0, CLOSE_SECONDS);
    tween->tween_callback([self] {
        if (self) self->queue_free();
    });
}

}  // namespace game
