// PbTraining: one training record, its score above its accuracy, time and highest combo, and the
// speed and spawn rate it was played at.
#pragma once

#include "engine/core/signal.hpp"
#include "game/ui/screens/pb_row.hpp"

namespace game {

class PbTraining : public PbRow {
public:
    static constexpr std::string_view SCENE = "scenes/ui/pb_training";

    PbTraining();

    void fill_data(int64_t speed, int64_t spawnrate, int64_t score = 0, const std::string& accuracy = "00.00%",
                   const std::string& time = "00:00", int64_t combo = 0, const std::string& prefix = {});

    void enter_tree() override;

private:
    // The speed and spawn rate texts carry a translated caption: rewritten when the language changes.
    void write_config();

    int64_t speed_value_ = 0;
    int64_t spawnrate_value_ = 0;
    std::string prefix_;
    engine::ScopedConnection locale_watch_;
    engine::Handle<engine::RichTextLabel> speed_;
    engine::Handle<engine::RichTextLabel> spawnrate_;
};

}  // namespace game
