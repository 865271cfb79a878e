/*
 * Forwards playback to the tree's AudioServer, which keeps the playing state; the node itself
 * holds the stream, bus, volume and pitch that the server reads. Entering the tree attaches a
 * voice and leaving detaches it, so outside a tree the setters only store their values and the
 * queries report nothing playing.
 */
#include "engine/audio/audio_player.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_server.hpp"
#include "engine/audio/volume.hpp"
#include "engine/core/scene_tree.hpp"

namespace engine {

AudioPlayer::AudioPlayer(std::string name) : Node(std::move(name)) {}

AudioPlayer::~AudioPlayer() = default;

AudioServer* AudioPlayer::server() const {
    return tree() ? &tree()->system<AudioServer>() : nullptr;
}

void AudioPlayer::set_stream(std::shared_ptr<const AudioStream> stream) {
    stop();
    stream_ = std::move(stream);
}

void AudioPlayer::set_volume_db(double db) {
    if (std::isnan(db)) return;
    volume_db_ = std::clamp(db, SILENCE_DB, MAX_VOLUME_DB);
    if (auto* s = server()) s->refresh(*this);
}

void AudioPlayer::set_pitch_scale(double pitch) {
    if (std::isnan(pitch)) return;
    pitch_scale_ = std::clamp(pitch, MIN_PITCH, MAX_PITCH);
    if (auto* s = server()) s->refresh(*this);
}

void AudioPlayer::play(double from) {
    if (auto* s = server()) s->play(*this, from);
}

void AudioPlayer::stop() {
    if (auto* s = server()) s->stop(*this);
}

bool AudioPlayer::is_playing() const {
    const AudioServer* s = server();
    return s && s->is_playing(*this);
}

double AudioPlayer::playback_position() const {
    const AudioServer* s = server();
    return s ? s->position(*this) : 0.0;
}

void AudioPlayer::enter_tree() {
    server()->attach(*this);
    // On a first entry is_ready() is still false and ready() starts the sound. This line covers a
    // player that comes back into the tree.
    if (autoplay && is_ready()) play();
}

// The first entry plays from ready, once the whole template is in place.
void AudioPlayer::ready() {
    if (autoplay) play();
}

void AudioPlayer::exit_tree() {
    if (auto* s = server()) s->detach(*this);
}

}  // namespace engine
