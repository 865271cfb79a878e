// The arena as it looks mid-run, staged from the real templates: a director keeps enemies walking
// in on every lane, a bullet in flight with the avatar in its shooting pose, kills happening (each
// a real death burst with its scored pop-up), the clock running gold past the record, and the
// lights overlay on top. Nothing here can end: the avatar is immortal and nobody reaches it.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/console.hpp"
#include "engine/core/anchor.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/scene2d/canvas_layer.hpp"
#include "engine/scene2d/node2d.hpp"
#include "engine/scene2d/viewport.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "game/actors/enemies/enemy.hpp"
#include "game/actors/enemies/enemy_templates.hpp"
#include "game/actors/player/player.hpp"
#include "game/art/actor_art.hpp"
#include "game/common/lanes.hpp"
#include "game/gallery/gallery.hpp"
#include "game/game.hpp"
#include "game/global/global.hpp"
#include "game/global/score_manager.hpp"
#include "game/levels/arena.hpp"
#include "game/levels/run_clock.hpp"
#include "game/levels/world.hpp"
#include "game/projectiles/bullet.hpp"
#include "game/ui/lights_overlay.hpp"
#include "game/ui/speed_up_notice.hpp"

namespace game {

namespace {

constexpr double WALK_SPEED = 70.0;      // world pixels per second: slow enough to read the art
constexpr double WALK_SPAN = 160.0;      // a walker steps back to its start after this distance
constexpr double POPUP_LIFETIME = 0.9;   // how long a kill's pop-up stays, so kills keep pace
constexpr double BULLET_DISTANCE = 300.0;
constexpr double NOTICE_PERIOD = 2.5;
constexpr double HUD_MARGIN = 28.0;

// A HUD number with a drop shadow, so it reads over the torches and banners of the back wall.
struct HudText {
    engine::RichTextLabel* shadow = nullptr;
    engine::RichTextLabel* text = nullptr;
    void set(const std::string& value) {
        if (shadow) shadow->set_text(value);
        if (text) text->set_text(value);
    }
    explicit operator bool() const { return text != nullptr; }
};

struct Walker {
    engine::Handle<Enemy> enemy;
    EnemyKind kind = EnemyKind::Slime;
    engine::Vec2 home{};
    std::string lane;
};

engine::Vec2 lerp(engine::Vec2 a, engine::Vec2 b, double t) { return a + (b - a) * t; }

class ArenaView : public engine::Node2D {
public:
    ArenaView(Game& game, ArenaStaging staging) : Node2D("Gallery"), game_(game), staging_(staging) {}

    // Builds the children; false (with a console line) when a template is missing.
    bool build() {
        engine::ResourceRegistry& resources = game_.resources();
        const engine::Vec2 visible = game_.tree().system<engine::Viewport>().visible_size();
        centre_ = visible / 2.0;

        auto arena_template = resources.load(scene_paths::TILESET_CASTLE);
        auto arena = arena_template ? arena_template->instantiate_as<Arena>() : nullptr;
        slime_ = resources.load(SLIME_SCENE);
        mage_ = resources.load(MAGE_SCENE);
        bullet_ = resources.load(Bullet::SCENE);
        auto player_template = resources.load(Player::SCENE);
        auto player = player_template ? player_template->instantiate_as<Player>() : nullptr;
        if (!arena || !slime_ || !mage_ || !bullet_ || !player) {
            engine::print("Galería: falta una plantilla; no se monta la arena");
            return false;
        }
        arena->set_position(Arena::placement(visible));
        add_child(std::move(arena));
        enemies_ = emplace_child<engine::Node2D>("Enemies");
        bullets_ = emplace_child<engine::Node2D>("Bullets");
        player->set_position(centre_);
        player->immortal = true;
        player_ = add(std::move(player));
        add_child(make_lights_layer());
        if (staging_.hud) build_hud(visible);

        // Walkers spread over the lanes, alternating sides, at staggered distances.
        for (int i = 0; i < staging_.enemies; ++i) {
            const LaneInfo& lane = LANES[static_cast<std::size_t>((i * 5) % LANE_COUNT)];
            const int round = i / static_cast<int>(LANE_COUNT);
            const double t = 0.12 + 0.17 * ((round * 2 + i) % 3) + 0.03 * (round / 3);
            Walker w;
            w.kind = i % 3 == 1 ? EnemyKind::Mage : EnemyKind::Slime;
            w.home = lerp(lane.default_spawn, centre_, std::min(t, 0.6));
            w.lane = std::string(lane.key);
            walkers_.push_back(w);
        }
        for (std::size_t i = 0; i < walkers_.size(); ++i) respawn_walker(walkers_[i], 0.37 * static_cast<double>(i));
        return true;
    }

    void ready() override {
        if (Player* p = player_.get()) {
            if (PlayerCamera* camera = p->camera.get()) {
                const Global* global = game_.services().global.get();
                const engine::Vec2 step = global ? global->OS_camera_zoom : engine::Vec2{0.6, 0.6};
                camera->set_zoom(engine::Vec2{1.0, 1.0} - step);
                camera->make_current();
            }
            // Half-way through the power-up's charge: the sparks gather on a ring.
            p->restart_particles();
            if (auto* sparks = p->start_particles()) sparks->set_emission_ring_radius(420.0);
        }
        aim_new_shot();
        next_kill_ = 0.05;
    }

    void process(double delta) override {
        clock_ += delta;
        for (Walker& w : walkers_) {
            Enemy* e = w.enemy.get();
            if (!e || e->is_dying())
                respawn_walker(w, 0.0);
            else if ((e->position() - w.home).length() > WALK_SPAN)
                e->set_position(w.home);
        }
        if (!shot_) aim_new_shot();
        if (staging_.popups > 0) {
            next_kill_ -= delta;
            while (next_kill_ <= 0.0) {
                kill_somewhere();
                next_kill_ += POPUP_LIFETIME / staging_.popups;
            }
        }
        if (staging_.notice && notice_layer_) {
            next_notice_ -= delta;
            if (next_notice_ <= 0.0) {
                show_speed_up();
                next_notice_ = NOTICE_PERIOD;
            }
        }
        update_hud();
    }

private:
    std::unique_ptr<Enemy> make_enemy_of(EnemyKind kind, engine::Vec2 at) {
        const engine::TemplatePtr& from = kind == EnemyKind::Mage ? mage_ : slime_;
        auto enemy = from ? from->instantiate_as<Enemy>() : nullptr;
        if (!enemy) return nullptr;
        enemy->set_position(at);
        enemy->initialPosition = at;
        enemy->targetPosition = centre_;
        // Those coming from the right face left, as the spawner turns them.
        enemy->set_scale({at.x > centre_.x ? -1.0 : 1.0, enemy->scale().y});
        return enemy;
    }

    void respawn_walker(Walker& w, double walked) {
        if (Enemy* old = w.enemy.get(); old && !old->is_dying()) old->queue_free();
        auto enemy = make_enemy_of(w.kind, w.home);
        if (!enemy) return;
        enemy->speed = WALK_SPEED;
        enemy->positionKey = w.lane;
        const engine::Vec2 dir = w.home.direction_to(centre_);
        enemy->set_position(w.home + dir * std::fmod(walked * WALK_SPEED, WALK_SPAN));
        w.enemy = enemies_->add(std::move(enemy));
    }

    // A bullet frozen in mid-flight toward one of the walkers, the avatar posed for that shot.
    // Its own lifetime ends it; the next one picks another walker.
    void aim_new_shot() {
        if (walkers_.empty() || !bullet_ || !bullets_) return;
        const Walker& target = walkers_[static_cast<std::size_t>(shot_index_++) % walkers_.size()];
        const engine::Vec2 aim = target.enemy ? target.enemy->position() : target.home;
        const engine::Vec2 dir = centre_.direction_to(aim);
        auto bullet = bullet_->instantiate_as<Bullet>();
        if (!bullet) return;
        bullet->direction = dir;
        bullet->speed = 0.0;
        bullet->acceleration = 0.0;
        bullet->set_rotation(dir.angle());
        bullet->set_position(centre_ + dir * BULLET_DISTANCE);
        shot_ = bullets_->add(std::move(bullet));
        if (Player* p = player_.get()) {
            p->shootDirection = dir;
            if (auto* body = p->full_body()) body->play(shot_animation(dir));
        }
    }

    // A kill beside a lane: a real enemy dies there, so its burst and scored pop-up are the game's.
    void kill_somewhere() {
        // Both sides in turn, each kill beside its lane: clear of the walkers and the bullet.
        static constexpr std::size_t ORDER[LANE_COUNT] = {0, 3, 1, 4, 2, 5};
        const LaneInfo& lane = LANES[ORDER[static_cast<std::size_t>(kill_index_) % LANE_COUNT]];
        const double t = 0.5 + 0.1 * ((kill_index_ / static_cast<int>(LANE_COUNT)) % 2);
        const engine::Vec2 on_lane = lerp(lane.default_spawn, centre_, t);
        const bool left = lane.side == Side::Left;
        const double dy = lane.slot == 0 ? -210.0 : lane.slot == 2 ? 210.0 : (left ? -230.0 : 230.0);
        const engine::Vec2 at = on_lane + engine::Vec2{0.0, dy};
        const engine::Vec2 along = lane.default_spawn.direction_to(centre_);
        const EnemyKind kind = kill_index_ % 2 == 0 ? EnemyKind::Slime : EnemyKind::Mage;
        ++kill_index_;
        auto enemy = make_enemy_of(kind, at);
        if (!enemy) return;
        Enemy* placed = enemies_->add(std::move(enemy));
        placed->die(bullet_shot_direction(along));
    }

    void build_hud(engine::Vec2 visible) {
        auto* hud = emplace_child<engine::CanvasLayer>("Hud");
        hud->set_layer(2);
        notice_layer_ = hud;
        auto label = [&](std::string name, int size, engine::Vec2 at, engine::Vec2 box,
                         engine::HorizontalAlignment align) {
            HudText out;
            for (int pass = 0; pass < 2; ++pass) {
                auto* l = hud->emplace_child<engine::RichTextLabel>(pass == 0 ? name + "Shadow" : name);
                l->set_auto_translate(false);
                l->set_font_size_override(size);
                l->set_horizontal_alignment(align);
                l->set_position(pass == 0 ? at + engine::Vec2{3.0, 3.0} : at);
                l->set_size(box);
                if (pass == 0) l->set_modulate({0.0, 0.0, 0.0, 0.75});
                (pass == 0 ? out.shadow : out.text) = l;
            }
            return out;
        };
        clock_label_ = label("Timer", 52, {visible.x / 2.0 - 150.0, 14.0}, {300.0, 64.0},
                             engine::HorizontalAlignment::Center);
        accuracy_label_ = label("Accuracy", 24, {visible.x / 2.0 - 150.0, 76.0}, {300.0, 32.0},
                                engine::HorizontalAlignment::Center);
        score_label_ = label("Score", 44, {HUD_MARGIN, 18.0}, {360.0, 56.0}, engine::HorizontalAlignment::Left);
        combo_label_ = label("Combo", 44, {visible.x - HUD_MARGIN - 360.0, 18.0}, {360.0, 56.0},
                             engine::HorizontalAlignment::Right);
        if (ScoreManager* score = game_.services().score.get()) {
            // A run well under way: the kills staged here add to it.
            RunNumbers numbers = score->numbers();
            numbers.score = 184250;
            numbers.combo = numbers.maxCombo = 86;
            score->load_numbers(numbers);
        }
        update_hud();
    }

    void update_hud() {
        if (!clock_label_) return;
        // Past the stored best: the clock shows gold, as the HUD marks a record being beaten.
        clock_label_.set(std::string(RunClock::GOLD_TAG) + RunClock::format_time(staging_.run_seconds + clock_));
        accuracy_label_.set("97.62%");
        const ScoreManager* score = game_.services().score.get();
        score_label_.set(std::to_string(score ? score->score() : 0));
        combo_label_.set("x" + std::to_string(score ? score->combo() : 0));
    }

    void show_speed_up() {
        auto notice = std::make_unique<SpeedUpNotice>();
        notice->set_texture(speed_up_texture());
        const engine::Vec2 visible = game_.tree().system<engine::Viewport>().visible_size();
        notice->set_position({visible.x / 2.0 + 250.0, 52.0});
        notice_layer_->add_child(std::move(notice));
    }

    Game& game_;
    ArenaStaging staging_;
    engine::Vec2 centre_{};
    engine::TemplatePtr slime_;
    engine::TemplatePtr mage_;
    engine::TemplatePtr bullet_;
    engine::Node2D* enemies_ = nullptr;
    engine::Node2D* bullets_ = nullptr;
    engine::Handle<Player> player_;
    engine::Handle<Bullet> shot_;
    std::vector<Walker> walkers_;
    int shot_index_ = 0;
    int kill_index_ = 0;
    double next_kill_ = 0.0;
    double next_notice_ = 1.8;
    double clock_ = 0.0;
    engine::CanvasLayer* notice_layer_ = nullptr;
    HudText clock_label_;
    HudText accuracy_label_;
    HudText score_label_;
    HudText combo_label_;
};

}  // namespace

engine::Node* build_arena_view(Game& game, const ArenaStaging& staging) {
    auto view = std::make_unique<ArenaView>(game, staging);
    if (!view->build()) return nullptr;
    engine::Node* raw = game.tree().root().add(std::move(view));
    game.tree().set_current_scene(raw);
    return raw;
}

}  // namespace game
