// Particles2D: a CPU particle emitter. Each of `amount` slots is emitted once per cycle of
// `lifetime` seconds at a fixed phase (all at once with explosiveness 1) and lives for one
// lifetime. Particles are simulated in game time, from a generator of the emitter's own, so a
// given seed always gives the same particles. The emitter holds its settings and a block of the
// shared ParticlePool; in a tree the ParticleSystem ages the live particles as the walk starts,
// and process(delta) emits and reports. Called outside a walk, process ages them itself.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/core/signal.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene2d/node2d.hpp"
#include "engine/scene2d/particle_motion.hpp"
#include "engine/scene2d/particle_pool.hpp"

namespace engine {

enum class EmissionShape : uint8_t {
    Point,
    Sphere,         // anywhere inside a circle of emission_sphere_radius
    SphereSurface,  // on that circle
    Ring,           // between emission_ring_inner_radius and emission_ring_radius
    Rect,           // inside +-emission_rect_extents
};

class ParticleSystem;

class Particles2D : public Node2D {
public:
    static constexpr int MAX_AMOUNT = 100000;

    explicit Particles2D(std::string name = "Particles2D");
    ~Particles2D() override;
    Particles2D(const Particles2D&) = delete;
    Particles2D& operator=(const Particles2D&) = delete;

    // --- emission. Setters ignore values that are out of range or not finite unless told.
    // Turning emission on starts a new cycle; off lets the live particles finish.
    bool emitting() const { return emitting_; }
    void set_emitting(bool emitting);
    // Emits a single cycle, then turns emission off.
    bool one_shot() const { return one_shot_; }
    void set_one_shot(bool one_shot) { one_shot_ = one_shot; }
    // Particles per cycle, clamped to [0, MAX_AMOUNT]. Changing it clears the live particles.
    int amount() const { return amount_; }
    void set_amount(int amount);
    // Seconds, positive.
    double lifetime() const { return lifetime_; }
    void set_lifetime(double seconds);
    // 0 spreads the emissions over the cycle, 1 emits them all at its start. Clamped.
    double explosiveness() const { return explosiveness_; }
    void set_explosiveness(double ratio);
    // Jitters each emission time by up to this share of the gap between emissions. Clamped to [0, 1].
    double randomness() const { return randomness_; }
    void set_randomness(double ratio);
    // Runs the simulation faster or slower; at least 0.
    double speed_scale() const { return speed_scale_; }
    void set_speed_scale(double scale);

    // --- motion. Direction is rotated with the emitter; spread is degrees either side of it.
    Vec2 direction() const { return direction_; }
    void set_direction(Vec2 direction);
    double spread() const { return spread_; }
    void set_spread(double degrees);  // clamped to [0, 180]
    double initial_velocity_min() const { return velocity_min_; }
    void set_initial_velocity_min(double speed);
    double initial_velocity_max() const { return velocity_max_; }
    void set_initial_velocity_max(double speed);
    Vec2 gravity() const { return gravity_; }
    void set_gravity(Vec2 gravity);
    // Speed lost per second, at least 0.
    double damping() const { return damping_; }
    void set_damping(double damping);

    // --- looks
    double scale_min() const { return scale_min_; }
    void set_scale_min(double scale);
    double scale_max() const { return scale_max_; }
    void set_scale_max(double scale);
    Color color() const { return look_.color; }
    void set_color(Color color) {
        look_.color = color;
        look_changed_ = true;
    }
    // Over its life a particle's colour goes from start to end (times `color`).
    void set_color_ramp(Color start, Color end);
    void clear_color_ramp() {
        look_.has_ramp = false;
        look_changed_ = true;
    }
    bool has_color_ramp() const { return look_.has_ramp; }
    Color color_ramp_start() const { return look_.ramp_start; }
    Color color_ramp_end() const { return look_.ramp_end; }

    // --- where particles start. Radii and extents count as their magnitude; read at each
    // emission, so an animated radius shapes the particles emitted from then on.
    EmissionShape emission_shape() const { return emission_shape_; }
    void set_emission_shape(EmissionShape shape) { emission_shape_ = shape; }
    double emission_sphere_radius() const { return sphere_radius_; }
    void set_emission_sphere_radius(double radius);
    double emission_ring_radius() const { return ring_radius_; }
    void set_emission_ring_radius(double radius);
    double emission_ring_inner_radius() const { return ring_inner_radius_; }
    void set_emission_ring_inner_radius(double radius);
    Vec2 emission_rect_extents() const { return rect_extents_; }
    void set_emission_rect_extents(Vec2 extents);

    // With local coordinates particles move with the emitter; without, they stay where they were
    // emitted (trails, debris).
    bool local_coords() const { return local_coords_; }
    void set_local_coords(bool local) { local_coords_ = local; }

    // A fixed seed replays the same particles after each restart. Without one the emitter draws
    // a seed from the tree's generator on entering it (so runs with the same --seed match).
    uint64_t seed() const { return seed_; }
    void set_seed(uint64_t seed);

    // Clears the particles and starts emitting a new cycle.
    void restart();

    ParticleView particles() const { return ParticleView(std::as_const(*pool_).columns(block_)); }
    // A live particle's colour, by the colour settings of the last step: a colour set since shows
    // from the next step, as the particles move.
    Color color_of(const Particle& p) const { return color_at(p.age, p.lifetime); }

    // Drawn centred on each particle, scaled by its scale; a square of `base_size` without one.
    const std::shared_ptr<const Texture>& texture() const { return texture_; }
    void set_texture(std::shared_ptr<const Texture> texture) { texture_ = std::move(texture); }
    double base_size() const { return base_size_; }
    void set_base_size(double size) { base_size_ = size > 0.0 ? size : base_size_; }
    void draw(Canvas& canvas) const override;
    int alive_count() const { return alive_count_; }

    // Emission ended (one-shot cycle done, or emitting turned off) and the last particle died.
    // Once per emission run.
    Signal<> finished;

    void enter_tree() override;
    void process(double delta) override;

private:
    friend class ParticleSystem;
    static constexpr uint32_t NOT_IN_SYSTEM = UINT32_MAX;

    void leaving_tree() final;
    // Puts the emitter on its system's list while it has live particles, off it while not.
    void sync_live();
    bool idle() const { return !emitting_ && alive_count_ == 0 && !run_started_; }
    // The step `delta` of game time makes for this emitter, or 0 when it does not step.
    double step_of(double delta) const {
        // An idle emitter (a death burst waiting for its death) has nothing to do.
        if (idle() || !(delta > 0.0) || !std::isfinite(delta)) return 0.0;
        const double dt = delta * speed_scale_;
        return dt > 0.0 ? dt : 0.0;
    }
    // Ages the live particles by one step, and drops those whose life is over.
    void age_particles(ParticlePool& pool, double delta);
    void plan_cycle();
    void emit_due(double to, double now);
    // Where a batch of emissions goes: the global transform and its rotation's cosine and sine,
    // for particles in canvas space. The emitter does not move while it emits.
    struct Placement {
        const Transform2D* global = nullptr;
        double cos = 1.0, sin = 0.0;
    };
    void spawn(const ParticlePool::Columns& c, std::size_t slot, double age, const Placement& placement);
    bool cycle_emitted() const { return next_emit_ >= phases_.size(); }
    ParticleMotion motion() const { return {gravity_, damping_}; }
    Color color_at(double age, double lifetime) const;
    double draw() { return rng_.randf(); }

    bool emitting_ = true;
    bool one_shot_ = false;
    int amount_ = 8;
    double lifetime_ = 1.0;
    double explosiveness_ = 0.0;
    double randomness_ = 0.0;
    double speed_scale_ = 1.0;

    Vec2 direction_{1.0, 0.0};
    double direction_angle_ = 0.0;  // direction_.angle(), kept: every emission reads it
    double spread_ = 45.0;
    double velocity_min_ = 0.0;
    double velocity_max_ = 0.0;
    Vec2 gravity_{0.0, 980.0};
    double damping_ = 0.0;

    double scale_min_ = 1.0;
    double scale_max_ = 1.0;
    // What colours the particles: the settings, and the copy the last step ran with.
    struct Look {
        Color color{};
        bool has_ramp = false;
        Color ramp_start{};
        Color ramp_end{};
    };
    Look look_;
    Look stepped_look_;
    bool look_changed_ = false;  // look_ differs from stepped_look_ (or may)

    EmissionShape emission_shape_ = EmissionShape::Point;
    double sphere_radius_ = 1.0;
    double ring_radius_ = 1.0;
    double ring_inner_radius_ = 0.0;
    Vec2 rect_extents_{1.0, 1.0};
    bool local_coords_ = false;
    std::shared_ptr<const Texture> texture_;
    double base_size_ = 6.0;

    uint64_t seed_ = 0x5EED5EED5EEDull;
    bool seed_fixed_ = false;
    Random rng_{seed_};

    ParticlePool* pool_ = &ParticlePool::local();
    ParticlePool::Block block_{};
    uint32_t system_index_ = NOT_IN_SYSTEM;
    ParticleSystem* system_ = nullptr;  // set while registered
    uint64_t aged_in_walk_ = 0;         // the system's walk serial that aged the particles
    std::vector<double> phases_;  // emission time of each slot within the current cycle, ascending
    double cycle_time_ = 0.0;
    bool plan_stale_ = true;
    std::size_t next_emit_ = 0;  // first slot not yet emitted in the current cycle
    bool run_started_ = false;  // emission has run since the last finished
    int alive_count_ = 0;
};

}  // namespace engine
