// The Windows sound output: WinMM's waveOut, fed by the engine's SoftwareMixer from a thread of
// its own. A library of its own (lkaudio_waveout), linked by the Windows game binary, which hands
// open_waveout_device to the audio server as the desktop build does with OpenAL.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_device.hpp"

namespace engine {

// The default wave output (`device_name` is ignored: Windows chooses); null when none opens, as
// under Wine without a sound card.
std::unique_ptr<AudioDevice> open_waveout_device(const std::string& device_name);

}  // namespace engine
