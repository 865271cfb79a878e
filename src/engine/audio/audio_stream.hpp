// AudioStream: a whole sound held in memory as PCM frames (mono or stereo, 16-bit or float), with
// its rate and optional loop points. Streams are immutable once shared with players. A deferred
// stream knows its length up front and makes its samples on their first read, so a program that
// only keeps time (headless) never pays for them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

enum class SampleFormat : uint8_t { Int16, Float32 };

class AudioStream {
public:
    static constexpr int MIN_RATE = 1000;
    static constexpr int MAX_RATE = 192000;

    // An empty mono stream at 44100 Hz: plays for no time at all.
    AudioStream();

    // Interleaved frames. Bad shapes (channels other than 1 or 2, a rate out of range, a partial
    // last frame) give an empty stream and a console line; float samples are clamped to [-1, 1]
    // with non-finite ones made 0.
    static std::shared_ptr<AudioStream> from_float(std::vector<float> samples, int channels, int sample_rate);
    static std::shared_ptr<AudioStream> from_int16(std::vector<int16_t> samples, int channels, int sample_rate);
    // `frames` frames of 16-bit samples that `make` returns on the first read. A shape the other
    // makers refuse gives an empty stream; samples beyond `frames` are dropped, missing ones are 0.
    static std::shared_ptr<AudioStream> deferred_int16(std::size_t frames, int channels, int sample_rate,
                                                       std::function<std::vector<int16_t>()> make);

    // Stable identity for caches that outlive a stream (device buffers).
    uint64_t id() const { return id_; }
    SampleFormat format() const { return format_; }
    int channels() const { return channels_; }
    int sample_rate() const { return sample_rate_; }
    std::size_t frame_count() const { return frames_; }
    double duration() const { return static_cast<double>(frames_) / sample_rate_; }
    bool empty() const { return frames_ == 0; }
    std::size_t byte_size() const;

    std::span<const float> float_samples() const {
        made();
        return floats_;
    }
    std::span<const int16_t> int16_samples() const {
        made();
        return ints_;
    }
    // One sample in [-1, 1]; out of range reads 0.
    float sample(std::size_t frame, int channel) const;
    // All frames as interleaved 16-bit samples (converted for float streams).
    std::vector<int16_t> to_int16() const;

    // --- looping. The loop runs from loop_begin to loop_end (frames, end exclusive); a player
    // starting before loop_begin plays the intro once. Bad points fall back to the whole stream.
    void set_loop(bool loop, std::size_t begin_frame = 0, std::size_t end_frame = 0);
    bool loop() const { return loop_; }
    std::size_t loop_begin() const { return loop_begin_; }
    std::size_t loop_end() const { return loop_end_; }
    bool loops_whole() const { return loop_begin_ == 0 && loop_end_ == frames_; }

private:
    // Makes a deferred stream's samples once, whichever thread reads first.
    void made() const {
        if (deferred_) std::call_once(made_once_, [this] { make_samples(); });
    }
    void make_samples() const;

    uint64_t id_;
    SampleFormat format_ = SampleFormat::Float32;
    int channels_ = 1;
    int sample_rate_ = 44100;
    std::size_t frames_ = 0;
    std::vector<float> floats_;
    mutable std::vector<int16_t> ints_;
    bool loop_ = false;
    std::size_t loop_begin_ = 0;
    std::size_t loop_end_ = 0;
    bool deferred_ = false;
    mutable std::function<std::vector<int16_t>()> make_;
    mutable std::once_flag made_once_;
};

}  // namespace engine
