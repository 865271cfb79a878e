// The review screen: every template, animation and widget of the game on one screen. Avatar
// poses loop so each can be read; deaths, pop-ups and the speed-up badge come back on a cycle.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/console.hpp"
#include "engine/core/anchor.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/scene2d/animated_sprite2d.hpp"
#include "engine/scene2d/canvas_layer.hpp"
#include "engine/scene2d/sprite2d.hpp"
#include "engine/scene2d/viewport.hpp"
#include "engine/ui/box_container.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/check_box.hpp"
#include "engine/ui/color_rect.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/line_edit.hpp"
#include "engine/ui/panel.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "engine/ui/scroll_container.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/translation.hpp"
#include "game/actors/enemies/enemy.hpp"
#include "game/actors/enemies/enemy_templates.hpp"
#include "game/art/actor_art.hpp"
#include "game/art/arena_art.hpp"
#include "game/gallery/gallery.hpp"
#include "game/game.hpp"
#include "game/ui/lights_overlay.hpp"
#include "game/ui/menu_theme.hpp"
#include "game/ui/score_popup.hpp"
#include "game/ui/speed_up_notice.hpp"

namespace game {

namespace {

// Column pitch of the avatar and enemy rows and the default caption width. The two are tied:
// captions centred one pitch apart meet edge to edge without overlapping.
constexpr double CELL = 100.0;
constexpr double LEFT = 26.0;
constexpr double CYCLE = 0.95;  // seconds between replays of the effects that end by themselves

// The avatar's animations, each made to loop so a pose that plays once can still be seen.
std::shared_ptr<const engine::SpriteFrames> looping(const engine::SpriteFrames& frames) {
    // The loop flags are set on a fresh copy, because the frames passed in are const and are not
    // this screen's to change.
    auto copy = std::make_shared<engine::SpriteFrames>(frames);
    for (const std::string& name : copy->animation_names()) copy->set_animation_loop(name, true);
    return copy;
}

// Built in two stages. build() runs while the view is still detached and lays out everything that
// stays put; ready() then starts the animations and the first round of effects, and process()
// repeats that round. Sprites hang directly from the layer, while the text and widgets sit under
// the "Sheet" control so that they share the menu theme.
class ReviewView : public engine::CanvasLayer {
public:
    explicit ReviewView(Game& game) : CanvasLayer("Gallery"), game_(game) { set_layer(1); }

    // Returns false before creating a single child if an enemy template is missing, so the caller
    // can simply drop the view. The view has no tree of its own yet, which is why the viewport,
    // the locale and the resources are reached through game_. Positions are fixed pixels; only the
    // background, the sheet, the locale label and the widget panel follow the visible size.
    bool build() {
        const engine::Vec2 visible = game_.tree().system<engine::Viewport>().visible_size();
        const MenuPalette palette = menu_palette();
        slime_ = game_.resources().load(SLIME_SCENE);
        mage_ = game_.resources().load(MAGE_SCENE);
        popup_ = game_.resources().load(SCORE_POPUP_SCENE);
        // replay() instantiates from both templates without testing them again, so it relies on
        // this check.
        if (!slime_ || !mage_) {
            engine::print("Galería: falta una plantilla de enemigo; no se monta la revisión");
            return false;
        }
        auto* back = emplace_child<engine::ColorRect>("Background", engine::html_color("#100C1E"));
        back->set_size(visible);
        auto* root = emplace_child<engine::Control>("Sheet");
        root->set_theme(menu_theme());
        root->set_size(visible);

        auto* title = root->emplace_child<engine::Label>("Title", "LANEKEEPER");
        title->set_theme_type_variation("TitleLabel");
        title->set_font_size_override(30);
        title->set_position({LEFT, 6.0});
        auto* subtitle = root->emplace_child<engine::Label>("Subtitle", "gallery: templates, animations, widgets");
        subtitle->set_theme_type_variation("MutedLabel");
        subtitle->set_position({LEFT + 250.0, 18.0});
        const std::string locale = game_.tree().system<engine::TranslationServer>().locale();
        auto* lang = root->emplace_child<engine::Label>("Locale", "locale: " + locale);
        lang->set_theme_type_variation("MutedLabel");
        lang->set_horizontal_alignment(engine::HorizontalAlignment::Right);
        lang->set_position({visible.x - 226.0, 18.0});
        lang->set_size({200.0, 24.0});

        // --- avatar
        header(*root, "Avatar", 48.0);
        const auto frames = looping(*avatar_frames());
        const std::vector<std::string> names = frames->animation_names();
        for (std::size_t i = 0; i < names.size(); ++i) {
            // Centre of column i: 26 + 50 = 76 for the first animation, 176 for the second.
            const double x = LEFT + CELL * static_cast<double>(i) + CELL / 2.0;
            auto* sprite = emplace_child<engine::AnimatedSprite2D>("Avatar_" + names[i]);
            sprite->set_sprite_frames(frames);
            sprite->set_scale({2.0, 2.0});
            sprite->set_position({x, 122.0});
            sprite->set_autoplay(names[i]);
            // The longest name is broken in two so neighbouring captions never touch.
            std::string shown = names[i];
            // A match at position 0 is left alone, since a break there would only put an empty
            // line above the name.
            if (const auto at = shown.find("Backwards"); at != std::string::npos && at > 0) shown.insert(at, "\n");
            caption(*root, shown, x, 172.0);
        }

        // --- enemies and effects
        header(*root, "Enemies and effects", 198.0);
        // From here on x is a running cursor along the effects row. Each item moves it on by its
        // own width, so inserting or resizing one shifts all those to its right.
        double x = LEFT + CELL / 2.0;
        for (const auto& [label, kind_frames] :
             {std::pair{"slime walk", slime_frames()}, std::pair{"mage walk", mage_frames()}}) {
            auto* sprite = emplace_child<engine::AnimatedSprite2D>(std::string("Enemy_") + label);
            sprite->set_sprite_frames(kind_frames);
            sprite->set_scale({2.0, 2.0});
            sprite->set_position({x, 268.0});
            sprite->set_autoplay(ENEMY_WALK);
            caption(*root, label, x, 318.0);
            x += CELL;
        }
        // Real enemies dying on a loop: their bursts and scored pop-ups, at a smaller scale.
        stage_ = emplace_child<engine::Node2D>("DeathStage");
        // The scale applies to everything under the stage, so positions given to its children must
        // be divided by it; replay() does that.
        stage_->set_scale({0.4, 0.4});
        stage_enemies_ = stage_->emplace_child<engine::Node2D>("Enemies");
        stage_->emplace_child<engine::Node2D>("Bullets");
        // After the two walking enemies x is 276, so the spots fall at 286 and 406. Their midpoint
        // is 346, which is the x + 70 used to centre the caption below.
        death_spots_ = {{x + 10.0, 268.0}, {x + CELL + 30.0, 268.0}};
        caption(*root, "death bursts + pop-ups", x + 70.0, 318.0, 2.0 * CELL);
        x += 2.0 * CELL + 20.0;
        // still() returns the next cell's x, and the 20 or 30 added to it is extra room between
        // the wider items.
        x = still(*root, bullet_texture(), 3.0, {x + 10.0, 268.0}, "bullet") + 20.0;
        x = still(*root, shockwave_texture(), 0.3, {x + 30.0, 268.0}, "shockwave") + 30.0;
        x = still(*root, spark_texture(), 6.0, {x, 268.0}, "spark");
        x = still(*root, soft_dot_texture(), 6.0, {x, 268.0}, "soft dot");
        // Only the place is stored here; the badge itself is created anew by each replay().
        badge_at_ = {x + 70.0, 262.0};
        caption(*root, "speed-up notice", x + 70.0, 318.0, 1.6 * CELL);
        // --- arenas, lights and splash
        header(*root, "Arenas, lights and splash", 344.0);
        const double thumb = 0.3;
        auto* castle = still_sprite(castle_arena_texture(), thumb, {LEFT + 96.0, 424.0});
        caption(*root, "castle arena", castle->position().x, 480.0, 200.0);
        auto* dark = still_sprite(dark_arena_texture(), thumb, {LEFT + 310.0, 424.0});
        caption(*root, "dark arena", dark->position().x, 480.0, 200.0);
        // The lights panels shown at full strength over a plain floor, so the vignette reads.
        const engine::Vec2 lights_at{LEFT + 424.0, 370.0};
        auto* floor = emplace_child<engine::Sprite2D>("LightsFloor");
        floor->set_texture(castle_arena_texture());
        // Positioned by its top-left corner rather than its centre, so that the floor and the
        // lights overlay can share lights_at.
        floor->set_centered(false);
        floor->set_position(lights_at);
        // Dividing by the texel size makes the drawn size independent of the texture's resolution:
        // about 196 by 110 pixels. The 0.17 has to match the overlay's scale below, or the lights
        // would no longer cover the floor.
        floor->set_scale({1153.0 * 0.17 / ARENA_TEXELS_W, 647.0 * 0.17 / ARENA_TEXELS_H});
        auto* lights = emplace_child<LightsOverlay>("LightsPreview");
        lights->set_position(lights_at);
        lights->set_scale({0.17, 0.17});
        for (int i = 0; i < lights->panel_count(); ++i) lights->panel(i)->set_opacity(1.0);
        // 98 is half of the 196-pixel preview width, which centres the caption under it.
        caption(*root, "lights overlay", LEFT + 424.0 + 98.0, 480.0, 200.0);
        auto* logo = still_sprite(splash_logo_texture(), 0.9, {LEFT + 740.0, 424.0});
        caption(*root, "splash logo", logo->position().x, 480.0, 200.0);
        auto* palette_row = root->emplace_child<engine::HBoxContainer>("Palette");
        palette_row->set_position({LEFT + 870.0, 380.0});
        palette_row->set_separation(4.0);
        // Eight swatches 26 wide with seven gaps of 4 make a row of 236 pixels; the caption's 118
        // is half of that. Adding or removing a colour means changing that offset too.
        for (const engine::Color c : {palette.panel, palette.panel_border, palette.button_normal, palette.button_hover,
                                      palette.button_focus, palette.accent, palette.record, palette.danger}) {
            auto* swatch = palette_row->emplace_child<engine::ColorRect>("Swatch", c);
            swatch->set_custom_minimum_size({26.0, 80.0});
        }
        caption(*root, "menu palette", LEFT + 870.0 + 118.0, 480.0, 240.0);

        // --- widgets
        build_widgets(*root, visible);
        return true;
    }

    // Expects build() to have succeeded, since replay() uses the stage and the templates it
    // stored.
    void ready() override {
        if (focus_) focus_->grab_focus();
        // Each pose starts at its own frame, so the row never flickers in step.
        int i = 0;
        // Looks at direct children only, so the avatar poses and the two walking enemies are
        // found, while anything under the death stage is not. The counter advances only for
        // animated sprites, giving the first frame 0, the second frame 1 and so on. set_frame()
        // follows play() so that the offset is the last thing applied.
        for (const auto& child : children())
            if (auto* s = dynamic_cast<engine::AnimatedSprite2D*>(child.get())) {
                s->play(s->autoplay());
                s->set_frame(i++);
            }
        // Called after the loop because it adds a child to this view, and the list must not grow
        // while it is being walked.
        replay();
    }

    void process(double delta) override {
        next_cycle_ -= delta;
        if (next_cycle_ <= 0.0) {
            replay();
            // The countdown is reset, not topped up, so one long frame causes a single replay
            // instead of several at once.
            next_cycle_ = CYCLE;
        }
    }

private:
    // Stages one round of the effects: a dying enemy at each spot and a new speed-up badge.
    // Earlier rounds are not cleaned up here; each effect is left to end by itself.
    void replay() {
        // The spots are in screen pixels; the stage is scaled.
        const engine::Vec2 unscale{1.0 / stage_->scale().x, 1.0 / stage_->scale().y};
        for (std::size_t i = 0; i < death_spots_.size(); ++i) {
            const engine::TemplatePtr& from = i % 2 == 0 ? slime_ : mage_;
            auto enemy = from->instantiate_as<Enemy>();
            // A failed instance only leaves its own spot empty; the other enemy and the badge
            // still appear.
            if (!enemy) continue;
            const engine::Vec2 at{death_spots_[i].x * unscale.x, death_spots_[i].y * unscale.y};
            enemy->set_position(at);
            enemy->initialPosition = at;
            Enemy* placed = stage_enemies_->add(std::move(enemy));
            // The unique_ptr is empty once the stage has taken the enemy, so the death goes
            // through the pointer that add() returned.
            placed->die(0.0);
        }
        auto badge = std::make_unique<SpeedUpNotice>();
        badge->set_texture(speed_up_texture());
        badge->set_scale({0.7, 0.7});
        badge->set_position(badge_at_);
        // Added to the view and not to the scaled stage, so badge_at_ is used as it is, without
        // the unscaling above.
        add_child(std::move(badge));
    }

    void header(engine::Control& root, std::string text, double y) {
        auto* h = root.emplace_child<engine::Label>("Header", std::move(text));
        h->set_theme_type_variation("HeaderLabel");
        h->set_font_size_override(18);
        h->set_position({LEFT, y});
    }

    // Takes the centre of the text, not its left edge: centre 76 with the default width of 100
    // gives a box from 26 to 126. Translation is off because these are literal names, which must
    // not be looked up as keys.
    void caption(engine::Control& root, std::string text, double centre_x, double y, double width = CELL) {
        auto* c = root.emplace_child<engine::Label>("Caption", std::move(text));
        c->set_auto_translate(false);
        c->set_theme_type_variation("MutedLabel");
        c->set_font_size_override(13);
        c->set_horizontal_alignment(engine::HorizontalAlignment::Center);
        c->set_position({centre_x - width / 2.0, y});
        c->set_size({width, 18.0});
    }

    engine::Sprite2D* still_sprite(std::shared_ptr<const engine::Texture> texture, double scale, engine::Vec2 at) {
        auto* s = emplace_child<engine::Sprite2D>("Still");
        s->set_texture(std::move(texture));
        s->set_scale({scale, scale});
        s->set_position(at);
        return s;
    }

    // A still texture in the effects row; returns the x where the next cell starts.
    double still(engine::Control& root, std::shared_ptr<const engine::Texture> texture, double scale, engine::Vec2 at,
                 std::string label) {
        // No cell is narrower than 80 pixels, so tiny textures still leave space for their
        // captions; a null texture takes a full 100. The width has to be read here, before the
        // texture is moved away on the next line.
        const double width = texture ? std::max(CELL * 0.8, texture->width * scale) : CELL;
        // at.x is where the centre of a minimum-width cell would be, so the left edge stays at
        // at.x - 40 whatever the size. A cell of 80 is centred on at.x itself, and one of 200 on
        // at.x + 60.
        auto* s = still_sprite(std::move(texture), scale, {at.x + width / 2.0 - CELL * 0.4, at.y});
        caption(root, std::move(label), s->position().x, 318.0);
        return at.x + width;
    }

    // Fills one panel with four columns: buttons, settings, coloured text and translated rows.
    // Child positions are relative to the panel, not to the screen. Nothing is connected to the
    // controls, so using them changes only the controls themselves.
    void build_widgets(engine::Control& root, engine::Vec2 visible) {
        header(root, "Widgets", 498.0);
        auto* panel = root.emplace_child<engine::Panel>("WidgetPanel");
        panel->set_position({LEFT, 522.0});
        panel->set_size({visible.x - 2.0 * LEFT, 118.0});

        auto* buttons = panel->emplace_child<engine::VBoxContainer>("Buttons");
        buttons->set_position({14.0, 8.0});
        buttons->set_separation(5.0);
        auto button = [&](std::string name, std::string text) {
            auto* b = buttons->emplace_child<engine::Button>(std::move(name), std::move(text));
            b->set_theme_type_variation("SmallButton");
            b->focus_mode = engine::FocusMode::All;
            b->set_custom_minimum_size({170.0, 0.0});
            return b;
        };
        // Kept so that ready() can give it the focus, which shows the focused style beside the
        // normal and disabled ones.
        focus_ = button("Play", "Play");
        button("Options", "Options");
        button("Exit", "Exit")->set_disabled(true);

        auto* settings = panel->emplace_child<engine::VBoxContainer>("Settings");
        settings->set_position({210.0, 8.0});
        settings->set_separation(8.0);
        auto* shake = settings->emplace_child<engine::CheckBox>("ScreenShake", "Screen shake");
        shake->set_theme_type_variation("SmallCheckBox");
        shake->toggle_mode = true;
        // The starting states of the check box and the slider are set through the no-signal
        // setters, so filling in the sample values announces no change.
        shake->set_pressed_no_signal(true);
        auto* volume_row = settings->emplace_child<engine::HBoxContainer>("Music");
        volume_row->set_separation(10.0);
        // The 70 is plain text, not bound to the slider; change it together with the slider's
        // value below.
        auto* volume_label = volume_row->emplace_child<engine::Label>("MusicLabel", "Music 70%");
        volume_label->set_font_size_override(18);
        volume_label->set_custom_minimum_size({100.0, 0.0});
        auto* slider = volume_row->emplace_child<engine::HSlider>("MusicSlider");
        slider->set_custom_minimum_size({150.0, 24.0});
        slider->set_value_no_signal(70.0);
        auto* name = settings->emplace_child<engine::LineEdit>("Name");
        name->set_text("Lane keeper");
        name->set_custom_minimum_size({260.0, 0.0});

        auto* colours = panel->emplace_child<engine::RichTextLabel>(
            "RecordColours",
            "[color=#FFD65C]Record 01:42[/color]   [color=#FF0000]-1125[/color]\n"
            "[color=#C0C0C0]2nd  01:18[/color]   [color=#CD7F32]3rd  00:55[/color]\n"
            "[wave amp=100 freq=4]wave effect");
        colours->set_auto_translate(false);
        colours->set_font_size_override(22);
        colours->set_position({500.0, 10.0});
        colours->set_size({270.0, 100.0});

        // Translated keys, as the menus show them, in a scrolling list.
        auto* scroll = panel->emplace_child<engine::ScrollContainer>("Translations");
        scroll->set_position({790.0, 10.0});
        scroll->set_size({300.0, 98.0});
        auto* list = scroll->emplace_child<engine::VBoxContainer>("Rows");
        list->set_separation(2.0);
        list->set_custom_minimum_size({290.0, 0.0});
        for (const char* key : {"record", "speed_label", "spawnrate_label", "no_records"}) {
            // The key serves as both node name and text. Automatic translation is left on here,
            // unlike in the captions, so the row shows the string for the current locale.
            auto* row = list->emplace_child<engine::Label>(key, key);
            row->set_font_size_override(17);
            row->set_autowrap(true);
            row->set_custom_minimum_size({284.0, 0.0});
        }
    }

    Game& game_;
    engine::TemplatePtr slime_;
    engine::TemplatePtr mage_;
    engine::TemplatePtr popup_;
    engine::Node2D* stage_ = nullptr;
    engine::Node2D* stage_enemies_ = nullptr;
    // In screen pixels. The index picks the enemy: even spots use the slime template, odd ones the
    // mage.
    std::vector<engine::Vec2> death_spots_;
    engine::Vec2 badge_at_{};
    engine::Control* focus_ = nullptr;
    // Seconds left until the next replay. It starts at a full cycle because ready() already plays
    // the first round.
    double next_cycle_ = CYCLE;
};

}  // namespace

// The view is built before it joins the tree, so on failure it is destroyed here and the current
// scene stays as it was. On success the root owns it, and the returned pointer is only for looking
// at.
engine::Node* build_review_view(Game& game) {
    auto view = std::make_unique<ReviewView>(game);
    if (!view->build()) return nullptr;
    engine::Node* raw = game.tree().root().add(std::move(view));
    game.tree().set_current_scene(raw);
    return raw;
}

}  // namespace game
