// The Windows sound outputs as the game opens them: WASAPI first, waveOut when it is missing, and
// silence with the time kept when neither opens (Wine without a sound card). Whichever it is, a
// shot-length sound ends on time and the game plays on.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "engine/audio/audio_player.hpp"
#include "engine/audio/audio_server.hpp"
#include "engine/audio/wasapi_device.hpp"
#include "engine/core/scene_tree.hpp"

namespace engine {
namespace {

TEST(WindowsOutput, WasapiOrWaveOutOrSilenceAndASoundEndsOnTime) {
    SceneTree tree;
    auto& server = tree.system<AudioServer>();
    server.set_device_opener(open_windows_sound_device);
    const AudioOutput output = server.start_device();
    ASSERT_TRUE(output == AudioOutput::Device || output == AudioOutput::Silent);
    if (output == AudioOutput::Device) std::printf("output: %s\n", server.device_name().c_str());
    std::vector<float> samples(4410, 0.25f);  // 0.1 s
    auto* player = tree.root().emplace_child<AudioPlayer>("Shot");
    player->set_stream(AudioStream::from_float(std::move(samples), 1, 44100));
    bool ended = false;
    player->finished.connect(tree.root(), [&] { ended = true; });
    player->play();
    for (int frame = 0; frame < 60 && !ended; ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
        tree.step(1.0 / 60.0);
    }
    EXPECT_TRUE(ended);
    server.shutdown();
}

}  // namespace
}  // namespace engine
