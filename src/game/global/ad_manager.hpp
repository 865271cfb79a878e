// AdManager: the long-lived service that drives the advertising SDK. It initialises the SDK,
// loads one advertisement of each kind once it is ready, keeps the banner shown and refreshed,
// retries failed rewarded and banner loads, reloads what has been used, and after a rewarded
// advertisement is closed hides the results screen and, a second later, raises `respawn`.
// It does not look at the system: the SDK it is given decides what happens on each one.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/node.hpp"
#include "engine/core/signal.hpp"
#include "engine/core/timer.hpp"
#include "game/global/ad_sdk.hpp"

namespace game {

class AdManager : public engine::Node {
public:
    static constexpr std::string_view REFRESH_TIMER_NAME = "BannerRefreshTimer";
    static constexpr double BANNER_REFRESH_SECONDS = 60.0;
    static constexpr double MIN_BANNER_REFRESH_SECONDS = 30.0;
    static constexpr double REWARDED_RETRY_SECONDS = 5.0;
    static constexpr double BANNER_RETRY_SECONDS = 10.0;
    static constexpr double RESPAWN_DELAY_SECONDS = 1.0;

    // Hides the results screen of the menu layer it is given (the first node tagged "menu").
    using HideResults = std::function<void(engine::Node& menu)>;

    AdManager(std::unique_ptr<AdSdk> sdk, HideResults hide_results);

    // Start-up, once the manager is in the tree: the handlers, the refresh timer, the SDK's
    // initialisation.
    void start();

    AdSdk& sdk() const { return *sdk_; }
    engine::Timer* banner_refresh_timer() const { return banner_refresh_timer_.get(); }

    // Continue the ended run.
    engine::Signal<> respawn;

    bool is_rewarded_ad_loaded = false;
    bool is_banner_ad_loaded = false;
    bool is_interstitial_ad_loaded = false;
    bool is_rewarded_interstitial_ad_loaded = false;

    void show_rewarded_ad();
    void show_banner_ad();
    void hide_banner_ad();
    void remove_banner_ad();
    void set_banner_position(int position);
    void set_banner_size(int size);
    void show_interstitial_ad();
    void show_rewarded_interstitial_ad();
    // Never below MIN_BANNER_REFRESH_SECONDS.
    void set_banner_refresh_rate(double seconds);
    void start_banner_refresh_timer();
    void stop_banner_refresh_timer();

    // --- the SDK's events
    void _on_initialization_completed(const std::string& status);
    void _on_consent_info_updated();
    void _on_consent_info_update_failed(const AdError& error);
    void _on_consent_form_loaded();
    void _on_consent_form_failed_to_load(const AdError& error);
    void _on_consent_form_dismissed(const AdError& error);
    void _on_rewarded_ad_loaded(const std::string& id);
    void _on_rewarded_ad_failed_to_load(const std::string& id, const AdError& error);
    void _on_rewarded_ad_user_earned_reward(const std::string& id, const AdReward& reward);
    void _on_rewarded_ad_dismissed_full_screen_content(const std::string& id);
    void _on_banner_ad_loaded(const std::string& id);
    void _on_banner_ad_failed_to_load(const std::string& id, const AdError& error);
    void _on_banner_ad_refreshed(const std::string& id);
    void _on_interstitial_ad_loaded(const std::string& id);
    void _on_interstitial_ad_failed_to_load(const std::string& id, const AdError& error);
    void _on_interstitial_ad_refreshed(const std::string& id);
    void _on_interstitial_ad_dismissed_full_screen_content(const std::string& id);
    void _on_rewarded_interstitial_ad_loaded(const std::string& id);
    void _on_rewarded_interstitial_ad_failed_to_load(const std::string& id, const AdError& error);
    void _on_rewarded_interstitial_ad_user_earned_reward(const std::string& id, const AdReward& reward);
    void _on_banner_refresh_timer_timeout();

private:
    void connect_sdk_events();
    void create_banner_refresh_timer();
    // Shows an advertisement that is loaded; otherwise says so and asks for one instead.
    void show_or_load(AdKind kind, bool loaded, std::string_view shown, std::string_view not_loaded);
    // A one-shot wait of game time that also counts while the game is paused.
    void after(double seconds, std::function<void()> fn);

    engine::Handle<AdSdk> sdk_;
    HideResults hide_results_;
    engine::Handle<engine::Timer> banner_refresh_timer_;
};

}  // namespace game
