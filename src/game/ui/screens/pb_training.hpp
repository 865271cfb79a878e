// PbTraining: one training record, its score above its accuracy, time and highest combo, and the
// speed and spawn rate it was played at.
#pragma once

#include "game/ui/screens/pb_row.hpp"

namespace game {

class PbTraining : public PbRow {
public:
    static constexpr std::string_view SCENE = "scenes/ui/pb_training";

    PbTraining();

    void fill_data(int64_t speed, int64_t spawnrate, int64_t score = 0, const std::string& accuracy = "00.00%",
                   const std::string& time = "00:00", int64_t combo = 0, const std::string& prefix = {});

private:
    engine::Handle<engine::RichTextLabel> speed_;
    engine::Handle<engine::RichTextLabel> spawnrate_;
};

}  // namespace game
