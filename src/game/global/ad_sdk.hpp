// AdSdk: the advertising SDK as the ad manager drives it: operations that return at once, and
// events that arrive later on the main thread. It is the ad manager's one child; the platform
// decides which implementation it is (none on the desktop and the web, a scripted one in tests
// and on the simulated phone, a real bridge on a phone).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/node.hpp"
#include "engine/core/signal.hpp"

namespace game {

enum class AdKind { Rewarded, Banner, Interstitial, RewardedInterstitial };

inline constexpr std::array<AdKind, 4> AD_KINDS = {AdKind::Rewarded, AdKind::Banner, AdKind::Interstitial,
                                                   AdKind::RewardedInterstitial};

// "rewarded", "banner", "interstitial", "rewarded_interstitial": the names cues and settings use.
std::string_view ad_kind_name(AdKind kind);
// False when `name` names no kind.
bool ad_kind_from_name(std::string_view name, AdKind& out);

struct AdError {
    std::string message;
};

struct AdReward {
    int64_t amount = 0;
    std::string type;
};

// The events of one kind of advertisement; kinds without an event never emit it.
struct AdKindEvents {
    engine::Signal<const std::string&> loaded;
    engine::Signal<const std::string&, const AdError&> failed_to_load;
    engine::Signal<const std::string&, const AdReward&> user_earned_reward;
    engine::Signal<const std::string&> dismissed_full_screen_content;
    engine::Signal<const std::string&> refreshed;
};

class AdSdk : public engine::Node {
public:
    static constexpr std::string_view NODE_NAME = "AdSdk";

    AdSdk() : Node(std::string(NODE_NAME)) {}

    virtual void initialize() = 0;
    virtual void load(AdKind kind) = 0;
    virtual void show(AdKind kind) = 0;
    virtual void hide_banner() = 0;
    virtual void remove_banner() = 0;
    // Position and size codes are the SDK's own whole numbers.
    virtual void set_banner_position(int position) = 0;
    virtual void set_banner_size(int size) = 0;

    AdKindEvents& events(AdKind kind) { return events_[static_cast<std::size_t>(kind)]; }

    engine::Signal<const std::string&> initialization_completed;  // the status data, as text
    engine::Signal<> consent_info_updated;
    engine::Signal<const AdError&> consent_info_update_failed;
    engine::Signal<> consent_form_loaded;
    engine::Signal<const AdError&> consent_form_failed_to_load;
    engine::Signal<const AdError&> consent_form_dismissed;

private:
    std::array<AdKindEvents, AD_KINDS.size()> events_;
};

}  // namespace game
