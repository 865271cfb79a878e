// The ad manager over the scriptable SDK, and over the null SDK of the desktop: its console lines,
// its retries and refresh on game time (frames stepped), and the respawn after a rewarded
// advertisement is closed.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "game/actors/player/player.hpp"
#include "game/global/ad_manager.hpp"
#include "game/global/null_ad_sdk.hpp"
#include "game/global/scriptable_ad_sdk.hpp"
#include "game/ui/menu.hpp"
#include "tests/game/harness.hpp"
#include "tests/game/menu_fixture.hpp"

namespace game {
namespace {

using testing::Harness;
using testing::HarnessOptions;

// Options for a harness that reports Android as its system and builds the scriptable SDK in place
// of the default one.
HarnessOptions with_sdk(AdFill fill) {
    HarnessOptions o;
    o.os_name = "Android";
    // `fill` is captured by value because the harness calls this factory when it boots, after this
    // function has returned and its parameter is gone.
    o.ad_sdk = [fill](const Services&) { return std::make_unique<ScriptableAdSdk>(fill); };
    return o;
}

// The services alone on a simulated phone whose SDK answers as `fill` says.
struct AdFixture {
    // Booting in the constructor body means `ads()` and `sdk()` work as soon as the fixture
    // exists. With the default Manual fill nothing is answered until a test does so itself.
    explicit AdFixture(AdFill fill = AdFill::Manual) : h(with_sdk(fill)) { h.boot_services(); }

    AdManager& ads() { return *h.services().ads; }
    // Casting to a reference throws std::bad_cast if another SDK was installed, so a wrong setup
    // stops the test at once.
    ScriptableAdSdk& sdk() { return dynamic_cast<ScriptableAdSdk&>(ads().sdk()); }
    // Whole seconds in 1/60 s frames.
    void seconds(double s) { h.step(static_cast<int>(s * 60.0 + 0.5)); }
    // The SDK is ready and has been asked for one advertisement of each kind.
    void initialise() {
        // Completion makes the manager ask for all four kinds. Clearing afterwards drops those
        // requests and the earlier "initialize", so a test that follows sees only what its own
        // steps caused. The first loads are still unanswered, and a test may finish or fail them.
        sdk().complete_initialization();
        sdk().clear_requests();
    }
    // The game times, from now until `span` seconds have passed, at which a load of `kind` was asked.
    std::vector<double> load_times(AdKind kind, double span) {
        std::vector<double> times;
        const double start = h.tree().game_time();
        // Starting from the present count keeps loads asked before the call out of the result.
        int seen = sdk().load_requests(kind);
        for (int f = 0; f < static_cast<int>(span * 60.0 + 0.5); ++f) {
            h.step();
            // One entry is added per request, not per frame, so two loads asked in the same frame
            // give the same time twice. The time is read after the step, which makes it exact only
            // to the frame.
            for (; seen < sdk().load_requests(kind); ++seen) times.push_back(h.tree().game_time() - start);
        }
        return times;
    }
    // A line counts whenever it was written since the console was last cleared, so a test that
    // expects the same line from a later step has to clear first.
    bool said(std::string_view line) const { return h.console().contains(line); }

    Harness h;
};

TEST(AdManager, StartsAfterTheOtherServicesWithItsRefreshTimerCounting) {
    AdFixture f;
    const engine::Node& root = f.h.tree().root();
    // Guards the access to child 5 below: six children are needed for that index to exist.
    ASSERT_GE(root.child_count(), 6u);
    EXPECT_EQ(root.child(5)->name(), "AdManager");
    engine::Timer* timer = f.ads().banner_refresh_timer();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->name(), "BannerRefreshTimer");
    EXPECT_EQ(timer->parent(), &f.ads());
    EXPECT_DOUBLE_EQ(timer->wait_time, 60.0);
    EXPECT_FALSE(timer->one_shot);
    EXPECT_FALSE(timer->is_stopped());
    EXPECT_TRUE(f.said("Timer de refresco de banners creado: cada 60 segundos"));
    // Loads wait for the SDK to report that it is ready, so starting the services asks for the
    // initialisation alone.
    EXPECT_EQ(f.sdk().requests(), std::vector<std::string>{"initialize"});
}

// A handler connected a second time would write its line twice for one event, so the lines are
// counted, not just looked for.
TEST(AdManager, StartingAgainConnectsNoHandlerTwice) {
    AdFixture f;
    f.ads().start();
    f.h.clear_console();
    f.sdk().finish_load(AdKind::Interstitial);
    f.sdk().cue("consent");
    EXPECT_EQ(f.h.console().matching("Anuncio interstitial cargado: ").size(), 1u);
    EXPECT_EQ(f.h.console().matching("Información de consentimiento actualizada").size(), 1u);
    EXPECT_EQ(f.h.tree().root().child(5)->child_count(), 2u) << "the SDK and one refresh timer";
}

TEST(AdManager, InitialisationLoadsEveryKindAndRestartsTheRefreshCount) {
    AdFixture f;
    // Lets a third of the 60 s period pass first. A timer that was not restarted by the completion
    // would then fire after 40 s instead of 60.
    f.seconds(20.0);
    f.sdk().complete_initialization("listo");
    EXPECT_EQ(f.sdk().requests(), (std::vector<std::string>{"initialize", "load rewarded", "load banner",
                                                            "load interstitial", "load rewarded_interstitial"}));
    for (const char* line : {"Inicialización completada: listo", "Banner configurado para estar siempre visible",
                             "Posición: BOTTOM, Tamaño: BANNER", "Timer de refresco de banners iniciado"})
        EXPECT_TRUE(f.said(line)) << line;
    f.sdk().clear_requests();
    // Counted from the completion, not from the creation 20 s earlier.
    const std::vector<double> times = f.load_times(AdKind::Banner, 61.0);
    // The first banner load is never answered here, so no retry is due and the single request
    // within 61 s can only be the refresh.
    ASSERT_EQ(times.size(), 1u);
    // The tolerance is two frames of 1/60 s.
    EXPECT_NEAR(times[0], 60.0, 1.0 / 30.0);
    EXPECT_TRUE(f.said("Banner no cargado, cargando uno nuevo..."));
}

TEST(AdManager, FailedLoadsAreRetriedOnTheirOwnCadence) {
    struct Case {
        AdKind kind;
        const char* line;
        std::optional<double> retry;  // seconds after a failure; none: never
    };
    const Case cases[] = {
        {AdKind::Rewarded, "Error cargando anuncio rewarded: No fill", 5.0},
        {AdKind::Banner, "Error cargando anuncio banner: No fill", 10.0},
        {AdKind::Interstitial, "Error cargando anuncio interstitial: No fill", std::nullopt},
        {AdKind::RewardedInterstitial, "Error cargando anuncio rewarded interstitial: No fill", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ad_kind_name(c.kind)));
        AdFixture f;
        f.initialise();
        // Answers the load that was asked during initialisation, which starts the first retry
        // wait.
        f.sdk().fail_load(c.kind);
        EXPECT_TRUE(f.said(c.line));
        // Over 25 s the manager keeps asking while every attempt fails.
        std::vector<double> times;
        const double start = f.h.tree().game_time();
        // `load_times` will not do here, because each new attempt has to fail in the frame it was
        // asked for the next retry to be scheduled. `seen` can start at 0 since `initialise`
        // cleared the requests. The 25 s stay below the 60 s refresh period, so a banner load seen
        // here is a retry.
        for (int frame = 0, seen = 0; frame < 25 * 60; ++frame) {
            f.h.step();
            for (; seen < f.sdk().load_requests(c.kind); ++seen) {
                times.push_back(f.h.tree().game_time() - start);
                f.sdk().fail_load(c.kind);
            }
        }
        if (!c.retry) {
            EXPECT_TRUE(times.empty());
            continue;
        }
        // Rewarded gives 25 / 5 = 5 attempts, at 5, 10, 15, 20 and 25 s; banner gives 25 / 10 = 2,
        // the cast dropping the half, at 10 and 20 s.
        ASSERT_EQ(times.size(), static_cast<std::size_t>(25.0 / *c.retry));
        for (std::size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], *c.retry * (i + 1), 1.0 / 30.0);
    }
}

TEST(AdManager, ABannerThatNeverLoadsIsAskedForByRetriesAndByTheRefreshAlike) {
    AdFixture f(AdFill::Fail);
    f.seconds(0.1);  // the SDK is ready and every first load has failed
    const std::vector<double> times = f.load_times(AdKind::Banner, 65.0);
    // The retry chain every 10 s, and a second chain started by the refresh at 60 s.
    std::vector<double> expected = {10, 20, 30, 40, 50, 60, 60};
    // Seven loads: six from the retry chain and one from the refresh. The refresh's own load fails
    // too, but its retry is due at about 70 s, past the 65 s watched.
    ASSERT_EQ(times.size(), expected.size());
    // Wider than the two frames allowed elsewhere, because the first failure came up to 0.1 s
    // before the counting began.
    for (std::size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], expected[i], 0.15) << i;
    // Only the refresh writes this line. The retries ask for a banner without it, so seven loads
    // leave one such line.
    EXPECT_EQ(f.h.console().matching("Banner no cargado, cargando uno nuevo...").size(), 1u);
}

TEST(AdManager, RefreshPeriodNeverGoesBelowThirtySeconds) {
    struct Case {
        double asked, period;
        const char* line;
    };
    // Values below the limit, a negative one included, are raised to 30; 30 itself and 90 stay as
    // asked. The console line names the period in force, not the one asked for.
    const Case cases[] = {
        {10.0, 30.0, "Frecuencia de refresco de banners cambiada a: 30 segundos"},
        {90.0, 90.0, "Frecuencia de refresco de banners cambiada a: 90 segundos"},
        {30.0, 30.0, "Frecuencia de refresco de banners cambiada a: 30 segundos"},
        {-5.0, 30.0, "Frecuencia de refresco de banners cambiada a: 30 segundos"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        AdFixture f;
        f.initialise();
        // After 20 s the first 60 s period has 40 s left, which matches neither 30 nor 90, so the
        // first time measured below tells a restarted count from one that simply ran on.
        f.seconds(20.0);
        f.ads().set_banner_refresh_rate(c.asked);
        EXPECT_DOUBLE_EQ(f.ads().banner_refresh_timer()->wait_time, c.period);
        EXPECT_TRUE(f.said(c.line));
        // Restarted: the next refresh comes a full period after the change.
        const std::vector<double> times = f.load_times(AdKind::Banner, c.period * 2.0 + 1.0);
        // Two periods and one second are watched, 61 s or 181 s, so exactly two refreshes fit.
        ASSERT_EQ(times.size(), 2u);
        EXPECT_NEAR(times[0], c.period, 1.0 / 30.0);
        EXPECT_NEAR(times[1], c.period * 2.0, 1.0 / 30.0);
    }
}

TEST(AdManager, StoppedRefreshAsksForNothingUntilStartedAgain) {
    AdFixture f;
    f.initialise();
    f.ads().stop_banner_refresh_timer();
    EXPECT_TRUE(f.said("Timer de refresco de banners detenido"));
    // 130 s would hold two refreshes if the timer still ran. The banner load is left unanswered,
    // so no failure starts a retry either.
    EXPECT_TRUE(f.load_times(AdKind::Banner, 130.0).empty());
    f.ads().start_banner_refresh_timer();
    // Starting again begins a full period, so 61 s hold one refresh.
    EXPECT_EQ(f.load_times(AdKind::Banner, 61.0).size(), 1u);
}

TEST(AdManager, BannerIsShownWhenItLoadsAndRefreshesKeepItShown) {
    AdFixture f;
    f.initialise();
    f.ads().show_banner_ad();
    EXPECT_TRUE(f.said("Banner ad no está cargado aún, cargando..."));
    EXPECT_EQ(f.sdk().requests(), std::vector<std::string>{"load banner"});
    EXPECT_FALSE(f.sdk().showing(AdKind::Banner));

    // No second show call is needed: the manager shows the banner itself when the load finishes.
    f.sdk().finish_load(AdKind::Banner);
    EXPECT_TRUE(f.ads().is_banner_ad_loaded);
    EXPECT_TRUE(f.sdk().showing(AdKind::Banner));
    EXPECT_TRUE(f.said("Anuncio banner cargado: cue-banner"));
    EXPECT_TRUE(f.said("Banner mostrado automáticamente"));

    f.sdk().clear_requests();
    // No frame has been stepped since `initialise` restarted the timer, so 60 s lead exactly to
    // the first refresh.
    f.seconds(60.0);
    EXPECT_TRUE(f.said("Solicitando refresh de banner (safe)..."));
    EXPECT_EQ(f.sdk().requests(), std::vector<std::string>{"load banner"}) << "neither hidden nor removed";
    EXPECT_TRUE(f.sdk().showing(AdKind::Banner));

    f.ads().remove_banner_ad();
    EXPECT_FALSE(f.ads().is_banner_ad_loaded);
    EXPECT_TRUE(f.said("Banner ad removido"));
}

TEST(AdManager, ShowRequestsForAdvertisementsNotLoadedTurnIntoLoads) {
    struct Case {
        // A pointer to member lets one loop body drive all four show methods.
        void (AdManager::*show)();
        AdKind kind;
        const char* not_loaded;
        const char* shown;  // null: the manager says nothing when it shows one
    };
    const Case cases[] = {
        {&AdManager::show_rewarded_ad, AdKind::Rewarded, "Rewarded ad no está cargado aún", nullptr},
        {&AdManager::show_interstitial_ad, AdKind::Interstitial, "Interstitial ad no está cargado aún",
         "Interstitial ad mostrado"},
        {&AdManager::show_rewarded_interstitial_ad, AdKind::RewardedInterstitial,
         "Rewarded interstitial ad no está cargado aún", "Rewarded interstitial ad mostrado"},
        {&AdManager::show_banner_ad, AdKind::Banner, "Banner ad no está cargado aún, cargando...",
         "Banner ad mostrado"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ad_kind_name(c.kind)));
        AdFixture f;
        f.initialise();
        (f.ads().*c.show)();
        EXPECT_TRUE(f.said(c.not_loaded));
        // The request list is compared whole: a show call with nothing loaded asks for one load
        // and does not also try to show.
        EXPECT_EQ(f.sdk().requests(), std::vector<std::string>{"load " + std::string(ad_kind_name(c.kind))});
        f.sdk().finish_load(c.kind);
        // Needed for the banner, which is shown as soon as it loads: without this, that "show
        // banner" would stand in the list beside the one from the second call. The console is
        // cleared for the same reason, to judge the second call alone.
        f.sdk().clear_requests();
        f.h.clear_console();
        (f.ads().*c.show)();
        EXPECT_EQ(f.sdk().requests(), std::vector<std::string>{"show " + std::string(ad_kind_name(c.kind))});
        if (c.shown) {
            EXPECT_TRUE(f.said(c.shown));
        }
    }
}

TEST(AdManager, InterstitialIsReloadedAfterUseButNotAfterAFailure) {
    AdFixture f;
    f.initialise();
    f.sdk().finish_load(AdKind::Interstitial);
    f.ads().show_interstitial_ad();
    f.sdk().clear_requests();
    f.sdk().dismiss(AdKind::Interstitial);
    EXPECT_TRUE(f.said("Anuncio interstitial cerrado: cue-interstitial"));
    EXPECT_FALSE(f.ads().is_interstitial_ad_loaded);
    EXPECT_EQ(f.sdk().requests(), std::vector<std::string>{"load interstitial"}) << "at once";

    f.sdk().clear_requests();
    // Fails the reload that the closing has just asked for.
    f.sdk().fail_load(AdKind::Interstitial);
    EXPECT_TRUE(f.load_times(AdKind::Interstitial, 120.0).empty());
    EXPECT_FALSE(f.ads().is_interstitial_ad_loaded);
    // After a failed load this kind is not retried by time, so the next show call is what asks for
    // it again. The count is 1 because the requests were cleared before the failure.
    f.ads().show_interstitial_ad();
    EXPECT_EQ(f.sdk().load_requests(AdKind::Interstitial), 1);

    f.sdk().refresh(AdKind::Interstitial);
    EXPECT_TRUE(f.said("Anuncio interstitial refrescado: cue-interstitial"));
}

TEST(AdManager, EventsOnlyWriteTheirLines) {
    struct Case {
        const char* cue;
        std::vector<std::string> lines;
    };
    // There is no row for "banner load", since that event also makes the manager show the banner
    // and so does more than write a line.
    const Case cases[] = {
        {"consent", {"Información de consentimiento actualizada"}},
        {"consent fail", {"Error al actualizar información de consentimiento: consent error"}},
        {"rewarded reward", {"Usuario ganó recompensa", "revive"}},
        {"rewarded_interstitial reward", {"Usuario ganó recompensa de rewarded interstitial", "Recompensa: 1 revive"}},
        {"banner refresh", {"Anuncio banner refrescado automáticamente: cue-banner"}},
        {"rewarded_interstitial load", {"Anuncio rewarded interstitial cargado: cue-rewarded_interstitial"}},
        {"rewarded load", {"Anuncio rewarded cargado: cue-rewarded"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cue);
        AdFixture f;
        f.initialise();
        f.h.clear_console();
        ASSERT_TRUE(f.sdk().cue(c.cue));
        // Comparing the whole console checks the order of the lines and that nothing else was
        // written.
        EXPECT_EQ(f.h.console().lines(), c.lines);
        // An event in this table leads to no request: a reward loads nothing new, and a failed
        // consent update is not tried again.
        EXPECT_TRUE(f.sdk().requests().empty());
    }
}

TEST(AdManager, ConsentFormEventsCarryTheirMessages) {
    AdFixture f;
    // Emitted straight from the SDK's signals. `initialise` is not needed, as the manager connects
    // its handlers when it starts.
    f.sdk().consent_form_loaded.emit();
    f.sdk().consent_form_failed_to_load.emit(AdError{"sin red"});
    f.sdk().consent_form_dismissed.emit(AdError{"cerrado"});
    for (const char* line :
         {"Formulario de consentimiento cargado", "Error cargando formulario de consentimiento: sin red",
          "Formulario de consentimiento descartado: cerrado"})
        EXPECT_TRUE(f.said(line)) << line;
}

TEST(AdManager, CuesItDoesNotKnowChangeNothing) {
    AdFixture f;
    f.h.clear_console();
    // In turn: empty text, a kind with no action, an unknown action, an unknown kind, an unknown
    // pair of words, and a valid cue with a word too many. Each is refused by the return value,
    // without a console line.
    for (const char* cue : {"", "banner", "banner explode", "popup load", "init now", "rewarded load extra"})
        EXPECT_FALSE(f.sdk().cue(cue)) << cue;
    EXPECT_TRUE(f.h.console().lines().empty());
}

// The whole game on a simulated phone, at the results screen of a run that has ended.
struct RespawnFixture : AdFixture {
    // Reaches the results screen without playing a run, by switching the menu from its main part
    // to its restart part. The base has booted the services by then, which the world is started
    // on. A rewarded advertisement is loaded last, ready to be shown or dismissed.
    RespawnFixture() : AdFixture(AdFill::Manual) {
        world = h.game().start_world({});
        h.step();
        initialise();
        menu = world->menu();
        menu->_disable_all_buttons(menu->main());
        menu->enable_buttons_in_node(menu->restart());
        // The handler keeps `this`, so the fixture must stay where it was built. It notes the game
        // time of each respawn, which lets a test check both how many came and when.
        ads().respawn.connect([this] { respawns.push_back(h.tree().game_time()); });
        sdk().finish_load(AdKind::Rewarded);
    }
    World* world = nullptr;
    Menu* menu = nullptr;
    std::vector<double> respawns;
};

// Pausing asks for the banner whether or not the avatar has fallen; only the pause screen waits
// for a living avatar.
TEST(AdManager, PauseAsksForTheBannerEvenWhileTheAvatarLiesDead) {
    for (const bool dead : {false, true}) {
        SCOPED_TRACE(dead ? "dead" : "alive");
        testing::MenuFixture f(with_sdk(AdFill::Manual));
        Menu& m = *f.menu;
        f.start_from_play_screen(m.play()->timer_mode());
        World& world = *f.harness.world();
        ASSERT_NE(world.avatar(), nullptr);
        if (dead) world.avatar()->die();
        // One frame lets the avatar's animation follow the death before it is checked.
        f.harness.step();
        // Checks the setup both ways: the death animation plays in the dead case and does not in
        // the living one.
        ASSERT_EQ(world.run_lifecycle().avatar_animation() == "DEATH", dead);
        auto& sdk = dynamic_cast<ScriptableAdSdk&>(f.harness.services().ads->sdk());
        sdk.clear_requests();
        m._on_pause_pressed();
        // Shown when one is loaded, else loaded.
        const std::vector<std::string>& asked = sdk.requests();
        // The two counts are added because either request will do, but exactly one of them must
        // have been made.
        EXPECT_EQ(std::count(asked.begin(), asked.end(), "show banner") +
                      std::count(asked.begin(), asked.end(), "load banner"),
                  1);
        EXPECT_EQ(m.pause()->visible(), !dead);
    }
}

TEST(AdManager, ClosingARewardedAdvertisementHidesTheResultsAndRespawnsASecondLater) {
    struct Case {
        const char* name;
        bool rewarded;        // the reward came before the closing
        bool reloaded_early;  // a new advertisement loaded during the second
    };
    const Case cases[] = {
        {"reward, then closed", true, false},
        {"closed without the reward", false, false},
        {"a new one loaded meanwhile", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RespawnFixture f;
        ASSERT_NE(f.menu, nullptr);
        ASSERT_TRUE(f.menu->restart()->visible());
        // The results screen's Respawn button goes to the SDK directly.
        f.ads().sdk().show(AdKind::Rewarded);
        ASSERT_TRUE(f.sdk().showing(AdKind::Rewarded));
        // The respawn hangs on the closing, not on the reward: the case without a reward expects
        // the same result as the first.
        if (c.rewarded) f.sdk().earn_reward(AdKind::Rewarded);
        // From here the load count covers only what follows the closing.
        f.sdk().clear_requests();
        const double closed_at = f.h.tree().game_time();
        f.sdk().dismiss(AdKind::Rewarded);
        EXPECT_TRUE(f.said("Anuncio rewarded cerrado"));
        EXPECT_FALSE(f.menu->restart()->visible()) << "hidden at once";
        EXPECT_TRUE(f.menu->background()->visible());
        EXPECT_FALSE(f.ads().is_rewarded_ad_loaded);

        // The steps add up to 0.95 s, when no respawn may have come yet, and then to 1.05 s, when
        // it must have.
        f.seconds(0.5);
        if (c.reloaded_early) f.sdk().finish_load(AdKind::Rewarded);
        f.seconds(0.45);
        EXPECT_TRUE(f.respawns.empty());
        f.seconds(0.1);
        ASSERT_EQ(f.respawns.size(), 1u);
        EXPECT_NEAR(f.respawns[0] - closed_at, 1.0, 1.0 / 30.0);
        // The manager asks for the next advertisement only if none is loaded by the end of the
        // wait. One that arrived at 0.5 s therefore leaves the count at 0; otherwise it is 1.
        EXPECT_EQ(f.sdk().load_requests(AdKind::Rewarded), c.reloaded_early ? 0 : 1);
        // Waits well past the second to show that one closing gives one respawn and no more.
        f.seconds(3.0);
        EXPECT_EQ(f.respawns.size(), 1u);
    }
}

TEST(AdManager, RespawnWaitCountsWhileTheGameIsPaused) {
    RespawnFixture f;
    // Paused before the closing, so the whole wait runs under the pause.
    f.h.tree().set_paused(true);
    f.sdk().dismiss(AdKind::Rewarded);
    f.seconds(1.1);
    EXPECT_EQ(f.respawns.size(), 1u);
}

TEST(AdManager, InputScriptCuesReachTheScriptableSdk) {
    RespawnFixture f;
    f.ads().sdk().show(AdKind::Rewarded);
    // As an input script's "N cue ad rewarded reward" and "N cue ad rewarded dismiss" lines arrive.
    f.h.inject(engine::CueEvent{"ad rewarded reward"});
    // Injected events are handled by the next step, in which the reward, the closing and the cue
    // that is not understood all arrive.
    f.h.inject(engine::CueEvent{"ad rewarded dismiss"});
    f.h.inject(engine::CueEvent{"ad rewarded explode"});
    f.h.step();
    EXPECT_TRUE(f.said("Usuario ganó recompensa"));
    EXPECT_TRUE(f.said("Anuncio rewarded cerrado"));
    // `cue` itself refuses unknown text silently; on the way from an input script the refusal is
    // written to the console, so a mistyped script line can be noticed.
    EXPECT_TRUE(f.said("Anuncios de prueba: no se entiende la señal \"ad rewarded explode\""));
    f.seconds(1.1);
    EXPECT_EQ(f.respawns.size(), 1u);
}

TEST(AdManager, FilledSimulatedPhoneServesEveryKindAndContinuesTheRun) {
    AdFixture f(AdFill::Fill);
    // With Fill the SDK answers on its own, and 0.1 s is enough for the initialisation and all
    // four loads.
    f.seconds(0.1);
    EXPECT_TRUE(f.ads().is_rewarded_ad_loaded);
    EXPECT_TRUE(f.ads().is_banner_ad_loaded);
    EXPECT_TRUE(f.ads().is_interstitial_ad_loaded);
    EXPECT_TRUE(f.ads().is_rewarded_interstitial_ad_loaded);
    EXPECT_TRUE(f.sdk().showing(AdKind::Banner));
    int respawns = 0;
    f.ads().respawn.connect([&] { ++respawns; });
    f.ads().sdk().show(AdKind::Rewarded);
    // The SDK grants the reward and closes the advertisement by itself after SHOW_SECONDS. The 0.1
    // s beyond that is far short of the respawn wait, so no respawn is expected until the next
    // second has passed.
    f.seconds(ScriptableAdSdk::SHOW_SECONDS + 0.1);
    EXPECT_TRUE(f.said("Usuario ganó recompensa"));
    EXPECT_TRUE(f.said("Anuncio rewarded cerrado"));
    EXPECT_EQ(respawns, 0);
    f.seconds(1.0);
    EXPECT_EQ(respawns, 1);
    EXPECT_TRUE(f.ads().is_rewarded_ad_loaded) << "the next one loaded at once";
}

TEST(AdManager, NullSdkKeepsTheResultsScreenAndTheConsoleQuiet) {
    Harness h;  // the desktop
    World* world = h.boot();
    ASSERT_NE(world, nullptr);
    AdManager& ads = *h.services().ads;
    // The pointer form of the cast gives null for any other SDK, which fails the assertion instead
    // of throwing.
    ASSERT_NE(dynamic_cast<NullAdSdk*>(&ads.sdk()), nullptr);
    int respawns = 0;
    ads.respawn.connect([&] { ++respawns; });
    Menu* menu = world->menu();
    menu->_disable_all_buttons(menu->main());
    menu->enable_buttons_in_node(menu->restart());
    // Drops the lines of the start, so the exact comparison at the end covers only what follows.
    h.clear_console();

    ads.sdk().show(AdKind::Rewarded);
    ads.show_banner_ad();
    // 650 steps of 0.1 s make 65 s, enough for one banner refresh at 60 s.
    h.step(65 * 10, 0.1);
    EXPECT_EQ(respawns, 0);
    EXPECT_TRUE(menu->restart()->visible()) << "the player stays on the results screen";
    // The first line comes from the show call and the second from the refresh. No error line
    // stands between them, since the null SDK reports no failed load, and so no retry starts
    // either.
    EXPECT_EQ(h.console().lines(), (std::vector<std::string>{"Banner ad no está cargado aún, cargando...",
                                                             "Banner no cargado, cargando uno nuevo..."}));
    // Nothing waits on the SDK: Back leads on as ever.
    menu->_on_back_restart_pressed();
    EXPECT_TRUE(menu->main()->visible());
}

}  // namespace
}  // namespace game
