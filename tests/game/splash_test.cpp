// The splash screen over a loader that finishes, fails or dawdles when told, in 1/60 s frames:
// its timeline, percentage, console lines, the hand-over, and what happens when a load fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "engine/resource/background_loader.hpp"
#include "game/scenes/load_error_screen.hpp"
#include "game/scenes/splash_screen.hpp"
#include "tests/game/harness.hpp"

namespace game {
namespace {

using engine::ResourceStatus;
using testing::Harness;

constexpr double FRAME = 1.0 / 60.0;
// Not in alphabetical order, which would put three before two, so a test can tell list order from
// sorted order.
const std::vector<std::string> CRITICAL = {"scenes/test/one", "scenes/test/two", "scenes/test/three"};
const std::string WORLD_PATH(scene_paths::WORLD);

engine::TemplatePtr plain_template(const std::string& path) {
    return std::make_shared<const engine::Template>(path, [] { return std::make_unique<engine::Node>("Made"); });
}

// A loader whose loads end when the test says so, or at once when `instant` is set.
class CuedLoader final : public engine::TemplateLoader {
public:
    // The defaults describe a load just requested: under way, with nothing done.
    struct Entry {
        ResourceStatus status = ResourceStatus::InProgress;
        double progress = 0.0;
    };

    explicit CuedLoader(bool instant = false) : instant_(instant) {}

    void request(std::string_view path) override {
        // A repeated request is neither logged nor allowed to reset the state. The same holds for
        // a path a test has already cued: its entry exists, so a later request keeps the cued
        // state and leaves no trace in requests.
        if (entries_.contains(std::string(path))) return;
        requests.emplace_back(path);
        entries_[std::string(path)] = instant_ ? Entry{ResourceStatus::Loaded, 1.0} : Entry{};
    }
    ResourceStatus status(std::string_view path) const override {
        // A path without an entry was never asked for, which is reported as its own status and not
        // as a failure.
        auto it = entries_.find(std::string(path));
        return it == entries_.end() ? ResourceStatus::NotRequested : it->second.status;
    }
    double progress(std::string_view path) const override {
        auto it = entries_.find(std::string(path));
        return it == entries_.end() ? 0.0 : it->second.progress;
    }
    engine::TemplatePtr fetch(std::string_view path) const override {
        // An unfetchable path still reports Loaded through status(), so a caller learns of the
        // loss only from the null returned here.
        if (status(path) != ResourceStatus::Loaded || unfetchable.contains(std::string(path))) return nullptr;
        return plain_template(std::string(path));
    }
    void finish(const std::string& path) { entries_[path] = {ResourceStatus::Loaded, 1.0}; }
    void fail(const std::string& path) { entries_[path] = {ResourceStatus::Failed, 0.0}; }
    // Leaves the status alone; for a path not yet requested this creates an entry that is in
    // progress.
    void set_progress(const std::string& path, double f) { entries_[path].progress = f; }
    void finish_all() {
        // Reaches only the paths that have an entry, so tests call it once the requests are out.
        // It also overwrites failures, so fail() has to come after it.
        for (auto& [path, e] : entries_) e = {ResourceStatus::Loaded, 1.0};
    }

    // Kept beside the map because the map sorts by path and would lose the order of the requests.
    std::vector<std::string> requests;
    // Loaded, yet the fetch gives nothing (a template lost between the threads).
    std::set<std::string> unfetchable;

private:
    bool instant_;
    std::map<std::string, Entry> entries_;
};

struct SplashFixture {
    explicit SplashFixture(bool instant = false, SplashSettings settings = {}) {
        h.boot_services();
        // The registry is what the splash falls back on when the loader fails it, so each path
        // needs a factory here even though the loader makes its own templates.
        for (const std::string& path : CRITICAL)
            registry.register_factory(path, [] { return std::make_unique<engine::Node>("Made"); });
        registry.register_factory(WORLD_PATH, [] { return std::make_unique<engine::Node>("World"); });
        auto owned = std::make_unique<CuedLoader>(instant);
        // Taken before ownership moves to the splash screen. Since the splash is freed after the
        // hand-over, tests use this pointer only while the splash lives.
        loader = owned.get();
        // Records what the splash delivers and when. The returned flag tells the splash whether
        // the play field could start; false sends it to the error screen. The lambda captures
        // this, so the fixture must stay where it was built.
        auto hand_over = [this](SplashScreen::TemplateMap loaded, engine::TemplatePtr world) {
            handed = std::move(loaded);
            handed_world = world;
            handed_at = h.tree().game_time();
            return accept_world;
        };
        splash = h.tree().root().add(
            std::make_unique<SplashScreen>(registry, std::move(owned), CRITICAL, hand_over, settings));
    }

    // Steps frames until `done` or `limit` seconds; the game time it happened at, if it did.
    template <class Done>
    std::optional<double> until(Done done, double limit = 20.0) {
        // The limit is a point in game time, not a span from the call: until(done, 20.0) called at
        // 15 s waits at most 5 s more. A frame is stepped before each check, so a condition that
        // already holds is reported one frame later.
        while (h.tree().game_time() < limit) {
            h.step(1, FRAME);
            if (done()) return h.tree().game_time();
        }
        return std::nullopt;
    }
    std::optional<double> fade_out_start(double limit = 20.0) {
        // The start of the fade-out is recognised by its console line.
        return until([this] { return h.console().contains("Todos los recursos cargados, iniciando transición..."); },
                     limit);
    }

    Harness h;
    engine::ResourceRegistry registry;
    CuedLoader* loader = nullptr;
    // Turns false once the node is freed, which is how the tests notice that the splash has gone.
    engine::Handle<SplashScreen> splash;
    bool accept_world = true;
    std::optional<SplashScreen::TemplateMap> handed;
    engine::TemplatePtr handed_world;
    // Negative until the hand-over has happened.
    double handed_at = -1.0;
};

TEST(Splash, OpeningAnimationThenQuickLoadsFadeOutAtThreeAndAHalfSeconds) {
    SplashFixture f(true);
    engine::Sprite2D* logo = f.splash->splash_screen();
    EXPECT_EQ(f.splash->total_resources, 3);
    EXPECT_FALSE(f.splash->count_down()->visible());

    // Just short of 0.5 s, where the fade-in begins, so the logo must still be fully transparent.
    f.until([&] { return f.h.tree().game_time() >= 0.45; });
    EXPECT_DOUBLE_EQ(logo->opacity(), 0.0);
    // Halfway through the fade: (1.25 - 0.5) / 1.5 = 0.5. Stopping up to a frame late adds about
    // 0.011, well within the 0.03 allowed.
    f.until([&] { return f.h.tree().game_time() >= 1.25; });
    EXPECT_NEAR(logo->opacity(), 0.5, 0.03) << "linear fade-in from 0.5 s to 2.0 s";
    f.until([&] { return f.h.tree().game_time() >= 1.95; });
    EXPECT_FALSE(f.splash->loading_started);
    EXPECT_TRUE(f.loader->requests.empty());
    f.until([&] { return f.splash->loading_started; });
    // The frame and a half allowed here and below lets an event fall one frame to either side of
    // its nominal time.
    EXPECT_NEAR(f.h.tree().game_time(), 2.0, 1.5 * FRAME);
    EXPECT_DOUBLE_EQ(logo->opacity(), 1.0);
    EXPECT_TRUE(f.splash->count_down()->visible());
    // The requests are checked a frame after loading_started is set, by which time the four of
    // them are out.
    f.h.step(1, FRAME);
    std::vector<std::string> in_order = CRITICAL;
    in_order.push_back(WORLD_PATH);
    EXPECT_EQ(f.loader->requests, in_order) << "the templates in list order, then the play field";

    const std::optional<double> fade = f.fade_out_start();
    ASSERT_TRUE(fade);
    EXPECT_NEAR(*fade, 3.5, 1.5 * FRAME);
    EXPECT_TRUE(f.splash->initial_animation_completed);
    EXPECT_EQ(f.splash->count_down()->text(), "100%");

    ASSERT_TRUE(f.until([&] { return f.handed.has_value(); }));
    // Starting from 3.5 s, this puts the whole splash at 5.5 s, the figure later tests use.
    EXPECT_NEAR(f.handed_at - *fade, 1.5 + 0.5, 1.5 * FRAME) << "fade-out, then the final wait";
    EXPECT_EQ(f.handed->size(), 3u);
    EXPECT_TRUE(f.handed_world);
    f.h.step(1, FRAME);
    EXPECT_FALSE(f.splash) << "freed after the hand-over";
}

// A press skips the rest of the splash only once every load is in; before, nothing changes, so a
// session's events mean the same however fast its machine loads.
TEST(Splash, APressSkipsTheRestOnlyOnceEveryLoadHasFinished) {
    const std::vector<std::pair<const char*, engine::InputEvent>> presses = {
        {"key", engine::KeyEvent{engine::Key::Space, true, false}},
        {"click", engine::MouseButtonEvent{1, true, {10.0, 10.0}}},
        {"touch", engine::TouchEvent{0, engine::TouchPhase::Down, {10.0, 10.0}}},
        {"pad", engine::GamepadButtonEvent{0, engine::GamepadButton::South, true}},
    };
    for (const auto& [what, press] : presses) {
        SCOPED_TRACE(what);
        // Built anew for each kind of press, with a loader that finishes nothing until told to.
        SplashFixture f;
        // Loading, the loads not in: presses change nothing.
        f.until([&] { return f.h.tree().game_time() >= 2.5; });
        for (int i = 0; i < 3; ++i) {
            f.h.inject(press);
            f.h.step(1, FRAME);
        }
        EXPECT_FALSE(f.splash->loading_completed);
        EXPECT_FALSE(f.handed.has_value());
        // Everything in: the next press hands over within a frame, the console as without it.
        f.loader->finish_all();
        // The splash needs a frame to notice that the loads have ended; a press sent before it
        // would still count as early.
        f.h.step(1, FRAME);
        ASSERT_TRUE(f.splash->loads_finished());
        const double pressed_at = f.h.tree().game_time();
        f.h.inject(press);
        f.h.step(2, FRAME);
        ASSERT_TRUE(f.handed.has_value());
        // The tiny addition absorbs rounding in the summed frame times.
        EXPECT_LE(f.handed_at - pressed_at, 2 * FRAME + 1e-9);
        EXPECT_EQ(f.handed->size(), 3u);
        const std::vector<std::string> lines = f.h.console().lines();
        // Skipping must leave this line in the console once: neither dropped nor repeated by the
        // shortened path.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "Todos los recursos cargados, iniciando transición..."), 1);
    }
}

// A release, a key's repeat or a move is no press.
TEST(Splash, OnlyPressesSkip) {
    SplashFixture f(true);
    // Loads end soon after 2 s and the fade-out is not due until 3.5 s, so in the three frames
    // that follow only a skip could complete the loading.
    f.until([&] { return f.splash->loads_finished(); });
    for (const engine::InputEvent& e :
         {engine::InputEvent{engine::KeyEvent{engine::Key::Space, false, false}},
          engine::InputEvent{engine::KeyEvent{engine::Key::Space, true, true}},
          engine::InputEvent{engine::TouchEvent{0, engine::TouchPhase::Move, {1.0, 1.0}}}}) {
        f.h.inject(e);
        f.h.step(1, FRAME);
    }
    EXPECT_FALSE(f.handed.has_value());
    EXPECT_FALSE(f.splash->loading_completed);
}

TEST(Splash, SlowLoadsDelayTheFadeOutToTheFrameAfterTheLastOne) {
    SplashFixture f;
    // Well past 3.5 s, the earliest fade-out, so the missing loads are the one thing holding the
    // splash back.
    f.until([&] { return f.h.tree().game_time() >= 4.2; });
    EXPECT_FALSE(f.splash->loading_completed);
    EXPECT_EQ(f.loader->requests.size(), 4u);
    f.loader->finish_all();
    const double done_at = f.h.tree().game_time();
    const std::optional<double> fade = f.fade_out_start();
    ASSERT_TRUE(fade);
    // Half a frame of tolerance pins the fade-out to the very next frame, ruling out the same one
    // and the one after.
    EXPECT_NEAR(*fade - done_at, FRAME, FRAME / 2.0);
}

TEST(Splash, PercentageOfTemplatesAndPlayField) {
    struct Case {
        int loaded;
        ResourceStatus world;
        double progress;
        const char* text;
    };
    // Templates are worth 80 points and the play field 20: 10 of 10 with the field at 0.3 is 80 +
    // 6 = 86. The field counts in part only while in progress; in the other states, not requested
    // and failed included, it gives its full 20, so 3 of 10 with a failed field is 24 + 20 = 44.
    const Case cases[] = {
        {5, ResourceStatus::InProgress, 0.5, "50%"},
        {10, ResourceStatus::InProgress, 0.3, "86%"},
        {7, ResourceStatus::Loaded, 1.0, "76%"},
        {9, ResourceStatus::Loaded, 1.0, "92%"},
        {10, ResourceStatus::Loaded, 1.0, "100%"},
        {0, ResourceStatus::InProgress, 0.0, "0%"},
        {0, ResourceStatus::NotRequested, 0.0, "20%"},
        {3, ResourceStatus::Failed, 0.0, "44%"},
        // Sums a binary fraction lands just under: 0.35 x 0.2 x 100 is 6.999... in doubles.
        {0, ResourceStatus::InProgress, 0.35, "7%"},
        {0, ResourceStatus::InProgress, 0.7, "14%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplashScreen::percentage_text(c.loaded, 10, c.world, c.progress), c.text)
            << c.loaded << " templates, play field at " << c.progress;
}

TEST(Splash, LabelKeepsItsLayoutTextUntilTheFirstRefreshAfterATenthOfASecond) {
    SplashFixture f;
    f.until([&] { return f.splash->loading_started; });
    const double started = f.h.tree().game_time();
    // Cued as soon as loading starts. This works even for a path not yet requested, because the
    // loader keeps an existing entry when the request comes.
    f.loader->finish(CRITICAL[0]);
    f.loader->set_progress(WORLD_PATH, 0.5);
    // The label reads 0% until its first refresh, so the first different text marks the moment.
    const std::optional<double> refreshed = f.until([&] { return f.splash->count_down()->text() != "0%"; });
    ASSERT_TRUE(refreshed);
    EXPECT_GT(*refreshed - started, 0.1);
    EXPECT_LT(*refreshed - started, 0.1 + 2.5 * FRAME);
    // One of three templates and half the play field: 26.66 % + 10 %.
    EXPECT_EQ(f.splash->count_down()->text(), "36%");
}

TEST(Splash, EachTemplateIsAnnouncedOnceAndSameFrameFinishesInListOrder) {
    SplashFixture f;
    // Waits for the three templates and the play field to be requested, so that the order of
    // finishing is entirely up to the test.
    f.until([&] { return f.loader->requests.size() == 4u; });
    // The last in the list ends first and is announced as 1/3: the number counts finished
    // templates and is not the place in the list.
    f.loader->finish(CRITICAL[2]);
    f.h.step(3, FRAME);
    // Two end in the same frame, cued in reverse, yet one is announced before two. The play field
    // ends with them and gets no such line.
    f.loader->finish(CRITICAL[1]);
    f.loader->finish(CRITICAL[0]);
    f.loader->finish(WORLD_PATH);
    f.h.step(3, FRAME);
    EXPECT_EQ(f.h.console().matching("Recurso cargado"),
              (std::vector<std::string>{"Recurso cargado (1/3): three", "Recurso cargado (2/3): one",
                                        "Recurso cargado (3/3): two"}));
    ASSERT_TRUE(f.until([&] { return f.handed.has_value(); }));
    // The hand-over announces nothing a second time.
    EXPECT_EQ(f.h.console().matching("Recurso cargado").size(), 3u);
}

TEST(Splash, WithoutAPercentageLabelOnlyTheLogoShowsAndTheHandOverIsTheSame) {
    SplashSettings settings;
    settings.with_count_down = false;
    SplashFixture f(true, settings);
    EXPECT_EQ(f.splash->count_down(), nullptr);
    // The label is absent from the tree, not merely hidden.
    EXPECT_EQ(f.splash->get_node("CountDown"), nullptr);
    const std::optional<double> fade = f.fade_out_start();
    ASSERT_TRUE(fade);
    EXPECT_NEAR(*fade, 3.5, 1.5 * FRAME);
    ASSERT_TRUE(f.until([&] { return f.handed.has_value(); }));
    EXPECT_NEAR(f.handed_at, 5.5, 2.0 * FRAME);
    EXPECT_EQ(f.handed->size(), 3u);
}

TEST(Splash, AFailedBackgroundLoadIsLoadedDirectlyAndTheSplashGoesOn) {
    SplashFixture f;
    f.until([&] { return f.loader->requests.size() == 4u; });
    // The order matters: finish_all() after fail() would turn the failure back into a success.
    f.loader->finish_all();
    f.loader->fail(CRITICAL[1]);
    ASSERT_TRUE(f.until([&] { return f.handed.has_value(); }));
    EXPECT_TRUE(
        f.h.console().contains("Splash: la carga en segundo plano de scenes/test/two falló; se carga directamente"));
    EXPECT_TRUE(f.h.console().contains("Recurso cargado (2/3): two")) << "in its place in the list";
    EXPECT_TRUE(f.h.console().contains("Recurso cargado (3/3): three"));
    EXPECT_EQ(f.handed->count(CRITICAL[1]), 1u);
    // The registry built this template once, for the direct load; a background success would have
    // come from the loader's own fetch.
    EXPECT_EQ(f.registry.load_count(CRITICAL[1]), 1);
}

TEST(Splash, APlayFieldTheLoaderLostIsLoadedDirectlyWithoutPreloadedTemplates) {
    SplashFixture f(true);
    // The loader goes on calling the play field loaded, so the loss shows only when the splash
    // fetches it.
    f.loader->unfetchable.insert(WORLD_PATH);
    ASSERT_TRUE(f.until([&] { return f.handed.has_value(); }));
    EXPECT_TRUE(f.h.console().contains("Error en carga threaded, usando carga directa"));
    EXPECT_TRUE(f.handed_world);
    // In this fallback the play field comes without the preloaded templates, although the loader
    // had finished them.
    EXPECT_TRUE(f.handed->empty());
}

// What cannot be built at all ends on the error screen, with a failure status.
TEST(Splash, ATemplateThatCannotBeBuiltEndsOnTheErrorScreen) {
    struct Case {
        const char* name;
        // Applied to a fixture whose loads have all been finished, so each case spoils just one
        // thing.
        std::function<void(SplashFixture&)> break_it;
        std::string path;
    };
    const Case cases[] = {
        {"a critical template",
         [](SplashFixture& f) {
             // A failed background load alone is made good through the registry, so the direct
             // path has to fail too: this loader replaces the fixture's factory and yields no
             // template.
             f.registry.register_loader(CRITICAL[0], [](engine::LoadProgress&) { return engine::TemplatePtr{}; });
             f.loader->fail(CRITICAL[0]);
         },
         CRITICAL[0]},
        {"the play field",
         [](SplashFixture& f) {
             f.registry.register_loader(WORLD_PATH, [](engine::LoadProgress&) { return engine::TemplatePtr{}; });
             f.loader->fail(WORLD_PATH);
         },
         WORLD_PATH},
        {"a play field that will not start", [](SplashFixture& f) { f.accept_world = false; }, WORLD_PATH},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SplashFixture f;
        f.until([&] { return f.loader->requests.size() == 4u; });
        f.loader->finish_all();
        c.break_it(f);
        // Waits for the splash to be freed. The check that follows is still needed, as the wait
        // also ends when the time limit is reached.
        f.until([&] { return !f.splash; });
        ASSERT_FALSE(f.splash) << "never left frozen";
        auto* error = dynamic_cast<LoadErrorScreen*>(f.h.tree().current_scene());
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->path(), c.path);
        EXPECT_TRUE(
            f.h.console().contains("Splash: no se pudo cargar " + c.path + "; el juego no puede empezar y se cierra"));
        // The failure status is set while the screen is still showing, so it does not depend on
        // how the screen is closed. A key then asks to quit and the status stays 1.
        EXPECT_EQ(f.h.tree().exit_code(), LoadErrorScreen::EXIT_STATUS) << "even before it closes";
        EXPECT_FALSE(f.h.tree().quit_requested());
        f.h.tap(engine::Key::Space);
        EXPECT_TRUE(f.h.tree().quit_requested());
        EXPECT_EQ(f.h.tree().exit_code(), 1);
    }
}

TEST(Splash, ErrorScreenClosesByItselfAndSpeaksThePlayersLanguage) {
    SplashFixture f;
    f.h.tree().root().add(std::make_unique<LoadErrorScreen>("scenes/x"));
    // The hold time in 60ths of a second, plus two frames of margin for the cut to an integer and
    // rounding in the summed frame times.
    f.h.step(static_cast<int>(LoadErrorScreen::HOLD_SECONDS * 60) + 2, FRAME);
    EXPECT_TRUE(f.h.tree().quit_requested());
    EXPECT_EQ(LoadErrorScreen::title_text("es_ES"), "No se pudo iniciar el juego");
    EXPECT_EQ(LoadErrorScreen::title_text("en"), "The game could not start");
    // Checks only that the path is named in the reason, leaving the wording free.
    EXPECT_NE(LoadErrorScreen::reason_text("en", "scenes/x").find("scenes/x"), std::string::npos);
}

// The real game: the splash screen over the real loader hands the play field every template.
TEST(Splash, TheGameOpensOnTheSplashAndHandsOverToThePlayField) {
    Harness h;
    h.boot_services();
    auto loader = std::make_unique<engine::BackgroundLoader>(h.game().resources(), 0);
    loader->set_frame_budget(0.0);
    engine::Handle<SplashScreen> splash = h.game().show_splash(std::move(loader));
    EXPECT_EQ(h.tree().current_scene(), splash.get());
    EXPECT_EQ(h.world(), nullptr);
    // 400 frames are about 6.7 s, enough for the expected 5.5 s and an end to the wait if the play
    // field does not come.
    for (int i = 0; i < 400 && !h.world(); ++i) h.step(1, FRAME);
    ASSERT_NE(h.world(), nullptr);
    EXPECT_NEAR(h.tree().game_time(), 5.5, 2.0 * FRAME);
    EXPECT_EQ(h.tree().current_scene(), h.world());
    const std::size_t critical = h.game().critical_templates().size();
    // One line per critical template; the play field is not among them.
    EXPECT_EQ(h.console().matching("Recurso cargado (").size(), critical);
    EXPECT_TRUE(h.console().contains("World: Recibidos " + std::to_string(critical) + " recursos precargados"));
    // The play field is already the current scene here; the splash is gone a frame later.
    h.step(1, FRAME);
    EXPECT_FALSE(splash);
    ASSERT_NE(h.world()->menu(), nullptr);
    EXPECT_TRUE(h.world()->resource_cache()._resource_cache().empty()) << "served from the handed templates";
}

}  // namespace
}  // namespace game
