// Feeds arbitrary bytes to the replay reader, as a whole file and, so that the checksum does not
// stop every input at the door, as a body given the checksum that matches it. Nothing may crash,
// and a replay that is read must write back to a text that reads to the same replay.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/frame_tape.hpp"
#include "engine/render/sha256.hpp"
#include "game/global/replay_file.hpp"

namespace {

void check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "check failed: %s\n", what);
    std::abort();
}

void read_back(std::string_view text) {
    auto parsed = game::parse_replay(text);
    const auto* replay = std::get_if<game::Replay>(&parsed);
    if (!replay) return;
    auto again = game::parse_replay(game::format_replay(*replay));
    const auto* back = std::get_if<game::Replay>(&again);
    check(back != nullptr, "a replay that was read does not read back");
    check(*back == *replay, "a replay reads back changed");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    read_back(text);
    // The same bytes as a body with its checksum.
    std::string body(text);
    if (body.empty() || body.back() != '\n') body += '\n';
    const std::string sum = engine::sha256_hex(std::vector<uint8_t>(body.begin(), body.end()));
    read_back(body + "sha256 " + sum + "\n");
    // Every line as one event.
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        if (auto event = engine::parse_tape_event(text.substr(at, end - at))) {
            const auto again = engine::parse_tape_event(engine::tape_event_text(*event));
            check(again && *again == *event, "an event reads back changed");
        }
        at = end + 1;
    }
    return 0;
}
