/*
 * Decides when a run's score, combo, clock or accuracy counts as beating the stored best.
 * current_gold_context collects the mode, its tutorial state and its best record from the
 * services, and GoldContextCache keeps that answer between changes. Each rule makes its own
 * comparison and passes the result to gold_when, which settles the cases of a missing best and a
 * pending tutorial. Times and accuracies are compared as numbers parsed from text on both sides.
 */
#include "game/ui/record_gold.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "game/common/services.hpp"
#include "game/global/config_file_manager.hpp"
#include "game/global/global.hpp"
#include "game/global/save_load.hpp"

namespace game {

namespace {

// The shared shape of the four rules: a comparison against the best, where there is one.
bool gold_when(const GoldContext& context, bool beats_best) {
    // The comparison is ignored here, since without a record the helpers below only supply a
    // fallback of 0 or a default text.
    if (!context.best) return !context.tutorial_pending;
    // A pending tutorial blocks gold only in survival; in training with a best the comparison
    // still decides.
    if (context.survival && context.tutorial_pending) return false;
    return beats_best;
}

int64_t best_int(const GoldContext& context, std::string_view key) {
    return context.best ? context.best->get(key).as_int() : 0;
}

std::string best_text(const GoldContext& context, std::string_view key, std::string_view fallback) {
    return context.best ? context.best->get(key).as_text_or(std::string(fallback)) : std::string(fallback);
}

}  // namespace

int64_t clock_seconds(std::string_view text) {
    const std::string s(text);
    const auto colon = s.find(':');
    // strtoll stops at the colon, so "02:35" gives 2 here and 2 * 60 + 35 = 155 in the end; "7"
    // without a colon counts as 7 minutes, 420.
    const int64_t minutes = std::strtoll(s.c_str(), nullptr, 10);
    if (colon == std::string::npos) return minutes * 60;
    return minutes * 60 + std::strtoll(s.c_str() + colon + 1, nullptr, 10);
}

std::string constant_section(int64_t speed, int64_t rate) {
    char name[64];
    std::snprintf(name, sizeof name, "constant_%lld_%lld", static_cast<long long>(speed), static_cast<long long>(rate));
    return name;
}

GoldContext current_gold_context(const Services& services) {
    GoldContext context;
    context.survival = !services.global || services.global->mode != RunMode::Constant;
    const SaveLoad* saves = services.save_load.get();
    context.tutorial_pending = saves && saves->needs_tutorial(context.survival ? "timer" : "constant");
    if (context.survival) {
        const engine::Value best = saves ? saves->get_timer_pbs().get("best") : engine::Value();
        context.best = best.is_map() ? best.as_map() : default_record();
        return context;
    }
    if (!saves) return context;
    const EnemySettings enemy = services.config ? services.config->load_enemy_settings() : EnemySettings{};
    const std::string section = constant_section(enemy.get("speed").as_int(500), enemy.get("spawnrate").as_int(2));
    const engine::Value chain = saves->get_constant_pbs().get(section);
    // A speed and rate without a section leaves the best empty, while a section that lacks a
    // "best" map gets the default record and is compared against that.
    if (chain.is_map()) {
        const engine::Value best = chain.as_map().get("best");
        context.best = best.is_map() ? best.as_map() : default_record();
    }
    return context;
}

const GoldContext& GoldContextCache::get(const Services& services) {
    const Key key{services.save_load ? services.save_load->saves().revision() : 0,
                  services.config ? services.config->config().revision() : 0,
                  !services.global || services.global->mode != RunMode::Constant};
    // key_ starts empty and so differs from any key, which makes the first call read the services.
    if (key_ != key) {
        context_ = current_gold_context(services);
        key_ = key;
    }
    return context_;
}

double accuracy_value(std::string_view text) {
    std::string s(text);
    if (!s.empty() && s.back() == '%') s.pop_back();
    char* end = nullptr;
    const double value = std::strtod(s.c_str(), &end);
    // An unmoved end means no number was found; the finite check also turns "inf" and "nan" into
    // 0.
    return end != s.c_str() && std::isfinite(value) ? value : 0.0;
}

bool score_is_gold(const GoldContext& context, int64_t shown) {
    return gold_when(context, shown > best_int(context, "score"));
}

bool combo_is_gold(const GoldContext& context, int64_t combo) {
    return gold_when(context, combo > best_int(context, "max_combo"));
}

bool time_is_gold(const GoldContext& context, std::string_view clock_text) {
    return gold_when(context, clock_seconds(clock_text) > clock_seconds(best_text(context, "time", DEFAULT_TIME)));
}

bool accuracy_is_gold(const GoldContext& context, std::string_view accuracy_text) {
    const double best = accuracy_value(best_text(context, "accuracy", DEFAULT_ACCURACY));
    return gold_when(context, best <= accuracy_value(accuracy_text));
}

}  // namespace game
