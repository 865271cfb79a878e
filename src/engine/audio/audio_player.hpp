// AudioPlayer: a node that plays one stream on a bus, with its own volume and pitch, and reports
// when a track that does not loop reaches its end (`finished`; stopping is not an end).
// Pause: a player follows its process mode like any node. While its node would not process (the
// tree paused and the player pausable), the sound holds where it is and resumes from there; a
// player under a node that runs always keeps playing through the pause. The time scale never
// touches audio: sound runs in real time, and a slowdown is made with the pitch.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_stream.hpp"
#include "engine/core/node.hpp"
#include "engine/core/property.hpp"
#include "engine/core/signal.hpp"

namespace engine {

class AudioServer;

class AudioPlayer : public Node {
public:
    static constexpr double MIN_PITCH = 0.01;
    static constexpr double MAX_PITCH = 16.0;

    explicit AudioPlayer(std::string name = "AudioPlayer");
    ~AudioPlayer() override;

    // Changing the stream stops the player.
    void set_stream(std::shared_ptr<const AudioStream> stream);
    const std::shared_ptr<const AudioStream>& stream() const { return stream_; }

    // The bus by name; an unknown name plays on Master.
    void set_bus(std::string bus) { bus_ = std::move(bus); }
    const std::string& bus() const { return bus_; }

    // NaN is ignored; kept within the mixer's range.
    void set_volume_db(double db);
    double volume_db() const { return volume_db_; }

    // Kept within [MIN_PITCH, MAX_PITCH]; NaN is ignored. Takes effect while playing.
    void set_pitch_scale(double pitch);
    double pitch_scale() const { return pitch_scale_; }

    // Starts when the player enters the tree.
    bool autoplay = false;

    // From `from` seconds (restarts when already playing). Outside the tree nothing plays.
    void play(double from = 0.0);
    void stop();
    bool is_playing() const;
    // Seconds into the stream.
    double playback_position() const;

    Signal<> finished;

    void enter_tree() override;
    void ready() override;
    void exit_tree() override;

private:
    AudioServer* server() const;

    std::shared_ptr<const AudioStream> stream_;
    std::string bus_ = "Master";
    double volume_db_ = 0.0;
    double pitch_scale_ = 1.0;
};

namespace props {

// For pitch falls: tween->tween_property(props::pitch_scale(music), 0.1, 2.0).
inline Property<double> pitch_scale(AudioPlayer* p) {
    return make_property<double>(
        p, [](AudioPlayer& x) { return x.pitch_scale(); },
        [](AudioPlayer& x, const double& v) { x.set_pitch_scale(v); });
}

inline Property<double> volume_db(AudioPlayer* p) {
    return make_property<double>(
        p, [](AudioPlayer& x) { return x.volume_db(); }, [](AudioPlayer& x, const double& v) { x.set_volume_db(v); });
}

}  // namespace props

}  // namespace engine
