// Press to sound: the shot effect started from frames of a 60 Hz loop through the real OpenAL
// output, whose file driver captures what would have reached the speakers. For each shot, the time
// from its frame to the first sample of it in the capture, on the capture's own clock: the
// device's sample clock read in the frame, against the shot's first sample. A real output adds its
// stated latency (what it keeps queued) on top; the device prints its rate, period and that
// latency itself, as the game does with --verbose.
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_player.hpp"
#include "engine/audio/audio_server.hpp"
#include "engine/audio/openal_device.hpp"
#include "engine/base/console.hpp"
#include "engine/core/scene_tree.hpp"
#include "game/sound/catalogue.hpp"

namespace {

constexpr int RATE = 48000;
constexpr int SHOTS = 20;
constexpr int FRAMES_BETWEEN_SHOTS = 24;  // 0.4 s: each shot ends before the next
constexpr double GOAL_BEYOND_OUTPUT_MS = 20.0;
constexpr float THRESHOLD = 0.002f;

double now_s() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Seconds of sound the current device has mixed so far; negative when it cannot say.
double device_clock_s() {
    ALCdevice* device = alcGetContextsDevice(alcGetCurrentContext());
    if (!device || alcIsExtensionPresent(device, "ALC_SOFT_device_clock") != ALC_TRUE) return -1.0;
    const auto get = reinterpret_cast<LPALCGETINTEGER64VSOFT>(alcGetProcAddress(device, "alcGetInteger64vSOFT"));
    if (!get) return -1.0;
    ALCint64SOFT ns = -1;
    get(device, ALC_DEVICE_CLOCK_SOFT, 1, &ns);
    return ns < 0 ? -1.0 : static_cast<double>(ns) / 1e9;
}

// The capture as configured below: 16-bit stereo; the left channel is enough.
std::vector<float> read_capture(const std::filesystem::path& path) {
    std::ifstream f(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    const std::size_t data = bytes.find("data");
    std::vector<float> left;
    if (data == std::string::npos) return left;
    for (std::size_t at = data + 8; at + 4 <= bytes.size(); at += 4) {
        int16_t v = 0;
        std::memcpy(&v, bytes.data() + at, 2);
        left.push_back(v / 32768.0f);
    }
    return left;
}

// First samples of sounds that follow at least `quiet` seconds of silence.
std::vector<std::size_t> onsets(const std::vector<float>& samples, double quiet) {
    std::vector<std::size_t> out;
    const auto gap = static_cast<std::size_t>(quiet * RATE);
    std::size_t silent = gap;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (std::fabs(samples[i]) <= THRESHOLD) {
            ++silent;
            continue;
        }
        if (silent >= gap) out.push_back(i);
        silent = 0;
    }
    return out;
}

}  // namespace

int main() {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "lanekeeper-sound-latency";
    std::filesystem::create_directories(dir);
    const std::filesystem::path wav = dir / "out.wav";
    std::ofstream(dir / "alsoft.conf") << "[general]\ndrivers=wave\nfrequency=" << RATE
                                       << "\nchannels=stereo\nsample-type=int16\n[wave]\nfile=" << wav.string() << "\n";
    setenv("ALSOFT_CONF", (dir / "alsoft.conf").c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
    engine::console::set_verbose(true);

    engine::SceneTree tree;
    auto& server = tree.system<engine::AudioServer>();
    server.set_device_opener(engine::open_openal_device);
    if (server.start_device() != engine::AudioOutput::Device) {
        std::fprintf(stderr, "sound_latency: the file output did not open\n");
        return 1;
    }
    auto* player = tree.root().emplace_child<engine::AudioPlayer>("Shot");
    player->set_stream(game::sound::make_stream("Shot"));

    std::vector<double> fired;
    double due = now_s();
    for (int frame = 1; frame <= (SHOTS + 1) * FRAMES_BETWEEN_SHOTS; ++frame) {
        due += 1.0 / 60.0;
        std::this_thread::sleep_until(std::chrono::steady_clock::time_point(
            std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(due))));
        if (frame % FRAMES_BETWEEN_SHOTS == 0 && static_cast<int>(fired.size()) < SHOTS) {
            fired.push_back(device_clock_s());
            player->play();
        }
        tree.step(1.0 / 60.0);
    }
    server.shutdown();  // closing the device finishes the file

    const std::vector<std::size_t> found = onsets(read_capture(wav), 0.1);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    if (found.size() != fired.size()) {
        std::printf("press to sound: %zu shots fired, %zu found in the capture\n", fired.size(), found.size());
        return 1;
    }
    if (std::any_of(fired.begin(), fired.end(), [](double t) { return t < 0.0; })) {
        std::printf("frame to sound: the output has no sample clock to measure against\n");
        return 1;
    }
    std::vector<double> ms;
    for (std::size_t i = 0; i < fired.size(); ++i)
        ms.push_back((static_cast<double>(found[i]) / RATE - fired[i]) * 1000.0);
    std::sort(ms.begin(), ms.end());
    std::fflush(stderr);
    std::printf(
        "frame to sound in the capture: p50 %.1f max %.1f ms over %zu shots (goal: at most %.0f ms beyond "
        "the output's stated latency)\n",
        ms[ms.size() / 2], ms.back(), ms.size(), GOAL_BEYOND_OUTPUT_MS);
    return 0;
}
