#include "engine/core/group_id.hpp"

#include <deque>
#include <map>
#include <mutex>

namespace engine {

namespace {

struct GroupTable {
    std::mutex lock;
    std::map<std::string, uint32_t, std::less<>> ids;
    std::deque<std::string> names;  // by id
};

// Made on first use, so ids can be taken during static initialisation too.
GroupTable& table() {
    static GroupTable* made = new GroupTable;  // never destroyed: ids may be asked during exit
    return *made;
}

}  // namespace

GroupId::GroupId(std::string_view name) {
    GroupTable& t = table();
    const std::lock_guard held(t.lock);
    if (const auto it = t.ids.find(name); it != t.ids.end()) {
        value_ = it->second;
        return;
    }
    value_ = static_cast<uint32_t>(t.names.size());
    t.names.emplace_back(name);
    t.ids.emplace(t.names.back(), value_);
}

std::optional<GroupId> GroupId::find(std::string_view name) {
    GroupTable& t = table();
    const std::lock_guard held(t.lock);
    const auto it = t.ids.find(name);
    if (it == t.ids.end()) return std::nullopt;
    return GroupId(it->second);
}

std::string GroupId::name() const {
    GroupTable& t = table();
    const std::lock_guard held(t.lock);
    return t.names[value_];
}

}  // namespace engine
