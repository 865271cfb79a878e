/*
 * Chooses the device opener at compile time and returns it uncalled, so nothing is opened here.
 */
#include "engine/platform/desktop/desktop_sound.hpp"

#ifdef _WIN32
#include "engine/audio/wasapi_device.hpp"
#else
#include "engine/audio/openal_device.hpp"
#endif

namespace engine {

AudioServer::DeviceOpener desktop_sound_device() {
#ifdef _WIN32
    return open_windows_sound_device;
#else
    return open_openal_device;
#endif
}

}  // namespace engine
