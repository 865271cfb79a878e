// A session of the real game that the bot plays, booted as the program boots (its look and its
// replay recorder), until the bot is done; and the playback of a stored replay.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/platform/headless/headless_backend.hpp"
#include "game/bot/bot.hpp"
#include "game/global/replay_file.hpp"
#include "game/replay/replay_playback.hpp"
#include "tests/game/harness.hpp"

namespace game::testing {

// The bot plays in a harness that runs as the program does, until its session is over.
struct BotSession {
    explicit BotSession(BotOptions options, std::string_view saves = {}, HarnessOptions harness = program())
        : h(std::move(harness)) {
        if (!saves.empty()) h.data().write("saves.ini", std::string(saves));
        h.boot();
        bot.emplace(h.game(), options);
        for (int f = 0; f < MAX_FRAMES && !bot->finished(); ++f) {
            for (const engine::InputEvent& e : bot->frame_events()) h.inject(e);
            h.step();
        }
    }
    static HarnessOptions program() {
        HarnessOptions o;
        o.as_program = true;
        o.seed = 7;
        return o;
    }
    // The stored replay of `section`, read back.
    std::optional<Replay> replay(std::string_view section) {
        const std::string text = h.data().read(replay_file_name(section));
        auto parsed = parse_replay(text);
        if (auto* bad = std::get_if<ReplayError>(&parsed)) {
            ADD_FAILURE() << replay_file_name(section) << ": " << bad->message;
            return std::nullopt;
        }
        return std::get<Replay>(std::move(parsed));
    }
    static constexpr int MAX_FRAMES = 60 * 60 * 10;
    Harness h;
    std::optional<Bot> bot;
};

inline std::optional<ReplayResult> played_back(const Replay& replay) {
    testing_support::TempDir folder;
    engine::HeadlessBackend backend;
    PlaybackOptions options;
    options.backend = &backend;
    return play_replay(replay, folder.path(), options);
}

}  // namespace game::testing
