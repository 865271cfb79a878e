#include "game/global/replay_file.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "engine/io/checked_read.hpp"
#include "engine/platform/system_info.hpp"
#include "engine/render/sha256.hpp"
#include "game/common/locales.hpp"
#include "game/global/config_file_manager.hpp"
#include "game/global/stored_file.hpp"

namespace game {

namespace {

constexpr std::string_view MAGIC = "lanekeeper replay ";
constexpr std::string_view CHECKSUM = "sha256 ";
// A frame of a session longer than this is no frame of ours (the loop's catch-up has its own cap).
constexpr double MAX_DELTA = 60.0;
// Far longer than any line a replay writes (its stored files are counted bytes, not lines).
constexpr std::size_t MAX_LINE = 1024;

std::string number_text(double value) {
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

std::string checksum_of(std::string_view text) {
    return engine::sha256_hex(std::vector<uint8_t>(text.begin(), text.end()));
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

// Pulls the text in pieces and hands it out line by line, feeding the checksum as it goes: every
// line is fed once the next one is asked for, so the last line read (the checksum's own) is not.
class Reader {
public:
    using Pull = std::function<std::size_t(char*, std::size_t)>;
    explicit Reader(Pull pull) : pull_(std::move(pull)) {}

    // The next line without its newline, valid until the next call; nothing at the end, for a
    // last line without its newline, and for a line longer than MAX_LINE (no line of ours is).
    std::optional<std::string_view> line() {
        feed_pending();
        std::size_t end = buffer_.find('\n', at_);
        while (end == std::string::npos && buffer_.size() - at_ <= MAX_LINE && fill()) end = buffer_.find('\n', at_);
        if (end == std::string::npos || end - at_ > MAX_LINE) {
            too_long_ = end != std::string::npos || buffer_.size() - at_ > MAX_LINE;
            return std::nullopt;
        }
        pending_.assign(buffer_, at_, end + 1 - at_);
        at_ = end + 1;
        return std::string_view(pending_).substr(0, pending_.size() - 1);
    }
    // "<name> <rest>": the rest, when the next line starts so.
    std::optional<std::string_view> field(std::string_view name) {
        const auto l = line();
        if (!l || !l->starts_with(name) || l->size() <= name.size() || (*l)[name.size()] != ' ') return std::nullopt;
        return l->substr(name.size() + 1);
    }
    // `count` bytes and a newline.
    std::optional<std::string> bytes(std::size_t count) {
        feed_pending();
        std::string out;
        while (out.size() < count + 1) {
            if (at_ == buffer_.size() && !fill()) break;
            const std::size_t take = std::min(count + 1 - out.size(), buffer_.size() - at_);
            out.append(buffer_, at_, take);
            at_ += take;
        }
        if (out.size() < count + 1 || out.back() != '\n') {
            // Not taken: read on from here, the checksum line may be among them.
            buffer_.insert(at_, out);
            return std::nullopt;
        }
        digest_.update(out);
        out.pop_back();
        return out;
    }
    // Reads on to the end within `budget` bytes: the last line, when the text ended in it (with its
    // newline) and it is short enough to be a checksum line; everything before it is fed.
    struct Tail {
        bool reached_end = false;
        std::optional<std::string> last_line;
    };
    Tail drain(std::size_t budget) {
        Tail out;
        for (std::size_t read = 0;;) {
            const std::size_t end = buffer_.find('\n', at_);
            if (end != std::string::npos) {
                feed_pending();
                pending_.assign(buffer_, at_, end + 1 - at_);
                at_ = end + 1;
                if (pending_.size() > MAX_LINE) feed_pending();
                continue;
            }
            if (buffer_.size() - at_ > MAX_LINE) {  // a long line is no checksum: fed as it comes
                feed_pending();
                digest_.update(std::string_view(buffer_).substr(at_));
                at_ = buffer_.size();
            }
            if (read > budget) return out;
            const std::size_t before = buffer_.size() - at_;
            if (!fill()) break;
            read += buffer_.size() - at_ - before;
        }
        out.reached_end = true;
        if (at_ == buffer_.size() && !pending_.empty()) out.last_line = pending_.substr(0, pending_.size() - 1);
        return out;
    }
    bool too_long() const { return too_long_; }
    bool at_end() { return at_ == buffer_.size() && !fill(); }
    // Of every byte before the last line read.
    std::string checksum() { return digest_.hex(); }

private:
    static constexpr std::size_t CHUNK = 1 << 16;

    void feed_pending() {
        digest_.update(pending_);
        pending_.clear();
    }
    bool fill() {
        buffer_.erase(0, at_);
        at_ = 0;
        const std::size_t had = buffer_.size();
        buffer_.resize(had + CHUNK);
        const std::size_t got = pull_(buffer_.data() + had, CHUNK);
        buffer_.resize(had + got);
        return got > 0;
    }

    Pull pull_;
    std::string buffer_;
    std::size_t at_ = 0;
    std::string pending_;
    bool too_long_ = false;
    engine::Sha256 digest_;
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
    return in.bytes(*size);
}

// Why a text is refused. A value out of range may also be damage, which the checksum tells once
// the rest is read; a count beyond what any session holds is refused before reading on.
struct Refusal {
    std::string what;
    bool read_on = true;
};

Refusal absurd(std::string what) {
    return Refusal{std::move(what)};
}
Refusal beyond(std::string what) {
    return Refusal{std::move(what), false};
}

// A training section as a session can set it: the pair within the settings' ranges.
bool is_training_pair_in_range(std::string_view section) {
    if (section == "timer") return true;
    const std::string_view pair = section.substr(std::string_view("constant_").size());
    const auto under = pair.find('_');
    const auto speed = whole<int64_t>(pair.substr(0, under));
    const auto rate = whole<int64_t>(pair.substr(under + 1));
    return speed && rate && *speed >= ConfigFileManager::MIN_SPEED && *speed <= ConfigFileManager::MAX_SPEED &&
           *rate >= ConfigFileManager::MIN_SPAWN_RATE && *rate <= ConfigFileManager::MAX_SPAWN_RATE;
}

// "98.50%" read as a number.
double accuracy_percent(std::string_view text) {
    double value = -1.0;
    std::from_chars(text.data(), text.data() + text.size() - 1, value);
    return value;
}

std::optional<Refusal> parse_body(Reader& in, Replay& r) {
    const auto section = in.field("section");
    if (!section || !is_record_section(*section) || !is_training_pair_in_range(*section)) return absurd("record chain");
    r.section = std::string(*section);
    const auto seed = in.field("seed");
    if (!seed || !whole<uint64_t>(*seed)) return absurd("seed");
    r.seed = *whole<uint64_t>(*seed);
    const auto os = in.field("os");
    if (!os || !engine::is_known_system(*os)) return absurd("system");
    r.os_name = std::string(*os);
    const auto web = in.field("web");
    if (!web || (*web != "0" && *web != "1")) return absurd("web flag");
    r.web = *web == "1";
    // The browser build is the one system with the flag.
    if (r.web != (r.os_name == "Web")) return absurd("web flag");
    const auto locale = in.field("locale");
    if (!locale || !is_shipped_locale(*locale)) return absurd("language");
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
    // A score may be negative (the miss penalty), an accuracy never beyond 100 %.
    if (accuracy_percent(result_words[1]) > 100.0) return absurd("result");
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
    r.tape.reserve(*frames, 0);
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
    if (!events) return absurd("events");
    if (*events > Replay::max_events(*frames))
        return beyond(std::to_string(*events) + " events; " + std::to_string(*frames) + " frames hold at most " +
                      std::to_string(Replay::max_events(*frames)));
    r.tape.reserve(*frames, *events);
    uint64_t last = 0;
    std::size_t in_frame = 0;
    for (std::size_t i = 0; i < *events; ++i) {
        const auto l = in.line();
        const auto space = l ? l->find(' ') : std::string_view::npos;
        const auto frame = space != std::string_view::npos ? whole<uint64_t>(l->substr(0, space)) : std::nullopt;
        const auto event = frame ? engine::parse_tape_event(l->substr(space + 1)) : std::nullopt;
        if (!event || *frame >= *frames || *frame < last) return absurd("events");
        in_frame = i > 0 && *frame == last ? in_frame + 1 : 1;
        if (in_frame > Replay::MAX_EVENTS_PER_FRAME)
            return beyond("more than " + std::to_string(Replay::MAX_EVENTS_PER_FRAME) + " events in frame " +
                          std::to_string(*frame));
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
    return std::nullopt;
}

constexpr std::string_view CUT = "damaged: cut short or without its checksum";
constexpr std::string_view CHANGED = "damaged: its checksum does not match";
constexpr std::string_view TOO_LONG = "not a replay this game can play (a line longer than any of a replay)";
// Read on after a value out of range to tell damage from a file made so; past this much the
// value alone is said.
constexpr std::size_t DRAIN_BUDGET = std::size_t{32} << 20;

bool is_checksum_line(std::string_view line) {
    return line.size() == CHECKSUM.size() + 64 && line.starts_with(CHECKSUM);
}

std::variant<Replay, ReplayError> parse_stream(Reader& in) {
    const auto first = in.line();
    if (!first || !first->starts_with(MAGIC)) return ReplayError{"not a replay file"};
    const auto version = whole<int>(first->substr(MAGIC.size()));
    if (!version) return ReplayError{"not a replay file"};
    if (*version != Replay::FORMAT_VERSION)
        return ReplayError{"format version " + std::to_string(*version) + " (this game plays version " +
                           std::to_string(Replay::FORMAT_VERSION) + " only)"};
    Replay r;
    std::optional<Refusal> refusal = parse_body(in, r);
    if (!refusal) {
        // The checksum line ends the file; a file cut short or changed anywhere fails it.
        const auto sum = in.line();
        if (in.too_long()) return ReplayError{std::string(TOO_LONG)};
        if (!sum || (!is_checksum_line(*sum) && in.at_end())) return ReplayError{std::string(CUT)};
        if (!is_checksum_line(*sum)) {
            refusal = absurd("text after the frames");
        } else {
            const std::string wanted(sum->substr(CHECKSUM.size()));
            if (!in.at_end()) {
                refusal = absurd("text after the frames");
            } else {
                if (in.checksum() != wanted) return ReplayError{std::string(CHANGED)};
                return r;
            }
        }
    }
    if (in.too_long()) return ReplayError{std::string(TOO_LONG)};
    if (refusal->read_on) {
        const Reader::Tail tail = in.drain(DRAIN_BUDGET);
        if (tail.reached_end) {
            if (!tail.last_line || !is_checksum_line(*tail.last_line)) return ReplayError{std::string(CUT)};
            if (in.checksum() != tail.last_line->substr(CHECKSUM.size())) return ReplayError{std::string(CHANGED)};
        }
    }
    return ReplayError{"not a replay this game can play (" + refusal->what + ")"};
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
    Reader in([&text](char* out, std::size_t n) {
        const std::size_t take = std::min(n, text.size());
        std::copy_n(text.data(), take, out);
        text.remove_prefix(take);
        return take;
    });
    return parse_stream(in);
}

std::variant<Replay, ReplayError> read_replay_file(const std::filesystem::path& path) {
    engine::CheckedFile file(path, Replay::MAX_FILE_BYTES);
    Reader in([&file](char* out, std::size_t n) { return file.read(out, n); });
    if (file.status() != engine::ReadCheck::Ok) return ReplayError{file.detail(), true};
    auto parsed = parse_stream(in);
    // A failure to read stands before what the part that was read looked like.
    if (file.status() != engine::ReadCheck::Ok) return ReplayError{file.detail(), true};
    return parsed;
}

}  // namespace game
