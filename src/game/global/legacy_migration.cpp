/*
 * Rewrites records stored as separator-joined text into the current record text, in place in the
 * given saves. migrate_legacy_records picks the sections, and convert_legacy_section takes each
 * through splitting and rebuilding. A section's "best" decides for the whole section: unless it is
 * legacy text, "prev" and "history" stay untouched.
 */
#include "game/global/legacy_migration.hpp"

#include "engine/io/value.hpp"
#include "game/global/record_text.hpp"

namespace game {

using engine::Value;
using engine::ValueList;

bool is_legacy_text(std::string_view text) { return text.find(LEGACY_SEPARATOR) != std::string_view::npos; }

// Takes the text before the first separator as time and the text up to a second one as accuracy,
// ignoring the rest. With "|" as the separator, "12|95|x" gives "12" and "95".
LegacyParts split_legacy_text(std::string_view text) {
    LegacyParts parts;
    const std::size_t first = text.find(LEGACY_SEPARATOR);
    if (first == std::string_view::npos) {
        parts.time = std::string(text);
        return parts;
    }
    parts.time = std::string(text.substr(0, first));
    const std::string_view rest = text.substr(first + LEGACY_SEPARATOR.size());
    // Without a second separator find returns npos, and substr then takes all of the rest.
    parts.accuracy = std::string(rest.substr(0, rest.find(LEGACY_SEPARATOR)));
    return parts;
}

std::string convert_legacy_text(std::string_view text) {
    LegacyParts parts = split_legacy_text(text);
    // The old text yields only a time and an accuracy, so the other two values start at 0.
    return record_text(make_record(std::move(parts.time), std::move(parts.accuracy), 0, 0));
}

namespace {

bool is_legacy_value(const Value& v) { return v.is_text() && is_legacy_text(v.as_text()); }

}  // namespace

bool convert_legacy_section(engine::ConfigFile& saves, std::string_view section, DroppedRecords* dropped) {
    const Value best = saves.get_value(section, "best", Value(""));
    if (!is_legacy_value(best)) return false;
    saves.set_value(section, "best", Value(convert_legacy_text(best.as_text())));

    const Value prev = saves.get_value(section, "prev", Value(""));
    if (is_legacy_value(prev)) saves.set_value(section, "prev", Value(convert_legacy_text(prev.as_text())));

    // Only legacy entries carry over; anything else in an old history is dropped.
    const Value stored_history = saves.get_value(section, "history", Value(ValueList{}));
    ValueList history;
    const std::string where = std::string(section) + "/history";
    // A history of another type is handed over whole, before the new list overwrites it.
    if (dropped && !stored_history.is_list()) dropped->emplace_back(where, stored_history);
    for (const Value& entry : stored_history.as_list()) {
        if (is_legacy_value(entry)) history.emplace_back(convert_legacy_text(entry.as_text()));
        else if (dropped)
            dropped->emplace_back(where, entry);
    }
    saves.set_value(section, "history", Value(std::move(history)));
    return true;
}

void migrate_legacy_records(engine::ConfigFile& saves, DroppedRecords* dropped) {
    if (saves.has_section("timer")) convert_legacy_section(saves, "timer", dropped);
    for (const std::string& name : saves.sections()) {
        if (name.starts_with("constant_")) convert_legacy_section(saves, name, dropped);
    }
    // A missing section gets an empty "unlocked" list, and a value that is no list is replaced by
    // one. An existing section without the key is left as it is.
    if (!saves.has_section("patterns")) {
        saves.set_value("patterns", "unlocked", Value(ValueList{}));
    } else if (saves.has_section_key("patterns", "unlocked") && !saves.get_value("patterns", "unlocked").is_list()) {
        saves.set_value("patterns", "unlocked", Value(ValueList{}));
    }
}

}  // namespace game
