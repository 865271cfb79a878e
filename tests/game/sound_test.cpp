// The game's synthesised sounds: present, audible, unclipped, the right length, deterministic,
// quick to make, and music whose end flows into its beginning.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "engine/base/console.hpp"
#include "game/sound/catalogue.hpp"
#include "game/sound/sequencer.hpp"

namespace game::sound {
namespace {

// One reading for the whole stream: rms pools the squares of the channels, while peak and the
// longest flat top are the worst found in a single channel.
struct Levels {
    double rms = 0.0;
    double peak = 0.0;
    std::size_t longest_flat_top = 0;  // equal consecutive samples near full scale: clipping
};

Levels levels_of(const engine::AudioStream& s) {
    Levels l;
    double sum = 0.0;
    for (int c = 0; c < s.channels(); ++c) {
        std::size_t run = 0;
        // Outside full scale, so the first sample of a channel has no predecessor to equal. Both
        // run and last restart per channel; a run cannot carry over from left to right.
        float last = 2.0f;
        for (std::size_t i = 0; i < s.frame_count(); ++i) {
            const float x = s.sample(i, c);
            sum += static_cast<double>(x) * x;
            l.peak = std::max(l.peak, static_cast<double>(std::fabs(x)));
            // Counts repeats, not samples: 0.95, 0.95, 0.95 gives 0, 1, 2. The test's limit of
            // under 2 therefore accepts two equal samples in a row but not three. Anything at or
            // below 0.9 resets the run, so silence and quiet plateaus do not count.
            run = (std::fabs(x) > 0.9f && x == last) ? run + 1 : 0;
            l.longest_flat_top = std::max(l.longest_flat_top, run);
            last = x;
        }
    }
    // The floor of 1 keeps an empty stream from dividing by zero; its rms is then 0, which fails
    // the audibility check.
    l.rms = std::sqrt(sum / static_cast<double>(std::max<std::size_t>(1, s.frame_count() * s.channels())));
    return l;
}

// Energy share below ~150 Hz and above ~5 kHz, by one-pole filters.
std::pair<double, double> band_shares(const engine::AudioStream& s) {
    double low = 0.0, high = 0.0, all = 0.0, lp = 0.0, hp_lp = 0.0;
    // Each filter moves its state this fraction of the way towards the sample. At a rate of 44100,
    // for example, it is about 0.021 for 150 Hz and 0.51 for 5 kHz.
    const double a_low = 1.0 - std::exp(-2.0 * 3.14159265 * 150.0 / s.sample_rate());
    const double a_high = 1.0 - std::exp(-2.0 * 3.14159265 * 5000.0 / s.sample_rate());
    for (std::size_t i = 0; i < s.frame_count(); ++i) {
        const double x = s.sample(i, 0);
        lp += a_low * (x - lp);
        hp_lp += a_high * (x - hp_lp);
        // What the 5 kHz low-pass leaves behind is the top. One-pole slopes are gentle, so the two
        // shares are not exact bands and need not add up to one with the middle.
        const double hp = x - hp_lp;
        low += lp * lp;
        high += hp * hp;
        all += x * x;
    }
    // Silence gives 0/0, a NaN, which fails the greater-than expectations of the caller. The
    // shares come from channel 0 alone.
    return {low / all, high / all};
}

// What is demanded of one sound; both limits of the length are inclusive.
struct Expect {
    const char* name;
    int channels;
    double min_seconds;
    double max_seconds;
};
// The order matters: made() is filled in parallel with this table, and the music tests pick Menu
// and Game by their indices 4 and 5. A row inserted before them shifts those.
constexpr Expect EXPECTED[] = {
    {"Shot", 1, 0.1, 0.3},   {"PowerUp", 1, 0.5, 2.0}, {"Death", 1, 0.6, 2.5},     {"Error", 1, 0.1, 0.4},
    {"Menu", 2, 45.0, 90.0}, {"Game", 2, 45.0, 90.0},  {"Milestone", 1, 0.3, 1.0},
};

class Sounds : public ::testing::Test {
protected:
    // gtest runs this once before the suite's first test, so the costly streams are shared and the
    // time covers the whole table. The tests must leave the streams unchanged.
    static void SetUpTestSuite() {
        const auto t0 = std::chrono::steady_clock::now();
        for (const Expect& e : EXPECTED) made().emplace_back(make_stream(e.name));
        generation_ms() = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    // A null result is stored too, which keeps the indices in step with EXPECTED; the first test
    // asserts on each entry before using it.
    static std::vector<std::shared_ptr<engine::AudioStream>>& made() {
        static std::vector<std::shared_ptr<engine::AudioStream>> v;
        return v;
    }
    static double& generation_ms() {
        static double ms = 0.0;
        return ms;
    }
};

TEST_F(Sounds, EveryEffectAndTrackIsAudibleUnclippedAndTheRightLength) {
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < std::size(EXPECTED); ++i) {
        const Expect& e = EXPECTED[i];
        SCOPED_TRACE(e.name);
        ASSERT_TRUE(made()[i]);
        const engine::AudioStream& s = *made()[i];
        EXPECT_EQ(s.channels(), e.channels);
        EXPECT_GE(s.duration(), e.min_seconds);
        EXPECT_LE(s.duration(), e.max_seconds);
        const Levels l = levels_of(s);
        EXPECT_GT(l.rms, 0.05);
        // Together with the next line this holds the peak between 0.5 and 0.99: loud enough, yet
        // short of full scale.
        EXPECT_LT(l.peak, 0.99);
        EXPECT_GT(l.peak, 0.5);  // normalised
        EXPECT_LT(l.longest_flat_top, 2u);
        bytes += s.byte_size();
        std::cout << e.name << ": " << s.duration() << " s, " << s.byte_size() / 1024 << " KiB, rms " << l.rms
                  << ", peak " << l.peak << "\n";
    }
    std::cout << "all sounds made in " << generation_ms() << " ms, " << bytes / 1024 << " KiB\n";
    RecordProperty("generation_ms", std::to_string(generation_ms()));
}

// Melody, bass and drums each leave their mark: a deep low end and a bright top.
TEST_F(Sounds, MusicHasLowEndAndTop) {
    for (std::size_t i = 4; i < 6; ++i) {
        SCOPED_TRACE(EXPECTED[i].name);
        const auto [low, high] = band_shares(*made()[i]);
        EXPECT_GT(low, 0.1);
        EXPECT_GT(high, 0.001);
    }
}

TEST_F(Sounds, MusicLoopsSeamlessly) {
    for (std::size_t i = 4; i < 6; ++i) {
        const engine::AudioStream& s = *made()[i];
        SCOPED_TRACE(EXPECTED[i].name);
        EXPECT_TRUE(s.loop());
        EXPECT_TRUE(s.loops_whole());
        const std::size_t n = s.frame_count();
        for (int c = 0; c < 2; ++c) {
            // The step across the loop point is no larger than steps nearby: no click, no cut.
            double local = 0.0;
            // Takes the largest of the 199 steps at either end as the yardstick. The last access
            // is n - 200, so a track needs at least 200 frames, far fewer than 45 seconds hold.
            for (std::size_t k = 1; k < 200; ++k) {
                local = std::max(local, static_cast<double>(std::fabs(s.sample(k, c) - s.sample(k - 1, c))));
                local = std::max(local, static_cast<double>(std::fabs(s.sample(n - k, c) - s.sample(n - k - 1, c))));
            }
            const double across = std::fabs(s.sample(0, c) - s.sample(n - 1, c));
            // The small constant covers a track that is silent around the loop point, where local
            // is 0 and a bare factor would demand exact equality.
            EXPECT_LE(across, 1.5 * local + 1e-4) << "channel " << c;
        }
    }
    EXPECT_FALSE(make_stream("Menu", false)->loop());
}

// A note ringing past the end of a looping sequence continues at its beginning.
TEST(Sequencer, TailsWrapIntoTheBeginningOfALoop) {
    Sequence seq(120.0, 1);
    seq.mix[static_cast<int>(Instrument::Pad)] = {1.0f, 0.0f, false};
    // The sequence holds just this one late note, so sound in its first tenth can only be a tail
    // carried round from the end.
    seq.melody(Instrument::Pad, 12.0, "A3:4", 1.0f, 0.0f, 0, 1.0);  // held to the very end
    const StereoBuffer looped = seq.render(true);
    const StereoBuffer once = seq.render(false);
    auto energy = [](const StereoBuffer& b, std::size_t from, std::size_t to) {
        double e = 0.0;
        for (std::size_t i = from; i < to; ++i) e += b.left[i] * b.left[i];
        return e;
    };
    const std::size_t tenth = seq.frames() / 10;
    EXPECT_GT(energy(looped, 0, tenth), 1.0);
    // Exactly zero: without looping nothing at all is written there, not even a faint tail.
    EXPECT_EQ(energy(once, 0, tenth), 0.0);
    // First and last samples are neighbours when the buffer repeats, so their difference is the
    // step heard at the seam.
    EXPECT_LT(std::fabs(looped.left[0] - looped.left.back()), 0.05);
}

TEST(Sequencer, NoteAndChordNames) {
    struct Case {
        const char* name;
        int midi;
    };
    // The number is 12 x (octave + 1) plus the semitone, so F#3 is 48 + 6 = 54. The accidental is
    // applied after the octave: Cb4 is 60 - 1 = 59. A letter outside A to G, a missing octave,
    // trailing text and an empty name give -1.
    for (const Case c : {Case{"C4", 60}, Case{"A4", 69}, Case{"F#3", 54}, Case{"Bb5", 82}, Case{"G#5", 80},
                         Case{"Cb4", 59}, Case{"H4", -1}, Case{"C", -1}, Case{"C4x", -1}, Case{"", -1}})
        EXPECT_EQ(note_number(c.name), c.midi) << c.name;
    // The second argument is the lowest note allowed, and the chord's tones are stacked upwards
    // from it. Fmaj7 from 52 therefore starts on its E, 52, below the root at 53.
    EXPECT_EQ(chord_notes("Am", 57), (std::vector<int>{57, 60, 64}));
    EXPECT_EQ(chord_notes("Fmaj7", 52), (std::vector<int>{52, 53, 57, 60}));
    EXPECT_EQ(chord_notes("E7", 52), (std::vector<int>{52, 56, 59, 62}));
    EXPECT_EQ(chord_notes("Gsus4", 55), (std::vector<int>{55, 60, 62}));
    EXPECT_TRUE(chord_notes("Xm", 50).empty());
    EXPECT_EQ(chord_root("Am", 33), 33);
    // The root is the first one at or above the limit: the G at 31 is too low for 33, so 31 + 12 =
    // 43.
    EXPECT_EQ(chord_root("G", 33), 43);
}

TEST(SoundCatalogueTest, MadeOnceDeterministicAndUnknownNamesGiveNothing) {
    SoundCatalogue catalogue;
    const auto a = catalogue.get("Shot");
    EXPECT_EQ(catalogue.get("Shot"), a);
    EXPECT_EQ(catalogue.get("Nope"), nullptr);
    EXPECT_EQ(make_stream("shot"), nullptr);  // names are exact
    const auto again = make_stream("Shot");
    // Must hold before the comparison below, which reads as many samples from the second stream as
    // the first one has.
    ASSERT_EQ(again->frame_count(), a->frame_count());
    EXPECT_TRUE(std::equal(a->float_samples().begin(), a->float_samples().end(), again->float_samples().begin()));
    const auto g1 = make_stream("Game");
    const auto g2 = make_stream("Game");
    EXPECT_TRUE(std::equal(g1->int16_samples().begin(), g1->int16_samples().end(), g2->int16_samples().begin()));
}

// A headless run's stand-ins keep each effect's length and format, so players end when the real
// sound would; they are silent, and only effects have them.
TEST(SilentEffects, MatchTheirEffectsLengthAndAreSilent) {
    for (const char* name : {"Shot", "PowerUp", "Death", "Error", "Milestone"}) {
        const auto real = make_stream(name);
        const auto silent = make_silent_effect(name);
        ASSERT_TRUE(real && silent) << name;
        EXPECT_EQ(silent->frame_count(), real->frame_count()) << name;
        EXPECT_EQ(silent->channels(), real->channels()) << name;
        // With equal frame counts, an equal duration also means an equal sample rate.
        EXPECT_EQ(silent->duration(), real->duration()) << name;
        const auto samples = silent->float_samples();
        EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](float x) { return x == 0.0f; })) << name;
    }
    for (const char* name : {"Menu", "Game", "", "shot"}) EXPECT_EQ(make_silent_effect(name), nullptr) << name;
}

}  // namespace
}  // namespace game::sound
