/*
 * Builds a row of caption-over-value columns once, then rewrites only the value labels on each
 * fill. Columns are looked up by node name, so the names used when building and when filling must
 * match.
 */
#include "game/ui/screens/result_row.hpp"

#include "engine/ui/label.hpp"

namespace game {

// Only the presence of a pair matters here; its numbers are shown once fill_data passes them.
ResultRow::ResultRow(std::optional<TrainingPair> training)
    : HBoxContainer("ResultRow"), training_(training.has_value()) {
    set_separation(28.0);
    if (training_) {
        add_column("Speed", "speed_label");
        add_column("SpawnRate", "spawnrate_label");
    }
    add_column("Score", "results_score");
    add_column("Accuracy", "results_accuracy");
    add_column("Time", "results_time");
    add_column("Combo", "results_combo");
}

void ResultRow::add_column(std::string name, std::string caption_key) {
    auto* col = emplace_child<engine::VBoxContainer>(name);
    auto* caption = col->emplace_child<engine::Label>("Caption", std::move(caption_key));
    caption->set_theme_type_variation("MutedLabel");
    caption->set_horizontal_alignment(engine::HorizontalAlignment::Center);
    auto* v = col->emplace_child<engine::RichTextLabel>("Value");
    // Values are finished text, so they must not be looked up as text keys the way captions are.
    v->set_auto_translate(false);
    v->set_horizontal_alignment(engine::HorizontalAlignment::Center);
    v->set_font_size_override(30);
    v->add_to_group("results_labels");
}

// Null when the row has no such column, as with "Speed" outside training; fill_data then skips it.
engine::RichTextLabel* ResultRow::value(std::string_view column) const {
    const engine::Node* col = find_child(column);
    return col ? dynamic_cast<engine::RichTextLabel*>(col->find_child("Value")) : nullptr;
}

void ResultRow::fill_data(std::optional<TrainingPair> pair, int64_t score, const std::string& accuracy,
                          const std::string& time, int64_t combo, const std::string& prefix) {
    auto set = [&](std::string_view column, const std::string& text) {
        // The prefix goes in front unclosed: "[color=#FFD700]" and "1200" become
        // "[color=#FFD700]1200".
        if (engine::RichTextLabel* v = value(column)) v->set_text(prefix + text);
    };
    // Without a pair, a training row keeps whatever its first two columns showed before.
    if (pair) {
        set("Speed", std::to_string(pair->speed));
        set("SpawnRate", std::to_string(pair->spawnrate));
    }
    set("Score", std::to_string(score));
    set("Accuracy", accuracy);
    set("Time", time);
    set("Combo", std::to_string(combo));
}

}  // namespace game
