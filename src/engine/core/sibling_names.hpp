// SiblingNames: the index of the names a node's children hold, kept by a node with many children
// so that finding a free numbered name (Enemy@2, Enemy@3, ...) costs the same at any count.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Node;

// A name of the form base@n (n from 2 up, no leading zeros, no '@' after it) split in two.
struct NumberedName {
    std::string_view base;
    uint32_t number = 0;
};
std::optional<NumberedName> split_numbered_name(std::string_view name);

class SiblingNames {
public:
    // A live sibling took its name, or is giving it up (before a rename, on removal, when queued
    // for freeing). The table finds names through the nodes themselves, so a node's name must
    // not change while it is held.
    void hold(Node& holder);
    void release(Node& holder);
    // The live sibling holding `name`, if any.
    Node* holder(std::string_view name) const;
    // base@n for the smallest n from 2 up that no live sibling holds. The caller holds it, or hands
    // it back when no sibling took it (a node queued for freeing holds no name).
    std::string numbered(std::string_view base);
    void hand_back(std::string_view name);

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // Every number below `high` that no sibling holds is in `free` (a min-heap); it may also hold
    // numbers taken since, which are dropped when they come to the top.
    struct Numbers {
        uint32_t high = 2;
        std::vector<uint32_t> free;
    };
    Numbers& numbers_for(std::string_view base);
    // Open addressing over the holders (a power of two of slots, at most half full), so taking
    // and giving up names allocates only as the table grows.
    std::size_t slot_of(std::string_view name) const;
    void grow();
    void list_as_free(std::string_view name);
    bool taken(std::string_view base, uint32_t number) const;

    std::vector<Node*> table_;
    std::size_t held_ = 0;
    std::unordered_map<std::string, Numbers, Hash, std::equal_to<>> numbers_;
};

}  // namespace engine
