// GroupId: a group's name interned once to a small number, so tagging a node and asking its
// groups compares numbers, not strings. The table is process-wide and keeps every name it was
// given, so an id means the same name in every tree and thread for the life of the program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class GroupId {
public:
    // Interns `name` (under a lock): the same name always gives the same id.
    explicit GroupId(std::string_view name);
    // The id of a name interned before, without interning it.
    static std::optional<GroupId> find(std::string_view name);

    std::string name() const;
    uint32_t value() const { return value_; }
    bool operator==(const GroupId&) const = default;

private:
    explicit GroupId(uint32_t value) : value_(value) {}
    uint32_t value_;
};

}  // namespace engine
