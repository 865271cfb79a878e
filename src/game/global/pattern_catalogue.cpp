/*
 * Keeps the lane sequences in two constant tables built on first use and kept until the program
 * ends, so the references and pointers handed out by the lookups stay valid.
 */
#include "game/global/pattern_catalogue.hpp"

namespace game {

const PatternCatalogue& base_patterns() {
    static const PatternCatalogue catalogue = {
        {PATTERN_LAYOUT,
         {
             {"TOP_LEFT", "MID_RIGHT", "BOT_LEFT"},
             {"TOP_LEFT", "BOT_LEFT", "TOP_RIGHT", "BOT_RIGHT"},
         }},
    };
    return catalogue;
}

const PatternCatalogue& extra_patterns() {
    // A row's position is its unlock index, so reordering or inserting rows would change which
    // pattern an already stored index gives.
    static const PatternCatalogue catalogue = {
        {PATTERN_LAYOUT,
         {
             {"TOP_LEFT", "BOT_RIGHT", "BOT_LEFT", "TOP_RIGHT"},
             {"TOP_LEFT", "MID_LEFT", "BOT_LEFT", "BOT_RIGHT", "MID_RIGHT", "TOP_RIGHT"},
             {"MID_LEFT", "TOP_RIGHT", "MID_LEFT", "BOT_RIGHT"},
             {"TOP_LEFT", "TOP_RIGHT", "BOT_LEFT", "BOT_RIGHT"},
             {"MID_LEFT", "TOP_RIGHT", "MID_LEFT", "MID_RIGHT", "MID_LEFT", "BOT_RIGHT"},
             {"TOP_LEFT", "TOP_RIGHT", "MID_LEFT", "MID_RIGHT", "BOT_LEFT", "BOT_RIGHT"},
             {"TOP_LEFT", "MID_LEFT", "MID_RIGHT", "BOT_RIGHT"},
             {"TOP_LEFT", "MID_LEFT", "BOT_LEFT", "TOP_RIGHT", "MID_RIGHT", "BOT_RIGHT"},
             {"TOP_LEFT", "BOT_RIGHT", "MID_LEFT", "MID_RIGHT", "BOT_LEFT", "TOP_RIGHT"},
             {"TOP_LEFT", "MID_RIGHT", "BOT_RIGHT", "BOT_LEFT", "MID_LEFT", "TOP_RIGHT"},
         }},
    };
    return catalogue;
}

const std::vector<Pattern>& patterns_of_layout(const PatternCatalogue& catalogue, int layout) {
    // Shared empty list, so that a missing layout can still return a reference that outlives the
    // call.
    static const std::vector<Pattern> none;
    const auto it = catalogue.find(layout);
    return it == catalogue.end() ? none : it->second;
}

const Pattern* extra_pattern(std::int64_t index) {
    const std::vector<Pattern>& extras = patterns_of_layout(extra_patterns(), PATTERN_LAYOUT);
    // The range is checked at 64 bits before narrowing; with a 32-bit size_t, 4294967296 would
    // otherwise turn into index 0.
    if (index < 0 || static_cast<std::uint64_t>(index) >= extras.size()) return nullptr;
    return &extras[static_cast<std::size_t>(index)];
}

}  // namespace game
