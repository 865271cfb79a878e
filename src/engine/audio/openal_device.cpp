// The OpenAL output: one source per voice, one buffer per stream (shared by every voice that plays
// it, released once the stream is gone and no source holds it).
#include <AL/al.h>
#include <AL/alc.h>

#ifndef __EMSCRIPTEN__
#include <AL/alext.h>  // the browser's OpenAL has no extension header
#endif

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/audio/openal_device.hpp"
#include "engine/base/console.hpp"

#ifndef AL_LOOP_POINTS_SOFT
// Lets the code build with headers that lack the extension; whether the library supports it is
// asked at run time.
#define AL_LOOP_POINTS_SOFT 0x2015
#endif

namespace engine {

namespace {

// A voice number is the OpenAL source name itself, and voices_ keeps the stream that source plays.
// Buffers are cached by stream id with only a weak reference, so the cache does not keep a stream
// alive. Methods make this context current before they call OpenAL, since its calls act on
// whichever context is current. The object owns the device and context and closes both.
class OpenAlDevice final : public AudioDevice {
public:
    OpenAlDevice(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
        current();
        loop_points_ = alIsExtensionPresent("AL_SOFT_loop_points") == AL_TRUE;
        const ALCchar* n = alcGetString(device_, ALC_DEVICE_SPECIFIER);
        name_ = n ? n : "OpenAL";
    }

    ~OpenAlDevice() override {
        current();
        // Sources go before buffers, because OpenAL refuses to delete a buffer still attached to a
        // source.
        for (auto& [voice, state] : voices_) {
            ALuint src = voice;
            alSourceStop(src);
            alSourcei(src, AL_BUFFER, 0);
            alDeleteSources(1, &src);
        }
        voices_.clear();
        for (auto& [id, b] : buffers_) alDeleteBuffers(1, &b.buffer);
        buffers_.clear();
        // The context is released before it is destroyed, and destroyed before its device closes,
        // since a device that still has a context cannot be closed.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);  // also finalises file outputs
    }

    std::string name() const override { return name_; }

    Voice create_voice() override {
        current();
        // Clears any error left by earlier calls, so the check below speaks for alGenSources
        // alone.
        alGetError();
        ALuint src = 0;
        alGenSources(1, &src);
        if (alGetError() != AL_NO_ERROR || src == 0) return 0;
        alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);  // 2D: no distance or panning effects
        alSourcef(src, AL_ROLLOFF_FACTOR, 0.0f);
        voices_[src] = {};
        return src;
    }

    void destroy_voice(Voice voice) override {
        if (!voices_.count(voice)) return;
        current();
        ALuint src = voice;
        alSourceStop(src);
        alSourcei(src, AL_BUFFER, 0);
        alDeleteSources(1, &src);
        voices_.erase(voice);
    }

    bool start(Voice voice, const std::shared_ptr<const AudioStream>& stream, std::size_t from) override {
        auto it = voices_.find(voice);
        if (it == voices_.end() || !stream || stream->empty()) return false;
        current();
        const ALuint buffer = buffer_for(stream);
        if (buffer == 0) return false;
        ALuint src = voice;
        // A playing source rejects a new buffer, so it is stopped and emptied first. Rewinding
        // puts it in its initial state, where the offset set below applies at the next play.
        alSourceStop(src);
        alSourcei(src, AL_BUFFER, 0);
        alSourceRewind(src);
        alGetError();
        alSourcei(src, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcei(src, AL_LOOPING, stream->loop() ? AL_TRUE : AL_FALSE);
        // The offset must lie inside the buffer: with 100 frames, a start at 100 becomes 99. The
        // empty check above keeps the subtraction from wrapping.
        alSourcei(src, AL_SAMPLE_OFFSET, static_cast<ALint>(std::min(from, stream->frame_count() - 1)));
        alSourcePlay(src);
        if (alGetError() != AL_NO_ERROR) return false;
        // Recorded only once the source plays. This reference keeps the stream alive, and so its
        // cached buffer, while the source uses it.
        it->second.stream = stream;
        it->second.held = false;
        return true;
    }

    void stop(Voice voice) override {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return;
        current();
        alSourceStop(voice);
        // Detaching the buffer lets collect() delete it once the stream is gone, and without a
        // stream ran_out() does not report this stop as an end.
        alSourcei(voice, AL_BUFFER, 0);
        it->second.stream.reset();
    }

    void set_held(Voice voice, bool held) override {
        auto it = voices_.find(voice);
        // Repeated requests are dropped, since alSourcePlay on a source already playing would
        // restart it from the beginning.
        if (it == voices_.end() || it->second.held == held || !it->second.stream) return;
        current();
        if (held)
            alSourcePause(voice);
        else
            alSourcePlay(voice);
        it->second.held = held;
    }

    void set_gain_pitch(Voice voice, double gain, double pitch) override {
        if (!voices_.count(voice)) return;
        current();
        alSourcef(voice, AL_GAIN, static_cast<ALfloat>(gain));
        alSourcef(voice, AL_PITCH, static_cast<ALfloat>(pitch));
    }

    bool ran_out(Voice voice) override {
        auto it = voices_.find(voice);
        // A voice without a stream never started or was stopped on request, and a held one is only
        // paused, so neither counts as ended.
        if (it == voices_.end() || !it->second.stream || it->second.held) return false;
        current();
        // Starting from AL_STOPPED makes a failed query read as an end, so the player is not left
        // waiting for one.
        ALint state = AL_STOPPED;
        alGetSourcei(voice, AL_SOURCE_STATE, &state);
        return state == AL_STOPPED;
    }

    std::size_t position(Voice voice) override {
        auto it = voices_.find(voice);
        if (it == voices_.end() || !it->second.stream) return 0;
        current();
        ALint offset = 0;
        alGetSourcei(voice, AL_SAMPLE_OFFSET, &offset);
        return offset > 0 ? static_cast<std::size_t>(offset) : 0;
    }

    void collect() override {
        current();
        for (auto it = buffers_.begin(); it != buffers_.end();) {
            if (it->second.stream.expired() && !in_use(it->first)) {
                alDeleteBuffers(1, &it->second.buffer);
                it = buffers_.erase(it);
            } else {
                ++it;
            }
        }
    }

private:
    // The stream is null until start() succeeds and again after stop(); the other methods take
    // that as "nothing loaded".
    struct VoiceState {
        std::shared_ptr<const AudioStream> stream;
        bool held = false;
    };
    struct Buffer {
        std::weak_ptr<const AudioStream> stream;
        ALuint buffer = 0;
    };

    // Several servers (one per tree) may each hold a context.
    void current() { alcMakeContextCurrent(context_); }

    bool in_use(uint64_t stream_id) const {
        return std::any_of(voices_.begin(), voices_.end(),
                           [&](const auto& v) { return v.second.stream && v.second.stream->id() == stream_id; });
    }

    ALuint buffer_for(const std::shared_ptr<const AudioStream>& stream) {
        auto it = buffers_.find(stream->id());
        // One upload serves every voice on this stream. Samples and loop points are fixed at that
        // first upload, so later changes to the stream would not reach the buffer.
        if (it != buffers_.end()) return it->second.buffer;
        alGetError();
        ALuint b = 0;
        alGenBuffers(1, &b);
        if (alGetError() != AL_NO_ERROR || b == 0) return 0;
        // Uploaded as 16-bit: every OpenAL accepts it, and it halves the memory of float data.
        const std::vector<int16_t> pcm = stream->to_int16();
        const ALenum format = stream->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        // The size is in bytes: one second of stereo at 44100 Hz is 88200 samples, or 176400
        // bytes.
        alBufferData(b, format, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)),
                     stream->sample_rate());
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &b);
            return 0;
        }
        // AL_LOOPING alone repeats the whole buffer, so points are set only for a partial loop. It
        // is done before a source holds the buffer, as the extension refuses one in use.
        if (stream->loop() && !stream->loops_whole() && loop_points_) {
            const ALint points[2] = {static_cast<ALint>(stream->loop_begin()), static_cast<ALint>(stream->loop_end())};
            alBufferiv(b, AL_LOOP_POINTS_SOFT, points);
            alGetError();  // without the points the whole stream loops
        }
        buffers_[stream->id()] = {stream, b};
        return b;
    }

    ALCdevice* device_;
    ALCcontext* context_;
    bool loop_points_ = false;
    std::string name_;
    std::unordered_map<Voice, VoiceState> voices_;
    std::unordered_map<uint64_t, Buffer> buffers_;
};

}  // namespace

namespace {

// Mixing updates a second asked of the output: a period of 10 ms, so a sound started in a frame
// reaches the speakers within a couple of periods rather than the default's tens of milliseconds.
constexpr ALCint REFRESH_HZ = 100;

// What the output settled on, for --verbose: its rate, its period and, where the library can say,
// the latency of what it has queued.
void state_timing(ALCdevice* device) {
    ALCint frequency = 0, refresh = 0;
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &frequency);
    alcGetIntegerv(device, ALC_REFRESH, 1, &refresh);
    // A refresh of 0 would divide by zero, so it counts as unknown. At 48000 Hz and 100 updates a
    // second the period is 10 ms, or 480 frames.
    const double period_ms = refresh > 0 ? 1000.0 / refresh : 0.0;
    const ALCint period_frames = refresh > 0 ? frequency / refresh : 0;
    // Negative means unknown and selects the line without a latency below.
    double latency_ms = -1.0;
#if defined(ALC_SOFT_device_clock) && !defined(__EMSCRIPTEN__)
    if (alcIsExtensionPresent(device, "ALC_SOFT_device_clock") == ALC_TRUE) {
        if (auto get = reinterpret_cast<LPALCGETINTEGER64VSOFT>(alcGetProcAddress(device, "alcGetInteger64vSOFT"))) {
            ALCint64SOFT latency_ns = -1;
            get(device, ALC_DEVICE_LATENCY_SOFT, 1, &latency_ns);
            if (latency_ns >= 0) latency_ms = latency_ns / 1e6;
        }
    }
#endif
    if (latency_ms >= 0.0)
        report_info("Audio: OpenAL at ", frequency, " Hz, period of ", period_frames, " samples (",
                    std::round(period_ms * 10.0) / 10.0, " ms), output latency ", std::round(latency_ms * 10.0) / 10.0,
                    " ms");
    else
        report_info("Audio: OpenAL at ", frequency, " Hz, period of ", period_frames, " samples (",
                    std::round(period_ms * 10.0) / 10.0, " ms)");
}

}  // namespace

std::unique_ptr<AudioDevice> open_openal_device(const std::string& device_name) {
    // OpenAL takes a null name as a request for the default device.
    ALCdevice* device = alcOpenDevice(device_name.empty() ? nullptr : device_name.c_str());
    if (!device) return nullptr;
    // Key and value pairs closed by a 0. The refresh is only a request, which is why
    // state_timing() reads back what was granted.
    const ALCint attributes[] = {ALC_REFRESH, REFRESH_HZ, 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    // An implementation that refuses the request (the browser's) still gives its own period.
    if (!context) context = alcCreateContext(device, nullptr);
    if (!context) {
        // No OpenAlDevice exists yet to own the device, so it is closed here.
        alcCloseDevice(device);
        return nullptr;
    }
    state_timing(device);
    // From here the returned object owns both handles and releases them in its destructor.
    return std::make_unique<OpenAlDevice>(device, context);
}

}  // namespace engine
