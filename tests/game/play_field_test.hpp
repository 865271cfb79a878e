// PlayFieldTest: a booted game with its play field, for tests of what lives in it (enemies,
// the avatar, projectiles), with scores reset.
#pragma once

#include <gtest/gtest.h>

#include "game/global/score_manager.hpp"
#include "game/levels/world.hpp"
#include "tests/game/harness.hpp"

namespace game::testing {

class PlayFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = h.boot();
        ASSERT_NE(world, nullptr);
        enemies = world->find_child("Enemies");
        bullets = world->find_child("Bullets");
        ASSERT_NE(enemies, nullptr);
        ASSERT_NE(bullets, nullptr);
        h.services().score->reset_all();
    }

    Harness h;
    World* world = nullptr;
    engine::Node* enemies = nullptr;
    engine::Node* bullets = nullptr;
};

}  // namespace game::testing
