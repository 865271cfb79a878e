// AudioDevice: what the audio server needs from a sound output: voices (one per playing player)
// that play a stream from an offset, with gain and pitch, and report where they are and whether
// they ran out. The server keeps time itself when there is no device.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/audio_stream.hpp"

namespace engine {

class AudioDevice {
public:
    using Voice = uint32_t;  // 0 is "no voice"

    virtual ~AudioDevice() = default;

    virtual std::string name() const = 0;
    // 0 when the device has no voice left: the caller then keeps time on its own.
    virtual Voice create_voice() = 0;
    virtual void destroy_voice(Voice voice) = 0;
    // Starts `stream` at frame `from`; looping follows the stream. False when it could not start.
    virtual bool start(Voice voice, const std::shared_ptr<const AudioStream>& stream, std::size_t from) = 0;
    virtual void stop(Voice voice) = 0;
    virtual void set_held(Voice voice, bool held) = 0;
    virtual void set_gain_pitch(Voice voice, double gain, double pitch) = 0;
    // The voice stopped by itself (end of a stream that does not loop).
    virtual bool ran_out(Voice voice) = 0;
    // Current frame in the stream.
    virtual std::size_t position(Voice voice) = 0;
    // Once per frame: release what no stream needs any more.
    virtual void collect() {}
};

}  // namespace engine
