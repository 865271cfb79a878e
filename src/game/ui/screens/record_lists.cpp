/*
 * Turns stored record chains into plain rows and chart scores. record_fields reads one entry into
 * typed fields with defaults, and the builders string the results together in different orders:
 * rows go from the best down, the chart goes up to it. Nothing is written back to the store.
 */
#include "game/ui/screens/record_lists.hpp"

namespace game {

namespace {

constexpr std::string_view RANK_COLOURS[] = {"#FFD65C", "#C0C0C0", "#CD7F32"};
constexpr std::string_view WHITE = "#FFFFFF";

void add_unless_default(std::vector<RecordFields>& out, const engine::Value* record) {
    if (!record) return;
    RecordFields fields = record_fields(*record);
    if (!is_list_default(fields)) out.push_back(std::move(fields));
}

// The static empty list gives the reference something to refer to when the chain has no history
// list; a local one would dangle.
const engine::ValueList& history_of(const engine::ValueMap& chain) {
    static const engine::ValueList none;
    const engine::Value* history = chain.find("history");
    return history && history->is_list() ? history->as_list() : none;
}

}  // namespace

RecordFields record_fields(const engine::Value& record) {
    RecordFields out;
    if (!record.is_map()) return out;
    const engine::ValueMap& map = record.as_map();
    // A field that is missing or of the wrong type leaves its default in place, so one bad field
    // does not cost the whole record.
    if (const engine::Value* v = map.find("score"); v && v->is_number()) out.score = v->as_int();
    if (const engine::Value* v = map.find("accuracy"); v && v->is_text()) out.accuracy = v->as_text();
    if (const engine::Value* v = map.find("time"); v && v->is_text()) out.time = v->as_text();
    if (const engine::Value* v = map.find("max_combo"); v && v->is_number()) out.combo = v->as_int();
    return out;
}

bool is_list_default(const RecordFields& record) {
    return record.score == 0 && record.accuracy == "0.00%" && record.time == "00:00" && record.combo == 0;
}

// Counts from 0: position 2 is bronze, 3 and beyond are white.
std::string_view rank_colour(std::size_t position) {
    return position < std::size(RANK_COLOURS) ? RANK_COLOURS[position] : WHITE;
}

std::vector<RecordFields> survival_rows(const engine::ValueMap& chain) {
    std::vector<RecordFields> out;
    add_unless_default(out, chain.find("best"));
    add_unless_default(out, chain.find("prev"));
    const engine::ValueList& history = history_of(chain);
    for (auto it = history.rbegin(); it != history.rend(); ++it) add_unless_default(out, &*it);
    return out;
}

std::vector<RecordFields> training_rows(const engine::ValueMap& chain) {
    std::vector<RecordFields> out;
    const engine::Value* best = chain.find("best");
    // Pushed even when missing or default, so the best holds the gold place and an older record
    // cannot move up into it.
    out.push_back(best ? record_fields(*best) : RecordFields{});
    add_unless_default(out, chain.find("prev"));
    const engine::ValueList& history = history_of(chain);
    for (auto it = history.rbegin(); it != history.rend(); ++it) out.push_back(record_fields(*it));
    return out;
}

std::vector<int64_t> chart_scores(const engine::ValueMap& chain) {
    std::vector<RecordFields> rows;
    for (const engine::Value& v : history_of(chain)) add_unless_default(rows, &v);
    add_unless_default(rows, chain.find("prev"));
    add_unless_default(rows, chain.find("best"));
    std::vector<int64_t> out;
    for (const RecordFields& r : rows) out.push_back(r.score);
    return out;
}

}  // namespace game
