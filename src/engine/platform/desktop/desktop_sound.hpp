// The sound output a desktop window plays through: OpenAL on Linux, the engine's own waveOut
// output on Windows (which has no OpenAL of Debian's).
#pragma once

#include "engine/audio/audio_server.hpp"

namespace engine {

AudioServer::DeviceOpener desktop_sound_device();

}  // namespace engine
