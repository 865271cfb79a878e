// AudioServer: the tree's mixer and sound output (tree.system<AudioServer>()). It owns the named
// buses ("Master", "Music", "SFX", more on demand), each with a volume in decibels, a mute switch
// and the bus it feeds, and the output: a device from the program's device opener when one opens,
// otherwise silence with one console line, or headless (no device at all) when the program asks for it. Without a
// device, players keep time by the frame's real delta times their pitch, so runs stay
// deterministic. Each frame it polls every voice (never waiting on the device) and reports the
// end of a track in the frame it happens.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_device.hpp"
#include "engine/audio/audio_stream.hpp"
#include "engine/core/anchor.hpp"
#include "engine/core/scene_tree.hpp"

namespace engine {

class AudioPlayer;

enum class AudioOutput : uint8_t {
    None,      // not started yet: the first sound starts the device output
    Device,    // a real device is open
    Silent,    // no device would open: silence, time kept by the server
    Headless,  // chosen by the program: no device at all, time kept by the server
};

class AudioServer final : public TreeSystem {
public:
    static constexpr const char* NO_DEVICE_LINE = "Audio: no sound device; the game goes on without sound";

    // Opens the device named `device_name` (the system's default when empty); null when none opens.
    using DeviceOpener = std::function<std::unique_ptr<AudioDevice>(const std::string& device_name)>;

    AudioServer();
    ~AudioServer() override;

    // How start_device opens a device (e.g. open_openal_device). Without one, starting a device
    // gives silence.
    void set_device_opener(DeviceOpener opener) { opener_ = std::move(opener); }

    // --- output. Starting is done once; later calls change nothing and return the output in use.
    // `device_name` empty means the system's default device.
    AudioOutput start_device(const std::string& device_name = "");
    AudioOutput start_headless();
    AudioOutput output() const { return output_; }
    bool has_device() const { return device_ != nullptr; }
    std::string device_name() const;
    // Closes the device (a file output is finalised). Players carry on keeping time silently.
    void shutdown();

    // --- buses
    int bus_count() const { return static_cast<int>(buses_.size()); }
    // -1 when there is no bus of that name.
    int bus_index(std::string_view name) const;
    std::string bus_name(int index) const;
    // Adds a bus feeding `send` (Master when that bus does not exist); an existing name keeps its bus.
    int add_bus(std::string name, std::string_view send = "Master");
    // NaN is ignored; values are kept within [SILENCE_DB, MAX_VOLUME_DB]. Bad indices are ignored.
    void set_bus_volume_db(int index, double db);
    double bus_volume_db(int index) const;
    void set_bus_mute(int index, bool mute);
    bool is_bus_mute(int index) const;
    // The linear factor a player on this bus gets from the bus chain (Master last); an unknown
    // name is routed to Master.
    double bus_gain(std::string_view name) const;

    // --- players (AudioPlayer calls these)
    void attach(AudioPlayer& player);
    void detach(AudioPlayer& player);
    void play(AudioPlayer& player, double from_seconds);
    void stop(AudioPlayer& player);
    bool is_playing(const AudioPlayer& player) const;
    double position(const AudioPlayer& player) const;
    // Gain and pitch reach the device at once (a pitch fall is heard as it happens).
    void refresh(AudioPlayer& player);

    void process_step(SceneTree& tree, double delta, double real_delta) override;
    void node_exiting(Node& node) override;

private:
    struct Bus {
        std::string name;
        double volume_db = 0.0;
        bool mute = false;
        int send = -1;  // -1: feeds the output
    };
    struct Voice {
        Handle<Node> player;
        AudioDevice::Voice device_voice = 0;
        std::shared_ptr<const AudioStream> stream;
        bool playing = false;
        bool held = false;
        double clock = 0.0;  // frames, when the server keeps time
        uint64_t started_frame = UINT64_MAX;
        uint64_t order = 0;  // attach order: ends of one frame are reported in it
    };

    Voice* voice_of(const AudioPlayer& player);
    const Voice* voice_of(const AudioPlayer& player) const;
    void ensure_started();
    double gain_of(const AudioPlayer& player) const;
    // Advances a voice that keeps its own time; true when it reached the end.
    bool advance_clock(Voice& voice, double seconds);

    AudioOutput output_ = AudioOutput::None;
    DeviceOpener opener_;
    std::unique_ptr<AudioDevice> device_;
    std::vector<Bus> buses_;
    std::unordered_map<const AudioPlayer*, Voice> voices_;
    uint64_t next_order_ = 0;
    // The voices that ended in a step, kept between steps so reporting them allocates nothing.
    std::vector<std::pair<uint64_t, Handle<Node>>> ended_;
};

}  // namespace engine
