/*
 * Builds PCM streams through three makers that check the shape first and return the default empty
 * stream when it is refused, so callers never get null. Samples live in the float or the 16-bit
 * vector, according to the format. A deferred stream keeps a callback instead; whatever reads
 * samples calls made() first, which runs make_samples() once, while length and rate are known
 * without it.
 */
#include "engine/audio/audio_stream.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/base/console.hpp"

namespace engine {

namespace {

// Ids start at 1 and are not reused, also across threads, so a buffer cached under a dead stream's
// id is not mistaken for a new stream's.
uint64_t next_stream_id() {
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}

bool shape_ok(std::size_t samples, int channels, int rate) {
    if (channels != 1 && channels != 2) {
        report_warning("Audio: stream rejected, invalid channel count: ", channels);
        return false;
    }
    if (rate < AudioStream::MIN_RATE || rate > AudioStream::MAX_RATE) {
        report_warning("Audio: stream rejected, invalid sample rate: ", rate);
        return false;
    }
    // The channel check above rules out a division by zero here. Five stereo samples leave half a
    // frame over and are refused.
    if (samples % static_cast<std::size_t>(channels) != 0) {
        report_warning("Audio: stream rejected, incomplete samples: ", samples);
        return false;
    }
    return true;
}

}  // namespace

AudioStream::AudioStream() : id_(next_stream_id()) {}

std::shared_ptr<AudioStream> AudioStream::from_float(std::vector<float> samples, int channels, int sample_rate) {
    auto s = std::make_shared<AudioStream>();
    if (!shape_ok(samples.size(), channels, sample_rate)) return s;
    for (float& v : samples) v = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
    s->format_ = SampleFormat::Float32;
    s->channels_ = channels;
    s->sample_rate_ = sample_rate;
    s->frames_ = samples.size() / static_cast<std::size_t>(channels);
    s->floats_ = std::move(samples);
    s->loop_end_ = s->frames_;
    return s;
}

std::shared_ptr<AudioStream> AudioStream::from_int16(std::vector<int16_t> samples, int channels, int sample_rate) {
    auto s = std::make_shared<AudioStream>();
    if (!shape_ok(samples.size(), channels, sample_rate)) return s;
    s->format_ = SampleFormat::Int16;
    s->channels_ = channels;
    s->sample_rate_ = sample_rate;
    s->frames_ = samples.size() / static_cast<std::size_t>(channels);
    s->ints_ = std::move(samples);
    s->loop_end_ = s->frames_;
    return s;
}

std::shared_ptr<AudioStream> AudioStream::deferred_int16(std::size_t frames, int channels, int sample_rate,
                                                         std::function<std::vector<int16_t>()> make) {
    auto s = std::make_shared<AudioStream>();
    // There are no samples to count yet, so 0 passes the whole-frame test and only channels and
    // rate are judged.
    if (!make || !shape_ok(0, channels, sample_rate)) return s;
    s->format_ = SampleFormat::Int16;
    s->channels_ = channels;
    s->sample_rate_ = sample_rate;
    s->frames_ = frames;
    s->loop_end_ = frames;
    s->make_ = std::move(make);
    s->deferred_ = true;
    return s;
}

void AudioStream::make_samples() const {
    std::vector<int16_t> samples = make_();
    // Dropping the callback frees what it captured. It comes after the call, so if make_ throws,
    // call_once lets the next read try again.
    make_ = nullptr;
    const std::size_t want = frames_ * static_cast<std::size_t>(channels_);
    if (samples.size() != want) {
        report_warning("Audio: stream deferred with ", samples.size(), " samples instead of ", want);
        samples.resize(want, 0);
    }
    ints_ = std::move(samples);
}

std::size_t AudioStream::byte_size() const {
    made();
    return floats_.size() * sizeof(float) + ints_.size() * sizeof(int16_t);
}

float AudioStream::sample(std::size_t frame, int channel) const {
    made();
    if (frame >= frames_ || channel < 0 || channel >= channels_) return 0.0f;
    // Interleaved index: frame 3, channel 1 of a stereo stream is 3 * 2 + 1 = 7.
    const std::size_t i = frame * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(channel);
    if (format_ == SampleFormat::Float32) return floats_[i];
    return static_cast<float>(ints_[i]) / 32768.0f;
}

std::vector<int16_t> AudioStream::to_int16() const {
    made();
    if (format_ == SampleFormat::Int16) return ints_;
    std::vector<int16_t> out(floats_.size());
    // Scaling by 32767 keeps 1.0 within int16_t; 0.5 gives 16383.5 and rounds to 16384.
    for (std::size_t i = 0; i < floats_.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(std::clamp(floats_[i], -1.0f, 1.0f) * 32767.0f));
    return out;
}

void AudioStream::set_loop(bool loop, std::size_t begin_frame, std::size_t end_frame) {
    loop_ = loop;
    if (end_frame == 0) end_frame = frames_;
    // With 1000 frames, a loop of 800 to 500 or 0 to 1200 becomes 0 to 1000, so a stream that has
    // frames never gets an empty loop.
    if (begin_frame >= end_frame || end_frame > frames_) {
        begin_frame = 0;
        end_frame = frames_;
    }
    loop_begin_ = begin_frame;
    loop_end_ = end_frame;
}

}  // namespace engine
