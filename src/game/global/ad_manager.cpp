/*
 * Turns the SDK's events into flags and follow-up requests. A load is answered later: the loaded
 * handler raises that kind's flag, the failure handler lowers it, and show_or_load reads it to
 * choose between showing and loading. start() has to run with the manager in a scene tree, because
 * the retries and the delayed respawn take their timers from it. The banner has a loop of its own,
 * where the refresh timer asks for a load and the loaded handler shows the result.
 */
#include "game/global/ad_manager.hpp"

#include <algorithm>
#include <utility>

#include "engine/base/console.hpp"
#include "engine/core/scene_tree.hpp"

namespace game {

namespace {

// Connects `method` of `manager` to `signal` unless it is connected already: starting twice must
// not make every event arrive twice.
template <class Sig, class M>
void connect_once(Sig& signal, AdManager* manager, M method) {
    if (!signal.is_connected(manager, method)) signal.connect(manager, method);
}

}  // namespace

AdManager::AdManager(std::unique_ptr<AdSdk> sdk, HideResults hide_results)
    : Node("AdManager"), hide_results_(std::move(hide_results)) {
    // Its waits and the banner refresh go on while a run is paused, as the SDK's own do.
    set_process_mode(engine::ProcessMode::Always);
    // The child list owns the SDK from here on, and the cast restores the type the handle needs.
    // sdk() dereferences that handle, so the SDK has to stay a child while the manager is used.
    sdk_ = static_cast<AdSdk*>(add_child(std::move(sdk)));
}

// The handlers are connected before initialize() so that no completion event goes by unheard, and
// the timer exists before the completion handler tries to start it. A second call adds no handlers
// and no timer, but does call initialize() again.
void AdManager::start() {
    connect_sdk_events();
    create_banner_refresh_timer();
    sdk().initialize();
}

void AdManager::connect_sdk_events() {
    AdSdk& s = sdk();
    connect_once(s.initialization_completed, this, &AdManager::_on_initialization_completed);
    connect_once(s.consent_info_updated, this, &AdManager::_on_consent_info_updated);
    connect_once(s.consent_info_update_failed, this, &AdManager::_on_consent_info_update_failed);
    connect_once(s.consent_form_loaded, this, &AdManager::_on_consent_form_loaded);
    connect_once(s.consent_form_failed_to_load, this, &AdManager::_on_consent_form_failed_to_load);
    connect_once(s.consent_form_dismissed, this, &AdManager::_on_consent_form_dismissed);

    AdKindEvents& rewarded = s.events(AdKind::Rewarded);
    connect_once(rewarded.loaded, this, &AdManager::_on_rewarded_ad_loaded);
    connect_once(rewarded.failed_to_load, this, &AdManager::_on_rewarded_ad_failed_to_load);
    connect_once(rewarded.user_earned_reward, this, &AdManager::_on_rewarded_ad_user_earned_reward);
    connect_once(rewarded.dismissed_full_screen_content, this,
                 &AdManager::_on_rewarded_ad_dismissed_full_screen_content);

    AdKindEvents& banner = s.events(AdKind::Banner);
    connect_once(banner.loaded, this, &AdManager::_on_banner_ad_loaded);
    connect_once(banner.failed_to_load, this, &AdManager::_on_banner_ad_failed_to_load);
    connect_once(banner.refreshed, this, &AdManager::_on_banner_ad_refreshed);

    AdKindEvents& interstitial = s.events(AdKind::Interstitial);
    connect_once(interstitial.loaded, this, &AdManager::_on_interstitial_ad_loaded);
    connect_once(interstitial.failed_to_load, this, &AdManager::_on_interstitial_ad_failed_to_load);
    connect_once(interstitial.refreshed, this, &AdManager::_on_interstitial_ad_refreshed);
    connect_once(interstitial.dismissed_full_screen_content, this,
                 &AdManager::_on_interstitial_ad_dismissed_full_screen_content);

    // The closing of a rewarded interstitial is not listened to.
    AdKindEvents& rewarded_interstitial = s.events(AdKind::RewardedInterstitial);
    connect_once(rewarded_interstitial.loaded, this, &AdManager::_on_rewarded_interstitial_ad_loaded);
    connect_once(rewarded_interstitial.failed_to_load, this, &AdManager::_on_rewarded_interstitial_ad_failed_to_load);
    connect_once(rewarded_interstitial.user_earned_reward, this,
                 &AdManager::_on_rewarded_interstitial_ad_user_earned_reward);
}

void AdManager::create_banner_refresh_timer() {
    // Keeps a second start() from adding another timer, which would double the refresh loads.
    if (banner_refresh_timer_) return;
    auto timer = std::make_unique<engine::Timer>(std::string(REFRESH_TIMER_NAME));
    timer->wait_time = BANNER_REFRESH_SECONDS;
    timer->one_shot = false;
    timer->autostart = true;
    timer->timeout.connect(this, &AdManager::_on_banner_refresh_timer_timeout);
    engine::Timer* raw = static_cast<engine::Timer*>(add_child(std::move(timer)));
    // Outside a tree its start-up never runs; it counts from its creation either way.
    if (!raw->is_inside_tree()) raw->start();
    banner_refresh_timer_ = raw;
    engine::print("Timer de refresco de banners creado: cada ", raw->wait_time, " segundos");
}

void AdManager::after(double seconds, std::function<void()> fn) {
    // Without a tree there is nothing to create the timer, so `fn` is dropped: a failed load is
    // then not retried and respawn is not raised.
    if (!tree()) return;
    tree()->create_timer(seconds, true, false)->timeout.connect(*this, std::move(fn));
}

// --- operations

void AdManager::show_or_load(AdKind kind, bool loaded, std::string_view shown, std::string_view not_loaded) {
    // The flag is only read here; the event handlers change it. The load does not remember that a
    // show was wanted: a rewarded or interstitial advertisement needs a second call once its
    // loaded event has come, while the banner's handler shows it unasked.
    if (loaded) {
        sdk().show(kind);
        if (!shown.empty()) engine::print(shown);
        return;
    }
    engine::print(not_loaded);
    sdk().load(kind);
}

void AdManager::show_rewarded_ad() {
    show_or_load(AdKind::Rewarded, is_rewarded_ad_loaded, "", "Rewarded ad no está cargado aún");
}

// A banner asked for here is shown when it has loaded.
void AdManager::show_banner_ad() {
    show_or_load(AdKind::Banner, is_banner_ad_loaded, "Banner ad mostrado",
                 "Banner ad no está cargado aún, cargando...");
}

// is_banner_ad_loaded stays as it was, so a later show_banner_ad() can show the banner without a
// new load.
void AdManager::hide_banner_ad() {
    sdk().hide_banner();
    engine::print("Banner ad ocultado temporalmente");
}

// Unlike hiding, this lowers the flag, so the next show_banner_ad() goes through a load first.
void AdManager::remove_banner_ad() {
    sdk().remove_banner();
    engine::print("Banner ad removido");
    is_banner_ad_loaded = false;
}

void AdManager::set_banner_position(int position) {
    sdk().set_banner_position(position);
    engine::print("Posición del banner configurada a: ", position);
}

void AdManager::set_banner_size(int size) {
    sdk().set_banner_size(size);
    engine::print("Tamaño del banner configurado a: ", size);
}

void AdManager::show_interstitial_ad() {
    show_or_load(AdKind::Interstitial, is_interstitial_ad_loaded, "Interstitial ad mostrado",
                 "Interstitial ad no está cargado aún");
}

void AdManager::show_rewarded_interstitial_ad() {
    show_or_load(AdKind::RewardedInterstitial, is_rewarded_interstitial_ad_loaded, "Rewarded interstitial ad mostrado",
                 "Rewarded interstitial ad no está cargado aún");
}

// Values under the minimum are raised to it: 10 gives 30 seconds, 45 stays 45.
void AdManager::set_banner_refresh_rate(double seconds) {
    // A NaN would otherwise pass through max() and stop the refresh for good.
    const double period =
        seconds == seconds ? std::max(MIN_BANNER_REFRESH_SECONDS, seconds) : MIN_BANNER_REFRESH_SECONDS;
    // Before start() there is no timer to change, and the wish is not kept: the timer is later
    // created with BANNER_REFRESH_SECONDS.
    if (!banner_refresh_timer_) return;
    banner_refresh_timer_->wait_time = period;
    // Started after the assignment so that the new period is the one that counts, which also sets
    // a stopped timer going again.
    banner_refresh_timer_->start();
    engine::print("Frecuencia de refresco de banners cambiada a: ", period, " segundos");
}

void AdManager::start_banner_refresh_timer() {
    if (!banner_refresh_timer_) return;
    banner_refresh_timer_->start();
    engine::print("Timer de refresco de banners iniciado");
}

void AdManager::stop_banner_refresh_timer() {
    if (!banner_refresh_timer_) return;
    banner_refresh_timer_->stop();
    engine::print("Timer de refresco de banners detenido");
}

// --- initialisation and consent

void AdManager::_on_initialization_completed(const std::string& status) {
    engine::print("Inicialización completada: ", status);
    // Nothing is shown here: the banner appears when its own loaded event arrives, and the other
    // kinds wait for a show call.
    for (AdKind kind : AD_KINDS) sdk().load(kind);
    engine::print("Banner configurado para estar siempre visible");
    // The SDK's own settings place the banner; the manager sets neither position nor size.
    engine::print("Posición: BOTTOM, Tamaño: BANNER");
    start_banner_refresh_timer();
}

// The five consent handlers only log. None changes a flag or asks for a load, so loading does not
// wait for them.
void AdManager::_on_consent_info_updated() {
    engine::print("Información de consentimiento actualizada");
}

void AdManager::_on_consent_info_update_failed(const AdError& error) {
    engine::print("Error al actualizar información de consentimiento: ", error.message);
}

void AdManager::_on_consent_form_loaded() {
    engine::print("Formulario de consentimiento cargado");
}

void AdManager::_on_consent_form_failed_to_load(const AdError& error) {
    engine::print("Error cargando formulario de consentimiento: ", error.message);
}

void AdManager::_on_consent_form_dismissed(const AdError& error) {
    engine::print("Formulario de consentimiento descartado: ", error.message);
}

// --- rewarded

void AdManager::_on_rewarded_ad_loaded(const std::string& id) {
    engine::print("Anuncio rewarded cargado: ", id);
    is_rewarded_ad_loaded = true;
}

void AdManager::_on_rewarded_ad_failed_to_load(const std::string&, const AdError& error) {
    engine::print("Error cargando anuncio rewarded: ", error.message);
    is_rewarded_ad_loaded = false;
    // The retry repeats for as long as loads fail, since each failure comes back here and plans
    // the next one 5 seconds later.
    after(REWARDED_RETRY_SECONDS, [this] { sdk().load(AdKind::Rewarded); });
}

// Receiving the reward changes no state; the run goes on from the closing event below.
void AdManager::_on_rewarded_ad_user_earned_reward(const std::string&, const AdReward&) {
    engine::print("Usuario ganó recompensa");
    engine::print("revive");
}

void AdManager::_on_rewarded_ad_dismissed_full_screen_content(const std::string&) {
    engine::print("Anuncio rewarded cerrado");
    if (tree() && hide_results_)
        if (engine::Node* menu = tree()->get_first_node_in_group("menu")) hide_results_(*menu);
    // Lowered before the wait, so that a show asked for during it requests a new load instead of
    // showing the used advertisement.
    is_rewarded_ad_loaded = false;
    // The run continues whether or not the reward came before the closing.
    after(RESPAWN_DELAY_SECONDS, [this] {
        // The flag is looked at again after the second has passed, because a load asked for
        // meanwhile may have finished and makes another one needless.
        if (!is_rewarded_ad_loaded) sdk().load(AdKind::Rewarded);
        respawn.emit();
    });
}

// --- banner

void AdManager::_on_banner_ad_loaded(const std::string& id) {
    engine::print("Anuncio banner cargado: ", id);
    is_banner_ad_loaded = true;
    // Every successful load ends in a show, whether it came from initialisation, a retry, the
    // refresh timer or show_banner_ad().
    sdk().show(AdKind::Banner);
    engine::print("Banner mostrado automáticamente");
}

void AdManager::_on_banner_ad_failed_to_load(const std::string&, const AdError& error) {
    engine::print("Error cargando anuncio banner: ", error.message);
    is_banner_ad_loaded = false;
    after(BANNER_RETRY_SECONDS, [this] { sdk().load(AdKind::Banner); });
}

void AdManager::_on_banner_ad_refreshed(const std::string& id) {
    engine::print("Anuncio banner refrescado automáticamente: ", id);
}

// The flag picks just the message; the load is the same in both cases. Its success shows the
// banner again, its failure leads to the retry.
void AdManager::_on_banner_refresh_timer_timeout() {
    // The banner on screen stays; the SDK decides whether it serves a new one.
    if (is_banner_ad_loaded)
        engine::print("Solicitando refresh de banner (safe)...");
    else
        engine::print("Banner no cargado, cargando uno nuevo...");
    sdk().load(AdKind::Banner);
}

// --- interstitial

void AdManager::_on_interstitial_ad_loaded(const std::string& id) {
    engine::print("Anuncio interstitial cargado: ", id);
    is_interstitial_ad_loaded = true;
}

void AdManager::_on_interstitial_ad_failed_to_load(const std::string&, const AdError& error) {
    engine::print("Error cargando anuncio interstitial: ", error.message);
    // No timed retry for this kind: the next show_interstitial_ad() finds the flag down and asks
    // for a load.
    is_interstitial_ad_loaded = false;
}

void AdManager::_on_interstitial_ad_refreshed(const std::string& id) {
    engine::print("Anuncio interstitial refrescado: ", id);
}

void AdManager::_on_interstitial_ad_dismissed_full_screen_content(const std::string& id) {
    engine::print("Anuncio interstitial cerrado: ", id);
    // The advertisement is used up, so the flag goes down and a replacement is requested at once,
    // without the wait the rewarded kind has.
    is_interstitial_ad_loaded = false;
    sdk().load(AdKind::Interstitial);
}

// --- rewarded interstitial

void AdManager::_on_rewarded_interstitial_ad_loaded(const std::string& id) {
    engine::print("Anuncio rewarded interstitial cargado: ", id);
    is_rewarded_interstitial_ad_loaded = true;
}

void AdManager::_on_rewarded_interstitial_ad_failed_to_load(const std::string&, const AdError& error) {
    engine::print("Error cargando anuncio rewarded interstitial: ", error.message);
    is_rewarded_interstitial_ad_loaded = false;
}

// The reward is only logged: no flag changes, and respawn is not raised as it is after the
// rewarded kind's closing.
void AdManager::_on_rewarded_interstitial_ad_user_earned_reward(const std::string&, const AdReward& reward) {
    engine::print("Usuario ganó recompensa de rewarded interstitial");
    engine::print("Recompensa: ", reward.amount, " ", reward.type);
}

}  // namespace game
