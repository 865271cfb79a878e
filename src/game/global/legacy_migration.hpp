// Conversion of records stored in the older "time, four spaces, accuracy" text form.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/io/config_file.hpp"

namespace game {

inline constexpr std::string_view LEGACY_SEPARATOR = "    ";

bool is_legacy_text(std::string_view text);

struct LegacyParts {
    std::string time;
    std::string accuracy;
};

// Time before the first run of four spaces, accuracy up to the next one; either may be empty.
LegacyParts split_legacy_text(std::string_view text);

// The current record text of a legacy text: its time and accuracy, score 0, max combo 0.
std::string convert_legacy_text(std::string_view text);

// Converts one record section when its "best" is a legacy text; otherwise leaves it as it is.
// Returns true when the section was converted.
// Where ("timer/history") and what the conversion dropped, so the store can keep it aside.
using DroppedRecords = std::vector<std::pair<std::string, engine::Value>>;

bool convert_legacy_section(engine::ConfigFile& saves, std::string_view section, DroppedRecords* dropped = nullptr);

// Converts "timer" and every "constant_" section, then repairs "patterns"/"unlocked". Does not
// write; the store writes the result.
void migrate_legacy_records(engine::ConfigFile& saves, DroppedRecords* dropped = nullptr);

}  // namespace game
