// Every screen and the run's HUD on every system profile: no two visible interactive or text
// elements meet, none leaves the screen, and the window's shape (4:3, 16:9, 21:9) only bars the
// view around, so what holds in the visible area holds in every window.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/gl/letterbox.hpp"
#include "engine/scene2d/animated_sprite2d.hpp"
#include "engine/scene2d/canvas_layer.hpp"
#include "engine/scene2d/label2d.hpp"
#include "engine/scene2d/viewport.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/line_edit.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/translation.hpp"
#include "game/actors/player/player.hpp"
#include "game/common/arena_geometry.hpp"
#include "game/common/lanes.hpp"
#include "game/global/global.hpp"
#include "game/global/mission_manager.hpp"
#include "game/global/score_manager.hpp"
#include "game/levels/inputs.hpp"
#include "game/ui/key_label.hpp"
#include "game/ui/remap_hints.hpp"
#include "game/ui/screens/credits.hpp"
#include "game/ui/screens/options_menu.hpp"
#include "game/ui/screens/pause_menu.hpp"
#include "game/ui/screens/restart_menu.hpp"
#include "game/ui/screens/run_chart.hpp"
#include "tests/game/menu_fixture.hpp"

namespace game::testing {
namespace {

struct Element {
    std::string path;
    engine::Rect2 rect;
};

engine::Transform2D screen_transform(const engine::CanvasItem& item) {
    const engine::CanvasLayer* layer = item.canvas_layer();
    if (!item.tree() || (layer && !layer->follow_viewport())) return item.global_transform();
    return item.tree()->system<engine::Viewport>().canvas_transform() * item.global_transform();
}

engine::Rect2 on_screen(const engine::CanvasItem& item, engine::Rect2 local) {
    const engine::Transform2D t = screen_transform(item);
    const engine::Vec2 a = t.xform(local.position), b = t.xform(local.end());
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::abs(b.x - a.x), std::abs(b.y - a.y)}};
}

std::string path_of(const engine::Node& n) {
    std::string out = n.name();
    for (const engine::Node* p = n.parent(); p && p->parent(); p = p->parent()) out = p->name() + "/" + out;
    return out;
}

// Where the figure's current frame has ink, in its own coordinates.
std::optional<engine::Rect2> inked(const engine::AnimatedSprite2D& sprite) {
    const std::shared_ptr<const engine::Texture> frame = sprite.frame_texture();
    if (!frame || frame->empty()) return std::nullopt;
    const auto t = std::make_shared<const engine::Texture>(frame->painted());
    int x0 = t->width, y0 = t->height, x1 = -1, y1 = -1;
    for (int y = 0; y < t->height; ++y)
        for (int x = 0; x < t->width; ++x)
            if (t->pixel(x, y).a > 0.05) {
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    if (x1 < 0) return std::nullopt;
    if (sprite.flip_h()) std::tie(x0, x1) = std::pair{t->width - 1 - x1, t->width - 1 - x0};
    if (sprite.flip_v()) std::tie(y0, y1) = std::pair{t->height - 1 - y1, t->height - 1 - y0};
    engine::Vec2 at = sprite.offset() + engine::Vec2{static_cast<double>(x0), static_cast<double>(y0)};
    if (sprite.centered()) at = at - t->size() / 2.0;
    return engine::Rect2{at, {static_cast<double>(x1 - x0 + 1), static_cast<double>(y1 - y0 + 1)}};
}

// A button still takes clicks where it cannot be seen, so it counts at any opacity. The menu's
// avatar counts as well: a figure lying over a button hides it. The run's field under a pause
// screen is its backdrop.
void collect(const engine::Node& n, std::vector<Element>& out) {
    if (const auto* layer = dynamic_cast<const engine::CanvasLayer*>(&n); layer && !layer->visible()) return;
    if (const auto* item = dynamic_cast<const engine::CanvasItem*>(&n)) {
        if (!item->visible()) return;
        const bool seen = item->effective_opacity() > 0.01;
        if (const auto* b = dynamic_cast<const engine::Button*>(item)) {
            out.push_back({path_of(n), b->screen_rect()});
            return;  // its caption is its own
        }
        if (const auto* s = dynamic_cast<const engine::HSlider*>(item)) out.push_back({path_of(n), s->screen_rect()});
        if (const auto* chart = dynamic_cast<const RunChart*>(item)) out.push_back({path_of(n), chart->screen_rect()});
        if (const auto* e = dynamic_cast<const engine::LineEdit*>(item)) out.push_back({path_of(n), e->screen_rect()});
        if (const auto* k = dynamic_cast<const KeyLabel*>(item); k && seen)
            out.push_back({path_of(n), on_screen(*k, k->cap_rect())});
        else if (const auto* l = dynamic_cast<const engine::Label*>(item); l && seen && !l->displayed_text().empty())
            out.push_back({path_of(n), on_screen(*l, l->text_rect())});
        if (const auto* r = dynamic_cast<const engine::RichTextLabel*>(item); r && seen && !r->parsed_text().empty())
            out.push_back({path_of(n), on_screen(*r, r->text_rect())});
        if (const auto* w = dynamic_cast<const engine::Label2D*>(item); w && seen && !w->text().empty())
            out.push_back({path_of(n), on_screen(*w, w->rect())});
        if (const auto* a = dynamic_cast<const engine::AnimatedSprite2D*>(item);
            a && seen && dynamic_cast<const Player*>(n.parent()) && n.parent()->parent() &&
            n.parent()->parent()->name() == "Menu")
            if (const std::optional<engine::Rect2> ink = inked(*a)) out.push_back({path_of(n), on_screen(*a, *ink)});
    }
    for (const auto& c : n.children()) collect(*c, out);
}

// Nothing a player reads or presses sits closer to the screen's edge.
constexpr double SCREEN_MARGIN = 8.0;

bool meet(engine::Rect2 a, engine::Rect2 b) {
    // A shared edge is no overlap.
    return a.position.x < b.end().x - 0.5 && b.position.x < a.end().x - 0.5 && a.position.y < b.end().y - 0.5 &&
           b.position.y < a.end().y - 0.5;
}

std::string describe(const Element& e) {
    std::ostringstream s;
    s << e.path << " (" << e.rect.position.x << ", " << e.rect.position.y << ", " << e.rect.size.x << " x "
      << e.rect.size.y << ")";
    return s.str();
}

// What stands over the arena beside the elements: the portals the enemies come out of, and the
// panels that carry elements (a panel holds its own elements, so only panels and portals are
// weighed against it).
struct Arena {
    std::vector<Element> portals;
    std::vector<Element> panels;
};

// The faults of one screen: elements that meet, and elements outside the window of `window`.
std::vector<std::string> faults(engine::Node& root, engine::Vec2 visible, engine::Vec2 window, const Arena& arena) {
    std::vector<Element> elements;
    collect(root, elements);
    const engine::Letterbox box =
        engine::fit_letterbox(static_cast<int>(window.x), static_cast<int>(window.y), visible);
    std::vector<std::string> out;
    const auto on_screen = [&](const Element& e) {
        const engine::Vec2 lo = box.to_outer(e.rect.position), hi = box.to_outer(e.rect.end());
        if (lo.x < -0.5 || lo.y < -0.5 || hi.x > window.x + 0.5 || hi.y > window.y + 0.5)
            out.push_back("off the window: " + describe(e));
        else if (e.rect.position.x < SCREEN_MARGIN || e.rect.position.y < SCREEN_MARGIN ||
                 e.rect.end().x > visible.x - SCREEN_MARGIN || e.rect.end().y > visible.y - SCREEN_MARGIN)
            out.push_back("at the screen's edge: " + describe(e));
    };
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const Element& e = elements[i];
        if (e.rect.size.x <= 0.0 || e.rect.size.y <= 0.0) continue;
        on_screen(e);
        for (std::size_t j = i + 1; j < elements.size(); ++j)
            if (meet(e.rect, elements[j].rect)) out.push_back(describe(e) + " meets " + describe(elements[j]));
        for (const Element& portal : arena.portals)
            if (meet(e.rect, portal.rect)) out.push_back(describe(e) + " hides " + describe(portal));
    }
    for (std::size_t i = 0; i < arena.panels.size(); ++i) {
        const Element& p = arena.panels[i];
        on_screen(p);
        for (std::size_t j = i + 1; j < arena.panels.size(); ++j)
            if (meet(p.rect, arena.panels[j].rect)) out.push_back(describe(p) + " meets " + describe(arena.panels[j]));
        for (const Element& portal : arena.portals)
            if (meet(p.rect, portal.rect)) out.push_back(describe(p) + " hides " + describe(portal));
    }
    return out;
}

// The field's portals as its camera shows them, and the controls screen's panels: its own and
// the callout of the lane being bound.
Arena arena_of(MenuFixture& f) {
    Arena out;
    Menu& m = *f.menu;
    if (!m.controls() || !m.controls()->visible()) return out;
    const engine::Transform2D camera = f.harness.tree().system<engine::Viewport>().canvas_transform();
    const double zoom = camera.x.length();
    const PerLane<engine::Vec2>& spawns = f.harness.world()->spawnPositions();
    for (std::size_t i = 0; i < LANE_COUNT; ++i) {
        const engine::Vec2 reach = PORTAL_REACH * zoom;
        out.portals.push_back({"portal " + std::string(LANES[i].key), {camera.xform(spawns[i]) - reach, reach * 2.0}});
    }
    out.panels.push_back({path_of(*m.controls()->backdrop()), m.controls()->backdrop()->screen_rect()});
    for (std::size_t i = 0; i < RemapHints::COUNT; ++i)
        if (const engine::Control* hint = m.remap_hints()->label(i); hint && hint->is_visible_in_tree())
            out.panels.push_back({path_of(*hint), hint->screen_rect()});
    return out;
}

struct Profile {
    const char* os;
    const char* locale;
};

class Layout : public ::testing::TestWithParam<Profile> {
protected:
    // Checks what is shown now, in a 16:9, a 4:3 and a 21:9 window.
    void check(MenuFixture& f, const std::string& screen) {
        const engine::Vec2 visible = f.harness.tree().system<engine::Viewport>().visible_size();
        for (const engine::Vec2 window : {engine::Vec2{1152.0, 648.0}, engine::Vec2{1024.0, 768.0},
                                          engine::Vec2{2560.0, 1080.0}, engine::Vec2{1512.0, 648.0}}) {
            for (const std::string& fault : faults(f.harness.tree().root(), visible, window, arena_of(f)))
                ADD_FAILURE() << GetParam().os << " (" << GetParam().locale << "), " << screen << ", window "
                              << window.x << " x " << window.y << ": " << fault;
        }
    }
};

TEST_P(Layout, EveryScreenAndTheHudKeepTheirElementsApartAndOnScreen) {
    MenuFixture f(HarnessOptions{.os_name = GetParam().os, .as_program = true, .locale = GetParam().locale});
    Menu& m = *f.menu;
    const bool remapping = std::string_view(GetParam().os) != "Android";
    f.harness.step(60);
    check(f, "main menu");

    // Each step: what to press, the screens shown after it, and whether to check them.
    struct Step {
        std::function<engine::Control*()> press;
        std::vector<std::string> shown;
        const char* checked;
    };
    const std::vector<Step> walk = {
        {[&] { return m.main()->options(); }, {"OptionsMenu"}, "options"},
        {[&] { return m.credits_container()->credits(); }, {"OptionsMenu", "Credits"}, "credits"},
        {[&] { return m.credits()->back(); }, {"OptionsMenu"}, nullptr},
        {[&] { return m.options()->music_options(); }, {"AudioMenu"}, "audio"},
        {[&] { return m.audio()->back(); }, {"OptionsMenu"}, nullptr},
        {[&] { return m.options()->constant_mode_config(); }, {"ConstantMenu"}, "training settings"},
        {[&] { return m.constant()->back(); }, {"OptionsMenu"}, nullptr},
        {[&] { return remapping ? m.options()->controls_options() : nullptr; }, {"ControlsMenu"}, "controls"},
        {[&] { return remapping ? m.controls()->back() : nullptr; }, {"OptionsMenu"}, nullptr},
        {[&] { return m.options()->back_options(); }, {"MainMenu"}, nullptr},
        {[&] { return m.main()->play(); }, {"PlayMenu"}, "play"},
    };
    for (const Step& step : walk) {
        engine::Control* button = step.press();
        if (!button) continue;
        f.click(button);
        // Leaving the controls screen zooms back out of the arena.
        f.harness.step(CLOSING_ZOOM_FRAMES);
        ASSERT_EQ(f.shown(), step.shown) << "after " << button->name();
        if (step.checked) check(f, step.checked);
    }

    f.click(m.play()->timer_mode());
    f.harness.skip_countdown();
    f.harness.step(60);
    check(f, "run");

    f.click(m.pauseButton());
    f.harness.step(30);
    ASSERT_EQ(f.shown(), std::vector<std::string>{"PauseMenu"});
    check(f, "pause");
    f.click(m.pause()->resume());
    f.harness.step(RESUME_COUNT_FRAMES);

    f.harness.world()->avatar()->die();
    f.harness.step(240);
    ASSERT_EQ(f.shown(), std::vector<std::string>{"RestartMenu"});
    check(f, "results");
}

// Key remapping over the zoomed-out arena, at each action: the screen's panel and the callout of
// the lane being bound stay inside the screen, apart, and clear of every portal.
TEST_P(Layout, TheControlsScreenAndItsCalloutStayClearOfThePortals) {
    if (std::string_view(GetParam().os) == "Android") GTEST_SKIP() << "no key remapping on Android";
    MenuFixture f(HarnessOptions{.os_name = GetParam().os, .as_program = true, .locale = GetParam().locale});
    f.harness.step(60);
    f.click(f.menu->main()->options());
    f.click(f.menu->options()->controls_options());
    f.harness.step(CLOSING_ZOOM_FRAMES);
    const engine::Key keys[] = {engine::Key::Q, engine::Key::W, engine::Key::E, engine::Key::R,
                                engine::Key::T, engine::Key::Y, engine::Key::U};
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        ASSERT_EQ(f.shown(), std::vector<std::string>{"ControlsMenu"});
        check(f, "controls, binding " + std::to_string(i));
        f.harness.tap(keys[i]);
        // The test shot flies off before the next look.
        f.harness.step(60);
    }
}

// A run that completes a mission ends on the results screen under the mission banner: as it
// fades in, holds, slides down and fades out it meets none of the results' texts or buttons.
TEST_P(Layout, TheMissionBannerStaysClearOfTheResults) {
    MenuFixture f(HarnessOptions{.os_name = GetParam().os, .as_program = true, .locale = GetParam().locale});
    f.harness.step(60);
    f.click(f.menu->main()->play());
    f.harness.step(CLOSING_ZOOM_FRAMES);
    f.click(f.menu->play()->timer_mode());
    f.harness.skip_countdown();
    f.harness.step(60);
    MissionManager& missions = *f.harness.services().missions;
    missions.last_completed = "mission_01";
    missions.mission_completed.emit();
    f.harness.world()->avatar()->die();
    int frames = 0;
    for (; frames < 600 && !f.menu->restart()->find_child("MissionCompleted"); ++frames) f.harness.step();
    ASSERT_LT(frames, 600) << "no banner on the results";
    // Fading in, holding, the slide's middle and its end, fading out.
    int at = 0;
    for (const double seconds : {0.1, 1.0, 2.05, 2.15, 3.0, 4.5}) {
        const int to = static_cast<int>(seconds * 60.0);
        f.harness.step(to - at);
        at = to;
        ASSERT_NE(f.menu->restart()->find_child("MissionCompleted"), nullptr) << seconds << " s";
        check(f, "results with the mission banner at " + std::to_string(seconds) + " s");
    }
}

// The first survival run of a fresh folder: the tutorial's hint and the key (or touch zone) it
// lights, with the HUD around them.
TEST_P(Layout, TheTutorialsLitKeyAndHintStayClearOfTheHud) {
    MenuFixture f(HarnessOptions{.os_name = GetParam().os, .as_program = true, .locale = GetParam().locale}, "");
    f.click(f.menu->main()->play());
    f.harness.step(CLOSING_ZOOM_FRAMES);
    f.click(f.menu->play()->timer_mode());
    f.harness.skip_countdown();
    const auto lit = [&] {
        std::vector<const KeyLabel*> labels;
        std::function<void(const engine::Node&)> walk = [&](const engine::Node& n) {
            if (const auto* k = dynamic_cast<const KeyLabel*>(&n); k && k->is_tilting && k->opacity() > 0.99)
                labels.push_back(k);
            for (const auto& c : n.children()) walk(*c);
        };
        walk(*f.harness.world()->inputs());
        return !labels.empty();
    };
    const bool keys = std::string_view(GetParam().os) != "Android";
    int frames = 0;
    // The countdown has turned into the clock and gone, and the hint (with its key) shows.
    const auto shown = [&] {
        return !f.harness.world()->find_child("StartTimer") &&
               (keys ? lit() : f.harness.world()->inputs()->find_child("Tutorial") != nullptr);
    };
    for (; frames < 60 * 30 && !shown(); ++frames) f.harness.step();
    ASSERT_LT(frames, 60 * 30) << "no hint lit within 30 s";
    check(f, "tutorial");
}

// Resume's countdown over the frozen field, and the results chart of a run with hits and misses.
TEST_P(Layout, TheResumeCountdownAndTheResultsChart) {
    MenuFixture f(HarnessOptions{.os_name = GetParam().os, .as_program = true, .locale = GetParam().locale},
                  TUTORIALS_DONE, "[accessibility]\nresume_countdown=true\n");
    Menu& m = *f.menu;
    f.click(m.main()->play());
    f.click(m.play()->timer_mode());
    f.harness.skip_countdown();
    // The avatar lives until the test ends the run.
    f.harness.services().global->spawnSpeed = 1e9;
    ScoreManager& score = *f.harness.services().score;
    for (int i = 0; i < 12; ++i) {
        f.harness.step(20);
        score.apply_hit(i % 4 == 0 ? 80.0 : 95.0);
        if (i % 4 == 0)
            score.apply_miss(80.0);
        else
            score.apply_kill();
    }
    f.click(m.pauseButton());
    f.click(m.pause()->resume());
    ASSERT_TRUE(m.resume_countdown()->counting());
    check(f, "resume countdown");
    f.harness.step(RESUME_COUNT_FRAMES);
    f.harness.world()->avatar()->die();
    f.harness.step(240);
    ASSERT_TRUE(m.restart()->chart()->is_visible_in_tree());
    check(f, "results chart");
}

// A title made smaller to fit beside the avatar in Spanish is back at its own size when the
// screen shows again in English.
TEST(LayoutCaptions, ATitleShrunkToFitIsBackToItsSizeInAnotherLanguage) {
    MenuFixture f(HarnessOptions{.os_name = "Linux", .as_program = true, .locale = "es"});
    Menu& m = *f.menu;
    f.harness.step(60);
    f.click(m.main()->options());
    f.click(m.options()->constant_mode_config());
    const auto* title = m.constant()->get_node_as<engine::Label>("Column/Title");
    ASSERT_NE(title, nullptr);
    const int fitted = title->font_size();
    f.click(m.constant()->back());
    f.harness.step(CLOSING_ZOOM_FRAMES);
    f.harness.tree().system<engine::TranslationServer>().set_locale("en");
    f.click(m.options()->constant_mode_config());
    f.harness.step(CLOSING_ZOOM_FRAMES);
    ASSERT_EQ(f.shown(), std::vector<std::string>{"ConstantMenu"});
    EXPECT_GT(title->font_size(), fitted);
    EXPECT_EQ(title->font_size_override(), 0);
}

// Every profile in English and in Spanish, whose texts run longer.
INSTANTIATE_TEST_SUITE_P(Profiles, Layout,
                         ::testing::Values(Profile{"Linux", "en"}, Profile{"Windows", "en"}, Profile{"Web", "en"},
                                           Profile{"Android", "en"}, Profile{"Linux", "es"}, Profile{"Windows", "es"},
                                           Profile{"Web", "es"}, Profile{"Android", "es"}),
                         [](const auto& info) { return std::string(info.param.os) + "_" + info.param.locale; });

}  // namespace
}  // namespace game::testing
