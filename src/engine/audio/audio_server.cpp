/*
 * Keeps one voice per attached player and follows it each frame, either by polling the device or
 * by counting frames on its own clock. play() opens the output on first use, takes the player's
 * stream into the voice and starts a device voice; without a device, or when it has no voice to
 * give, advance_clock() times the sound instead. process_step() applies pauses, gain and pitch,
 * gathers the voices that ended, and emits their signals only after the walk, because handlers may
 * change the voice map. Gain is the player's volume times the product along its bus chain.
 */
#include "engine/audio/audio_server.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_player.hpp"
#include "engine/audio/volume.hpp"
#include "engine/base/console.hpp"

namespace engine {

namespace {
// Frames summed from 1/60 s deltas drift by rounding; an end this close counts as reached.
constexpr double CLOCK_EPSILON = 1e-6;
}  // namespace

// Master must stay at index 0: unknown names and unknown sends fall back to that index, and its
// send of -1 ends the chain.
AudioServer::AudioServer() {
    buses_.push_back({"Master", 0.0, false, -1});
    buses_.push_back({"Music", 0.0, false, 0});
    buses_.push_back({"SFX", 0.0, false, 0});
}

// Voices go before the device they live on.
AudioServer::~AudioServer() {
    if (device_)
        for (auto& [p, v] : voices_)
            if (v.device_voice) device_->destroy_voice(v.device_voice);
    voices_.clear();
    device_.reset();
}

AudioOutput AudioServer::start_device(const std::string& device_name) {
    // A failed open leaves Silent, not None, so later sounds neither retry the device nor repeat
    // the warning.
    if (output_ != AudioOutput::None) return output_;
    if (opener_) device_ = opener_(device_name);
    if (device_) {
        output_ = AudioOutput::Device;
    } else {
        output_ = AudioOutput::Silent;
        report_warning(NO_DEVICE_LINE);
    }
    return output_;
}

AudioOutput AudioServer::start_headless() {
    // Has to run before the first play(), which would otherwise start the device output and settle
    // the choice.
    if (output_ == AudioOutput::None) output_ = AudioOutput::Headless;
    return output_;
}

std::string AudioServer::device_name() const {
    return device_ ? device_->name() : std::string();
}

void AudioServer::shutdown() {
    if (!device_) return;
    // Playing voices go on by the clock from where the device had them.
    for (auto& [p, v] : voices_) {
        if (!v.device_voice) continue;
        // The position is read while the device voice still exists; with device_voice at 0 the
        // voice then takes the clock path.
        if (v.playing) v.clock = static_cast<double>(device_->position(v.device_voice));
        device_->destroy_voice(v.device_voice);
        v.device_voice = 0;
    }
    device_.reset();
    // Silent rather than None keeps ensure_started() from opening a device again at the next
    // play().
    output_ = AudioOutput::Silent;
}

void AudioServer::ensure_started() {
    if (output_ == AudioOutput::None) start_device();
}

// --- buses

int AudioServer::bus_index(std::string_view name) const {
    for (std::size_t i = 0; i < buses_.size(); ++i)
        if (buses_[i].name == name) return static_cast<int>(i);
    return -1;
}

std::string AudioServer::bus_name(int index) const {
    if (index < 0 || index >= bus_count()) return {};
    return buses_[static_cast<std::size_t>(index)].name;
}

int AudioServer::add_bus(std::string name, std::string_view send) {
    if (const int existing = bus_index(name); existing >= 0) return existing;
    if (name.empty()) return -1;
    // Looked up before the push, so a send can only name an earlier bus; a bus naming itself is
    // not found and feeds Master.
    const int to = bus_index(send);
    buses_.push_back({std::move(name), 0.0, false, to >= 0 ? to : 0});
    return bus_count() - 1;
}

void AudioServer::set_bus_volume_db(int index, double db) {
    if (index < 0 || index >= bus_count() || std::isnan(db)) return;
    buses_[static_cast<std::size_t>(index)].volume_db = std::clamp(db, SILENCE_DB, MAX_VOLUME_DB);
}

double AudioServer::bus_volume_db(int index) const {
    if (index < 0 || index >= bus_count()) return 0.0;
    return buses_[static_cast<std::size_t>(index)].volume_db;
}

void AudioServer::set_bus_mute(int index, bool mute) {
    if (index >= 0 && index < bus_count()) buses_[static_cast<std::size_t>(index)].mute = mute;
}

bool AudioServer::is_bus_mute(int index) const {
    return index >= 0 && index < bus_count() && buses_[static_cast<std::size_t>(index)].mute;
}

double AudioServer::bus_gain(std::string_view name) const {
    int i = bus_index(name);
    if (i < 0) i = 0;
    double gain = 1.0;
    // Sends only point at earlier buses, but a bound keeps a bad chain from looping.
    for (int hops = 0; i >= 0 && hops <= bus_count(); ++hops) {
        const Bus& b = buses_[static_cast<std::size_t>(i)];
        // Factors multiply along the sends: 0.5 on SFX and 0.5 on Master give 0.25, and one muted
        // bus makes the whole product 0.
        gain *= b.mute ? 0.0 : db_to_linear(b.volume_db);
        i = b.send;
    }
    return gain;
}

// --- players

AudioServer::Voice* AudioServer::voice_of(const AudioPlayer& player) {
    auto it = voices_.find(&player);
    return it == voices_.end() ? nullptr : &it->second;
}

const AudioServer::Voice* AudioServer::voice_of(const AudioPlayer& player) const {
    auto it = voices_.find(&player);
    return it == voices_.end() ? nullptr : &it->second;
}

double AudioServer::gain_of(const AudioPlayer& player) const {
    return db_to_linear(player.volume_db()) * bus_gain(player.bus());
}

void AudioServer::attach(AudioPlayer& player) {
    if (voices_.count(&player)) return;
    Voice& v = voices_[&player];
    v.player = Handle<Node>(&player);
    v.order = next_order_++;
}

// Frees the device voice and forgets the player without emitting finished. Both exit_tree() and
// node_exiting() lead here, so a player already gone is accepted.
void AudioServer::detach(AudioPlayer& player) {
    auto it = voices_.find(&player);
    if (it == voices_.end()) return;
    if (device_ && it->second.device_voice) device_->destroy_voice(it->second.device_voice);
    voices_.erase(it);
}

void AudioServer::play(AudioPlayer& player, double from_seconds) {
    if (!player.is_inside_tree()) return;
    ensure_started();
    attach(player);
    Voice& v = *voice_of(player);
    // A restart silences the old sound first, so a player whose new stream is null or empty ends
    // up stopped.
    if (device_ && v.device_voice) device_->stop(v.device_voice);
    v.playing = false;
    v.stream = player.stream();
    if (!v.stream || v.stream->empty()) {
        v.stream.reset();
        return;
    }
    // Written as a negation so that NaN, like a negative start, becomes 0.
    if (!(from_seconds > 0.0)) from_seconds = 0.0;
    const double total = static_cast<double>(v.stream->frame_count());
    // Seconds become frames, capped at the length: 2 s at 44100 Hz is 88200, but a stream of 66150
    // frames gives 66150.
    v.clock = std::min(from_seconds * v.stream->sample_rate(), total);
    v.playing = true;
    v.held = false;
    // Time spent in the frame that started the sound is not part of the sound.
    v.started_frame = player.tree()->frame();
    if (!device_) return;
    if (!v.device_voice) v.device_voice = device_->create_voice();
    if (!v.device_voice) return;  // out of device voices: this one keeps time silently
    device_->set_gain_pitch(v.device_voice, gain_of(player), player.pitch_scale());
    if (v.clock >= total && !v.stream->loop()) return;  // starts at its end: finishes by the clock
    if (!device_->start(v.device_voice, v.stream, static_cast<std::size_t>(v.clock))) {
        // When the device refuses the stream its voice is given up, so the clock times the sound
        // from here on.
        device_->destroy_voice(v.device_voice);
        v.device_voice = 0;
    }
}

void AudioServer::stop(AudioPlayer& player) {
    Voice* v = voice_of(player);
    if (!v) return;
    if (device_ && v->device_voice) device_->stop(v->device_voice);
    v->playing = false;
    v->stream.reset();
}

bool AudioServer::is_playing(const AudioPlayer& player) const {
    const Voice* v = voice_of(player);
    return v && v->playing;
}

double AudioServer::position(const AudioPlayer& player) const {
    const Voice* v = voice_of(player);
    if (!v || !v->playing || !v->stream) return 0.0;
    double frames = v->clock;
    if (device_ && v->device_voice) frames = static_cast<double>(device_->position(v->device_voice));
    return frames / v->stream->sample_rate();
}

void AudioServer::refresh(AudioPlayer& player) {
    Voice* v = voice_of(player);
    if (v && v->playing && device_ && v->device_voice)
        device_->set_gain_pitch(v->device_voice, gain_of(player), player.pitch_scale());
}

bool AudioServer::advance_clock(Voice& v, double seconds) {
    const AudioStream& s = *v.stream;
    // The pitch is already in `seconds`: a 1/60 s frame at pitch 2 arrives as 1/30 s and adds 1600
    // frames at 48000 Hz.
    v.clock += seconds * s.sample_rate();
    if (s.loop()) {
        const double begin = static_cast<double>(s.loop_begin());
        const double end = static_cast<double>(s.loop_end());
        // The overshoot is carried into the next pass: with a loop from 100 to 500, a clock of 510
        // becomes 100 + fmod(410, 400) = 110.
        if (v.clock >= end - CLOCK_EPSILON) v.clock = begin + std::fmod(v.clock - begin, end - begin);
        return false;
    }
    return v.clock >= static_cast<double>(s.frame_count()) - CLOCK_EPSILON;
}

void AudioServer::process_step(SceneTree& tree, double, double real_delta) {
    // Taken from the member, so a step run from a handler below starts with a list of its own.
    std::vector<std::pair<uint64_t, Handle<Node>>> ended;
    ended.swap(ended_);
    ended.clear();
    for (auto& [key, v] : voices_) {
        auto* player = static_cast<AudioPlayer*>(v.player.get());
        if (!player || !v.playing || !v.stream) continue;
        const bool on_device = device_ && v.device_voice;
        const bool held = !player->can_process();
        // The device hears about a pause only when it changes. play() clears the flag, so a sound
        // started on a paused node is held at the next step.
        if (held != v.held) {
            v.held = held;
            if (on_device) device_->set_held(v.device_voice, held);
        }
        bool done = false;
        if (on_device) {
            // Sent each frame because bus volume, mute and a change of bus do not call refresh().
            device_->set_gain_pitch(v.device_voice, gain_of(*player), player->pitch_scale());
            done = device_->ran_out(v.device_voice);
        } else if (!held && v.started_frame != tree.frame()) {
            done = advance_clock(v, real_delta * player->pitch_scale());
        }
        if (done) {
            if (on_device) device_->stop(v.device_voice);
            v.playing = false;
            v.stream.reset();
            ended.emplace_back(v.order, v.player);
        }
    }
    if (device_) device_->collect();
    // Handlers may play, stop or free players: the walk above is over by now.
    std::sort(ended.begin(), ended.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // The map has no fixed order, so ends are reported by attach order. A handler may free a
    // player further down the list, hence each handle is resolved just before its signal.
    for (auto& [order, h] : ended)
        if (auto* p = static_cast<AudioPlayer*>(h.get())) p->finished.emit();
    ended.clear();
    // Hands the larger buffer back for the next step; a nested step may already have left its own
    // in ended_.
    if (ended.capacity() > ended_.capacity()) ended.swap(ended_);
}

void AudioServer::node_exiting(Node& node) {
    if (auto* p = dynamic_cast<AudioPlayer*>(&node)) detach(*p);
}

}  // namespace engine
