// VolumeSlider: the volume of one mixer bus, stored in settings.ini under the lower-cased bus
// name. It applies the stored volume as soon as it enters the tree, so the volumes hold from
// start-up, not only once the audio screen is opened.
#pragma once

#include <string>

#include "engine/ui/slider.hpp"
#include "game/common/services.hpp"

namespace game {

class VolumeSlider : public engine::HSlider {
public:
    VolumeSlider(Services& services, std::string bus_name);

    std::string busName;
    int busIndex = -1;

    void ready() override;

private:
    void _on_value_changed(double value);
    std::string key() const;
    void apply(double value);

    Services& services_;
};

}  // namespace game
