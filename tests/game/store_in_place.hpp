// StoreInPlace: a record store of the test's own, in a folder of its own, standing in for the
// game's for as long as it lives.
#pragma once

#include "game/common/services.hpp"
#include "game/global/save_load.hpp"
#include "tests/support/temp_dir.hpp"

namespace game::testing {

class StoreInPlace {
public:
    explicit StoreInPlace(Services& services) : services_(services), previous_(services.save_load) {
        store_.start();
        services_.save_load = &store_;
    }
    ~StoreInPlace() { services_.save_load = previous_; }
    StoreInPlace(const StoreInPlace&) = delete;
    StoreInPlace& operator=(const StoreInPlace&) = delete;
    SaveLoad& store() { return store_; }

private:
    Services& services_;
    engine::Handle<SaveLoad> previous_;
    testing_support::TempDir dir_;
    SaveLoad store_{dir_.path()};
};

}  // namespace game::testing
