/*
 * Checks the sound code from its arithmetic up to its choice of output. Volumes are set in
 * decibels, turned into linear gains and multiplied along the chain of buses down to Master. A
 * server settles its output once, as headless, device or silent, and later start calls only report
 * that choice. Streams take samples as floats, as 16-bit integers or from a maker run on first
 * read, and bad input gives an empty or corrected stream instead of a failure. Console lines are
 * captured and counted, because one problem should be reported just once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_player.hpp"
#include "engine/audio/audio_server.hpp"
#include "engine/audio/volume.hpp"
#include "engine/base/console.hpp"
#include "engine/core/scene_tree.hpp"

namespace engine {
namespace {

TEST(AudioVolume, LinearAndDecibelsWithASilenceFloor) {
    struct Case {
        double linear;
        double db;
    };
    // The conversion is 20 * log10(linear), so a tenth of the amplitude is -20 dB. Each pair is
    // checked in both directions.
    for (const Case c : {Case{1.0, 0.0}, Case{0.5, 20.0 * std::log10(0.5)}, Case{0.1, -20.0}, Case{2.0, 20.0 * std::log10(2.0)}})
    {
        EXPECT_NEAR(linear_to_db(c.linear), c.db, 1e-12) << c.linear;
        EXPECT_NEAR(db_to_linear(c.db), c.linear, 1e-12) << c.db;
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A gain of 1e-9 would be -180 dB, which lies below the floor and so reads as silence, just
    // like zero, negative and NaN input.
    for (double silent : {0.0, -1.0, nan, 1e-9}) EXPECT_EQ(linear_to_db(silent), SILENCE_DB) << silent;
    // At or below the floor the gain is exactly zero, not merely tiny, hence the exact comparison.
    for (double silent_db : {SILENCE_DB, -200.0, -std::numeric_limits<double>::infinity(), nan})
        EXPECT_EQ(db_to_linear(silent_db), 0.0) << silent_db;
    // The formula gives 180 dB here, so the result has to come from the upper limit.
    EXPECT_EQ(linear_to_db(1e9), MAX_VOLUME_DB);
}

TEST(AudioBuses, DefaultBusesAndVolumesInDecibels) {
    AudioServer server;
    EXPECT_EQ(server.bus_index("Master"), 0);
    EXPECT_GE(server.bus_index("Music"), 1);
    EXPECT_GE(server.bus_index("SFX"), 1);
    EXPECT_EQ(server.bus_index("music"), -1);  // names are exact
    EXPECT_EQ(server.bus_index("Nope"), -1);

    const int music = server.bus_index("Music");
    server.set_bus_volume_db(music, -6.0);
    EXPECT_DOUBLE_EQ(server.bus_volume_db(music), -6.0);
    server.set_bus_volume_db(0, linear_to_db(0.5));
    // Gains multiply where decibels would add: -6 dB is about 0.501, and half of that through
    // Master is about 0.251.
    EXPECT_NEAR(server.bus_gain("Music"), db_to_linear(-6.0) * 0.5, 1e-12);  // Music feeds Master
    EXPECT_NEAR(server.bus_gain("SFX"), 0.5, 1e-12);
    EXPECT_NEAR(server.bus_gain("Unknown"), 0.5, 1e-12);  // routed to Master

    // NaN leaves the earlier -6 dB in place, while the finite values after it are pulled to the
    // nearest limit.
    server.set_bus_volume_db(music, std::numeric_limits<double>::quiet_NaN());
    EXPECT_DOUBLE_EQ(server.bus_volume_db(music), -6.0);
    server.set_bus_volume_db(music, -1000.0);
    EXPECT_EQ(server.bus_volume_db(music), SILENCE_DB);
    EXPECT_EQ(server.bus_gain("Music"), 0.0);  // a slider at 0 silences its bus
    server.set_bus_volume_db(music, 500.0);
    EXPECT_EQ(server.bus_volume_db(music), MAX_VOLUME_DB);

    server.set_bus_volume_db(99, -3.0);  // bad indices change nothing and read as 0 dB
    server.set_bus_volume_db(-1, -3.0);
    EXPECT_EQ(server.bus_volume_db(99), 0.0);
    EXPECT_EQ(server.bus_name(99), "");
}

TEST(AudioBuses, MuteAndAddedBuses) {
    AudioServer server;
    const int voices = server.add_bus("Voices", "SFX");
    // Adding a name again returns the existing index and keeps its routing: no parent is given
    // here, yet Voices still follows SFX below.
    EXPECT_EQ(server.add_bus("Voices"), voices);
    EXPECT_EQ(server.bus_name(voices), "Voices");
    EXPECT_EQ(server.add_bus(""), -1);
    server.set_bus_volume_db(server.bus_index("SFX"), -20.0);
    // Voices and Master are at 0 dB, so the whole 0.1 comes from the -20 dB set on SFX.
    EXPECT_NEAR(server.bus_gain("Voices"), 0.1, 1e-12);
    server.set_bus_mute(server.bus_index("SFX"), true);
    EXPECT_TRUE(server.is_bus_mute(server.bus_index("SFX")));
    // A mute on a bus also silences what feeds into it, but not its neighbours, so Music stays at
    // full gain until Master itself is muted.
    EXPECT_EQ(server.bus_gain("Voices"), 0.0);
    EXPECT_EQ(server.bus_gain("Music"), 1.0);
    server.set_bus_mute(0, true);
    EXPECT_EQ(server.bus_gain("Music"), 0.0);
}

TEST(AudioOutputChoice, HeadlessIsChosenOnceAndOpensNothing) {
    ConsoleCapture console;
    SceneTree tree;
    auto& server = tree.system<AudioServer>();
    EXPECT_EQ(server.output(), AudioOutput::None);
    EXPECT_EQ(server.start_headless(), AudioOutput::Headless);
    // The output stays as first chosen: asking for a device afterwards returns Headless and opens
    // nothing.
    EXPECT_EQ(server.start_device(), AudioOutput::Headless);  // already started
    EXPECT_FALSE(server.has_device());
    EXPECT_TRUE(console.lines().empty());
}

// A device that will not open leaves the game silent, says so once, and keeps sounds timed.
TEST(AudioOutputChoice, NoDeviceFallsBackToSilenceWithOneLine) {
    ConsoleCapture console;
    SceneTree tree;
    auto& server = tree.system<AudioServer>();
    EXPECT_EQ(server.start_device("Lanekeeper: no such sound device"), AudioOutput::Silent);
    EXPECT_FALSE(server.has_device());
    std::vector<float> samples(8000, 0.25f);
    auto stream = AudioStream::from_float(std::move(samples), 1, 8000);
    int ends = 0;
    // The three players share one stream but each keeps its own time, so there must be three ends
    // and still only one console line.
    for (int i = 0; i < 3; ++i) {
        auto* p = tree.root().emplace_child<AudioPlayer>();
        p->set_stream(stream);
        p->finished.connect(tree.root(), [&] { ++ends; });
        p->play();
    }
    // The stream lasts one second, or 60 frames; the extra frame leaves room for rounding.
    for (int f = 0; f < 61; ++f) tree.step(1.0 / 60.0);
    EXPECT_EQ(ends, 3);
    EXPECT_EQ(console.lines(), std::vector<std::string>{AudioServer::NO_DEVICE_LINE});
    EXPECT_EQ(std::string(AudioServer::NO_DEVICE_LINE), "Audio: no sound device; the game goes on without sound");
}

// Stands in for a sound output: hands out voices and notes what was started on them.
class RecordingDevice final : public AudioDevice {
public:
    // The count is held by reference because the server owns the device, while the test still has
    // to read the number of starts afterwards.
    RecordingDevice(std::string name, int& starts) : name_(std::move(name)), starts_(starts) {}
    std::string name() const override { return name_; }
    // Counting up before returning makes the first voice 1, and no number is handed out twice.
    Voice create_voice() override { return ++voices_; }
    void destroy_voice(Voice) override {}
    bool start(Voice, const std::shared_ptr<const AudioStream>&, std::size_t) override {
        ++starts_;
        return true;
    }
    void stop(Voice) override {}
    void set_held(Voice, bool) override {}
    void set_gain_pitch(Voice, double, double) override {}
    // The device never reports running out, so nothing it says can end a sound during the test.
    bool ran_out(Voice) override { return false; }
    std::size_t position(Voice) override { return 0; }

private:
    std::string name_;
    int& starts_;
    Voice voices_ = 0;
};

// The program decides how a device opens; the server asks once, with the name it was given, and
// the first sound starts the output when nobody chose one.
TEST(AudioOutputChoice, DevicesComeFromTheProgramsOpener) {
    struct Case {
        const char* label;
        bool opens;
        bool start_first;  // start_device before any sound, or let the first sound start it
        AudioOutput output;
        // Names the opener should receive, in order. A single entry in each case also shows that
        // it is asked only once.
        std::vector<std::string> asked;
        std::size_t lines;
    };
    const Case cases[] = {
        {"named device", true, true, AudioOutput::Device, {"Speakers"}, 0},
        {"first sound starts the default", true, false, AudioOutput::Device, {""}, 0},
        {"opener finds nothing", false, true, AudioOutput::Silent, {"Speakers"}, 1},
    };
    for (const Case& c : cases) {
        ConsoleCapture console;
        SceneTree tree;
        auto& server = tree.system<AudioServer>();
        std::vector<std::string> asked;
        int starts = 0;
        server.set_device_opener([&](const std::string& name) -> std::unique_ptr<AudioDevice> {
            asked.push_back(name);
            // A null device is how the opener says that nothing could be opened. The server then
            // turns silent and prints its one line.
            if (!c.opens) return nullptr;
            return std::make_unique<RecordingDevice>("recording:" + name, starts);
        });
        if (c.start_first) server.start_device("Speakers");
        auto* p = tree.root().emplace_child<AudioPlayer>();
        p->set_stream(AudioStream::from_float(std::vector<float>(800, 0.25f), 1, 8000));
        p->play();
        tree.step(1.0 / 60.0);
        // This second request must neither change the output nor reach the opener; if it did,
        // "Other" would appear in asked on the next line.
        EXPECT_EQ(server.start_device("Other"), c.output) << c.label;  // started once only
        EXPECT_EQ(asked, c.asked) << c.label;
        // One play is one start on the device. With no device the sound is only timed, so the
        // count stays at 0.
        EXPECT_EQ(starts, c.opens ? 1 : 0) << c.label;
        EXPECT_EQ(server.device_name(), c.opens ? "recording:" + c.asked.front() : "") << c.label;
        EXPECT_EQ(console.lines().size(), c.lines) << c.label;
    }
}

TEST(AudioStreamShape, BadShapesGiveAnEmptyStreamAndALine) {
    struct Case {
        std::size_t samples;
        int channels;
        int rate;
    };
    // In turn: no channels, too many channels, 101 samples that do not divide into stereo frames,
    // a rate too low and a rate too high.
    for (const Case c : {Case{100, 0, 8000}, Case{100, 3, 8000}, Case{101, 2, 8000}, Case{100, 1, 10},
                         Case{100, 1, 10'000'000}}) {
        ConsoleCapture console;
        auto s = AudioStream::from_float(std::vector<float>(c.samples, 0.1f), c.channels, c.rate);
        // Even a refused stream is a real object, so callers can use it without a null check; it
        // simply has no length.
        EXPECT_TRUE(s->empty());
        EXPECT_EQ(s->duration(), 0.0);
        EXPECT_EQ(console.matching("Audio: ").size(), 1u);
    }
}

TEST(AudioStreamShape, SamplesAreSanitisedAndConverted) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Samples are interleaved, so these four are two stereo frames: the -2.0 is frame 0, channel
    // 1, and the NaN is frame 1, channel 0.
    auto s = AudioStream::from_float({0.5f, -2.0f, nan, 1.0f}, 2, 8000);
    EXPECT_EQ(s->frame_count(), 2u);
    EXPECT_DOUBLE_EQ(s->duration(), 2.0 / 8000);
    EXPECT_EQ(s->sample(0, 1), -1.0f);
    EXPECT_EQ(s->sample(1, 0), 0.0f);
    // Reading past the last frame gives silence.
    EXPECT_EQ(s->sample(9, 0), 0.0f);
    // Floats are scaled by 32767 and rounded: 0.5 gives 16383.5, which becomes 16384, and the
    // clamped -1.0 gives -32767.
    EXPECT_EQ(s->to_int16(), (std::vector<int16_t>{16384, -32767, 0, 32767}));

    auto i = AudioStream::from_int16({-32768, 16384}, 1, 22050);
    EXPECT_EQ(i->format(), SampleFormat::Int16);
    // The way back divides by 32768 instead, so 16384 is exactly 0.5 and -32768 stays within
    // range.
    EXPECT_FLOAT_EQ(i->sample(1, 0), 0.5f);
    EXPECT_EQ(i->byte_size(), 4u);
}

// A deferred maker that returns the wrong amount cannot change the length players were timed by.
TEST(AudioStreamShape, DeferredSamplesKeepTheDeclaredLength) {
    struct Case {
        std::vector<int16_t> made;
        std::vector<int16_t> read;
        std::size_t lines;
    };
    for (const Case& c : {Case{{1, 2, 3, 4}, {1, 2, 3, 4}, 0}, Case{{1, 2}, {1, 2, 0, 0}, 1},
                          Case{{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4}, 1}}) {
        ConsoleCapture console;
        // Two frames of two channels declare four samples. A maker that returns two is filled up
        // with zeros, and one that returns six is cut to the first four.
        auto s = AudioStream::deferred_int16(2, 2, 8000, [&c] { return c.made; });
        EXPECT_EQ(s->frame_count(), 2u);
        // The maker has not run yet, so a wrong amount cannot have been noticed; the line comes
        // with the first read.
        EXPECT_TRUE(console.lines().empty());
        EXPECT_EQ(s->to_int16(), c.read);
        // A second read, by another method, must not repeat the line counted below.
        EXPECT_EQ(s->int16_samples().size(), 4u);
        EXPECT_EQ(console.matching("Audio: ").size(), c.lines);
    }
    ConsoleCapture console;
    // Three channels or a missing maker are refused at creation, before any sample is asked for.
    EXPECT_TRUE(AudioStream::deferred_int16(10, 3, 8000, [] { return std::vector<int16_t>(30); })->empty());
    EXPECT_TRUE(AudioStream::deferred_int16(10, 1, 8000, nullptr)->empty());
}

TEST(AudioStreamShape, BadLoopPointsFallBackToTheWholeStream) {
    auto s = AudioStream::from_float(std::vector<float>(1000, 0.0f), 1, 8000);
    s->set_loop(true, 200, 800);
    EXPECT_FALSE(s->loops_whole());
    EXPECT_EQ(s->loop_begin(), 200u);
    // The stream has 1000 frames. The pairs are an end before its beginning, an end past the last
    // frame, and a beginning at 1000, one past the last frame.
    for (auto [b, e] : std::vector<std::pair<std::size_t, std::size_t>>{{800, 200}, {0, 5000}, {1000, 0}}) {
        // The valid 200..800 region is still set when the first bad pair arrives, so a bad pair
        // must replace the old region and not leave it standing.
        s->set_loop(true, b, e);
        EXPECT_TRUE(s->loops_whole()) << b << ".." << e;
    }
}

}  // namespace
}  // namespace engine
