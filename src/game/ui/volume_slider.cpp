/*
 * Ties a 0 to 1 slider to one audio bus: entering the tree looks up the bus, reads the stored
 * volume and applies it, and later changes are applied and saved at once.
 */
#include "game/ui/volume_slider.hpp"

#include <cctype>

#include "engine/audio/audio_server.hpp"
#include "engine/audio/volume.hpp"
#include "game/global/config_file_manager.hpp"

namespace game {

// The base is initialised before busName, so bus_name is read for the node's name before it is
// moved from.
VolumeSlider::VolumeSlider(Services& services, std::string bus_name)
    : HSlider(bus_name + "Slider"), busName(std::move(bus_name)), services_(services) {
    set_range(0.0, 1.0);
    set_step(0.05);
    set_custom_minimum_size({340.0, 36.0});
}

void VolumeSlider::ready() {
    busIndex = tree()->system<engine::AudioServer>().bus_index(busName);
    double stored = 1.0;
    if (services_.config) stored = services_.config->load_audio_settings().get(key(), engine::Value(1.0)).as_real(1.0);
    set_value_no_signal(stored);
    // The stored number, not the slider's snapped one: a hand-edited 0.33 plays at 0.33.
    apply(stored);
    // Connected last, and the value is set without a signal, so loading doesn't write the setting
    // back.
    value_changed.connect(this, &VolumeSlider::_on_value_changed);
}

void VolumeSlider::_on_value_changed(double value) {
    apply(value);
    if (services_.config) services_.config->save_audio_settings(key(), engine::Value(value));
}

std::string VolumeSlider::key() const {
    std::string k = busName;
    for (char& c : k) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return k;
}

void VolumeSlider::apply(double value) {
    // A negative index, the initial -1 included, leaves the mixer alone.
    if (busIndex >= 0) tree()->system<engine::AudioServer>().set_bus_volume_db(busIndex, engine::linear_to_db(value));
}

}  // namespace game
