// The Windows sound output of choice: WASAPI in shared mode, event-driven, with a period of 10 ms,
// fed by the engine's SoftwareMixer from a thread of its own that wakes whenever the system asks
// for more. Lives in lkaudio_waveout beside waveOut, which stays the fallback where WASAPI is
// missing (older systems, Wine without a sound card).
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_device.hpp"

namespace engine {

// The default render endpoint (`device_name` is ignored); null when none opens.
std::unique_ptr<AudioDevice> open_wasapi_device(const std::string& device_name);

// WASAPI, else waveOut, else null: the opener the Windows game hands to the audio server.
std::unique_ptr<AudioDevice> open_windows_sound_device(const std::string& device_name);

}  // namespace engine
