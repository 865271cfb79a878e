#include "game/global/replay_file.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/render/sha256.hpp"
#include "game/global/stored_file.hpp"

namespace game {

namespace {

constexpr std::string_view MAGIC = "lanekeeper replay ";
constexpr std::string_view CHECKSUM = "sha256 ";
// A frame of a session longer than this is no frame of ours (the loop's catch-up has its own cap).
constexpr double MAX_DELTA = 60.0;
constexpr std::size_t MAX_WORD = 64;

std::string number_text(double value) {
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

std::string checksum_of(std::string_view text) {
    return engine::sha256_hex(std::vector<uint8_t>(text.begin(), text.end()));
}

bool is_word(std::string_view text) {
    if (text.empty() || text.size() > MAX_WORD) return false;
    for (char c : text)
        if (c <= ' ' || c > '~') return false;
    return true;
}

bool is_digits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

template <class T>
std::optional<T> whole(std::string_view text) {
    T value{};
    if (!is_digits(text) && !(text.size() > 1 && text[0] == '-' && is_digits(text.substr(1)))) return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// "MM:SS" with two digits or more before the colon, two after, seconds below 60.
bool is_clock_text(std::string_view text) {
    const auto colon = text.find(':');
    if (colon == std::string_view::npos || colon < 2 || text.size() - colon != 3) return false;
    if (!is_digits(text.substr(0, colon)) || !is_digits(text.substr(colon + 1))) return false;
    return text[colon + 1] < '6';
}

// "98.50%": digits, a point, two digits, a percent sign.
bool is_accuracy_text(std::string_view text) {
    if (text.size() < 5 || text.back() != '%') return false;
    const std::string_view number = text.substr(0, text.size() - 1);
    const auto point = number.find('.');
    return point != std::string_view::npos && point > 0 && number.size() - point == 3 &&
           is_digits(number.substr(0, point)) && is_digits(number.substr(point + 1));
}

// Reads the text line by line; every value is checked where it is read.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    std::optional<std::string_view> line() {
        if (at_ >= text_.size()) return std::nullopt;
        const auto end = text_.find('\n', at_);
        if (end == std::string_view::npos) return std::nullopt;  // every line ends with one
        const std::string_view out = text_.substr(at_, end - at_);
        at_ = end + 1;
        return out;
    }
    // "<name> <rest>": the rest, when the next line starts so.
    std::optional<std::string_view> field(std::string_view name) {
        const auto l = line();
        if (!l || !l->starts_with(name) || l->size() <= name.size() || (*l)[name.size()] != ' ') return std::nullopt;
        return l->substr(name.size() + 1);
    }
    std::optional<std::string_view> bytes(std::size_t count) {
        if (text_.size() - at_ < count + 1 || text_[at_ + count] != '\n') return std::nullopt;
        const std::string_view out = text_.substr(at_, count);
        at_ += count + 1;
        return out;
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

std::vector<std::string_view> split(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i <= text.size()) {
        const auto space = std::min(text.find(' ', i), text.size());
        out.push_back(text.substr(i, space - i));
        i = space + 1;
    }
    return out;
}

std::optional<std::string> embedded(Reader& in, std::string_view name) {
    const auto size_text = in.field(name);
    const auto size = size_text ? whole<std::size_t>(*size_text) : std::nullopt;
    if (!size || *size > StoredFile::MAX_BYTES) return std::nullopt;
    const auto body = in.bytes(*size);
    if (!body) return std::nullopt;
    return std::string(*body);
}

ReplayError absurd(std::string_view what) {
    return ReplayError{"not a replay this game can play (" + std::string(what) + ")"};
}

std::variant<Replay, ReplayError> parse_body(std::string_view body) {
    Reader in(body);
    Replay r;
    in.line();  // the first line was checked by the caller
    const auto section = in.field("section");
    if (!section || !is_record_section(*section)) return absurd("record chain");
    r.section = std::string(*section);
    const auto seed = in.field("seed");
    if (!seed || !whole<uint64_t>(*seed)) return absurd("seed");
    r.seed = *whole<uint64_t>(*seed);
    const auto os = in.field("os");
    if (!os || !is_word(*os)) return absurd("system");
    r.os_name = std::string(*os);
    const auto web = in.field("web");
    if (!web || (*web != "0" && *web != "1")) return absurd("web flag");
    r.web = *web == "1";
    const auto locale = in.field("locale");
    if (!locale || !is_word(*locale)) return absurd("language");
    r.locale = std::string(*locale);

    const auto run = in.field("run");
    const auto run_words = run ? split(*run) : std::vector<std::string_view>{};
    const auto start = run_words.size() == 2 ? whole<uint64_t>(run_words[0]) : std::nullopt;
    const auto frames = run_words.size() == 2 ? whole<uint64_t>(run_words[1]) : std::nullopt;
    if (!start || !frames || *frames == 0 || *frames > Replay::MAX_FRAMES || *start >= *frames) return absurd("frames");
    r.run_start = *start;
    const auto loads = in.field("loads");
    const auto loads_done = loads ? whole<uint64_t>(*loads) : std::nullopt;
    if (!loads_done || *loads_done > *start) return absurd("load frame");
    r.loads_done = *loads_done;

    const auto result = in.field("result");
    const auto result_words = result ? split(*result) : std::vector<std::string_view>{};
    if (result_words.size() != 4 || !is_clock_text(result_words[0]) || !is_accuracy_text(result_words[1]) ||
        !whole<int64_t>(result_words[2]) || !whole<int64_t>(result_words[3]) || *whole<int64_t>(result_words[3]) < 0)
        return absurd("result");
    r.result = ReplayResult{std::string(result_words[0]), std::string(result_words[1]),
                            *whole<int64_t>(result_words[2]), *whole<int64_t>(result_words[3])};

    auto settings = embedded(in, "settings");
    auto saves = settings ? embedded(in, "saves") : std::nullopt;
    if (!settings || !saves) return absurd("stored files");
    r.settings_text = std::move(*settings);
    r.saves_text = std::move(*saves);

    const auto runs_text = in.field("deltas");
    const auto runs = runs_text ? whole<std::size_t>(*runs_text) : std::nullopt;
    if (!runs || *runs > *frames) return absurd("frame times");
    for (std::size_t i = 0; i < *runs; ++i) {
        const auto l = in.line();
        const auto words = l ? split(*l) : std::vector<std::string_view>{};
        const auto count = words.size() == 2 ? whole<std::size_t>(words[0]) : std::nullopt;
        double delta = -1.0;
        if (words.size() == 2) {
            const auto [end, error] = std::from_chars(words[1].data(), words[1].data() + words[1].size(), delta);
            if (error != std::errc{} || end != words[1].data() + words[1].size()) delta = -1.0;
        }
        if (!count || *count == 0 || *count > *frames - r.tape.frame_count() || !std::isfinite(delta) || delta < 0.0 ||
            delta > MAX_DELTA)
            return absurd("frame times");
        for (std::size_t k = 0; k < *count; ++k) r.tape.push_delta(delta);
    }
    if (r.tape.frame_count() != *frames) return absurd("frame times");

    const auto events_text = in.field("events");
    const auto events = events_text ? whole<std::size_t>(*events_text) : std::nullopt;
    if (!events || *events > body.size()) return absurd("events");
    uint64_t last = 0;
    for (std::size_t i = 0; i < *events; ++i) {
        const auto l = in.line();
        const auto space = l ? l->find(' ') : std::string_view::npos;
        const auto frame = space != std::string_view::npos ? whole<uint64_t>(l->substr(0, space)) : std::nullopt;
        const auto event = frame ? engine::parse_tape_event(l->substr(space + 1)) : std::nullopt;
        if (!event || *frame >= *frames || *frame < last) return absurd("events");
        last = *frame;
        r.tape.push_event(*frame, *event);
    }

    const auto focus_text = in.field("focus");
    const auto focus = focus_text ? whole<std::size_t>(*focus_text) : std::nullopt;
    if (!focus || *focus > *frames) return absurd("focus losses");
    last = 0;
    for (std::size_t i = 0; i < *focus; ++i) {
        const auto l = in.line();
        const auto frame = l ? whole<uint64_t>(*l) : std::nullopt;
        if (!frame || *frame >= *frames || *frame < last || (i > 0 && *frame == last)) return absurd("focus losses");
        last = *frame;
        r.tape.push_focus_lost(*frame);
    }
    if (in.line()) return absurd("text after the frames");
    return r;
}

}  // namespace

std::string replay_file_name(std::string_view section) {
    return "replay-" + std::string(section) + ".lkr";
}

bool is_record_section(std::string_view section) {
    if (section == "timer") return true;
    if (!section.starts_with("constant_")) return false;
    const std::string_view pair = section.substr(9);
    const auto under = pair.find('_');
    if (under == std::string_view::npos) return false;
    const std::string_view speed = pair.substr(0, under);
    const std::string_view rate = pair.substr(under + 1);
    // As "%d" writes them: an optional minus, digits, no leading zeros but for 0 itself.
    auto number = [](std::string_view t) {
        if (t.starts_with('-')) t.remove_prefix(1);
        return is_digits(t) && t.size() <= 11 && (t.size() == 1 || t[0] != '0');
    };
    return number(speed) && number(rate);
}

std::string format_replay(const Replay& r) {
    std::string out;
    out += std::string(MAGIC) + std::to_string(Replay::FORMAT_VERSION) + "\n";
    out += "section " + r.section + "\n";
    out += "seed " + std::to_string(r.seed) + "\n";
    out += "os " + r.os_name + "\n";
    out += std::string("web ") + (r.web ? "1" : "0") + "\n";
    out += "locale " + r.locale + "\n";
    out += "run " + std::to_string(r.run_start) + " " + std::to_string(r.tape.frame_count()) + "\n";
    out += "loads " + std::to_string(r.loads_done) + "\n";
    out += "result " + r.result.time + " " + r.result.accuracy + " " + std::to_string(r.result.score) + " " +
           std::to_string(r.result.max_combo) + "\n";
    out += "settings " + std::to_string(r.settings_text.size()) + "\n" + r.settings_text + "\n";
    out += "saves " + std::to_string(r.saves_text.size()) + "\n" + r.saves_text + "\n";

    // Runs of equal deltas: a fixed-step session is one line.
    std::vector<std::pair<std::size_t, double>> runs;
    for (double d : r.tape.deltas()) {
        if (!runs.empty() && runs.back().second == d)
            ++runs.back().first;
        else
            runs.emplace_back(1, d);
    }
    out += "deltas " + std::to_string(runs.size()) + "\n";
    for (const auto& [count, delta] : runs) out += std::to_string(count) + " " + number_text(delta) + "\n";

    // Only events the text keeps exactly (an unknown key cannot be named) go in.
    std::string lines;
    std::size_t kept = 0;
    for (const engine::FrameTape::Event& e : r.tape.events()) {
        std::string text = engine::tape_event_text(e.event);
        if (!engine::parse_tape_event(text)) continue;
        lines += std::to_string(e.frame) + " " + text + "\n";
        ++kept;
    }
    out += "events " + std::to_string(kept) + "\n" + lines;
    out += "focus " + std::to_string(r.tape.focus_lost_frames().size()) + "\n";
    for (uint64_t f : r.tape.focus_lost_frames()) out += std::to_string(f) + "\n";
    out += std::string(CHECKSUM) + checksum_of(out) + "\n";
    return out;
}

std::variant<Replay, ReplayError> parse_replay(std::string_view text) {
    if (text.size() > Replay::MAX_FILE_BYTES) return ReplayError{"too large to be a replay"};
    if (!text.starts_with(MAGIC)) return ReplayError{"not a replay file"};
    const auto first_end = text.find('\n');
    const auto version = first_end == std::string_view::npos
                             ? std::nullopt
                             : whole<int>(text.substr(MAGIC.size(), first_end - MAGIC.size()));
    if (!version) return ReplayError{"not a replay file"};
    if (*version != Replay::FORMAT_VERSION)
        return ReplayError{"format version " + std::to_string(*version) + " (this game plays version " +
                           std::to_string(Replay::FORMAT_VERSION) + " only)"};
    // The checksum line ends the file; a file cut short or changed anywhere fails it.
    const std::size_t tail = CHECKSUM.size() + 64 + 1;
    if (text.size() < tail || text.back() != '\n' || text.substr(text.size() - tail, CHECKSUM.size()) != CHECKSUM)
        return ReplayError{"damaged: cut short or without its checksum"};
    const std::string_view body = text.substr(0, text.size() - tail);
    if (body.empty() || body.back() != '\n') return ReplayError{"damaged: cut short or without its checksum"};
    if (checksum_of(body) != text.substr(text.size() - tail + CHECKSUM.size(), 64))
        return ReplayError{"damaged: its checksum does not match"};
    return parse_body(body);
}

}  // namespace game
