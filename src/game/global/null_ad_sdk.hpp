// NullAdSdk: the SDK of systems without advertising (the desktop, the web build). Nothing ever
// loads and no event ever arrives, so a show request changes nothing and no flow waits on it:
// the results screen simply stays where it is.
#pragma once

#include "game/global/ad_sdk.hpp"

namespace game {

class NullAdSdk final : public AdSdk {
public:
    void initialize() override {}
    void load(AdKind) override {}
    void show(AdKind) override {}
    void hide_banner() override {}
    void remove_banner() override {}
    void set_banner_position(int) override {}
    void set_banner_size(int) override {}
};

}  // namespace game
