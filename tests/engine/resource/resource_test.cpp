/*
 * Tests how templates are registered, loaded on demand or in the background, and turned into
 * nodes. A ResourceRegistry maps paths to factories or loaders, and a BackgroundLoader or
 * HeldLoader built over it takes requests and reports a status, a progress and a template for each
 * path. The background tests run with zero threads, where loads advance only inside pump(), and
 * some also run with workers. Requests come first, then pumping or polling, and fetch() gives a
 * template only once the status is Loaded.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/console.hpp"
#include "engine/resource/background_loader.hpp"
#include "engine/resource/held_loader.hpp"
#include "engine/resource/resource_registry.hpp"

namespace engine {
namespace {

// Builds a template directly, without the registry, for loaders that must return one themselves.
TemplatePtr plain(const std::string& path) {
    return std::make_shared<const Template>(path, [] { return std::make_unique<Node>("Made"); });
}

TEST(ResourceRegistry, EveryLoadBuildsANewTemplateAndEveryInstanceIsFresh) {
    ResourceRegistry r;
    r.register_factory("scenes/a", [] { return std::make_unique<Node>("A"); });
    EXPECT_TRUE(r.has("scenes/a"));
    EXPECT_FALSE(r.has("scenes/b"));
    TemplatePtr t1 = r.load("scenes/a");
    TemplatePtr t2 = r.load("scenes/a");
    ASSERT_TRUE(t1 && t2);
    // The registry hands out no cached template: two loads of one path give two objects, and the
    // count rises to 2.
    EXPECT_NE(t1, t2);
    EXPECT_EQ(r.load_count("scenes/a"), 2);
    auto n1 = t1->instantiate();
    auto n2 = t1->instantiate();
    EXPECT_NE(n1.get(), n2.get());
    EXPECT_EQ(n1->name(), "A");
    EXPECT_EQ(t1->path(), "scenes/a");
    // An unregistered path gives null rather than throwing, and the failed attempt is not counted.
    EXPECT_EQ(r.load("scenes/b"), nullptr);
    EXPECT_EQ(r.load_count("scenes/b"), 0);
}

TEST(ResourceRegistry, InstantiateAsChecksTheType) {
    struct Special : Node {
        Special() : Node("S") {}
    };
    Template t("x", [] { return std::make_unique<Special>(); });
    EXPECT_NE(t.instantiate_as<Special>(), nullptr);
    Template u("y", [] { return std::make_unique<Node>(); });
    // The factory made a plain Node, so asking for the derived type gives null instead of a
    // wrongly cast pointer.
    EXPECT_EQ(u.instantiate_as<Special>(), nullptr);
}

// Waits (bounded) until `path` is no longer in progress.
ResourceStatus wait_done(BackgroundLoader& loader, const std::string& path) {
    // Pumping on each turn is what lets a loader without threads finish. With 5000 turns of at
    // least 1 ms, a stuck load ends the wait after some five seconds, and the InProgress returned
    // then fails the caller's expectation instead of hanging the run.
    for (int i = 0; i < 5000; ++i) {
        loader.pump();
        const ResourceStatus s = loader.status(path);
        if (s != ResourceStatus::InProgress) return s;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return loader.status(path);
}

TEST(BackgroundLoader, StatusesProgressAndFetch) {
    for (unsigned threads : {0u, 2u}) {
        ResourceRegistry r;
        // Both flags are captured by reference and touched from a worker thread, so they are
        // atomic and declared before the loader, which is destroyed first.
        std::atomic<bool> release{false};
        std::atomic<bool> halfway{false};
        r.register_loader("scenes/slow", [&](LoadProgress& p) -> TemplatePtr {
            p.set_progress(0.5);
            // Set after the progress, so once the test sees this flag, 0.5 has already been
            // stored.
            halfway = true;
            while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return plain("scenes/slow");
        });
        r.register_loader("scenes/broken", [](LoadProgress&) -> TemplatePtr { return nullptr; });
        r.register_factory("scenes/quick", [] { return std::make_unique<Node>("Q"); });

        BackgroundLoader loader(r, threads);
        EXPECT_EQ(loader.status("scenes/quick"), ResourceStatus::NotRequested);
        loader.request("scenes/quick");
        loader.request("scenes/broken");
        loader.request("scenes/unknown");
        // An unknown path fails within request() itself; no pump or wait comes before this check.
        EXPECT_EQ(loader.status("scenes/unknown"), ResourceStatus::Failed);
        EXPECT_EQ(wait_done(loader, "scenes/quick"), ResourceStatus::Loaded) << threads;
        EXPECT_EQ(wait_done(loader, "scenes/broken"), ResourceStatus::Failed) << threads;
        EXPECT_NE(loader.fetch("scenes/quick"), nullptr);
        EXPECT_EQ(loader.fetch("scenes/broken"), nullptr);
        EXPECT_DOUBLE_EQ(loader.progress("scenes/quick"), 1.0);

        // Without threads the slow loader would run inside pump() on the test's own thread and
        // spin forever, since the line that sets release would never be reached.
        if (threads > 0) {
            loader.request("scenes/slow");
            for (int i = 0; i < 5000 && !halfway; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            EXPECT_EQ(loader.status("scenes/slow"), ResourceStatus::InProgress);
            EXPECT_DOUBLE_EQ(loader.progress("scenes/slow"), 0.5);
            EXPECT_EQ(loader.fetch("scenes/slow"), nullptr);
        }
        release = true;
        if (threads > 0) {
            EXPECT_EQ(wait_done(loader, "scenes/slow"), ResourceStatus::Loaded);
        }
        // Asking twice loads once.
        loader.request("scenes/quick");
        EXPECT_EQ(r.load_count("scenes/quick"), 1);
    }
}

// A throwing loader fails its own path with one console line; the loads after it still run.
TEST(BackgroundLoader, AThrowingLoaderFailsOnlyItsPath) {
    // One worker at most: with two, the console lines could come in either order and the exact
    // comparison below would be unreliable.
    for (unsigned threads : {0u, 1u}) {
        ResourceRegistry r;
        r.register_loader("scenes/throws", [](LoadProgress& p) -> TemplatePtr {
            p.set_progress(0.5);
            throw std::runtime_error("disk gone");
        });
        // An int is not a std::exception, so there is no message to quote and its console line
        // ends after the path.
        r.register_loader("scenes/throws_anything", [](LoadProgress&) -> TemplatePtr { throw 7; });
        r.register_factory("scenes/quick", [] { return std::make_unique<Node>("Q"); });
        ConsoleCapture console;
        BackgroundLoader loader(r, threads);
        // Everything is queued before the first wait, so the good load stands behind both throwing
        // ones.
        for (const char* path : {"scenes/throws", "scenes/throws_anything", "scenes/quick"}) loader.request(path);
        EXPECT_EQ(wait_done(loader, "scenes/throws"), ResourceStatus::Failed) << threads;
        EXPECT_EQ(wait_done(loader, "scenes/throws_anything"), ResourceStatus::Failed) << threads;
        EXPECT_EQ(wait_done(loader, "scenes/quick"), ResourceStatus::Loaded) << threads;
        EXPECT_EQ(loader.fetch("scenes/throws"), nullptr);
        // The 0.5 reported before the throw does not survive the failure.
        EXPECT_EQ(loader.progress("scenes/throws"), 0.0);
        EXPECT_EQ(console.lines(), (std::vector<std::string>{"Resources: could not load scenes/throws (disk gone)",
                                                             "Resources: could not load scenes/throws_anything"}))
            << threads;
    }
}

TEST(BackgroundLoader, WithoutThreadsPumpRunsTheLoadsInSlices) {
    ResourceRegistry r;
    for (int i = 0; i < 5; ++i) r.register_factory("scenes/" + std::to_string(i), [] { return std::make_unique<Node>(); });
    BackgroundLoader loader(r, 0);
    for (int i = 0; i < 5; ++i) loader.request("scenes/" + std::to_string(i));
    // Without threads a request only queues the load; nothing runs until the first pump.
    EXPECT_EQ(loader.status("scenes/0"), ResourceStatus::InProgress);
    loader.pump(0.0);  // a zero budget still runs one load
    EXPECT_EQ(loader.status("scenes/0"), ResourceStatus::Loaded);
    EXPECT_EQ(loader.status("scenes/1"), ResourceStatus::InProgress);
    // A budget ample for the four loads left, so one call finishes them all.
    loader.pump(10.0);
    EXPECT_EQ(loader.status("scenes/4"), ResourceStatus::Loaded);
}

// Held back, every load reads as in progress, finished or failed, and nothing can be fetched;
// released, all that is left loads in one poll and every status is the real one.
TEST(HeldLoader, FinishesItsLoadsOnlyOnceReleased) {
    ConsoleCapture console;
    ResourceRegistry r;
    for (int i = 0; i < 4; ++i) r.register_factory("scenes/" + std::to_string(i), [] { return std::make_unique<Node>(); });
    r.register_loader("scenes/broken", [](LoadProgress&) -> TemplatePtr { return nullptr; });
    bool released = false;
    // The loader asks this function whether it may let go, so flipping the captured flag later is
    // enough to release it.
    HeldLoader loader(r, [&released] { return released; });
    const std::vector<std::string> paths = {"scenes/0", "scenes/1", "scenes/2", "scenes/3", "scenes/broken",
                                            "scenes/unknown"};
    EXPECT_EQ(loader.status("scenes/0"), ResourceStatus::NotRequested);
    for (const std::string& path : paths) loader.request(path);
    // Ten polls for six paths: at one load a poll each has had its turn, so whatever still reads
    // as in progress is being held back, not waiting.
    for (int poll = 0; poll < 10; ++poll) loader.poll();
    for (const std::string& path : paths) {
        EXPECT_EQ(loader.status(path), ResourceStatus::InProgress) << path;
        EXPECT_EQ(loader.fetch(path), nullptr) << path;
        EXPECT_LT(loader.progress(path), 1.0) << path;
    }
    EXPECT_EQ(r.load_count("scenes/3"), 1);  // loaded meanwhile, one a poll, only held back

    released = true;
    loader.request("scenes/late");  // no such template: failed as soon as it is asked
    loader.poll();
    for (int i = 0; i < 4; ++i) {
        const std::string path = "scenes/" + std::to_string(i);
        EXPECT_EQ(loader.status(path), ResourceStatus::Loaded) << path;
        EXPECT_NE(loader.fetch(path), nullptr) << path;
        EXPECT_DOUBLE_EQ(loader.progress(path), 1.0) << path;
    }
    for (const char* path : {"scenes/broken", "scenes/unknown", "scenes/late"})
        EXPECT_EQ(loader.status(path), ResourceStatus::Failed) << path;

    // Released before anything was polled: the first poll loads all.
    bool open = true;
    // A second loader over the same registry keeps its own statuses, so these paths start out
    // unrequested here although the first loader has finished them.
    HeldLoader at_once(r, [&open] { return open; });
    for (int i = 0; i < 4; ++i) at_once.request("scenes/" + std::to_string(i));
    // At one load a poll, scenes/3 would still be waiting after this call; its Loaded status shows
    // that the limit goes once released.
    at_once.poll();
    EXPECT_EQ(at_once.status("scenes/3"), ResourceStatus::Loaded);
}

}  // namespace
}  // namespace engine
