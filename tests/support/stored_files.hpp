// Helpers for tests of the stores that keep a file in a folder: reading a written file back,
// and a store started on a folder as the game starts it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>

#include "engine/io/config_file.hpp"
#include "tests/support/temp_dir.hpp"

namespace testing_support {

// The file's contents as the store's own parser reads them; a parse error fails the test.
inline engine::ConfigFile parse_stored(const std::string& text) {
    auto parsed = engine::parse_config(text);
    EXPECT_TRUE(std::holds_alternative<engine::ConfigFile>(parsed)) << text;
    return std::holds_alternative<engine::ConfigFile>(parsed) ? std::get<engine::ConfigFile>(parsed)
                                                              : engine::ConfigFile{};
}

template <class Store>
std::unique_ptr<Store> started(const TempDir& dir) {
    auto store = std::make_unique<Store>(dir.path());
    store->start();
    return store;
}

}  // namespace testing_support
