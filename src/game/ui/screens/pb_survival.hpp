// PbSurvival: one survival record, its score above its accuracy, time and highest combo.
#pragma once

#include "game/ui/screens/pb_row.hpp"

namespace game {

class PbSurvival : public PbRow {
public:
    static constexpr std::string_view SCENE = "scenes/ui/pb_survival";

    PbSurvival();

    void fill_data(int64_t score = 0, const std::string& accuracy = "00.00%", const std::string& time = "00:00",
                   int64_t combo = 0, const std::string& prefix = {});
};

}  // namespace game
