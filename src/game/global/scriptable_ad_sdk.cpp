/*
 * Stands in for an advertisement SDK without contacting any network: it logs every request as text
 * and answers with the signals a real one would send. Answers come either by themselves, queued by
 * the request and released from process according to the fill mode, or from text cues that reach
 * the same functions through input. Both ways share the ready and showing flags kept per kind, so
 * a load has to finish before a show has any effect.
 */
#include "game/global/scriptable_ad_sdk.hpp"

#include <algorithm>
#include <variant>

#include <utility>
#include "engine/base/console.hpp"

namespace game {

namespace {

// Splits at spaces and tabs, dropping empty pieces. The results are views into the given text,
// which must outlive them.
std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
        if (i > start) out.push_back(text.substr(start, i - start));
    }
    return out;
}

}  // namespace

bool ad_fill_from_name(std::string_view name, AdFill& out) {
    const std::pair<std::string_view, AdFill> names[] = {
        {"manual", AdFill::Manual}, {"fill", AdFill::Fill}, {"fail", AdFill::Fail}};
    for (const auto& [n, fill] : names)
        if (n == name) {
            // Written only on a match; an unknown name leaves the caller's value as it was.
            out = fill;
            return true;
        }
    return false;
}

ScriptableAdSdk::ScriptableAdSdk(AdFill fill, AdUnits units) : fill_(fill), units_(std::move(units)) {}

std::string ScriptableAdSdk::identifier(AdKind kind) const {
    const std::string& unit = units_.unit(kind);
    // A kind without a configured unit still gets a distinct identifier, built from its name, for
    // the signals to carry.
    return unit.empty() ? "cue-" + std::string(ad_kind_name(kind)) : unit;
}

int ScriptableAdSdk::load_requests(AdKind kind) const {
    // Has to match the text that load() logs exactly; the comparison covers the whole entry, so a
    // kind whose name merely begins with another's is not counted for it.
    const std::string wanted = "load " + std::string(ad_kind_name(kind));
    return static_cast<int>(std::count(requests_.begin(), requests_.end(), wanted));
}

void ScriptableAdSdk::initialize() {
    requests_.emplace_back("initialize");
    // Even with no delay the answer waits for process, so the signal never fires inside the
    // caller's own call. In manual mode nothing is queued and a cue has to complete it.
    if (fill_ != AdFill::Manual) later(0.0, [this] { complete_initialization(); });
}

void ScriptableAdSdk::load(AdKind kind) {
    requests_.push_back("load " + std::string(ad_kind_name(kind)));
    if (fill_ == AdFill::Fill) later(0.0, [this, kind] { finish_load(kind); });
    if (fill_ == AdFill::Fail) later(0.0, [this, kind] { fail_load(kind); });
}

void ScriptableAdSdk::show(AdKind kind) {
    requests_.push_back("show " + std::string(ad_kind_name(kind)));
    // As a real SDK does, an advertisement that is not ready is not shown, and nothing is said.
    if (!ready_[index(kind)]) return;
    showing_[index(kind)] = true;
    // A banner stays ready and showing until it is hidden or removed; the full-screen kinds below
    // use up their load and need a new one before the next show.
    if (kind == AdKind::Banner) return;
    ready_[index(kind)] = false;
    // In the other modes the advertisement stays on show until a dismiss cue arrives.
    if (fill_ != AdFill::Fill) return;
    later(SHOW_SECONDS, [this, kind] {
        // The reward is announced before the dismissal, so a listener that settles the outcome on
        // dismissal already knows whether it was earned.
        if (kind == AdKind::Rewarded || kind == AdKind::RewardedInterstitial) earn_reward(kind);
        dismiss(kind);
    });
}

void ScriptableAdSdk::hide_banner() {
    requests_.emplace_back("hide banner");
    showing_[index(AdKind::Banner)] = false;
}

void ScriptableAdSdk::remove_banner() {
    requests_.emplace_back("remove banner");
    showing_[index(AdKind::Banner)] = false;
    // Unlike hiding, removal also drops the loaded banner, so showing it again takes another load.
    ready_[index(AdKind::Banner)] = false;
}

void ScriptableAdSdk::set_banner_position(int position) {
    requests_.push_back("banner position " + std::to_string(position));
}

void ScriptableAdSdk::set_banner_size(int size) {
    requests_.push_back("banner size " + std::to_string(size));
}

void ScriptableAdSdk::complete_initialization(const std::string& status) {
    initialization_completed.emit(status);
}

void ScriptableAdSdk::finish_load(AdKind kind) {
    // Set before the signal, so a listener may call show() straight from it and find the kind
    // ready.
    ready_[index(kind)] = true;
    events(kind).loaded.emit(identifier(kind));
}

void ScriptableAdSdk::fail_load(AdKind kind, const std::string& message) {
    ready_[index(kind)] = false;
    events(kind).failed_to_load.emit(identifier(kind), AdError{message});
}

void ScriptableAdSdk::earn_reward(AdKind kind, AdReward reward) {
    events(kind).user_earned_reward.emit(identifier(kind), reward);
}

void ScriptableAdSdk::dismiss(AdKind kind) {
    // Cleared before the signal, so listeners already see the kind as no longer showing.
    showing_[index(kind)] = false;
    events(kind).dismissed_full_screen_content.emit(identifier(kind));
}

void ScriptableAdSdk::refresh(AdKind kind) {
    events(kind).refreshed.emit(identifier(kind));
}

void ScriptableAdSdk::update_consent(bool ok, const std::string& message) {
    if (ok)
        consent_info_updated.emit();
    else
        consent_info_update_failed.emit(AdError{message});
}

// Runs one scripted answer at once, bypassing the queue. Returns false when the text is not
// understood, and then nothing has been emitted.
bool ScriptableAdSdk::cue(std::string_view text) {
    const std::vector<std::string_view> w = words(text);
    if (w.size() == 1 && w[0] == "init") {
        complete_initialization();
        return true;
    }
    if (w.size() == 1 && w[0] == "consent") {
        update_consent(true);
        return true;
    }
    if (w.size() == 2 && w[0] == "consent" && w[1] == "fail") {
        update_consent(false);
        return true;
    }
    AdKind kind{};
    if (w.size() != 2 || !ad_kind_from_name(w[0], kind)) return false;
    // Only functions taking just a kind fit this pointer type. Failing and rewarding have a
    // further defaulted parameter, and defaults do not apply through a member pointer, so they are
    // called by name below.
    const std::pair<std::string_view, void (ScriptableAdSdk::*)(AdKind)> actions[] = {
        {"load", &ScriptableAdSdk::finish_load},
        {"dismiss", &ScriptableAdSdk::dismiss},
        {"refresh", &ScriptableAdSdk::refresh},
    };
    for (const auto& [verb, action] : actions)
        if (w[1] == verb) {
            (this->*action)(kind);
            return true;
        }
    if (w[1] == "fail") {
        fail_load(kind);
        return true;
    }
    if (w[1] == "reward") {
        earn_reward(kind);
        return true;
    }
    return false;
}

bool ScriptableAdSdk::input(const engine::InputEvent& event) {
    const auto* c = std::get_if<engine::CueEvent>(&event);
    if (!c) return false;
    const std::vector<std::string_view> w = words(c->text);
    if (w.empty() || w[0] != CUE_WORD) return false;
    // The first word is known to be the cue word and only blanks can precede it, so the first
    // occurrence found is that word and the rest is the command.
    const std::string_view rest = std::string_view(c->text).substr(c->text.find(CUE_WORD) + CUE_WORD.size());
    if (!cue(rest)) engine::print("Anuncios de prueba: no se entiende la señal \"", c->text, "\"");
    // A cue addressed here counts as handled even when it was not understood; other events return
    // false above.
    return true;
}

void ScriptableAdSdk::later(double seconds, std::function<void()> fn) {
    pending_.push_back({seconds, std::move(fn)});
}

void ScriptableAdSdk::process(double delta) {
    // Answers queued this frame wait for the next one; an answer may queue more.
    std::vector<Pending> due;
    // Due entries are moved out before any is run, because a callback may call later(), and
    // growing the vector during this loop would invalidate the iterator.
    for (auto it = pending_.begin(); it != pending_.end();) {
        it->time_left -= delta;
        // The tolerance absorbs rounding left by repeated subtraction: taking 0.1 from 1.0 ten
        // times leaves a tiny positive rest, which would otherwise cost one more frame.
        if (it->time_left <= 1e-9) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // Answers due in the same frame run in the order they were queued, whatever their delays were.
    for (Pending& p : due) p.fn();
}

}  // namespace game
