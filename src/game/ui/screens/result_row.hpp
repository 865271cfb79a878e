// ResultRow: one run's numbers in a row (in training with its speed and spawn rate first). Every
// value is a rich-text label in the results_labels tag, so a colour prefix colours the row.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/ui/box_container.hpp"
#include "engine/ui/rich_text_label.hpp"

namespace game {

struct TrainingPair {
    int64_t speed = 0;
    int64_t spawnrate = 0;
};

class ResultRow : public engine::HBoxContainer {
public:
    // With `training`, the row also shows a speed and a spawn rate.
    explicit ResultRow(std::optional<TrainingPair> training);

    bool is_training() const { return training_; }
    void fill_data(std::optional<TrainingPair> pair, int64_t score, const std::string& accuracy,
                   const std::string& time, int64_t combo, const std::string& prefix);
    // The value label of a column ("Score", "Accuracy", "Time", "Combo", "Speed", "SpawnRate").
    engine::RichTextLabel* value(std::string_view column) const;

private:
    void add_column(std::string name, std::string caption_key);
    bool training_ = false;
};

}  // namespace game
