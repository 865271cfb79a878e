// ScriptableAdSdk: an advertising SDK that does what it is told, for tests and for runs of the
// simulated phone (--os Android). Every operation asked of it is kept in order; events come on
// cue, from a test's calls, from a cue text ("banner load", "rewarded dismiss", ...) or from an
// input script's cue line ("120 cue ad rewarded dismiss"). Besides
// cues it can answer by itself, one frame later, as a phone with advertisements to serve (Fill)
// or without any (Fail) would.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/global/ad_sdk.hpp"
#include "game/global/ad_units.hpp"

namespace game {

enum class AdFill { Manual, Fill, Fail };

// "manual", "fill", "fail"; false when `name` is none of them.
bool ad_fill_from_name(std::string_view name, AdFill& out);

class ScriptableAdSdk final : public AdSdk {
public:
    // How long a shown full-screen advertisement lasts before it closes by itself (Fill).
    static constexpr double SHOW_SECONDS = 1.0;
    static constexpr std::string_view NO_FILL_MESSAGE = "No fill";

    explicit ScriptableAdSdk(AdFill fill = AdFill::Manual, AdUnits units = {});

    void initialize() override;
    void load(AdKind kind) override;
    void show(AdKind kind) override;
    void hide_banner() override;
    void remove_banner() override;
    void set_banner_position(int position) override;
    void set_banner_size(int size) override;

    // Every operation asked so far: "initialize", "load banner", "show rewarded", "hide banner",
    // "remove banner", "banner position 1", "banner size 0".
    const std::vector<std::string>& requests() const { return requests_; }
    // How many times a load of `kind` was asked for.
    int load_requests(AdKind kind) const;
    void clear_requests() { requests_.clear(); }
    // Whether a loaded advertisement is ready to show, and whether one is on screen now.
    bool has_loaded(AdKind kind) const { return ready_[index(kind)]; }
    bool showing(AdKind kind) const { return showing_[index(kind)]; }
    // The identifier its events carry: the unit of the settings, or one of its own.
    std::string identifier(AdKind kind) const;

    // --- cues: each emits the event it names at once.
    void complete_initialization(const std::string& status = "ready");
    void finish_load(AdKind kind);
    void fail_load(AdKind kind, const std::string& message = std::string(NO_FILL_MESSAGE));
    void earn_reward(AdKind kind, AdReward reward = {1, "revive"});
    // The player closes the full-screen advertisement of `kind`.
    void dismiss(AdKind kind);
    void refresh(AdKind kind);
    void update_consent(bool ok = true, const std::string& message = "consent error");
    // "init", "consent", "consent fail", "<kind> load|fail|reward|dismiss|refresh" (kinds as
    // ad_kind_name gives them). False, and nothing happens, for a cue it does not know.
    bool cue(std::string_view text);

    // Input-script cues that start with CUE_WORD ("120 cue ad rewarded dismiss").
    static constexpr std::string_view CUE_WORD = "ad";
    bool input(const engine::InputEvent& event) override;
    void process(double delta) override;

private:
    static std::size_t index(AdKind kind) { return static_cast<std::size_t>(kind); }
    // Runs `fn` after `seconds` of this node's own time (0: at its next frame).
    void later(double seconds, std::function<void()> fn);

    struct Pending {
        double time_left = 0.0;
        std::function<void()> fn;
    };

    AdFill fill_;
    AdUnits units_;
    std::vector<std::string> requests_;
    std::array<bool, AD_KINDS.size()> ready_{};
    std::array<bool, AD_KINDS.size()> showing_{};
    std::vector<Pending> pending_;
};

}  // namespace game
