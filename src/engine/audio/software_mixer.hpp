// SoftwareMixer: the voices of an output that only takes finished samples (the Windows output).
// It does in the engine what OpenAL does for its output: each voice plays its stream from an
// offset at its pitch (resampled by linear interpolation to the output rate), loops as the stream
// says, is scaled by its gain (the bus chain, worked out by the AudioServer) and is added into
// interleaved stereo frames. The game thread drives the voices; the output's own thread calls
// mix(); both take the one lock, held for a block at a time.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <unordered_map>

#include "engine/audio/audio_device.hpp"

namespace engine {

class SoftwareMixer : public AudioDevice {
public:
    static constexpr int CHANNELS = 2;
    // A mono stream reaches each side 4.5 dB down, as a centred source does on OpenAL's stereo
    // output (the OpenAL output test measures the same level).
    static constexpr double MONO_SIDE_GAIN = 0.5956621435290105;

    explicit SoftwareMixer(int output_rate = 44100);

    int output_rate() const { return rate_; }

    std::string name() const override { return "software mixer"; }
    Voice create_voice() override;
    void destroy_voice(Voice voice) override;
    bool start(Voice voice, const std::shared_ptr<const AudioStream>& stream, std::size_t from) override;
    void stop(Voice voice) override;
    void set_held(Voice voice, bool held) override;
    void set_gain_pitch(Voice voice, double gain, double pitch) override;
    bool ran_out(Voice voice) override;
    std::size_t position(Voice voice) override;

    // Fills `out` (interleaved stereo, size a multiple of CHANNELS) with the sum of every playing
    // voice, clamped to [-1, 1], and moves the voices on by as many frames.
    void mix(std::span<float> out);

private:
    struct VoiceState {
        std::shared_ptr<const AudioStream> stream;
        double at = 0.0;  // stream frame, fractional
        double gain = 1.0;
        double pitch = 1.0;
        bool held = false;
        bool ended = false;
    };

    // Adds one voice into `out`; false when it reached the end of a stream that does not loop.
    bool add_voice(VoiceState& v, std::span<float> out) const;

    const int rate_;
    std::mutex mutex_;
    Voice next_ = 1;
    std::unordered_map<Voice, VoiceState> voices_;
};

}  // namespace engine
