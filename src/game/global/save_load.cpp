/*
 * Keeps records, tutorial flags and unlocked patterns in saves_, the copy in memory that reads are
 * answered from, and commits changes to the store file. A setter changes saves_, notes the change
 * in a session list and calls write(), which takes the contents the commit hands over, folds the
 * lists into them and gives the result back. start() comes first, since it fills saves_. A
 * finished run enters through set_timer_pb or set_constant_pb, and new_best goes out from the
 * commit's callback if that run is still the best there.
 */
#include "game/global/save_load.hpp"

#include <algorithm>
#include <charconv>
#include <climits>
#include <memory>
#include <system_error>

#include "engine/base/console.hpp"
#include "engine/io/atomic_file.hpp"
#include "engine/io/checked_read.hpp"
#include "game/global/legacy_migration.hpp"

namespace game {

using engine::Value;
using engine::ValueList;
using engine::ValueMap;

namespace {

constexpr std::string_view TIMER_SECTION = "timer";
constexpr std::string_view CONSTANT_PREFIX = "constant_";
constexpr std::string_view TUTORIAL_SECTION = "tutorial";
constexpr std::string_view PATTERNS_SECTION = "patterns";
constexpr std::string_view UNLOCKED_KEY = "unlocked";
constexpr std::string_view RECORD_TAG = "[color=#FFD65C]";
// Seconds given to a time text without exactly one colon; it ranks like 166:39.
constexpr std::int64_t UNPARSEABLE_TIME = 9999;
// Far beyond any run, small enough that minutes * 60 + seconds cannot overflow.
constexpr std::int64_t TIME_PART_LIMIT = 1'000'000'000'000'000;

// Cuts the tag only at the start. Left in place it would make accuracy_value read 0 and the
// minutes of a time read 0, since both parsers need the number first.
std::string without_record_tag(std::string_view text) {
    if (text.starts_with(RECORD_TAG)) text.remove_prefix(RECORD_TAG.size());
    return std::string(text);
}

// Optional sign and leading digits; no digits gives 0.
std::int64_t leading_whole_number(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    std::int64_t v = 0;
    // The cap is applied after each digit, so the largest intermediate value is ten times the
    // limit plus 9, which still fits 64 bits however long the text is.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) v = std::min(v * 10 + (text[i] - '0'), TIME_PART_LIMIT);
    return negative ? -v : v;
}

// The accuracy text without percent signs, read as a real; no number gives 0.
double accuracy_value(std::string_view text) {
    std::string digits;
    for (const char c : text)
        if (c != '%') digits += c;
    double v = 0.0;
    // from_chars ignores the locale and stops at the first character that is no part of the
    // number, so "97.50%" gives 97.5. It accepts no leading space or plus sign: such text counts
    // as 0.
    const auto res = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    return res.ec == std::errc() ? v : 0.0;
}

}  // namespace

// Members initialize in the order they are declared, so path_ must be declared before file_, which
// reads it, and before kept_, which moves data_dir away.
SaveLoad::SaveLoad(std::filesystem::path data_dir)
    : Node("SaveLoad"),
      path_(data_dir / FILE_NAME),
      file_(path_, "SaveLoad"),
      kept_(std::move(data_dir) / KEPT_RECORDS_FILE_NAME) {}

// Builds the contents of a store with no history. The constant chains are absent on purpose:
// set_constant_pb adds one when its speed and rate are first played.
void SaveLoad::set_first_start_contents() {
    saves_.clear();
    saves_.set_value(TIMER_SECTION, "best", Value(get_default_data()));
    saves_.set_value(TIMER_SECTION, "prev", Value(get_default_data()));
    saves_.set_value(TIMER_SECTION, "history", Value(ValueList{}));
    saves_.set_value(TUTORIAL_SECTION, "timer_completed", Value(false));
    saves_.set_value(TUTORIAL_SECTION, "constant_completed", Value(false));
    saves_.set_value(PATTERNS_SECTION, UNLOCKED_KEY, Value(ValueList{}));
}

void SaveLoad::start() {
    // The copy of unreadable records is written like the store: its temporaries go the same way.
    if (const int stale = engine::remove_stale_temp_files(kept_.path()); stale > 0)
        engine::print("SaveLoad: se borraron ", stale, " archivos temporales de escrituras interrumpidas");
    // Contents that were read go through the migration, which does its own write; the other cases
    // start from the defaults and share the write below.
    switch (file_.open(saves_)) {
        case StoredFile::Opened::Read:
        case StoredFile::Opened::Restored:
            migrate_old_data();
            return;
        case StoredFile::Opened::Reset:
            set_first_start_contents();
            engine::print("SaveLoad: se empieza con registros vacíos");
            break;
        case StoredFile::Opened::Missing:
        case StoredFile::Opened::Refused:
            set_first_start_contents();
            break;
    }
    write();
}

void SaveLoad::migrate_old_data() {
    DroppedRecords dropped;
    migrate_legacy_records(saves_, &dropped);
    // The dropped values are copied aside before write(), because that commit replaces the file
    // that still holds them.
    for (const auto& [where, value] : dropped) keep_aside(where, value);
    write();
}

// Commits saves_ and runs `then` afterwards. The callback gets the contents to build on, which may
// include another session's changes, so saves_ is replaced by them first, the session's own
// changes are folded in next, and the result is handed back as what gets written. A change made to
// saves_ but to no session list can be lost here.
void SaveLoad::write(const std::function<void()>& then) {
    file_.commit(
        saves_,
        [this](engine::ConfigFile& now) {
            saves_ = std::move(now);
            fold_session_changes();
            now = saves_;
        },
        then);
}

// Runs again with each commit, so its steps must be repeatable: existing sections are skipped, a
// run is not better than itself, and a known pattern is not added twice. With 500 as the best in
// the file and runs of 400 and 600 in this session, 400 changes nothing, then 600 becomes best and
// 500 moves to prev.
void SaveLoad::fold_session_changes() {
    for (const std::string& section : created_sections_)
        if (!saves_.has_section(section)) add_default_chain(section);
    // A best only ever gives way to a better one, whichever session set it.
    for (const auto& [section, record] : stored_runs_) chain_if_better(section, record);
    for (const std::string& mode : completed_tutorials_)
        saves_.set_value(TUTORIAL_SECTION, mode + "_completed", Value(true));
    for (const int index : unlocked_) append_unlocked(index);
}

void SaveLoad::add_default_chain(const std::string& section) {
    saves_.set_value(section, "best", Value(get_default_data()));
    saves_.set_value(section, "prev", Value(get_default_data()));
    saves_.set_value(section, "history", Value(ValueList{}));
}

// Returns false for an index already there, which lets add_unlocked_pattern skip the write and the
// fold repeat itself without duplicates.
bool SaveLoad::append_unlocked(int index) {
    const std::vector<int> unlocked = get_unlocked_patterns();
    if (std::find(unlocked.begin(), unlocked.end(), index) != unlocked.end()) return false;
    // Append to what is stored, so entries this version cannot read are not lost.
    const Value stored = saves_.get_value(PATTERNS_SECTION, UNLOCKED_KEY);
    ValueList list = stored.is_list() ? stored.as_list() : ValueList{};
    list.emplace_back(index);
    saves_.set_value(PATTERNS_SECTION, UNLOCKED_KEY, Value(std::move(list)));
    return true;
}

// To be called before the write that drops the value from the store. Nil and empty text hold
// nothing worth a copy.
void SaveLoad::keep_aside(const std::string& where, const Value& stored) {
    if (stored.is_nil() || (stored.is_text() && stored.as_text().empty())) return;
    if (!file_.writes_allowed()) return;  // the file it came from is not replaced either
    if (kept_.keep(where, stored))
        engine::print("SaveLoad: registro ilegible de ", where, " copiado a ", kept_.path().filename().string());
}

void SaveLoad::report_once(const std::string& what) const {
    // Reads repeat, so a message is printed the first time its exact text appears. The excerpt in
    // the text lets two different broken entries of one history both be reported.
    if (reported_.insert(what).second) engine::print("SaveLoad: ", what);
}

RunRecord SaveLoad::read_reported(const Value& stored, std::string_view where) const {
    RecordRead read = read_record_value(stored);
    if (!read.readable) {
        report_once("registro ilegible en " + std::string(where) + " (" +
                    engine::excerpt(stored.is_text() ? stored.as_text() : engine::to_text(stored)) +
                    "); se lee como registro vacío");
    }
    return std::move(read.record);
}

RunRecord SaveLoad::record_at(std::string_view section, std::string_view key) const {
    // A missing key is normal for a chain not yet played, so it gives the default record without a
    // report.
    if (!saves_.has_section_key(section, key)) return default_record();
    return read_reported(saves_.get_value(section, key), std::string(section) + "/" + std::string(key));
}

ValueList SaveLoad::history_at(std::string_view section) const {
    if (!saves_.has_section_key(section, "history")) return {};
    const Value stored = saves_.get_value(section, "history");
    if (!stored.is_list()) {
        report_once("historial no válido en " + std::string(section) + "; se lee vacío");
        return {};
    }
    return stored.as_list();
}

// Gives a chain as parsed records. An unreadable history entry keeps its place as the record
// read_reported returns, so the list is as long as the stored one.
ValueMap SaveLoad::chain_of(std::string_view section) const {
    ValueMap chain;
    chain.set("best", Value(record_at(section, "best")));
    chain.set("prev", Value(record_at(section, "prev")));
    ValueList history;
    const std::string where = std::string(section) + "/history";
    for (const Value& entry : history_at(section)) history.emplace_back(read_reported(entry, where));
    chain.set("history", Value(std::move(history)));
    return chain;
}

bool SaveLoad::store_if_better(const std::string& section, const RunRecord& candidate) {
    // This first check runs against the copy in memory and spares a commit for a run that is no
    // best there.
    if (!chain_if_better(section, candidate)) return false;
    // Must come before write(), whose fold applies the run to the contents of the file.
    stored_runs_.emplace_back(section, candidate);
    // Another session may have stored a better run meanwhile: then this one is no best, and its
    // replay must not replace the one of that run. Both are decided under the folder's lock.
    // A commit the platform holds back decides later: until then this run counts as the best.
    const auto still_best = std::make_shared<bool>(true);
    // Captures by value and a shared flag, because the callback may run after this function has
    // returned.
    write([this, section, candidate, still_best] {
        *still_best = saves_.get_value(section, "best") == Value(record_text(candidate));
        if (*still_best) new_best.emit(section, candidate);
    });
    return *still_best;
}

// Moves a chain one step when the candidate wins: with best 600, prev 500 and history [400], a run
// of 700 leaves best 700, prev 600 and history [400, 500]. The old values are read before the
// first change, and a losing candidate changes nothing.
bool SaveLoad::chain_if_better(const std::string& section, const RunRecord& candidate) {
    const Value old_best = saves_.get_value(section, "best", Value(get_default_data()));
    const Value old_prev = saves_.get_value(section, "prev", Value(get_default_data()));
    const RecordRead best = read_record_value(old_best);
    const RecordRead prev = read_record_value(old_prev);
    ValueList history = history_at(section);
    if (!is_better_record(candidate, best.record)) return false;

    // Nothing that cannot be read leaves the file without a copy of its own.
    if (!best.readable) keep_aside(section + "/best", old_best);
    if (!prev.readable) keep_aside(section + "/prev", old_prev);
    const Value stored_history = saves_.get_value(section, "history");
    if (!stored_history.is_nil() && !stored_history.is_list()) keep_aside(section + "/history", stored_history);

    // The old best moves on as it was written.
    saves_.set_value(section, "prev", old_best);
    // Default records stand for no run and stay out of the history, as does a record already in
    // it. An unreadable prev was copied aside above instead.
    if (prev.readable && !is_default_data(prev.record) && !history_contains(history, prev.record))
        history.push_back(old_prev);
    if (history.size() > MAX_HISTORY_ENTRIES) {
        // The oldest entries are at the front, so those are cut; unreadable ones among them are
        // copied aside first.
        const auto cut = history.end() - static_cast<std::ptrdiff_t>(MAX_HISTORY_ENTRIES);
        for (auto it = history.begin(); it != cut; ++it)
            if (!read_record_value(*it).readable) keep_aside(section + "/history", *it);
        history.erase(history.begin(), cut);
    }
    saves_.set_value(section, "best", Value(record_text(candidate)));
    saves_.set_value(section, "history", Value(std::move(history)));
    return true;
}

bool SaveLoad::set_timer_pb(std::string_view time, std::string_view accuracy, std::int64_t score, std::int64_t max_combo) {
    return store_if_better(std::string(TIMER_SECTION),
                           make_record(without_record_tag(time), without_record_tag(accuracy), score, max_combo));
}

// Speed 500 and rate 2 give "constant_500_2", the form is_record_section accepts and, by its
// prefix, the one get_constant_pbs and has_any_pb look for.
std::string SaveLoad::constant_section_name(std::int64_t speed, std::int64_t spawn_rate) {
    return std::string(CONSTANT_PREFIX) + std::to_string(speed) + "_" + std::to_string(spawn_rate);
}

bool SaveLoad::set_constant_pb(std::string_view time, std::int64_t speed, std::int64_t spawn_rate,
                               std::string_view accuracy, std::int64_t score, std::int64_t max_combo) {
    const std::string section = constant_section_name(speed, spawn_rate);
    if (!saves_.has_section(section)) {
        // Kept even when the run is no best; it reaches the file with the next write.
        add_default_chain(section);
        // write() replaces saves_ with the contents handed over, so the name is noted for the fold
        // to add the chain again.
        created_sections_.push_back(section);
    }
    return store_if_better(section, make_record(without_record_tag(time), without_record_tag(accuracy), score, max_combo));
}

ValueMap SaveLoad::get_timer_pbs() const {
    if (!saves_.has_section(TIMER_SECTION)) return {};
    return chain_of(TIMER_SECTION);
}

ValueMap SaveLoad::get_constant_pbs() const {
    ValueMap out;
    for (const std::string& name : saves_.sections()) {
        if (name.starts_with(CONSTANT_PREFIX)) out.set(name, Value(chain_of(name)));
    }
    return out;
}

bool SaveLoad::is_default_data(const RunRecord& record) { return is_default_record(record); }

bool SaveLoad::is_tutorial_completed(std::string_view mode) const {
    const Value v = saves_.get_value(TUTORIAL_SECTION, std::string(mode) + "_completed");
    // A missing flag or one of another type counts as not completed.
    return v.is_bool() && v.as_bool();
}

void SaveLoad::set_tutorial_completed(std::string_view mode, bool completed) {
    // The mode becomes part of the key, so set_value can refuse it; the return then leaves the
    // session list untouched.
    if (!saves_.set_value(TUTORIAL_SECTION, std::string(mode) + "_completed", Value(completed))) {
        engine::print("SaveLoad: modo no válido \"", mode, "\"; no se guarda el tutorial");
        return;
    }
    // Flags of several sessions are ORed: a tutorial one of them finished stays finished.
    std::erase(completed_tutorials_, std::string(mode));
    // With the erase above, the list holds a mode at most once however often it is set.
    if (completed) completed_tutorials_.emplace_back(mode);
    write();
}

bool SaveLoad::has_any_pb(std::string_view mode) const {
    if (mode == TIMER_SECTION) return !is_default_data(record_at(TIMER_SECTION, "best"));
    if (mode == "constant") {
        for (const std::string& name : saves_.sections()) {
            if (name.starts_with(CONSTANT_PREFIX) && !is_default_data(record_at(name, "best"))) return true;
        }
    }
    return false;
}

// A player with a best in the mode needs no tutorial even if its flag was never set. Finding that
// out parses records, so the answer for "timer" and "constant" is kept until the revision of
// saves_ changes; other modes are worked out on each call.
bool SaveLoad::needs_tutorial(std::string_view mode) const {
    const auto fresh = [&] { return !is_tutorial_completed(mode) && !has_any_pb(mode); };
    const int slot = mode == TIMER_SECTION ? 0 : mode == "constant" ? 1 : -1;
    if (slot < 0) return fresh();
    std::optional<TutorialNeed>& kept = tutorial_needs_[static_cast<std::size_t>(slot)];
    if (!kept || kept->revision != saves_.revision()) kept = TutorialNeed{saves_.revision(), fresh()};
    return kept->needs;
}

std::vector<int> SaveLoad::get_unlocked_patterns() const {
    const Value stored = saves_.get_value(PATTERNS_SECTION, UNLOCKED_KEY);
    std::vector<int> out;
    if (!stored.is_list()) {
        if (!stored.is_nil()) report_once("patterns/unlocked no es una lista; se lee vacía");
        return out;
    }
    bool skipped = false;
    for (const Value& entry : stored.as_list()) {
        if (!entry.is_int()) {
            skipped = true;
            continue;
        }
        // Clamped before the cast, so a stored 5000000000 becomes INT_MAX instead of wrapping to
        // an unrelated index.
        out.push_back(static_cast<int>(std::clamp<std::int64_t>(entry.as_int(), INT_MIN, INT_MAX)));
    }
    if (skipped) report_once("patterns/unlocked contiene valores que no son números enteros; se ignoran");
    return out;
}

void SaveLoad::add_unlocked_pattern(int index) {
    // An index already unlocked causes no write. A new one must be in unlocked_ before write(), or
    // the fold would not add it to the contents from the file.
    if (!append_unlocked(index)) return;
    unlocked_.push_back(index);
    write();
}

void SaveLoad::set_unlocked_patterns(const std::vector<int>& indices) {
    ValueList list;
    list.reserve(indices.size());
    for (const int i : indices) list.emplace_back(i);
    saves_.set_value(PATTERNS_SECTION, UNLOCKED_KEY, Value(std::move(list)));
    // Merged with another session's as a union, like the flags.
    unlocked_.insert(unlocked_.end(), indices.begin(), indices.end());
    write();
}

const std::string& SaveLoad::get_default_data() { return default_record_text(); }

RunRecord SaveLoad::get_data_dict(std::string_view text) const { return read_reported(Value(text), "texto de registro"); }

// Compares score, then accuracy, then combo, then time, moving on only at a tie. A complete tie is
// not better, so the earlier record stays and the fold can offer the same run again.
bool SaveLoad::is_better_record(const RunRecord& candidate, const RunRecord& old) {
    const std::int64_t new_score = candidate.get("score").as_int();
    const std::int64_t old_score = old.get("score").as_int();
    if (new_score != old_score) return new_score > old_score;
    const std::string new_accuracy = candidate.get("accuracy").as_text_or("");
    const std::string old_accuracy = old.get("accuracy").as_text_or("");
    if (is_better_accuracy(new_accuracy, old_accuracy)) return true;
    // Equal values written differently ("0.00%" and "00.00%") end the comparison here.
    if (new_accuracy != old_accuracy) return false;
    const std::int64_t new_combo = candidate.get("max_combo").as_int();
    const std::int64_t old_combo = old.get("max_combo").as_int();
    if (new_combo != old_combo) return new_combo > old_combo;
    return is_better_time(candidate.get("time").as_text_or(""), old.get("time").as_text_or(""));
}

bool SaveLoad::is_better_accuracy(std::string_view candidate, std::string_view old) {
    return accuracy_value(candidate) > accuracy_value(old);
}

// The longer time wins: "02:05" is 125 seconds and beats "01:59" with 119.
bool SaveLoad::is_better_time(std::string_view candidate, std::string_view old) {
    return parse_time_to_seconds(candidate) > parse_time_to_seconds(old);
}

// "01:30" gives 90, while "90" and "1:02:03" give UNPARSEABLE_TIME. The parts are not range
// checked: "0:75" is 75 seconds and a part without digits counts as 0.
std::int64_t SaveLoad::parse_time_to_seconds(std::string_view time) {
    const std::size_t colon = time.find(':');
    if (colon == std::string_view::npos) return UNPARSEABLE_TIME;
    const std::string_view minutes = time.substr(0, colon);
    const std::string_view seconds = time.substr(colon + 1);
    if (seconds.find(':') != std::string_view::npos) return UNPARSEABLE_TIME;
    return leading_whole_number(minutes) * 60 + leading_whole_number(seconds);
}

bool SaveLoad::history_contains(const ValueList& history, const RunRecord& record) {
    // By value: the same record written in another spelling is the same record.
    const RecordRead wanted = read_record_value(Value(record_text(record)));
    return std::any_of(history.begin(), history.end(), [&](const Value& entry) {
        const RecordRead r = read_record_value(entry);
        return r.readable && r.record == wanted.record;
    });
}

}  // namespace game
