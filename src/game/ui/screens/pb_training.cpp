/*
 * Builds a training row whose speed and spawn rate texts can be rebuilt at any time. fill_data()
 * stores the two values and the prefix, and write_config() makes both texts from them, so a
 * language change needs no new data. The colour of the last paint is put back each time.
 */
#include "game/ui/screens/pb_training.hpp"

#include "engine/core/scene_tree.hpp"
#include "engine/ui/translation.hpp"

namespace game {

PbTraining::PbTraining() : PbRow("PbTraining") {
    add_label(*this, "ScoreTraining", 26, false);
    auto* stats = emplace_child<engine::HBoxContainer>("StatsTraining");
    stats->set_separation(22.0);
    add_label(*stats, "AccTraining", 18, true);
    add_label(*stats, "TimeTraining", 18, true);
    add_label(*stats, "ComboTraining", 18, true);
    auto* config = emplace_child<engine::HBoxContainer>("ConfigTraining");
    config->set_separation(22.0);
    // Added after the four labels that set_texts() fills by position.
    speed_ = add_label(*config, "SpeedConfig", 16, true);
    spawnrate_ = add_label(*config, "SpawnrateConfig", 16, true);
}

void PbTraining::fill_data(int64_t speed, int64_t spawnrate, int64_t score, const std::string& accuracy,
                           const std::string& time, int64_t combo, const std::string& prefix) {
    set_texts(prefix, score, accuracy, time, combo);
    speed_value_ = speed;
    spawnrate_value_ = spawnrate;
    prefix_ = prefix;
    write_config();
}

void PbTraining::enter_tree() {
    PbRow::enter_tree();
    locale_watch_ =
        tree()->system<engine::TranslationServer>().locale_changed.connect(*this, [this] { write_config(); });
    // Texts filled in before the row entered the tree are written again here.
    write_config();
}

void PbTraining::write_config() {
    // With speed 3, no prefix and the caption Speed this gives Speed:3, inside a colour tag if the
    // row was painted.
    speed_->set_text(
        painted(prefix_ + engine::translate_for(*this, "speed_label") + ":" + std::to_string(speed_value_)));
    spawnrate_->set_text(
        painted(prefix_ + engine::translate_for(*this, "spawnrate_label") + ":" + std::to_string(spawnrate_value_)));
}

}  // namespace game
