// Rewrites saves.ini through the real record store until it is killed: every write is a new best
// whose score is one more than the one before, so each complete version can be told apart.
//   store_writer DIR          write new bests for ever
//   store_writer DIR --start  start the store once (recovery included) and exit
//   store_writer DIR --share MODE ID COUNT
//                             one of several games on DIR at once: COUNT commits of MODE
//                             (survival, training or flags), each beside a settings change of
//                             its own key (ending at 0.5); prints "best <section> <score>" for each new best and
//                             writes what the replay of each best would claim
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/base/console.hpp"
#include "engine/io/atomic_file.hpp"
#include "game/global/config_file_manager.hpp"
#include "game/global/save_load.hpp"

namespace {

int share(const std::filesystem::path& dir, const std::string& mode, int id, int count) {
    game::ConfigFileManager settings(dir);
    settings.start();
    game::SaveLoad store(dir);
    store.start();
    // As the replay recorder does: what a best claims is written while the store is locked.
    engine::ScopedConnection claims =
        store.new_best.connect([&](const std::string& section, const game::RunRecord& record) {
            engine::write_file_atomic(dir / ("claimed-" + section), std::to_string(record.get("score").as_int()));
        });
    const std::string own_key = id == 0 ? "music" : "sfx";
    for (int i = 1; i <= count; ++i) {
        // Both games climb, interleaved: each score beats the other game's from one step before.
        const std::int64_t score = 2 * i + id;
        bool best = false;
        std::string section;
        if (mode == "survival") {
            section = "timer";
            best = store.set_timer_pb("00:10", "50.00%", score, i);
        } else if (mode == "training") {
            // A pair both games play, then one of this game's own.
            const bool shared = i % 2 == 0;
            const int speed = shared ? 800 : 400 + id;
            section = game::SaveLoad::constant_section_name(speed, 3);
            best = store.set_constant_pb("00:10", speed, 3, "50.00%", score, i);
        } else {
            store.add_unlocked_pattern(i % 10);
            store.set_tutorial_completed(id == 0 ? "timer" : "constant");
        }
        if (best) std::printf("best %s %lld\n", section.c_str(), static_cast<long long>(score));
        // Ends at 0.5, away from the default a stale copy would hold.
        settings.save_audio_settings(own_key, engine::Value(0.5 * i / count));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: store_writer DIR [--start | --share MODE ID COUNT]\n");
        return 2;
    }
    engine::console::set_stdout_enabled(false);
    if (argc == 6 && std::strcmp(argv[2], "--share") == 0)
        return share(argv[1], argv[3], std::atoi(argv[4]), std::atoi(argv[5]));
    game::SaveLoad store(argv[1]);
    store.start();
    if (argc > 2 && std::strcmp(argv[2], "--start") == 0) return 0;
    std::int64_t score = store.get_timer_pbs().get("best").as_map().get("score").as_int();
    for (;;) {
        ++score;
        store.set_timer_pb("00:10", "50.00%", score, score % 7);
    }
}
