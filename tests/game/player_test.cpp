// The avatar from its real template, in the play field of the booted game, stepped in 1/60 s frames.
#include "game/actors/player/player.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/anchor.hpp"
#include "game/actors/enemies/enemy.hpp"
#include "game/global/config_file_manager.hpp"
#include "game/global/global.hpp"
#include "game/levels/world.hpp"
#include "game/projectiles/bullet.hpp"
#include "game/projectiles/shockwave.hpp"
#include "tests/game/harness.hpp"
#include "tests/game/play_field_test.hpp"

namespace game {
namespace {

using testing::Harness;

constexpr double EPS = 1e-9;
// Enemy offsets are measured from here. SetUp sets this position only on an avatar it creates
// itself.
const engine::Vec2 AVATAR_AT{576.0, 324.0};

// Adds the avatar to the play field. Tests that need a live run call in_run() first, since SetUp
// does not start one.
class PlayerTest : public testing::PlayFieldTest {
protected:
    void SetUp() override {
        PlayFieldTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // check the code below would go on with a null world.
        if (HasFatalFailure()) return;
        // The one avatar of the game, wherever it stands now, moved into the play field.
        player = dynamic_cast<Player*>(h.tree().get_first_node_in_group("player"));
        if (!player) {
            // Reached only when the tree holds no avatar yet; otherwise the existing one is
            // reused, so that there are never two in the "player" group.
            std::unique_ptr<Player> made = world->resource_cache().load_resource_as<Player>(Player::SCENE);
            ASSERT_NE(made, nullptr);
            made->set_position(AVATAR_AT);
            // The world takes ownership here, and player stays a plain pointer to a node it does
            // not own.
            player = world->add(std::move(made));
        } else if (player->parent() != world) {
            player->reparent(world);
        }
        player->set_field(&world->run_lifecycle());
        ASSERT_NE(player->camera.get(), nullptr);
        h.step();
    }

    // As a run has it: the dying flag clear, the avatar in a run and known to the play field.
    void in_run() {
        world->set_player(player);
        global().run_phase().revive();
        global().run_phase().enter_field();
    }

    // An enemy as the spawner makes one, standing still at `at`.
    Enemy* spawn(engine::Vec2 at) {
        std::unique_ptr<Enemy> enemy = world->resource_cache().load_resource_as<Enemy>(scene_paths::ENEMIES[0]);
        // ASSERT_NE works only in functions returning void, so a failed load is recorded here and
        // passed on as null for the caller to check.
        EXPECT_NE(enemy, nullptr);
        if (!enemy) return nullptr;
        enemy->set_position(at);
        enemy->initialPosition = at;
        enemy->targetPosition = AVATAR_AT;
        // Speed zero keeps the enemy where the test put it; a test that needs motion sets a speed
        // afterwards.
        enemy->speed = 0.0;
        return enemies->add(std::move(enemy));
    }

    // Shockwaves are children of the same node, so the cast is what picks out the bullets. The
    // pointers are borrowed and may dangle once the game is stepped.
    std::vector<Bullet*> bullets_in_flight() const {
        std::vector<Bullet*> out;
        for (const auto& c : bullets->children())
            if (auto* b = dynamic_cast<Bullet*>(c.get())) out.push_back(b);
        return out;
    }
    int shockwaves() const {
        // The cast gives a pointer, which counts as true when the child is a Shockwave.
        return static_cast<int>(std::count_if(bullets->children().begin(), bullets->children().end(),
                                              [](const auto& c) { return dynamic_cast<Shockwave*>(c.get()); }));
    }

    Global& global() { return *h.services().global; }
    PlayerCamera& camera() { return *player->camera; }
    const std::string& body_animation() const { return player->full_body()->animation(); }
    bool start_on() const { return player->start_particles()->emitting(); }
    bool ready_on() const { return player->ready_particles()->emitting(); }
    double ring() const { return player->start_particles()->emission_ring_radius(); }

    Player* player = nullptr;
};

// --- the template

TEST_F(PlayerTest, TemplateHasTheNamedChildrenAndStartsIdle) {
    EXPECT_TRUE(player->is_in_group("player"));
    EXPECT_EQ(player->camera.get(), dynamic_cast<PlayerCamera*>(h.tree().get_first_node_in_group("camera")));
    EXPECT_EQ(player->fullBodySprite.get(), player->full_body());
    for (const char* name : {"FullBody", "Start", "Ready", "Shot", "PowerUp", "Death", "Error"})
        EXPECT_NE(player->find_child(name), nullptr) << name;
    const auto& frames = player->full_body()->sprite_frames();
    ASSERT_NE(frames, nullptr);
    // The first six names are the poses shot_animation can return in the table below, so each
    // needs its animation here.
    for (const char* anim : {"TOP_LEFT", "MID_LEFT", "BOT_LEFT", "TOP_RIGHT", "MID_RIGHT", "BOT_RIGHT", "powerUp",
                             "powerUpBackwards", "DEFAULT", "DEATH", "RESPAWN"})
        EXPECT_TRUE(frames->has_animation(anim)) << anim;
    for (const char* sound : {"Shot", "PowerUp", "Death", "Error"}) {
        // The cast gives null both for a missing child and for one of another type, so the
        // assertion below covers both.
        auto* p = dynamic_cast<engine::AudioPlayer*>(player->find_child(sound));
        ASSERT_NE(p, nullptr) << sound;
        ASSERT_NE(p->stream(), nullptr) << sound;
        EXPECT_FALSE(p->stream()->empty()) << sound;
    }
    EXPECT_FALSE(start_on());
    EXPECT_FALSE(ready_on());
    EXPECT_FALSE(player->canPowerUp);
    EXPECT_FALSE(player->immortal);
    ASSERT_NE(player->bulletScene, nullptr);
    ASSERT_NE(player->powerUpScene, nullptr);
    ASSERT_NE(player->scorePopupScene, nullptr);
}

// --- shots

TEST_F(PlayerTest, ShotPoseFollowsTheDirectionTable) {
    struct Case {
        engine::Vec2 direction;
        const char* animation;
    };
    // The sign of x picks the side, with zero counting as right. A y beyond 0.3 either way picks
    // the height, negative being up. So {-0.9, 0.3} is still MID_LEFT, {-0.9, 0.31} is BOT_LEFT,
    // and {0.0, -1.0} is TOP_RIGHT.
    const Case cases[] = {
        {{-0.8, -0.6}, "TOP_LEFT"},  {{-0.8, 0.6}, "BOT_LEFT"},   {{-1.0, 0.0}, "MID_LEFT"},
        {{0.8, -0.6}, "TOP_RIGHT"},  {{0.8, 0.6}, "BOT_RIGHT"},   {{1.0, 0.0}, "MID_RIGHT"},
        {{0.0, -1.0}, "TOP_RIGHT"},  {{0.0, 0.0}, "MID_RIGHT"},   {{-0.9, 0.3}, "MID_LEFT"},
        {{-0.9, 0.31}, "BOT_LEFT"},  {{-0.9, -0.3}, "MID_LEFT"},  {{-0.9, -0.31}, "TOP_LEFT"},
        {{0.5, 0.3}, "MID_RIGHT"},   {{0.5, -0.3}, "MID_RIGHT"},  {{-1e-9, 0.0}, "MID_LEFT"},
    };
    in_run();
    for (const Case& c : cases) {
        // The lookup is checked apart from the pose the avatar really shows, so a failure tells
        // which of the two is off.
        EXPECT_EQ(shot_animation(c.direction), c.animation) << c.direction.x << "," << c.direction.y;
        // A pose in between, so the shot's own pose is what shows afterwards.
        player->full_body()->play("DEFAULT");
        player->shootDirection = c.direction;
        player->shoot();
        EXPECT_EQ(body_animation(), c.animation) << c.direction.x << "," << c.direction.y;
    }
}

TEST_F(PlayerTest, ShotFiresABulletFromTheAvatarAlongTheAim) {
    in_run();
    // A unit vector, since 0.36 + 0.64 = 1. It points left and down, and y = 0.8 is past 0.3, so
    // the pose is BOT_LEFT.
    const engine::Vec2 aim = engine::Vec2{-0.6, 0.8};
    player->shootDirection = aim;
    player->shoot();
    std::vector<Bullet*> shot = bullets_in_flight();
    ASSERT_EQ(shot.size(), 1u);
    EXPECT_EQ(shot[0]->direction, aim);
    EXPECT_NEAR(shot[0]->rotation(), aim.angle(), EPS);
    // Compared before any frame is stepped, while the bullet has not yet moved from its starting
    // point.
    EXPECT_EQ(shot[0]->position(), player->position());
    EXPECT_TRUE(player->shot_sound()->is_playing());
    // The pose stays after the shot: nothing switches back to DEFAULT.
    h.step(60);
    EXPECT_EQ(body_animation(), "BOT_LEFT");
}

TEST_F(PlayerTest, ShotWhileDyingOnlyPlaysItsSound) {
    in_run();
    // Ending the run sets the dying flag. A shot then still sounds, but makes no bullet, changes
    // no pose and does not shake the camera.
    global().run_phase().end_run();
    player->full_body()->play("DEATH");
    player->shootDirection = {1.0, 0.0};
    player->shoot();
    EXPECT_TRUE(player->shot_sound()->is_playing());
    EXPECT_TRUE(bullets_in_flight().empty());
    EXPECT_EQ(body_animation(), "DEATH");
    EXPECT_DOUBLE_EQ(camera().shakeStrength, 0.0);
}

TEST_F(PlayerTest, ShotAndMissPitchesStayInTheirRangesAndSpreadOverThem) {
    struct Case {
        const char* what;
        double low;
        double high;
    };
    in_run();
    player->shootDirection = {1.0, 0.0};
    // Both sounds draw a new pitch on each play, so one loop checks the two ranges, and the string
    // picks which sound is meant.
    for (const Case c : {Case{"shot", 0.8, 1.4}, Case{"miss", 0.9, 1.1}}) {
        const bool shot = std::string(c.what) == "shot";
        // The starting values lie outside both ranges, so the first pitch replaces them both.
        double lowest = 10.0;
        double highest = 0.0;
        for (int i = 0; i < 400; ++i) {
            if (shot) player->shoot(); else player->play_error();
            const double pitch = (shot ? player->shot_sound() : player->error_sound())->pitch_scale();
            EXPECT_GE(pitch, c.low) << c.what;
            EXPECT_LE(pitch, c.high) << c.what;
            lowest = std::min(lowest, pitch);
            highest = std::max(highest, pitch);
        }
        const double span = c.high - c.low;
        // The extremes must come within 5% of each end. For the shot the span is 0.6, so the
        // lowest must be under 0.83 and the highest over 1.37. With an even spread, 400 draws miss
        // one end with a chance of about 0.95^400, or one in a billion.
        EXPECT_LT(lowest, c.low + span * 0.05) << c.what;
        EXPECT_GT(highest, c.high - span * 0.05) << c.what;
        EXPECT_TRUE((shot ? player->shot_sound() : player->error_sound())->is_playing()) << c.what;
    }
}

// --- power-up

TEST_F(PlayerTest, PowerUpRunsItsTimelineMomentByMoment) {
    in_run();
    // A charge is set going first, so that the power-up has a running effect and a tween to
    // cancel.
    player->restart_particles();
    player->manage_particles();
    player->canPowerUp = true;
    // Starting well below the burst's zoom of 0.7 makes the zoom in, and the return to the old
    // value, measurable.
    camera().set_zoom({0.4, 0.4});
    const engine::Vec2 z0 = camera().zoom();

    player->shoot_power_up();
    // t = 0
    EXPECT_TRUE(player->immortal);
    EXPECT_FALSE(player->canPowerUp);
    EXPECT_FALSE(start_on());
    EXPECT_FALSE(ready_on());
    EXPECT_EQ(player->particles_tween, nullptr);
    EXPECT_EQ(body_animation(), "powerUp");
    EXPECT_TRUE(player->full_body()->visible());

    h.step(14);  // t = 0.233: zooming in, body rising, no burst yet
    EXPECT_EQ(shockwaves(), 0);
    EXPECT_LT(camera().zoom().x, 0.7);
    EXPECT_GT(camera().zoom().x, z0.x);
    EXPECT_LT(player->full_body()->position().y, -100.0);
    EXPECT_DOUBLE_EQ(camera().maxShake, PlayerCamera::DEFAULT_MAX_SHAKE);  // not yet the burst's values

    h.step(1);  // t = 0.25: the burst
    EXPECT_EQ(shockwaves(), 1);
    EXPECT_NEAR(camera().zoom().x, 0.7, 1e-6);
    EXPECT_NEAR(player->full_body()->position().y, Player::BODY_UP_Y, 1e-6);
    EXPECT_TRUE(player->power_up_sound()->is_playing());
    EXPECT_GT(camera().shakeStrength, 19.0);  // triggered at 20, then decaying at fade 1
    EXPECT_LE(camera().shakeStrength, 20.0);
    EXPECT_DOUBLE_EQ(camera().maxShake, 8.0);
    EXPECT_DOUBLE_EQ(camera().shakeFade, 5.0);
    EXPECT_EQ(body_animation(), "powerUp");

    h.step(11);  // t = 0.433: still up
    EXPECT_EQ(body_animation(), "powerUp");
    EXPECT_FALSE(start_on());

    h.step(1);  // t = 0.45: coming down, the charging effect restarts
    EXPECT_EQ(body_animation(), "powerUpBackwards");
    EXPECT_TRUE(start_on());
    EXPECT_DOUBLE_EQ(ring(), Player::RING_START);
    EXPECT_TRUE(player->immortal);

    h.step(20);  // t = 0.783
    EXPECT_TRUE(player->immortal);
    // The effect has been showing since t = 0.45, but the timed charge behind it has not started
    // yet.
    EXPECT_EQ(player->particles_tween, nullptr);

    h.step(1);  // t = 0.8: zoomed back, DEFAULT, the charge begins
    EXPECT_NEAR(camera().zoom().x, z0.x, 1e-9);
    EXPECT_NEAR(camera().zoom().y, z0.y, 1e-9);
    EXPECT_EQ(body_animation(), "DEFAULT");
    EXPECT_FALSE(player->immortal);
    ASSERT_NE(player->particles_tween, nullptr);
    EXPECT_TRUE(player->particles_tween->is_valid());

    h.step(12);  // t = 1.0: the body is back at rest
    EXPECT_NEAR(player->full_body()->position().y, Player::BODY_REST_Y, 1e-6);

    // The charge begins at frame 48 and takes 30 * 60 = 1800 frames, so it ends at frame 1848. 60
    // frames have passed, and 1787 more stop at 1847, one frame short.
    h.step(30 * 60 - 13);  // t = 30.783: not yet charged
    EXPECT_FALSE(player->canPowerUp);
    EXPECT_FALSE(ready_on());
    h.step(1);  // t = 30.8
    EXPECT_TRUE(player->canPowerUp);
    EXPECT_TRUE(ready_on());
    EXPECT_FALSE(start_on());
}

TEST_F(PlayerTest, PowerUpIsRefusedWhileDyingAndWhileOneIsFiring) {
    in_run();
    global().run_phase().end_run();
    // Armed by hand, so that the dying flag is what refuses the power-up.
    player->canPowerUp = true;
    player->shoot_power_up();
    EXPECT_FALSE(player->immortal);
    // A refused power-up does not use up the charge.
    EXPECT_TRUE(player->canPowerUp);
    // 20 frames are 0.33 s, past the moment at 0.25 s when a burst would have appeared.
    h.step(20);
    EXPECT_EQ(shockwaves(), 0);

    // A second release during the first must not take the zoomed-in view as the zoom to return to.
    global().run_phase().revive();
    const engine::Vec2 z0 = camera().zoom();
    player->shoot_power_up();
    // 10 frames are 0.167 s, so the camera is still zooming in when the second release comes.
    h.step(10);
    // The first release cleared the flag, so it is set again to leave the power-up in progress as
    // the reason for refusal.
    player->canPowerUp = true;
    player->shoot_power_up();
    // Frame 70 is about 1.17 s after the first release, past the return of the zoom at 0.8 s.
    h.step(60);
    EXPECT_EQ(camera().zoom(), z0);
    EXPECT_FALSE(player->immortal);
}

TEST_F(PlayerTest, EnemyTouchingTheAvatarDuringThePowerUpDoesNotKillIt) {
    in_run();
    int deaths = 0;
    player->death.connect(*world, [&deaths] { ++deaths; });
    player->shoot_power_up();
    // A standing enemy 20 units away touches the avatar from the start, so only the immortality of
    // the power-up can prevent the death.
    Enemy* enemy = spawn(AVATAR_AT + engine::Vec2{-20.0, 0.0});
    ASSERT_NE(enemy, nullptr);
    h.step(10);  // inside the first 0.25 s, before the shockwave could have taken it
    EXPECT_EQ(deaths, 0);
    EXPECT_FALSE(global().playerDying());
}

// --- charge states

struct ChargeState {
    bool start;
    bool ready;
    bool can_power_up;
};
// The three states a charge case may end in. The ready effect and the permission to power up go
// together, and the start effect is off once they are on.
constexpr ChargeState IDLE{false, false, false};
constexpr ChargeState CHARGING{true, false, false};
constexpr ChargeState CHARGED{false, true, true};

struct ChargeCase {
    const char* name;
    // True runs the case with the avatar out of the field, as when the power-up is fired from key
    // remapping.
    bool from_options;
    // A plain function pointer, so the lambdas in the table cannot capture and get all they need
    // as arguments.
    void (*act)(Player&, Global&, Harness&);
    ChargeState expected;
};

// The restart puts the ring back to its full radius, and the charge then shrinks it from there, so
// the order of the two calls matters.
void start_charge(Player& p) {
    p.restart_particles();
    p.manage_particles();
}

const ChargeCase CHARGE_CASES[] = {
    {"run_start_charges", false,
     [](Player& p, Global&, Harness& h) {
         start_charge(p);
         h.step(15 * 60);
     },
     CHARGING},
    {"thirty_seconds_charge_it", false,
     [](Player& p, Global&, Harness& h) {
         start_charge(p);
         h.step(30 * 60);
     },
     CHARGED},
    // The end of the run leaves it idle; what matters is that it never arms.
    {"death_29_s_in_never_charges", false,
     [](Player& p, Global&, Harness& h) {
         start_charge(p);
         h.step(29 * 60);
         p.die();
         // Death runs time at a tenth for about one real second, so these five seconds give only
         // about 4.1 s of game time. Added to 29 s, that is still past the 30 s mark.
         h.step(5 * 60);
     },
     IDLE},
    {"charge_ending_while_dying_does_not_arm", false,
     [](Player& p, Global& g, Harness& h) {
         start_charge(p);
         h.step(29 * 60);
         // Only the dying flag is set here, and nothing stops the effect. The charge runs out at
         // 30 s but must not arm, so the start effect is still on at the end.
         g.run_phase().end_run();
         h.step(2 * 60);
     },
     CHARGING},
    // The play field's part of a run's end, with the dying flag set as every end sets it.
    {"end_of_a_run_leaves_it_idle", false,
     [](Player& p, Global& g, Harness& h) {
         start_charge(p);
         h.step(60);
         g.run_phase().end_run();
         p.restart_particles();
         // The stop comes after the restart, so that the start effect is left off.
         p.stop_emitting_particles();
         h.step(30 * 60);
     },
     IDLE},
    {"power_up_in_a_run_charges_again", false,
     [](Player& p, Global&, Harness& h) {
         p.shoot_power_up();
         // One second is past the 0.8 s at which the new charge begins.
         h.step(60);
     },
     CHARGING},
    {"power_up_in_a_run_is_charged_30_8_s_later", false,
     [](Player& p, Global&, Harness& h) {
         p.shoot_power_up();
         // 1848 frames are the 48 of the power-up plus the 1800 of a full charge.
         h.step(1848);
     },
     CHARGED},
    {"power_up_from_key_remapping_stays_idle", true,
     [](Player& p, Global&, Harness& h) {
         p.canPowerUp = true;
         p.shoot_power_up();
         // Cleared by hand, so a true flag at the end could only come from a charge that had
         // finished. The 32 s that follow are longer than the 30.8 s one would need.
         p.canPowerUp = false;
         h.step(32 * 60);
     },
     IDLE},
};

// Joins the avatar fixture with the table, so each entry runs as its own test on a freshly booted
// game.
class ChargeStates : public PlayerTest, public ::testing::WithParamInterface<ChargeCase> {};

TEST_P(ChargeStates, EndsInTheExpectedState) {
    const ChargeCase& c = GetParam();
    in_run();
    // in_run() has already entered the field, so a case from the options has to leave it again
    // before it acts.
    c.from_options ? global().run_phase().leave_field() : global().run_phase().enter_field();
    c.act(*player, global(), h);
    EXPECT_EQ(start_on(), c.expected.start);
    EXPECT_EQ(ready_on(), c.expected.ready);
    EXPECT_EQ(player->canPowerUp, c.expected.can_power_up);
}

// The entry's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Player, ChargeStates, ::testing::ValuesIn(CHARGE_CASES),
                         [](const ::testing::TestParamInfo<ChargeCase>& info) { return std::string(info.param.name); });

TEST_F(PlayerTest, ChargeShrinksTheRingLinearlyFrom1000To115) {
    in_run();
    player->restart_particles();
    EXPECT_DOUBLE_EQ(ring(), 1000.0);
    player->manage_particles();
    h.step(15 * 60);
    // The ring loses 1000 - 115 = 885 over 30 s, so halfway it stands at 1000 - 442.5 = 557.5.
    EXPECT_NEAR(ring(), 1000.0 - 885.0 / 2.0, 1e-6);
    h.step(15 * 60);
    EXPECT_NEAR(ring(), 115.0, 1e-9);
}

// --- death

TEST_F(PlayerTest, DeathTurnsEnemiesBackAndSlowsTimeBeforeAnnouncingIt) {
    in_run();
    h.services().config->save_video_settings("screenShake", engine::Value(false));
    // A charge is under way so that die() has a tween to drop, which is checked below.
    player->restart_particles();
    player->manage_particles();
    // One enemy far out and one closer in show that distance does not change the speed they are
    // given.
    Enemy* far = spawn({-705.0, 324.0});
    Enemy* near = spawn(AVATAR_AT + engine::Vec2{-400.0, 0.0});
    ASSERT_NE(far, nullptr);
    ASSERT_NE(near, nullptr);
    far->speed = 500.0;
    near->speed = 500.0;
    h.step();

    struct Seen {
        int calls = 0;
        bool dying = false;
        double time_scale = 0.0;
        double far_speed = 0.0;
        double near_speed = 0.0;
        std::string body;
        double shake = 0.0;
    } seen;
    // The handler records the state at the very moment of the signal. Checks made after die()
    // returns could not tell whether the slowdown and the enemies' new speed came before the
    // announcement or after it.
    player->death.connect(*world, [&] {
        ++seen.calls;
        seen.dying = global().playerDying();
        seen.time_scale = h.tree().time_scale();
        seen.far_speed = far->speed;
        seen.near_speed = near->speed;
        seen.body = body_animation();
        seen.shake = camera().shakeStrength;
    });
    player->die();

    EXPECT_EQ(seen.calls, 1);
    EXPECT_TRUE(seen.dying);
    EXPECT_DOUBLE_EQ(seen.time_scale, 0.1);
    EXPECT_DOUBLE_EQ(seen.far_speed, 150.0);
    EXPECT_DOUBLE_EQ(seen.near_speed, 150.0);
    EXPECT_EQ(seen.body, "DEATH");
    // Screen shake is off, yet death shakes, at the death's strength.
    EXPECT_DOUBLE_EQ(seen.shake, 20.0);
    EXPECT_DOUBLE_EQ(camera().maxShake, 8.0);
    EXPECT_DOUBLE_EQ(camera().shakeFade, 5.0);
    EXPECT_TRUE(player->death_sound()->is_playing());
    EXPECT_EQ(player->particles_tween, nullptr);

    // The death shake starts at 20 but decays at the fade set right after it (5), in game time
    // running at a tenth.
    h.step(20);
    // Each frame multiplies the strength by 1 - fade * delta, with delta a tenth of 1/60 s. That
    // is 1 - 5 * 0.1 / 60, about 0.9917, and 20 frames bring 20 down to about 16.9.
    EXPECT_NEAR(camera().shakeStrength, 20.0 * std::pow(1.0 - 5.0 * 0.1 / 60.0, 20), 1e-6);
    EXPECT_NE(camera().offset(), camera().initial_offset);
    // One real second later time runs normally again.
    h.step(41);
    EXPECT_DOUBLE_EQ(h.tree().time_scale(), 1.0);
}

TEST_F(PlayerTest, EnemyReachingTheAvatarKillsItOnceEvenWhenTwoArriveTogether) {
    in_run();
    int deaths = 0;
    player->death.connect(*world, [&deaths] { ++deaths; });
    // One enemy on each side at the same distance, so both touch the avatar in the same frame and
    // only one may count.
    spawn(AVATAR_AT + engine::Vec2{-30.0, 0.0});
    spawn(AVATAR_AT + engine::Vec2{30.0, 0.0});
    h.step();
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(global().playerDying());
    // Half a second more must not announce the death again.
    h.step(30);
    EXPECT_EQ(deaths, 1);
}

TEST_F(PlayerTest, OnlyLiveEnemiesKillTheAvatar) {
    in_run();
    int deaths = 0;
    player->death.connect(*world, [&deaths] { ++deaths; });
    // A killed enemy still showing its burst, and an area that is no enemy, are harmless.
    Enemy* dead = spawn(AVATAR_AT + engine::Vec2{0.0, 40.0});
    ASSERT_NE(dead, nullptr);
    // The dead enemy stays in the tree for its burst and overlaps the avatar, so its contact has
    // to be ignored.
    dead->die(0.0);
    auto* other = world->emplace_child<engine::Area2D>("Other");
    // The area shares the enemies' collision layer and covers the avatar, so the layer alone must
    // not be enough to kill.
    other->set_collision_layer(Enemy::ENEMY_LAYER_BIT);
    other->add_shape(engine::CircleShape{50.0, {}});
    other->set_position(AVATAR_AT);
    h.step(3);
    EXPECT_EQ(deaths, 0);
    EXPECT_FALSE(global().playerDying());

    // An answered enemy (no longer the target) is still dangerous.
    Enemy* answered = spawn(AVATAR_AT + engine::Vec2{-40.0, 0.0});
    ASSERT_NE(answered, nullptr);
    // Leaving the "targets" group makes the enemy no longer a target but does not kill it, so its
    // touch still ends the run.
    answered->remove_from_group("targets");
    h.step();
    EXPECT_EQ(deaths, 1);
}

}  // namespace
}  // namespace game
