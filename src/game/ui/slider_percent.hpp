// SliderPercent: a slider's value as a whole percentage ("80%"), shown beside it and kept up to
// date as it moves, so a player sees what a volume is set to.
#pragma once

#include <string>

#include "engine/core/anchor.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/slider.hpp"

namespace game {

class SliderPercent : public engine::Label {
public:
    SliderPercent(std::string name, engine::HSlider& slider);

    void ready() override;
    // The text for `share` of the slider's range, rounded to a whole percent.
    static std::string text_for(double share);

private:
    void show_value(double value);

    engine::Handle<engine::HSlider> slider_;
};

}  // namespace game
