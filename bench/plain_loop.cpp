/*
 * Runs a simulation with a fixed step of 1/60 s as fast as it will go and times it. A frame
 * spawns, moves enemies, moves bullets, resolves hits, advances the enemy and pop-up animations,
 * then erases what has finished. Hits only mark state (`done`, `alive`, `free_in`) that the later
 * passes and the final erase read, so no vector shrinks while it is being walked. No clock or
 * outside input feeds the simulation, so equal frame counts give equal tallies and only the wall
 * time varies.
 */
#include "plain_loop.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace bench {
namespace {

struct V {
    double x = 0, y = 0;
};

constexpr double DT = 1.0 / 60.0;
constexpr V AVATAR{576.0, 324.0};
constexpr V SPAWNS[6] = {{-705, -150}, {-705, 324}, {-705, 798}, {1850, 798}, {1850, 324}, {1850, -150}};

struct Particle {
    V at, velocity;
    double age = 0;
};

struct Enemy {
    V at;
    bool alive = true;
    double opacity = 0, fade = 0;  // fade-in tween
    double anim = 0;               // walk animation clock
    int frame = 0;
    double free_in = -1;  // wait after death
    Particle burst[16];
    // Negative means no burst; a kill sets it to 0 and it counts up from there.
    double burst_age = -1;
};

struct Bullet {
    V at, direction;
    double speed = 3000.0, life = 2.0;
    bool done = false;
};

struct Popup {
    V at;
    double scale = 5.0, rotation = 0.0872665, opacity = 1.0, age = 0, y0 = 0, y1 = 0;
};

bool overlap(V a, double ra, V b, double rb) {
    const double dx = a.x - b.x, dy = a.y - b.y, r = ra + rb;
    // Comparing squares spares a root; circles that just touch count as overlapping.
    return dx * dx + dy * dy <= r * r;
}

V toward(V from, V to, double step) {
    const double dx = to.x - from.x, dy = to.y - from.y, d = std::sqrt(dx * dx + dy * dy);
    // Landing on the target when it is within one step prevents overshoot, and the zero test keeps
    // a negative step from dividing by zero.
    if (d <= step || d == 0.0) return to;
    return {from.x + dx / d * step, from.y + dy / d * step};
}

double lerp(double a, double b, double t) {
    return a + (b - a) * std::clamp(t, 0.0, 1.0);
}

}  // namespace

PlainLoopResult run_plain_loop(long frames) {
    PlainLoopResult r;
    std::vector<Enemy> enemies;
    std::vector<Bullet> bullets;
    std::vector<Popup> popups;
    enemies.reserve(64);
    bullets.reserve(64);
    popups.reserve(64);
    int lane = 0;
    uint32_t seed = 1;
    const auto start = std::chrono::steady_clock::now();
    for (long f = 0; f < frames; ++f) {
        if (f % 6 == 0) {
            const V s = SPAWNS[lane];
            lane = (lane + 1) % 6;
            enemies.push_back(Enemy{s});
            ++r.spawned;
            const double dx = s.x - AVATAR.x, dy = s.y - AVATAR.y, d = std::sqrt(dx * dx + dy * dy);
            bullets.push_back(Bullet{AVATAR, {dx / d, dy / d}});
        }
        for (Enemy& e : enemies)
            if (e.alive) e.at = toward(e.at, AVATAR, 2000.0 * DT);
        for (Bullet& b : bullets) {
            b.speed = std::max(0.0, b.speed - 10.0 * DT);
            b.at = {b.at.x + b.direction.x * b.speed * DT, b.at.y + b.direction.y * b.speed * DT};
            b.life -= DT;
        }
        for (Bullet& b : bullets) {
            if (b.done) continue;
            for (Enemy& e : enemies) {
                if (!e.alive || !overlap(b.at, 10.0, e.at, 30.0)) continue;
                b.done = true;
                e.alive = false;
                e.free_in = 0.5;
                e.burst_age = 0;
                for (Particle& p : e.burst) {
                    // Unsigned overflow wraps, which the generator relies on. The top 24 bits over
                    // 2^24 give a fraction in [0, 1), so a seed of 0x80000000 becomes half a turn.
                    seed = seed * 1664525u + 1013904223u;
                    const double angle = static_cast<double>(seed >> 8) * (6.283185307 / 16777216.0);
                    p = Particle{e.at, {std::cos(angle) * 200.0, std::sin(angle) * 200.0}, 0};
                }
                popups.push_back(Popup{e.at, 5.0, 0.0872665, 1.0, 0, e.at.y, e.at.y - 50.0});
                ++r.kills;
                break;
            }
        }
        for (Enemy& e : enemies) {
            if (e.alive && overlap(e.at, 30.0, AVATAR, 40.0)) {
                e.alive = false;
                // Falls below zero further down in this same pass, so a leaked enemy is erased
                // this frame, while a killed one stays for 0.5 s, longer than its 0.4 s burst.
                e.free_in = 0.0;
                ++r.leaks;
            }
            e.fade += DT;
            e.opacity = lerp(0.0, 1.0, e.fade / 0.15);
            e.anim += DT;
            if (e.anim >= 0.2) {
                e.anim -= 0.2;
                e.frame ^= 1;
            }
            if (e.burst_age >= 0 && e.burst_age < 0.4) {
                e.burst_age += DT;
                for (Particle& p : e.burst) {
                    p.age += DT;
                    p.velocity = {p.velocity.x * 0.98, p.velocity.y * 0.98};
                    p.at = {p.at.x + p.velocity.x * DT, p.at.y + p.velocity.y * DT};
                }
            }
            if (e.free_in >= 0) e.free_in -= DT;
        }
        for (Popup& p : popups) {
            p.age += DT;
            p.scale = lerp(5.0, 4.0, p.age / 0.3);
            p.rotation = lerp(0.0872665, 0.0, p.age / 0.3);
            // Until 0.3 s the negative ratio clamps to 0 and holds the start value. At age 0.6 the
            // ratio is 0.5, so the pop-up has risen 25 of its 50 units.
            p.at.y = lerp(p.y0, p.y1, (p.age - 0.3) / 0.6);
            p.opacity = lerp(1.0, 0.0, (p.age - 0.3) / 0.5);
        }
        // Living enemies also have a negative `free_in`, so both tests are needed.
        std::erase_if(enemies, [](const Enemy& e) { return !e.alive && e.free_in < 0; });
        std::erase_if(bullets, [](const Bullet& b) { return b.done || b.life <= 0; });
        std::erase_if(popups, [](const Popup& p) { return p.age >= 0.9; });
    }
    r.wall_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return r;
}

}  // namespace bench
