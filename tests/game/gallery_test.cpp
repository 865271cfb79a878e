// Gallery views, the lights overlay, the translation tables and the menu theme, on the real game
// booted headless.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/render/canvas.hpp"
#include "engine/scene2d/animated_sprite2d.hpp"
#include "engine/scene2d/draw_list_builder.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "engine/ui/translation.hpp"
#include "game/actors/enemies/enemy.hpp"
#include "game/actors/player/player.hpp"
#include "game/art/actor_art.hpp"
#include "game/gallery/gallery.hpp"
#include "game/levels/world.hpp"
#include "game/projectiles/bullet.hpp"
#include "game/ui/lights_overlay.hpp"
#include "game/ui/menu_theme.hpp"
#include "game/ui/score_popup.hpp"
#include "game/ui/translations.hpp"
#include "tests/game/harness.hpp"

namespace game {
namespace {

// Visits the node itself first, then its children in order, at any depth. The cast also accepts
// types derived from T, and the order of the list is that of the tree.
template <class T>
void collect(engine::Node& node, std::vector<T*>& out) {
    if (auto* typed = dynamic_cast<T*>(&node)) out.push_back(typed);
    for (const auto& child : node.children()) collect(*child, out);
}

// The pointers are borrowed from the tree. Take a new list after stepping, because a frame may
// free some of the nodes in an old one.
template <class T>
std::vector<T*> all_of(engine::Node& node) {
    std::vector<T*> out;
    collect(node, out);
    return out;
}

// Builds the draw list for the tree as it stands and counts its batches, so the cost of a view can
// be checked without a window.
std::size_t draw_calls(engine::SceneTree& tree) {
    engine::DrawListBuilder builder;
    engine::DrawList list;
    builder.build(tree, list);
    return list.batches.size();
}

// Starts the services only, without a world, so the view a test builds is the one scene in the
// tree. Each test gets a new harness, and nothing from an earlier view is left over.
class GalleryTest : public ::testing::Test {
protected:
    testing::Harness harness;
    void SetUp() override { harness.boot_services(); }
};

// Builds the arena view and checks it as a picture of a run in progress: one posed avatar, walkers
// on both sides, a shot in flight, score pop-ups, the lights and a gold clock.
TEST_F(GalleryTest, ArenaShowsAMidRunMomentOfTheRealTemplates) {
    engine::Node* view = build_arena_view(harness.game());
    ASSERT_NE(view, nullptr);
    // Two seconds of frames, so the checks see the view after it has moved and not just as it was
    // built.
    harness.step(120);

    const auto players = all_of<Player>(*view);
    ASSERT_EQ(players.size(), 1u);
    const Player& avatar = *players.front();
    ASSERT_NE(avatar.full_body(), nullptr);
    // The avatar's poses for shooting bear the lane names, so a lane name here means it is aiming
    // and not idle.
    EXPECT_TRUE(is_lane_key(avatar.full_body()->animation())) << "pose: " << avatar.full_body()->animation();
    EXPECT_FALSE(avatar.is_queued_for_deletion());

    int left = 0, right = 0;
    for (const Enemy* e : all_of<Enemy>(*view)) {
        // Enemies already dying may have stopped, so they count neither as walkers nor for the
        // balance of the two sides.
        if (e->is_dying()) continue;
        EXPECT_GT(e->speed, 0.0) << "walkers walk";
        // Nobody is allowed to reach the avatar: the picture must never end the run.
        EXPECT_GT((e->position() - avatar.position()).length(), 2.0 * Player::BODY_RADIUS);
        (e->position().x < avatar.position().x ? left : right) += 1;
    }
    EXPECT_GE(left, 3);
    EXPECT_GE(right, 3);

    const auto bullets = all_of<Bullet>(*view);
    ASSERT_EQ(bullets.size(), 1u);
    // Turns the bullet's direction back into the name of a pose and compares it with the one the
    // avatar holds, so picture and shot cannot disagree.
    EXPECT_EQ(std::string(shot_animation(bullets.front()->direction)), avatar.full_body()->animation())
        << "the avatar is posed for the shot in flight";
    EXPECT_GE(all_of<ScorePopup>(*view).size(), 2u);

    const auto overlays = all_of<LightsOverlay>(*view);
    ASSERT_EQ(overlays.size(), 1u);
    EXPECT_EQ(overlays.front()->panel_count(), LIGHTS_PANEL_COUNT);

    bool gold_clock = false;
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // text begins with the gold tag.
    for (const engine::RichTextLabel* label : all_of<engine::RichTextLabel>(*view))
        if (label->name() == "Timer") gold_clock = label->text().rfind(RunClock::GOLD_TAG, 0) == 0;
    EXPECT_TRUE(gold_clock);

    // An upper bound, not an exact count. Items that cannot share a batch with their neighbours
    // push the number up, and this is where it shows.
    EXPECT_LE(draw_calls(harness.tree()), 40u);
}

TEST_F(GalleryTest, ReviewScreenPlaysEveryAvatarAnimation) {
    engine::Node* view = build_review_view(harness.game());
    ASSERT_NE(view, nullptr);
    harness.step(30);

    // Collects the names of animations that are really running: a sprite set to a name its frames
    // do not have is left out, even if it says it is playing.
    std::set<std::string> playing;
    for (const engine::AnimatedSprite2D* s : all_of<engine::AnimatedSprite2D>(*view))
        if (s->is_playing() && s->sprite_frames() && s->sprite_frames()->has_animation(s->animation()))
            playing.insert(s->animation());
    // The names come from the avatar's own frames, so an animation added there must also get a
    // sprite in this view.
    for (const std::string& name : avatar_frames()->animation_names()) EXPECT_TRUE(playing.count(name)) << name;
    EXPECT_TRUE(playing.count(ENEMY_WALK));

    // Poses that play once are looped here; after several of their lengths they still play.
    harness.step(60);
    for (const engine::AnimatedSprite2D* s : all_of<engine::AnimatedSprite2D>(*view)) {
        // Only sprites whose name starts with "Avatar_" are held to this; 90 frames have passed
        // since the view was built.
        if (s->name().rfind("Avatar_", 0) == 0) {
            EXPECT_TRUE(s->is_playing()) << s->name();
        }
    }

    EXPECT_LE(draw_calls(harness.tree()), 70u);
}

// Names are matched exactly, so "Arena" with a capital is refused, and so is something that looks
// like a command line option. The builder returns null for an unknown name instead of a default
// view.
TEST_F(GalleryTest, NamesAreCheckedAndUnknownOnesBuildNothing) {
    EXPECT_TRUE(is_gallery_name(""));
    EXPECT_TRUE(is_gallery_name("arena"));
    EXPECT_FALSE(is_gallery_name("Arena"));
    EXPECT_FALSE(is_gallery_name("--frames"));
    EXPECT_EQ(build_gallery(harness.game(), "nothing"), nullptr);
    // The count is that of the services alone; a higher one would mean that the refused view had
    // left a node behind.
    EXPECT_EQ(harness.tree().root().children().size(), 6u) << "only the services are in the tree";
}

// Needs the whole world, because the overlay belongs to it and not to the services.
TEST(LightsOverlayTest, PanelsArePlacedFaintAndFadeToTheEndIntensity) {
    testing::Harness harness;
    World* world = harness.boot();
    ASSERT_NE(world, nullptr);
    auto* overlay = world->lights();
    ASSERT_NE(overlay, nullptr) << "Light/Circle is the overlay";
    ASSERT_EQ(overlay->panel_count(), 6);
    ASSERT_NE(overlay->canvas_layer(), nullptr) << "drawn in screen space";
    for (int i = 0; i < 6; ++i) {
        const LightsPanel* p = overlay->panel(i);
        const auto& want = LightsOverlay::PANELS[static_cast<std::size_t>(i)];
        EXPECT_EQ(p->position(), want.position) << i;
        const engine::Rect2 r = p->rect();
        // The rectangle is the panel's size before scaling, so it is multiplied by the scale to
        // get the size on screen that the table gives.
        EXPECT_NEAR(r.size.x * p->scale().x, want.size.x, 1e-9) << i;
        EXPECT_NEAR(r.size.y * p->scale().y, want.size.y, 1e-9) << i;
        EXPECT_DOUBLE_EQ(p->opacity(), 0.1);
        EXPECT_DOUBLE_EQ(p->shader_intensity(), LightsOverlay::START_INTENSITY);
    }

    // One panel without the effect is left alone by the fade.
    overlay->panel(2)->engine::CanvasItem::set_shader_intensity(-1.0);
    overlay->reset_lights();
    harness.step(6);  // 0.1 s: half-way
    // The fade lasts 0.2 s and ends at 0.6. After 6 frames it is half-way, near 0.8; nine more
    // frames make 0.25 s, past the end, so the later values can be compared exactly.
    EXPECT_NEAR(overlay->panel(0)->shader_intensity(), 0.8, 0.02);
    harness.step(9);
    for (int i : {0, 1, 3, 4, 5}) EXPECT_DOUBLE_EQ(overlay->panel(i)->shader_intensity(), 0.6) << i;
    EXPECT_FALSE(overlay->panel(2)->has_shader_effect());

    // A second end of run starts from where the light is and stays there.
    overlay->reset_lights();
    harness.step(15);
    EXPECT_DOUBLE_EQ(overlay->panel(0)->shader_intensity(), 0.6);
}

TEST(TranslationsTest, BothTablesCoverEveryKeyWithRealText) {
    const auto& keys = translation_keys();
    // Written out by hand, so that a key added to or lost from the tables has to be changed here
    // as well.
    const std::vector<std::string> required = {
        "mission_01", "mission_0", "mission_1", "mission_2", "mission_3", "mission_4", "mission_5", "mission_6",
        "mission_7", "mission_8", "all_mission_completed", "unlocked_patterns", "options_applied_pop_up",
        "play_pop_up", "no_records", "play_all_survival_records_label", "play_all_training_records_label",
        "speed_label", "spawnrate_label", "current", "record", "view_prev_record", "view_current_score",
        "survival_tutorial_label1_pc", "survival_tutorial_label1_phone", "survival_tutorial_label2",
        "survival_tutorial_label3_pc", "survival_tutorial_label3", "training_tutorial_label1",
        "training_tutorial_label2", "training_tutorial_label3"};
    // Comparing sets ignores the order but also hides repeated keys; the size check after it
    // catches those.
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()), std::set<std::string>(required.begin(), required.end()));
    EXPECT_EQ(keys.size(), required.size()) << "no key twice";

    engine::TranslationServer server;
    install_translations(server, "es_ES.UTF-8");
    EXPECT_EQ(server.locale(), "es");
    for (std::string_view key : keys) {
        engine::TranslationServer en;
        install_translations(en, "en_GB.UTF-8");
        const std::string english = en.tr(key), spanish = server.tr(key);
        // Text equal to its key is taken as a missing entry, and equal text in both languages as
        // one not yet translated.
        EXPECT_NE(english, key) << key;
        EXPECT_NE(spanish, key) << key;
        EXPECT_NE(english, spanish) << key;
        EXPECT_EQ(english.find('['), std::string::npos) << "no markup in " << key;
    }
    // With each key found in both tables, a difference in size points to an entry that only one of
    // them has.
    EXPECT_EQ(spanish_translations().size(), english_translations().size());
}

TEST(TranslationsTest, LocalesOtherThanSpanishShowEnglish) {
    for (const char* locale : {"de_DE.UTF-8", "C", "", "POSIX", "fr"}) {
        engine::TranslationServer server;
        install_translations(server, locale);
        EXPECT_EQ(server.tr("no_records"), "No records yet. Go set one!") << locale;
    }
    engine::TranslationServer server;
    // The region plays no part: es_MX gets the same Spanish table as es_ES.
    install_translations(server, engine::TranslationServer::locale_from_values("", "", "es_MX.UTF-8"));
    EXPECT_EQ(server.tr("speed_label"), "Velocidad");
}

// Changes two colours of the palette before building the theme, so a theme that used fixed colours
// or the stock palette would fail.
TEST(MenuThemeTest, ColoursComeFromThePalette) {
    MenuPalette palette = menu_palette();
    palette.button_normal = {0.1, 0.2, 0.3, 1.0};
    palette.text = {0.9, 0.8, 0.7, 1.0};
    const auto theme = make_menu_theme(palette);
    EXPECT_EQ(theme->style("Button", "normal").background, palette.button_normal);
    EXPECT_EQ(theme->style("SmallButton", "normal").background, palette.button_normal);
    EXPECT_EQ(theme->color("Label", "font_color"), palette.text);
    EXPECT_EQ(theme->color("MutedLabel", "font_color"), palette.text_muted);
    EXPECT_EQ(theme->color("TitleLabel", "font_color"), palette.record);
    // Variations of variations still reach the base type's items.
    EXPECT_EQ(theme->color("SmallCheckBox", "check_color"), palette.button_focus);
    EXPECT_EQ(theme->color("SmallCheckBox", "font_color"), palette.text_on_button);
    EXPECT_GT(theme->style("Button", "focus").background.a, 0.0) << "the focus box is not a filled border";
}

}  // namespace
}  // namespace game
