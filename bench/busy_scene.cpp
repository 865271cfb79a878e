// The busiest survival traffic, built from engine facilities only and run headless as fast as the
// CPU allows: 36,000 fixed frames of 1/60 s. Prints figures and how they stand against their goals,
// as ratios to a plain loop over structs with the same traffic; it does not pass or fail.
//   busy_scene            the busy scene and its idle variant
//   busy_scene --frames N fewer frames (for a quick look)
//   busy_scene --game     the real play field at top survival pace, played by the bot
//   busy_scene --load K   K enemies (and shots) at each spawn step, beside the plain load; the cost
//                         per node of the two shows whether the frame grows in a straight line
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "alloc_count.hpp"
#include "engine/anim/tween.hpp"
#include "engine/anim/tween_runner.hpp"
#include "engine/base/console.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/core/timer.hpp"
#include "engine/platform/headless/headless_backend.hpp"
#include "engine/platform/main_loop.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene2d/animated_sprite2d.hpp"
#include "engine/scene2d/area2d.hpp"
#include "engine/scene2d/label2d.hpp"
#include "engine/scene2d/particles2d.hpp"
#include "engine/scene2d/properties.hpp"
#include "engine/scene2d/sprite_frames.hpp"
#include "game/bot/bot.hpp"
#include "game/game.hpp"
#include "game/global/global.hpp"
#include "game/global/save_load.hpp"
#include "game/ui/menu.hpp"
#include "plain_loop.hpp"

namespace {

using namespace engine;

constexpr Vec2 AVATAR_AT{576.0, 324.0};
constexpr Vec2 SPAWN_POINTS[6] = {{-705, -150}, {-705, 324}, {-705, 798}, {1850, 798}, {1850, 324}, {1850, -150}};
constexpr uint32_t AVATAR_LAYER = 1, ENEMY_LAYER = 2, BULLET_LAYER = 4;

struct Counts {
    long spawned = 0;
    long kills = 0;
    long leaks = 0;
    // The play field's: shots, pop-ups and flashes added to its Bullets container.
    long shots_made = 0;
};

class Enemy : public Area2D {
public:
    Enemy(Counts& counts, std::shared_ptr<const SpriteFrames> frames) : Area2D("Enemy"), counts_(counts) {
        add_shape(CircleShape{30.0, {}});
        set_collision_layer(ENEMY_LAYER);
        set_collision_mask(AVATAR_LAYER);
        add_to_group("targets");
        sprite_ = emplace_child<AnimatedSprite2D>("Sprite");
        sprite_->set_sprite_frames(std::move(frames));
        burst_ = emplace_child<Particles2D>("Burst");
        burst_->set_one_shot(true);
        burst_->set_amount(16);
        burst_->set_lifetime(0.4);
        burst_->set_explosiveness(1.0);
        burst_->set_emitting(false);
        area_entered.connect(*this, [this](Area2D*) {
            if (!alive_) return;
            ++counts_.leaks;
            alive_ = false;
            queue_free();
        });
    }

    void ready() override {
        sprite_->play("walk");
        sprite_->set_opacity(0.0);
        create_tween(*this)->tween_property(props::opacity(sprite_), 1.0, 0.15);
    }

    void physics_process(double delta) override {
        if (alive_) set_position(position().move_toward(AVATAR_AT, 2000.0 * delta));
    }

    bool alive() const { return alive_; }

    void die(Node& popups) {
        alive_ = false;
        ++counts_.kills;
        remove_from_group("targets");
        set_monitoring(false);
        set_monitorable(false);
        sprite_->hide();
        burst_->set_emitting(true);
        tree()->create_timer(0.5)->timeout.connect(*this, [this] { queue_free(); });
        auto* popup = popups.emplace_child<Label2D>("Popup");
        popup->set_text("+150");
        popup->set_position(position());
        popup->set_scale({5.0, 5.0});
        popup->set_rotation(deg_to_rad(5.0));
        auto t = create_tween(*popup);
        t->tween_property(props::scale(popup), Vec2{4.0, 4.0}, 0.3);
        t->parallel().tween_property(props::rotation(popup), 0.0, 0.3);
        t->chain().tween_property(props::position_y(popup), position().y - 50.0, 0.6);
        t->parallel().tween_property(props::opacity(popup), 0.0, 0.5);
        tree()->create_timer(0.9)->timeout.connect(*popup, [popup] { popup->queue_free(); });
    }

private:
    Counts& counts_;
    AnimatedSprite2D* sprite_ = nullptr;
    Particles2D* burst_ = nullptr;
    bool alive_ = true;
};

class Bullet : public Area2D {
public:
    Bullet(Vec2 target, Node& popups) : Area2D("Bullet"), popups_(popups) {
        add_shape(CircleShape{10.0, {}});
        set_collision_layer(BULLET_LAYER);
        set_collision_mask(ENEMY_LAYER);
        set_position(AVATAR_AT);
        direction_ = AVATAR_AT.direction_to(target);
        auto* life = emplace_child<Timer>("Life");
        life->one_shot = true;
        life->wait_time = 2.0;
        life->autostart = true;
        life->timeout.connect(*this, [this] { queue_free(); });
        area_entered.connect(*this, [this](Area2D* other) {
            auto* enemy = dynamic_cast<Enemy*>(other);
            if (done_ || !enemy || !enemy->alive()) return;
            done_ = true;
            enemy->die(popups_);
            queue_free();
        });
    }

    void physics_process(double delta) override {
        speed_ = std::max(0.0, speed_ - 10.0 * delta);
        set_position(position() + direction_ * (speed_ * delta));
    }

private:
    Node& popups_;
    Vec2 direction_;
    double speed_ = 3000.0;
    bool done_ = false;
};

std::shared_ptr<const SpriteFrames> walk_frames() {
    auto frames = std::make_shared<SpriteFrames>();
    frames->add_animation("walk", 5.0, true);
    frames->add_frame("walk", make_texture(32, 32, Color{0.3, 0.8, 0.3, 1.0}));
    frames->add_frame("walk", make_texture(32, 32, Color{0.2, 0.7, 0.2, 1.0}));
    return frames;
}

// Counted without allocating, every NODE_SAMPLE frames, so the count costs the measurement little.
constexpr long NODE_SAMPLE = 60;
// Copies of a spawn queue up this far apart behind it along their path, so they stay spread out
// as the enemies of one step would in play, not stacked on one spot.
constexpr double COPY_SPACING = 90.0;
std::size_t count_nodes(const Node& node) {
    std::size_t n = 1;
    for (const auto& c : node.children()) n += count_nodes(*c);
    return n;
}

struct RunFigures {
    double wall_seconds = 0.0;
    double mean_nodes = 0.0;
};

// Allocations made in all frames, in frames where no enemy was spawned, and in still frames:
// no enemy spawned and none killed (a kill makes a pop-up).
struct AllocCounts {
    uint64_t total = 0;
    uint64_t quiet = 0;
    long quiet_frames = 0;
    uint64_t still = 0;
    long still_frames = 0;

    void add(uint64_t made, bool spawned, bool killed) {
        total += made;
        if (spawned) return;
        quiet += made;
        ++quiet_frames;
        if (killed) return;
        still += made;
        ++still_frames;
    }
};

void print_allocations(const AllocCounts& a, long frames, long spawned) {
    std::printf("  allocations   %.2f per frame, %.2f per frame without a spawn (goal 0)\n",
                static_cast<double>(a.total) / static_cast<double>(frames),
                a.quiet_frames ? static_cast<double>(a.quiet) / static_cast<double>(a.quiet_frames) : 0.0);
    if (a.still_frames)
        std::printf(
            "  allocations   %.2f per frame in which nothing was spawned or killed (goal 0; %ld such frames, %llu "
            "allocations in all)\n",
            static_cast<double>(a.still) / static_cast<double>(a.still_frames), a.still_frames,
            static_cast<unsigned long long>(a.still));
    if (spawned)
        std::printf("  allocations   %.1f per spawn\n", static_cast<double>(a.total) / static_cast<double>(spawned));
}

double ns_per_node(const RunFigures& r, long frames) {
    return r.mean_nodes > 0.0 ? r.wall_seconds * 1e9 / (static_cast<double>(frames) * r.mean_nodes) : 0.0;
}

void print_ratio(double wall, double floor, double goal) {
    const double ratio = wall / floor;
    std::printf("  ratio         %.1fx the plain loop (goal at most %.0fx: %s)\n", ratio, goal,
                ratio <= goal ? "met" : "not met");
}

double plain_floor(long frames) {
    // The plain loop's median of five runs; it is short enough to be noisy once.
    std::vector<double> walls;
    bench::PlainLoopResult r;
    for (int i = 0; i < 5; ++i) {
        r = bench::run_plain_loop(frames);
        walls.push_back(r.wall_seconds);
    }
    std::sort(walls.begin(), walls.end());
    std::printf("plain loop (structs, same traffic)\n");
    std::printf("  spawned       %ld\n", r.spawned);
    std::printf("  kills         %ld\n", r.kills);
    std::printf("  wall seconds  %.4f (median of 5)\n", walls[2]);
    return walls[2];
}

long peak_rss_kib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

RunFigures run(const char* label, long frames, bool spawning, double floor, int load = 1) {
    SceneTree tree;
    Counts counts;
    auto frames_data = walk_frames();
    auto* avatar = tree.root().emplace_child<Area2D>("Avatar");
    avatar->add_shape(CircleShape{40.0, {}});
    avatar->set_position(AVATAR_AT);
    avatar->set_collision_layer(AVATAR_LAYER);
    avatar->set_collision_mask(0);
    Node* enemies = tree.root().emplace_child<Node2D>("Enemies");
    Node* bullets = tree.root().emplace_child<Node2D>("Bullets");
    Node* popups = tree.root().emplace_child<Node2D>("Popups");

    std::size_t peak_nodes = 0;
    double node_samples = 0.0;
    long samples = 0;
    int lane = 0;
    AllocCounts allocs;
    const auto start = std::chrono::steady_clock::now();
    for (long f = 0; f < frames; ++f) {
        const uint64_t allocs_before = bench::allocations();
        const long kills_before = counts.kills;
        const bool spawn = spawning && f % 6 == 0;
        if (spawn) {
            for (int copy = 0; copy < load; ++copy) {
                const Vec2 spawn =
                    SPAWN_POINTS[lane] + AVATAR_AT.direction_to(SPAWN_POINTS[lane]) * (COPY_SPACING * copy);
                auto* enemy = enemies->emplace_child<Enemy>(counts, frames_data);
                enemy->set_position(spawn);
                ++counts.spawned;
                bullets->emplace_child<Bullet>(spawn, *popups);
            }
            lane = (lane + 1) % 6;
        }
        tree.step(1.0 / 60.0);
        allocs.add(bench::allocations() - allocs_before, spawn, counts.kills != kills_before);
        if (f % NODE_SAMPLE == 0) {
            const std::size_t nodes = count_nodes(tree.root());
            peak_nodes = std::max(peak_nodes, nodes);
            node_samples += static_cast<double>(nodes);
            ++samples;
        }
    }
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    std::printf("%s\n", label);
    if (load != 1) std::printf("  load          %dx the enemies of each spawn step\n", load);
    std::printf("  frames        %ld\n", frames);
    std::printf("  game seconds  %.1f\n", tree.game_time());
    std::printf("  spawned       %ld\n", counts.spawned);
    std::printf("  kills         %ld\n", counts.kills);
    std::printf("  leaks         %ld\n", counts.leaks);
    std::printf("  peak nodes    %zu\n", peak_nodes);
    std::printf("  wall seconds  %.3f\n", wall.count());
    std::printf("  frames/s      %.0f\n", static_cast<double>(frames) / wall.count());
    print_allocations(allocs, frames, counts.spawned);
    if (spawning && load == 1) print_ratio(wall.count(), floor, 3.0);
    std::printf("  peak memory   %.1f MiB\n", static_cast<double>(peak_rss_kib()) / 1024.0);
    const RunFigures figures{wall.count(), samples ? node_samples / static_cast<double>(samples) : 0.0};
    std::printf("  per node      %.1f ns a frame (%.0f nodes on average)\n", ns_per_node(figures, frames),
                figures.mean_nodes);
    return figures;
}

// Growth: the frame's cost per live node at load K against load 1 (a straight line keeps it level).
void run_growth(long frames, int load, double floor) {
    const RunFigures one = run("busy scene at load 1 (engine only, headless)", frames, true, floor, 1);
    const std::string label = "busy scene at load " + std::to_string(load) + " (engine only, headless)";
    const RunFigures many = run(label.c_str(), frames, true, floor, load);
    const double growth = ns_per_node(many, frames) / ns_per_node(one, frames);
    std::printf("growth\n");
    std::printf("  per node      %.2fx from load 1 to load %d (goal at most 1.5x: %s)\n", growth, load,
                growth <= 1.5 ? "met" : "not met");
}

// The real game: survival held at its top pace (2000 px/s, an enemy every 0.1 s) for `frames`
// frames after the countdown, the bot at the keys. A death restarts the run and counts as a leak.
void run_game(long frames, double floor) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("lk_busy_" + std::to_string(::getpid()));
    {
        game::GameOptions options;
        options.data_dir = data;
        options.system = system_with_override(std::string("Linux"));
        options.seed = 7;
        game::Game g(options);
        HeadlessBackend backend;
        MainLoopOptions loop;
        loop.fixed_delta = 1.0 / 60.0;
        g.boot();
        g.services().save_load->set_tutorial_completed("timer", true);
        g.services().save_load->set_tutorial_completed("constant", true);
        game::Bot bot(g);
        game::World* world = g.world();
        Counts counts;
        Node* enemies = world->find_child("Enemies");
        enemies->child_entered_tree.connect(*world, [&counts](Node* enemy) {
            ++counts.spawned;
            enemy->tree_exiting.connect(*enemy, [&counts] { ++counts.kills; });
        });
        world->find_child("Bullets")->child_entered_tree.connect(*world, [&counts](Node*) { ++counts.shots_made; });
        uint64_t frame = 0;
        auto start_at_top_pace = [&] {
            g.world()->menu()->_on_timer_mode_pressed();
            g.services().global->enemySpeed = 2000;
            g.services().global->spawnSpeed = 0.1;
        };
        run_frame(g.tree(), backend, loop, frame++);
        start_at_top_pace();
        for (int i = 0; i < 182; ++i) {
            // One drawn warm-up frame paints the art made on first draw (floor, lights, glyphs),
            // so the measured frames hold only what every frame costs.
            backend.set_build_draw_lists(i == 181);
            run_frame(g.tree(), backend, loop, frame++);
        }
        backend.set_build_draw_lists(false);
        counts = Counts{};
        std::size_t peak_nodes = 0;
        AllocCounts allocs;
        const double game_start = g.tree().game_time();
        const auto start = std::chrono::steady_clock::now();
        for (long f = 0; f < frames; ++f) {
            const uint64_t allocs_before = bench::allocations();
            const long spawned_before = counts.spawned;
            const long changed_before = counts.kills + counts.shots_made;
            if (g.services().global->playerDying() && !world->run_lifecycle().is_zooming()) {
                ++counts.leaks;
                start_at_top_pace();
            }
            // Only the last frame's draw list is read (its draw calls are printed).
            if (f + 1 == frames) backend.set_build_draw_lists(true);
            for (const InputEvent& e : bot.frame_events()) backend.inject(e);
            run_frame(g.tree(), backend, loop, frame++);
            // Still: no enemy came or went, and no shot, pop-up or flash was made. The last frame's
            // draw list is built for the bench to read, so its allocations are not the frame's.
            if (f + 1 < frames)
                allocs.add(bench::allocations() - allocs_before, counts.spawned != spawned_before,
                           counts.kills + counts.shots_made != changed_before);
            if (f % NODE_SAMPLE == 0) peak_nodes = std::max(peak_nodes, count_nodes(g.tree().root()));
        }
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
        std::printf("real play field at top survival pace, bot playing (headless)\n");
        std::printf("  frames        %ld\n", frames);
        std::printf("  game seconds  %.1f\n", g.tree().game_time() - game_start);
        std::printf("  spawned       %ld\n", counts.spawned);
        std::printf("  kills         %ld\n", counts.kills);
        std::printf("  leaks         %ld\n", counts.leaks);
        std::printf("  peak nodes    %zu\n", peak_nodes);
        std::printf("  wall seconds  %.3f\n", wall.count());
        std::printf("  frames/s      %.0f\n", static_cast<double>(frames) / wall.count());
        std::printf("  draw calls    %zu (last frame)\n", backend.last_draw_calls());
        print_allocations(allocs, frames, counts.spawned);
        print_ratio(wall.count(), floor, 10.0);
        std::printf("  peak memory   %.1f MiB\n", static_cast<double>(peak_rss_kib()) / 1024.0);
    }
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
}

}  // namespace

int main(int argc, char** argv) {
    long frames = 36000;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--frames") == 0) frames = std::max(1L, std::atol(argv[i + 1]));
    int load = 1;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--load") == 0) load = std::clamp(std::atoi(argv[i + 1]), 1, 1000);
    bool game_mode = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--game") == 0) game_mode = true;
    engine::console::set_stdout_enabled(false);
    const double floor = plain_floor(frames);
    if (game_mode) {
        run_game(frames, floor);
        return 0;
    }
    if (load > 1) {
        run_growth(frames, load, floor);
        return 0;
    }
    run("busy scene (engine only, headless)", frames, true, floor);
    run("idle scene (no spawning)", frames, false, floor);
    return 0;
}
