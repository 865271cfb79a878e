// The record store seen as the mission ladder's unlock store: SaveLoadUnlocks<SaveLoad>.
// A template so the mission ladder does not depend on the record store's header.
#pragma once

#include <vector>

#include "game/global/mission_manager.hpp"

namespace game {

template <class Store>
class SaveLoadUnlocks final : public UnlockStore {
public:
    explicit SaveLoadUnlocks(Store& store) : store_(store) {}

    std::vector<int> unlocked_patterns() const override {
        const auto list = store_.get_unlocked_patterns();
        return std::vector<int>(list.begin(), list.end());
    }
    void unlock_pattern(int index) override { store_.add_unlocked_pattern(index); }

private:
    Store& store_;
};

}  // namespace game
