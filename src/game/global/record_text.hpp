// The stored form of a run record: one canonical text per record, and a reader that never fails.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/io/value.hpp"

namespace game {

// "time" (Text, "%02d:%02d"), "accuracy" (Text, "%.2f%%"), "score" (Int), "max_combo" (Int).
using RunRecord = engine::ValueMap;

inline constexpr std::string_view DEFAULT_TIME = "00:00";
inline constexpr std::string_view DEFAULT_ACCURACY = "0.00%";
// Older files wrote the empty accuracy this way; it still means "no record".
inline constexpr std::string_view DEFAULT_ACCURACY_LEGACY = "00.00%";

RunRecord make_record(std::string time, std::string accuracy, std::int64_t score, std::int64_t max_combo);
RunRecord default_record();
bool is_default_record(const RunRecord& record);

// Canonical text: sorted keys, no spaces outside texts, and never four spaces in a row (those mark
// the legacy form), so equal records give equal texts and the history can compare texts.
std::string record_text(const RunRecord& record);
const std::string& default_record_text();

// True when the map holds the four fields with their types.
bool is_well_formed_record(const engine::Value& value);

struct RecordRead {
    RunRecord record;
    bool readable = true;  // false: the stored value was no record and `record` is the default
};

// The empty text is the default record; a text (in any spelling the tolerant reader takes) holding
// the four fields gives that record, a finite real score or combo cut to a whole number; anything
// else (another type, a broken text, a legacy text) gives the default, unreadable.
RecordRead read_record_value(const engine::Value& stored);
RecordRead read_record_text(std::string_view text);

}  // namespace game
