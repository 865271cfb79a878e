/*
 * Builds a row of four labels, added in the order score, accuracy, time, combo because set_texts()
 * fills them by position, and starts it with the default values of fill_data().
 */
#include "game/ui/screens/pb_survival.hpp"

namespace game {

PbSurvival::PbSurvival() : PbRow("PbSurvival") {
    add_label(*this, "ScoreSurvival", 26, false);
    auto* stats = emplace_child<engine::HBoxContainer>("StatsSurvival");
    stats->set_separation(22.0);
    add_label(*stats, "AccSurvival", 18, true);
    add_label(*stats, "TimeSurvival", 18, true);
    add_label(*stats, "ComboSurvival", 18, true);
    fill_data();
}

void PbSurvival::fill_data(int64_t score, const std::string& accuracy, const std::string& time, int64_t combo,
                           const std::string& prefix) {
    set_texts(prefix, score, accuracy, time, combo);
}

}  // namespace game
