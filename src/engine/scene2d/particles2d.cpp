#include "engine/scene2d/particles2d.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_tree.hpp"
#include "engine/core/scene_tree_timer.hpp"
#include "engine/render/canvas.hpp"
#include "engine/scene2d/particle_motion.hpp"
#include "engine/scene2d/particle_system.hpp"

namespace engine {

namespace {

constexpr double TAU = 2.0 * std::numbers::pi;

bool finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// A colour ramp with its span (end - start) worked out once: start + span * t, as a lerp rounds.
struct Ramp {
    Color start, span, color;
    bool on;

    Ramp(const Color& from, const Color& to, const Color& times, bool has_ramp)
        : start(from), span{to.r - from.r, to.g - from.g, to.b - from.b, to.a - from.a}, color(times), on(has_ramp) {}

    Color at(double age, double lifetime) const {
        if (!on) return color;
        const double t = lifetime > 0.0 ? std::clamp(age / lifetime, 0.0, 1.0) : 0.0;
        return Color{start.r + span.r * t, start.g + span.g * t, start.b + span.b * t, start.a + span.a * t} * color;
    }
};

}  // namespace

Particles2D::Particles2D(std::string name) : Node2D(std::move(name)) {
    block_ = pool_->acquire(static_cast<uint32_t>(amount_));
    phases_.resize(static_cast<std::size_t>(amount_));
}

Particles2D::~Particles2D() {
    pool_->release(block_);
}

void Particles2D::set_emitting(bool emitting) {
    if (emitting == emitting_) return;
    emitting_ = emitting;
    if (emitting) {
        cycle_time_ = 0.0;
        next_emit_ = 0;
        plan_stale_ = true;
    }
}

void Particles2D::set_amount(int amount) {
    amount = std::clamp(amount, 0, MAX_AMOUNT);
    if (amount == amount_) return;
    amount_ = amount;
    pool_->release(block_);
    block_ = pool_->acquire(static_cast<uint32_t>(amount));
    phases_.assign(static_cast<std::size_t>(amount), 0.0);
    alive_count_ = 0;
    sync_live();
    plan_stale_ = true;
}

void Particles2D::set_lifetime(double seconds) {
    if (!(seconds > 0.0) || !std::isfinite(seconds)) return;
    lifetime_ = seconds;
    plan_stale_ = true;
}

void Particles2D::set_explosiveness(double ratio) {
    if (std::isnan(ratio)) return;
    explosiveness_ = std::clamp(ratio, 0.0, 1.0);
    plan_stale_ = true;
}

void Particles2D::set_randomness(double ratio) {
    if (std::isnan(ratio)) return;
    randomness_ = std::clamp(ratio, 0.0, 1.0);
    plan_stale_ = true;
}

void Particles2D::set_speed_scale(double scale) {
    if (scale >= 0.0 && std::isfinite(scale)) speed_scale_ = scale;
}

void Particles2D::set_direction(Vec2 direction) {
    if (!finite(direction)) return;
    direction_ = direction;
    direction_angle_ = direction.angle();
}

void Particles2D::set_spread(double degrees) {
    if (!std::isnan(degrees)) spread_ = std::clamp(degrees, 0.0, 180.0);
}

void Particles2D::set_initial_velocity_min(double speed) {
    if (std::isfinite(speed)) velocity_min_ = speed;
}

void Particles2D::set_initial_velocity_max(double speed) {
    if (std::isfinite(speed)) velocity_max_ = speed;
}

void Particles2D::set_gravity(Vec2 gravity) {
    if (finite(gravity)) gravity_ = gravity;
}

void Particles2D::set_damping(double damping) {
    if (damping >= 0.0 && std::isfinite(damping)) damping_ = damping;
}

void Particles2D::set_scale_min(double scale) {
    if (std::isfinite(scale)) scale_min_ = scale;
}

void Particles2D::set_scale_max(double scale) {
    if (std::isfinite(scale)) scale_max_ = scale;
}

void Particles2D::set_color_ramp(Color start, Color end) {
    look_.ramp_start = start;
    look_.ramp_end = end;
    look_.has_ramp = true;
    look_changed_ = true;
}

void Particles2D::set_emission_sphere_radius(double radius) {
    if (std::isfinite(radius)) sphere_radius_ = std::abs(radius);
}

void Particles2D::set_emission_ring_radius(double radius) {
    if (std::isfinite(radius)) ring_radius_ = std::abs(radius);
}

void Particles2D::set_emission_ring_inner_radius(double radius) {
    if (std::isfinite(radius)) ring_inner_radius_ = std::abs(radius);
}

void Particles2D::set_emission_rect_extents(Vec2 extents) {
    if (finite(extents)) rect_extents_ = {std::abs(extents.x), std::abs(extents.y)};
}

void Particles2D::set_seed(uint64_t seed) {
    seed_ = seed;
    seed_fixed_ = true;
    rng_.set_seed(seed);
}

void Particles2D::restart() {
    const ParticlePool::Columns c = pool_->columns(block_);
    std::fill_n(c.alive, c.size, uint8_t{0});
    alive_count_ = 0;
    sync_live();
    if (seed_fixed_) rng_.set_seed(seed_);
    emitting_ = true;
    cycle_time_ = 0.0;
    next_emit_ = 0;
    plan_stale_ = true;
    run_started_ = false;
}

void Particles2D::enter_tree() {
    Node2D::enter_tree();
    if (!seed_fixed_) {
        set_seed(tree()->random().next_u64());
        seed_fixed_ = false;
    }
    system_ = &tree()->system<ParticleSystem>();
    sync_live();
}

void Particles2D::leaving_tree() {
    if (system_ && system_index_ != NOT_IN_SYSTEM) system_->remove(*this);
    system_ = nullptr;
    aged_in_walk_ = 0;
}

void Particles2D::sync_live() {
    if (!system_) return;
    const bool listed = system_index_ != NOT_IN_SYSTEM;
    if (alive_count_ > 0 && !listed) system_->add(*this);
    if (alive_count_ == 0 && listed) system_->remove(*this);
}

void Particles2D::age_particles(ParticlePool& pool, double delta) {
    const double dt = step_of(delta);
    if (dt == 0.0 || alive_count_ == 0) return;
    alive_count_ -= motion().age_block(pool.columns(block_), dt);
}

void Particles2D::process(double delta) {
    // Aged already when the system did it for the walk under way; taken once, so a walk nested
    // in a handler, or a direct call, ages them again as a second step should. Leaving the tree
    // forgets it, so another tree's walk of the same serial is not mistaken for it.
    const bool aged = aged_in_walk_ != 0 && system_ && aged_in_walk_ == system_->walk_serial();
    aged_in_walk_ = 0;
    const double dt = step_of(delta);
    if (dt == 0.0) return;
    if (look_changed_) {
        stepped_look_ = look_;
        look_changed_ = false;
    }
    if (!aged) age_particles(*pool_, delta);

    if (emitting_) {
        run_started_ = true;
        if (plan_stale_) {
            const bool fresh = next_emit_ == 0 && cycle_time_ == 0.0;
            plan_cycle();
            next_emit_ = 0;
            // Mid-cycle, the slots whose time has passed wait for the next cycle.
            if (!fresh)
                while (next_emit_ < phases_.size() && phases_[next_emit_] <= cycle_time_ + TIME_EPSILON) ++next_emit_;
        }
        double to = cycle_time_ + dt;
        int wraps = 0;
        while (to >= lifetime_ - TIME_EPSILON) {
            emit_due(lifetime_, to);
            if (one_shot_) {
                emitting_ = false;
                cycle_time_ = 0.0;
                break;
            }
            to = std::max(to - lifetime_, 0.0);
            plan_cycle();
            next_emit_ = 0;
            // After a long stall the cycles in between would only emit particles already dead.
            if (++wraps >= 2 && to >= lifetime_) to = std::fmod(to, lifetime_);
        }
        if (emitting_) {
            // A burst emitted whole at its start has nothing more to emit until its cycle ends.
            if (!cycle_emitted()) emit_due(to, to);
            cycle_time_ = to;
        }
    }

    sync_live();
    if (!emitting_ && run_started_ && alive_count_ == 0) {
        run_started_ = false;
        finished.emit();
    }
}

void Particles2D::plan_cycle() {
    // Emissions are spread over the part of the cycle that explosiveness leaves. Each slot's
    // jitter stays within its own gap, so the phases stay in slot order.
    const double window = lifetime_ * (1.0 - explosiveness_);
    const double gap = amount_ > 0 ? window / amount_ : 0.0;
    for (int i = 0; i < amount_; ++i) {
        double phase = gap * i;
        if (randomness_ > 0.0) phase += gap * randomness_ * draw();
        // Strictly inside the cycle, so the wrap never steps over a slot.
        phases_[static_cast<std::size_t>(i)] = std::min(phase, lifetime_ * (1.0 - 1e-9));
    }
    plan_stale_ = false;
}

// Emits, in phase order, the slots not yet emitted this cycle whose time is at most `to`;
// `now` is the cycle time reached, so each new particle has already lived now - phase. Closing
// the range at `to` lets a particle that dies exactly at a frame's end be replaced in that frame.
void Particles2D::emit_due(double to, double now) {
    // The emitter does not move while it emits, so its placement is taken once for the batch.
    Placement placement;
    bool placed = local_coords_;
    const ParticlePool::Columns c = pool_->columns(block_);
    for (; next_emit_ < phases_.size() && phases_[next_emit_] <= to + TIME_EPSILON; ++next_emit_) {
        const double age = std::max(now - phases_[next_emit_], 0.0);
        if (age >= lifetime_ - TIME_EPSILON) continue;
        if (!placed) {
            placement.global = &global_transform();
            const double rotation = placement.global->rotation();
            placement.cos = std::cos(rotation);
            placement.sin = std::sin(rotation);
            placed = true;
        }
        spawn(c, next_emit_, age, placement);
    }
}

void Particles2D::spawn(const ParticlePool::Columns& c, std::size_t slot, double age, const Placement& placement) {
    // A fixed number of draws per particle keeps the stream aligned whatever the settings.
    const double u_radius = draw(), u_angle = draw(), u_spread = draw(), u_speed = draw(), u_scale = draw();

    Vec2 at{};
    switch (emission_shape_) {
        case EmissionShape::Point:
            break;
        case EmissionShape::Sphere:
            at = Vec2{1.0, 0.0}.rotated(TAU * u_angle) * (sphere_radius_ * std::sqrt(u_radius));
            break;
        case EmissionShape::SphereSurface:
            at = Vec2{1.0, 0.0}.rotated(TAU * u_angle) * sphere_radius_;
            break;
        case EmissionShape::Ring: {
            // Uniform over the ring's area.
            const double outer = std::max(ring_radius_, ring_inner_radius_);
            const double inner = std::min(ring_radius_, ring_inner_radius_);
            const double r = std::sqrt(inner * inner + u_radius * (outer * outer - inner * inner));
            at = Vec2{1.0, 0.0}.rotated(TAU * u_angle) * r;
            break;
        }
        case EmissionShape::Rect:
            at = {(u_radius * 2.0 - 1.0) * rect_extents_.x, (u_angle * 2.0 - 1.0) * rect_extents_.y};
            break;
    }
    const double heading = direction_angle_ + (u_spread * 2.0 - 1.0) * deg_to_rad(spread_);
    const double speed = velocity_min_ + (velocity_max_ - velocity_min_) * u_speed;
    Vec2 velocity = Vec2{1.0, 0.0}.rotated(heading) * speed;
    if (!local_coords_) {
        // velocity.rotated(rotation), with the batch's cosine and sine.
        at = placement.global->xform(at);
        velocity = {velocity.x * placement.cos - velocity.y * placement.sin,
                    velocity.x * placement.sin + velocity.y * placement.cos};
    }

    if (!c.alive[slot]) ++alive_count_;
    c.position_x[slot] = at.x;
    c.position_y[slot] = at.y;
    c.velocity_x[slot] = velocity.x;
    c.velocity_y[slot] = velocity.y;
    c.scale[slot] = scale_min_ + (scale_max_ - scale_min_) * u_scale;
    c.lifetime[slot] = lifetime_;
    c.alive[slot] = 1;
    c.age[slot] = age;
    motion().advance(c.position_x[slot], c.position_y[slot], c.velocity_x[slot], c.velocity_y[slot], age);
}

Color Particles2D::color_at(double age, double lifetime) const {
    const Look& look = stepped_look_;
    return Ramp(look.ramp_start, look.ramp_end, look.color, look.has_ramp).at(age, lifetime);
}

void Particles2D::draw(Canvas& canvas) const {
    if (alive_count_ == 0) return;
    const double base = texture_ ? std::max(texture_->width, texture_->height) : base_size_;
    const TexCoords uv = texture_ && !texture_->empty() ? texture_coords(*texture_, {{0.0, 0.0}, texture_->size()})
                                                        : TexCoords{};
    const Color tint = self_modulate();
    // Shared by all emitters and kept, so drawing allocates nothing once warm.
    thread_local std::vector<CanvasQuad> quads;
    const ParticlePool::ConstColumns c = std::as_const(*pool_).columns(block_);
    if (quads.size() < c.size) quads.resize(c.size);
    const Look& look = stepped_look_;
    const Ramp ramp(look.ramp_start, look.ramp_end, look.color, look.has_ramp);
    std::size_t count = 0;
    for (std::size_t i = 0; i < c.size; ++i) {
        if (!c.alive[i]) continue;
        const double side = base * c.scale[i];
        const Vec2 at{c.position_x[i], c.position_y[i]};
        quads[count++] = {{at - Vec2{side, side} * 0.5, {side, side}}, ramp.at(c.age[i], c.lifetime[i]) * tint, uv};
    }
    // Particles emitted in canvas space keep their place when the emitter moves.
    const Transform2D saved = canvas.transform();
    if (!local_coords_) canvas.set_transform(canvas.base_transform());
    canvas.draw_quads(texture_, std::span<const CanvasQuad>(quads.data(), count));
    canvas.set_transform(saved);
}

}  // namespace engine
