// The OpenAL sound output. It lives in a library of its own (lkaudio_openal) so that programs that
// never open a sound device (tools, benchmarks, tests) do not link OpenAL; whoever wants real sound
// hands it to the AudioServer: server.set_device_opener(open_openal_device).
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_device.hpp"

namespace engine {

// The OpenAL device named `device_name` (the system default when empty); null when none opens.
std::unique_ptr<AudioDevice> open_openal_device(const std::string& device_name);

}  // namespace engine
