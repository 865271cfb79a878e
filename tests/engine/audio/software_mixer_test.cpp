// The engine's own mixing (the Windows output's), driven through the AudioServer as the game
// drives it: players with pitch on buses in decibels, mixed block by block as an output thread
// would pull them. Pitch and loudness are checked as the OpenAL output test checks them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/audio_player.hpp"
#include "engine/audio/audio_server.hpp"
#include "engine/audio/software_mixer.hpp"
#include "engine/audio/volume.hpp"
#include "engine/core/scene_tree.hpp"

namespace engine {
namespace {

constexpr int RATE = 44100;
constexpr double PI = 3.141592653589793;

std::shared_ptr<AudioStream> tone(double hz, double seconds, float amplitude = 0.5f, int rate = RATE) {
    std::vector<float> s(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = amplitude * static_cast<float>(std::sin(2.0 * PI * hz * i / rate));
    return AudioStream::from_float(std::move(s), 1, rate);
}

// A tree whose server mixes through a SoftwareMixer; step() advances one 60 Hz frame and mixes
// the frame's samples, keeping the left side.
struct MixedTree {
    SceneTree tree;
    SoftwareMixer* mixer = nullptr;
    std::vector<float> left;

    MixedTree() {
        auto& server = tree.system<AudioServer>();
        server.set_device_opener([this](const std::string&) -> std::unique_ptr<AudioDevice> {
            auto m = std::make_unique<SoftwareMixer>(RATE);
            mixer = m.get();
            return m;
        });
        server.start_device();
    }
    AudioServer& server() { return tree.system<AudioServer>(); }
    void step() {
        tree.step(1.0 / 60.0);
        std::vector<float> block(RATE / 60 * SoftwareMixer::CHANNELS);
        mixer->mix(block);
        for (std::size_t i = 0; i < block.size(); i += SoftwareMixer::CHANNELS) left.push_back(block[i]);
    }
};

struct Heard {
    double seconds = 0.0;  // from the first to the last sample above the threshold
    double hz = 0.0;       // by zero crossings within that stretch
    double rms = 0.0;
};

Heard listen(const std::vector<float>& s) {
    std::size_t first = s.size(), last = 0;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (std::fabs(s[i]) > 0.004f) {
            first = std::min(first, i);
            last = i + 1;
        }
    Heard h;
    if (first >= last) return h;
    std::size_t crossings = 0;
    double sum = 0.0;
    for (std::size_t i = first; i < last; ++i) {
        if (i > first && (s[i - 1] < 0.0f) != (s[i] < 0.0f)) ++crossings;
        sum += s[i] * s[i];
    }
    h.seconds = static_cast<double>(last - first) / RATE;
    h.hz = crossings / (2.0 * h.seconds);
    h.rms = std::sqrt(sum / static_cast<double>(last - first));
    return h;
}

TEST(SoftwareMixer, PitchScalesFrequencyAndLengthAndBusesScaleLoudness) {
    struct Case {
        double pitch;
        double sfx_db;
        double master_db;
    };
    const Case cases[] = {{1.0, 0.0, 0.0}, {2.0, 0.0, 0.0}, {0.5, 0.0, 0.0}, {1.0, -6.0, 0.0}, {1.5, -12.0, -3.0}};
    for (const Case& c : cases) {
        MixedTree t;
        t.server().set_bus_volume_db(t.server().bus_index("SFX"), c.sfx_db);
        t.server().set_bus_volume_db(t.server().bus_index("Master"), c.master_db);
        auto* p = t.tree.root().emplace_child<AudioPlayer>();
        p->set_bus("SFX");
        p->set_stream(tone(440.0, 0.6));
        p->set_pitch_scale(c.pitch);
        bool ended = false;
        p->finished.connect(t.tree.root(), [&] { ended = true; });
        p->play();
        for (int f = 0; f < 150 && !ended; ++f) t.step();
        for (int f = 0; f < 3; ++f) t.step();
        const Heard h = listen(t.left);
        const double gain = db_to_linear(c.sfx_db + c.master_db);
        EXPECT_TRUE(ended) << c.pitch;
        EXPECT_NEAR(h.hz, 440.0 * c.pitch, 440.0 * c.pitch * 0.01) << c.pitch;
        EXPECT_NEAR(h.seconds, 0.6 / c.pitch, 0.01) << c.pitch;
        // A sine of amplitude A has an RMS of A / sqrt(2); mono reaches each side at MONO_SIDE_GAIN.
        EXPECT_NEAR(h.rms, 0.5 / std::sqrt(2.0) * SoftwareMixer::MONO_SIDE_GAIN * gain, 0.01 * gain) << c.sfx_db;
    }
}

TEST(SoftwareMixer, OtherStreamRatesAreResampledToTheOutput) {
    MixedTree t;
    auto* p = t.tree.root().emplace_child<AudioPlayer>();
    p->set_stream(tone(300.0, 0.5, 0.5f, 22050));
    p->play();
    for (int f = 0; f < 40; ++f) t.step();
    const Heard h = listen(t.left);
    EXPECT_NEAR(h.hz, 300.0, 3.0);
    EXPECT_NEAR(h.seconds, 0.5, 0.01);
}

// Direct use of the mixer: what the server never asks of it must still hold.
TEST(SoftwareMixer, VoicesSumStereoSidesHoldLoopAndClamp) {
    SoftwareMixer m(8000);
    std::vector<float> out(16);

    // Stereo keeps its sides apart; two voices add up and the sum is kept within [-1, 1].
    const auto stereo = AudioStream::from_float({0.25f, -0.5f, 0.25f, -0.5f, 0.25f, -0.5f, 0.25f, -0.5f, 0.25f, -0.5f,
                                                 0.25f, -0.5f, 0.25f, -0.5f, 0.25f, -0.5f},
                                                2, 8000);
    const auto loud = AudioStream::from_float(std::vector<float>(8, 1.0f), 1, 8000);
    const auto a = m.create_voice(), b = m.create_voice();
    ASSERT_NE(a, 0u);
    ASSERT_NE(a, b);
    ASSERT_TRUE(m.start(a, stereo, 0));
    m.mix(out);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    EXPECT_FLOAT_EQ(out[1], -0.5f);
    EXPECT_TRUE(m.ran_out(a));  // in the block that played its last frame
    EXPECT_EQ(m.position(a), 0u);

    ASSERT_TRUE(m.start(a, stereo, 0));
    ASSERT_TRUE(m.start(b, loud, 0));
    m.mix(out);
    EXPECT_FLOAT_EQ(out[0], 0.25f + static_cast<float>(SoftwareMixer::MONO_SIDE_GAIN));
    m.set_gain_pitch(b, 4.0, 1.0);
    ASSERT_TRUE(m.start(b, loud, 0));
    m.mix(out);
    EXPECT_FLOAT_EQ(out[0], 1.0f);

    // A held voice is silent and keeps its place.
    m.stop(a);
    ASSERT_TRUE(m.start(b, loud, 2));
    m.set_held(b, true);
    m.mix(out);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    EXPECT_EQ(m.position(b), 2u);
    EXPECT_FALSE(m.ran_out(b));

    // Loop points: the intro once, then only the loop, never running out.
    std::vector<float> ramp(10);
    for (int i = 0; i < 10; ++i) ramp[static_cast<std::size_t>(i)] = 0.05f * static_cast<float>(i);
    auto looped = AudioStream::from_float(ramp, 1, 8000);
    looped->set_loop(true, 4, 8);
    m.set_gain_pitch(b, 1.0 / SoftwareMixer::MONO_SIDE_GAIN, 1.0);
    ASSERT_TRUE(m.start(b, looped, 0));
    std::vector<float> twelve(24);
    m.mix(twelve);
    const int expected[] = {0, 1, 2, 3, 4, 5, 6, 7, 4, 5, 6, 7};
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(twelve[static_cast<std::size_t>(i) * 2], 0.05f * expected[i], 1e-6) << i;
    EXPECT_FALSE(m.ran_out(b));

    // Bad calls change nothing.
    EXPECT_FALSE(m.start(99, loud, 0));
    EXPECT_FALSE(m.start(b, AudioStream::from_float({}, 1, 8000), 0));
    m.set_gain_pitch(b, std::nan(""), std::nan(""));
    m.destroy_voice(99);
    EXPECT_EQ(m.position(99), 0u);
}

}  // namespace
}  // namespace engine
