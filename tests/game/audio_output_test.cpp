// Sound through the real OpenAL output, captured by its file driver: a test tone at double pitch,
// the shot effect and a stretch of the "Game" track, checked in the written file. A process of
// its own, because the library reads its configuration once per process.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <thread>
#include <vector>

#include "engine/audio/audio_player.hpp"
#include "engine/audio/audio_server.hpp"
#include "engine/audio/openal_device.hpp"
#include "engine/audio/software_mixer.hpp"
#include "engine/core/scene_tree.hpp"
#include "game/sound/catalogue.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// One recording after decoding. The list holds one value per frame and not per sample, so an index
// divided by rate is a time in seconds whatever the number of channels.
struct Wav {
    int rate = 0;
    int channels = 0;
    std::vector<float> mono;  // channels averaged
};

// Copies the bytes, because a chunk may start at any offset and a direct cast could read an
// unaligned address. The caller must see to it that four bytes are there; the value is taken in
// the byte order of the machine.
uint32_t u32(const std::string& b, std::size_t at) {
    uint32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}
uint16_t u16(const std::string& b, std::size_t at) {
    uint16_t v = 0;
    std::memcpy(&v, b.data() + at, 2);
    return v;
}

// PCM 16-bit or float 32-bit, plain or extensible header.
bool read_wav(const std::filesystem::path& path, Wav& out) {
    std::ifstream f(path, std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // The first 12 bytes are the RIFF mark, a size and the WAVE mark; shorter input is refused
    // before anything is read from it.
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return false;
    int format = 0, bits = 0;
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::string id = b.substr(at, 4);
        std::size_t size = u32(b, at + 4);
        const std::size_t body = at + 8;
        if (id == "fmt ") {
            format = u16(b, body);
            out.channels = u16(b, body + 2);
            out.rate = static_cast<int>(u32(b, body + 4));
            bits = u16(b, body + 14);
            // The value 0xFFFE marks the extensible header, where the real format is in the first
            // two bytes of the field at offset 24.
            if (format == 0xFFFE) format = u16(b, body + 24);
        } else if (id == "data") {
            if (size == 0 || body + size > b.size()) size = b.size() - body;  // not finalised
            // The frame size needs the channel count, so the format chunk has to come before the
            // data.
            if (out.channels <= 0) return false;
            const std::size_t frame_bytes = static_cast<std::size_t>(out.channels) * (bits / 8);
            // Goes on only while a whole frame fits, so a cut-off last frame is dropped. With
            // 16-bit stereo a frame is 4 bytes, and 10 bytes of data give 2 frames.
            for (std::size_t p = body; p + frame_bytes <= body + size; p += frame_bytes) {
                float sum = 0.0f;
                for (int c = 0; c < out.channels; ++c) {
                    const std::size_t s = p + static_cast<std::size_t>(c) * (bits / 8);
                    if (format == 1 && bits == 16) sum += static_cast<int16_t>(u16(b, s)) / 32768.0f;
                    else if (format == 3 && bits == 32) {
                        float x = 0.0f;
                        std::memcpy(&x, b.data() + s, 4);
                        sum += x;
                    } else return false;
                }
                out.mono.push_back(sum / static_cast<float>(out.channels));
            }
            return true;
        }
        // Chunks are padded to an even length, and the padding is not part of the size: a chunk of
        // 5 bytes moves on by 6.
        at = body + size + (size & 1);
    }
    return false;
}

// Frame numbers with end one past the last loud frame, so end - begin is the length.
struct Region {
    std::size_t begin = 0, end = 0;
};

// Stretches of sound separated by at least `gap` seconds below the threshold.
std::vector<Region> regions(const Wav& w, float threshold, double gap) {
    std::vector<Region> out;
    const std::size_t gap_frames = static_cast<std::size_t>(gap * w.rate);
    // Starts as if a full gap had just passed, so the first loud frame opens a region; without it
    // out.back() would be called on an empty list.
    std::size_t quiet = gap_frames;
    for (std::size_t i = 0; i < w.mono.size(); ++i) {
        if (std::fabs(w.mono[i]) > threshold) {
            if (quiet >= gap_frames) out.push_back({i, i + 1});
            // Moves the end along with each loud frame. The quiet samples where a wave crosses
            // zero are much shorter than the gap, so they stay inside the region, and silence at
            // the end is not counted.
            out.back().end = i + 1;
            quiet = 0;
        } else {
            ++quiet;
        }
    }
    return out;
}

double seconds(const Region& r, int rate) {
    return static_cast<double>(r.end - r.begin) / rate;
}

TEST(AudioOutput, TonePitchShotAndMusicReachTheRealOutput) {
    testing_support::TempDir dir;
    const auto wav_path = dir / "out.wav";
    // The configuration has to be written and the variables set before the device is opened, since
    // the library reads them only once.
    dir.write("alsoft.conf", "[general]\ndrivers=wave\nfrequency=44100\nchannels=stereo\nsample-type=int16\n"
                             "[wave]\nfile=" + wav_path.string() + "\n");
    ::setenv("ALSOFT_CONF", (dir / "alsoft.conf").c_str(), 1);
    ::setenv("ALSOFT_DRIVERS", "wave", 1);

    std::vector<float> tone(static_cast<std::size_t>(0.6 * 44100));
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.5f * static_cast<float>(std::sin(2.0 * 3.141592653589793 * 440.0 * i / 44100.0));
    auto tone_stream = engine::AudioStream::from_float(std::move(tone), 1, 44100);
    auto shot = game::sound::make_stream("Shot");
    auto music = game::sound::make_stream("Game");

    engine::SceneTree tree;
    auto& server = tree.system<engine::AudioServer>();
    server.set_device_opener(engine::open_openal_device);
    ASSERT_EQ(server.start_device(), engine::AudioOutput::Device);
    auto* player = tree.root().emplace_child<engine::AudioPlayer>("Player");
    bool ended = false;
    player->finished.connect(tree.root(), [&] { ended = true; });

    auto last = Clock::now();
    // Steps the tree by the real time that has passed, for at most limit seconds or until the
    // condition holds, and returns the time taken. As last lives outside, time spent between two
    // calls goes into the next step. A null condition makes it wait for the full limit.
    auto run = [&](double limit, const std::function<bool()>& until) {
        const auto start = Clock::now();
        while (std::chrono::duration<double>(Clock::now() - start).count() < limit && !(until && until())) {
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
            const auto now = Clock::now();
            tree.step(std::chrono::duration<double>(now - last).count());
            last = now;
        }
        return std::chrono::duration<double>(Clock::now() - start).count();
    };

    run(0.3, nullptr);
    player->set_stream(tone_stream);
    player->set_pitch_scale(2.0);
    player->play();
    const double tone_wall = run(3.0, [&] { return ended; });
    ASSERT_TRUE(ended);
    EXPECT_NEAR(tone_wall, 0.3, 0.12);  // 0.6 s at double speed, reported by polling

    // The pauses of 0.4 seconds are twice the gap given to regions(), so the three sounds are
    // found apart from each other.
    run(0.4, nullptr);
    // Without this reset the next wait would end at once on the signal of the tone.
    ended = false;
    player->set_stream(shot);
    player->set_pitch_scale(1.0);
    player->play();
    run(3.0, [&] { return ended; });
    ASSERT_TRUE(ended);

    run(0.4, nullptr);
    player->set_stream(music);
    player->play();
    run(1.0, nullptr);
    EXPECT_TRUE(player->is_playing());
    EXPECT_GT(player->playback_position(), 0.7);
    player->stop();
    run(0.4, nullptr);
    server.shutdown();  // closing the device finishes the file

    Wav wav;
    ASSERT_TRUE(read_wav(wav_path, wav)) << wav_path;
    ASSERT_GT(wav.rate, 0);
    const auto found = regions(wav, 0.004f, 0.2);
    // The checks below use the regions by position: tone, shot, music. A sound that is missing or
    // split in two must stop the test here.
    ASSERT_EQ(found.size(), 3u);

    // The tone: 880 Hz by zero crossings, for half its length.
    const Region& t = found[0];
    std::size_t crossings = 0;
    for (std::size_t i = t.begin + 1; i < t.end; ++i)
        if ((wav.mono[i - 1] < 0.0f) != (wav.mono[i] < 0.0f)) ++crossings;
    // A wave crosses zero twice in each cycle, hence the 2: about 528 crossings in 0.3 seconds
    // give 528 / 0.6 = 880 Hz, double the 440 that was generated.
    const double hz = crossings / (2.0 * seconds(t, wav.rate));
    std::cout << "captured " << wav.mono.size() / static_cast<double>(wav.rate) << " s at " << wav.rate
              << " Hz; tone " << hz << " Hz for " << seconds(t, wav.rate) << " s (reported after " << tone_wall
              << " s); shot " << seconds(found[1], wav.rate) << " s; music " << seconds(found[2], wav.rate)
              << " s\n";
    EXPECT_NEAR(hz, 880.0, 880.0 * 0.03);
    EXPECT_NEAR(seconds(t, wav.rate), 0.3, 0.02);
    // As loud as the engine's own mixing makes it (software_mixer_test): a centred mono source.
    double tone_sum = 0.0;
    for (std::size_t i = t.begin; i < t.end; ++i) tone_sum += wav.mono[i] * wav.mono[i];
    const double tone_rms = std::sqrt(tone_sum / static_cast<double>(t.end - t.begin));
    // The root mean square of a sine is its peak divided by the square root of 2, so 0.5 gives
    // about 0.354, which is then scaled by the gain of a centred mono source.
    EXPECT_NEAR(tone_rms, 0.5 / std::sqrt(2.0) * engine::SoftwareMixer::MONO_SIDE_GAIN, 0.01);

    // The shot: short and audible. The music: the second or so it was allowed, and loud enough.
    EXPECT_NEAR(seconds(found[1], wav.rate), shot->duration(), 0.05);
    // The music is stopped after a wait measured by the clock, so its length gets a wider margin
    // than that of the other two sounds.
    EXPECT_NEAR(seconds(found[2], wav.rate), 1.0, 0.25);
    double sum = 0.0;
    for (std::size_t i = found[2].begin; i < found[2].end; ++i) sum += wav.mono[i] * wav.mono[i];
    EXPECT_GT(std::sqrt(sum / static_cast<double>(found[2].end - found[2].begin)), 0.03);
}

}  // namespace
