/*
 * Writes a run record as one text and reads it back. record_text takes the engine's text form and
 * breaks up long runs of spaces; read_record_text tries the strict parser, then the tolerant one,
 * and checks the four fields before it accepts the result. Failure is reported only through the
 * readable flag beside a default record, so a caller that ignores the flag cannot tell a broken
 * text from an empty record.
 */
#include "game/global/record_text.hpp"

#include <cmath>
#include <optional>

namespace game {

using engine::Value;

RunRecord make_record(std::string time, std::string accuracy, std::int64_t score, std::int64_t max_combo) {
    RunRecord r;
    r.set("time", Value(std::move(time)));
    r.set("accuracy", Value(std::move(accuracy)));
    r.set("score", Value(static_cast<long long>(score)));
    r.set("max_combo", Value(static_cast<long long>(max_combo)));
    return r;
}

RunRecord default_record() { return make_record(std::string(DEFAULT_TIME), std::string(DEFAULT_ACCURACY), 0, 0); }

// All four fields must match, so a run of "00:00" with a score of 10 still counts as a record.
bool is_default_record(const RunRecord& record) {
    const Value time = record.get("time");
    const Value accuracy = record.get("accuracy");
    const Value score = record.get("score");
    const Value combo = record.get("max_combo");
    return time.is_text() && time.as_text() == DEFAULT_TIME && accuracy.is_text() &&
           (accuracy.as_text() == DEFAULT_ACCURACY || accuracy.as_text() == DEFAULT_ACCURACY_LEGACY) &&
           score == Value(0) && combo == Value(0);
}

std::string record_text(const RunRecord& record) {
    const std::string canonical = engine::to_text(Value(record));
    // Spaces only occur inside quoted texts, where "\u0020" reads back as a space; breaking every
    // run at its fourth space keeps the text apart from the legacy form and still canonical.
    std::string out;
    out.reserve(canonical.size());
    int run = 0;
    for (const char c : canonical) {
        if (c != ' ') {
            run = 0;
            out += c;
            continue;
        }
        // Five spaces come out as three spaces, the escape and one space; the count restarts after
        // the escape, so longer runs are broken again.
        if (++run == 4) {
            out += "\\u0020";
            run = 0;
        } else {
            out += c;
        }
    }
    return out;
}

// Built once on the first call and shared afterwards.
const std::string& default_record_text() {
    static const std::string text = record_text(default_record());
    return text;
}

bool is_well_formed_record(const Value& value) {
    if (!value.is_map()) return false;
    const RunRecord& m = value.as_map();
    const Value* time = m.find("time");
    const Value* accuracy = m.find("accuracy");
    const Value* score = m.find("score");
    const Value* combo = m.find("max_combo");
    return time && time->is_text() && accuracy && accuracy->is_text() && score && score->is_int() && combo &&
           combo->is_int();
}

namespace {

// A whole number as the record needs it: a finite real counts, cut toward zero.
std::optional<Value> whole_field(const Value* v) {
    if (!v) return std::nullopt;
    if (v->is_int()) return *v;
    // The finite test comes first because infinity and NaN have no whole value; 12.9 gives 12 and
    // -12.9 gives -12.
    if (v->is_real() && std::isfinite(v->as_real())) return Value(static_cast<long long>(v->as_int()));
    return std::nullopt;
}

}  // namespace

RecordRead read_record_text(std::string_view text) {
    if (text.empty()) return {default_record(), true};
    std::optional<Value> parsed = engine::parse_value(text);
    if (!parsed) parsed = engine::parse_value_tolerant(text);
    if (!parsed || !parsed->is_map()) return {default_record(), false};
    const RunRecord& m = parsed->as_map();
    const Value* time = m.find("time");
    const Value* accuracy = m.find("accuracy");
    const std::optional<Value> score = whole_field(m.find("score"));
    const std::optional<Value> combo = whole_field(m.find("max_combo"));
    if (!time || !time->is_text() || !accuracy || !accuracy->is_text() || !score || !combo)
        return {default_record(), false};
    // A map with the exact types is returned as it is, with any further keys it holds; the rebuilt
    // record below keeps just the four fields.
    if (is_well_formed_record(*parsed)) return {m, true};
    return {make_record(time->as_text(), accuracy->as_text(), score->as_int(), combo->as_int()), true};
}

RecordRead read_record_value(const Value& stored) {
    if (!stored.is_text()) return {default_record(), false};
    return read_record_text(stored.as_text());
}

}  // namespace game
