// What the record lists show, read from the store's record chains ({"best", "prev", "history"},
// the history oldest first): the rows in rank order, their rank colours and the scores the chart
// draws. Missing entries and fields read as the default record.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/value.hpp"

namespace game {

struct RecordFields {
    int64_t score = 0;
    std::string accuracy = "0.00%";
    std::string time = "00:00";
    int64_t combo = 0;
};

RecordFields record_fields(const engine::Value& record);
// Stricter than the store's test: only "0.00%" counts as the empty accuracy.
bool is_list_default(const RecordFields& record);
// Gold, silver, bronze, then white.
std::string_view rank_colour(std::size_t position);

// Best, previous best, then the history newest first; default records are left out.
std::vector<RecordFields> survival_rows(const engine::ValueMap& chain);
// The best always, the previous best unless it is the default, then the whole history newest first.
std::vector<RecordFields> training_rows(const engine::ValueMap& chain);
// Every stored best's score that is no default record, oldest first: history, previous, best.
std::vector<int64_t> chart_scores(const engine::ValueMap& chain);

}  // namespace game
