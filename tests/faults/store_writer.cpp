// Rewrites saves.ini through the real record store until it is killed: every write is a new best
// whose score is one more than the one before, so each complete version can be told apart.
//   store_writer DIR          write new bests for ever
//   store_writer DIR --start  start the store once (recovery included) and exit
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/base/console.hpp"
#include "game/global/save_load.hpp"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: store_writer DIR [--start]\n");
        return 2;
    }
    engine::console::set_stdout_enabled(false);
    game::SaveLoad store(argv[1]);
    store.start();
    if (argc > 2 && std::strcmp(argv[2], "--start") == 0) return 0;
    std::int64_t score = store.get_timer_pbs().get("best").as_map().get("score").as_int();
    for (;;) {
        ++score;
        store.set_timer_pb("00:10", "50.00%", score, score % 7);
    }
}
