/*
 * Maps kinds of advertisement to their names and back, both ways through the one switch.
 */
#include "game/global/ad_sdk.hpp"

namespace game {

std::string_view ad_kind_name(AdKind kind) {
    switch (kind) {
        case AdKind::Rewarded:
            return "rewarded";
        case AdKind::Banner:
            return "banner";
        case AdKind::Interstitial:
            return "interstitial";
        case AdKind::RewardedInterstitial:
            return "rewarded_interstitial";
    }
    // Reached only by a value outside the enumeration.
    return "rewarded";
}

bool ad_kind_from_name(std::string_view name, AdKind& out) {
    for (AdKind kind : AD_KINDS)
        if (ad_kind_name(kind) == name) {
            out = kind;
            return true;
        }
    // `out` keeps its old value here.
    return false;
}

}  // namespace game
