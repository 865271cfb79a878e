#include "engine/core/sibling_names.hpp"

#include <algorithm>
#include <charconv>

namespace engine {

namespace {
constexpr auto MIN_FIRST = std::greater<uint32_t>{};  // std::*_heap order for a min-heap
}

std::optional<NumberedName> split_numbered_name(std::string_view name) {
    const auto at = name.rfind('@');
    if (at == std::string_view::npos || at + 1 >= name.size()) return std::nullopt;
    const std::string_view digits = name.substr(at + 1);
    if (digits.front() == '0') return std::nullopt;  // never made here: numbers carry no leading zeros
    uint32_t n = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (error != std::errc{} || end != digits.data() + digits.size() || n < 2) return std::nullopt;
    return NumberedName{name.substr(0, at), n};
}

void SiblingNames::hold(std::string_view name, Node* holder) {
    const auto it = held_.find(name);
    if (it != held_.end()) {
        it->second = holder;
        return;
    }
    held_.emplace(std::string(name), holder);
}

void SiblingNames::release(std::string_view name) {
    const auto it = held_.find(name);
    if (it == held_.end()) return;
    held_.erase(it);
    list_as_free(name);
}

void SiblingNames::hand_back(std::string_view name) {
    if (!held_.contains(name)) list_as_free(name);
}

void SiblingNames::list_as_free(std::string_view name) {
    const auto numbered_name = split_numbered_name(name);
    if (!numbered_name) return;
    const auto nums = numbers_.find(numbered_name->base);
    if (nums == numbers_.end() || numbered_name->number >= nums->second.high) return;
    nums->second.free.push_back(numbered_name->number);
    std::push_heap(nums->second.free.begin(), nums->second.free.end(), MIN_FIRST);
}

Node* SiblingNames::holder(std::string_view name) const {
    const auto it = held_.find(name);
    return it == held_.end() ? nullptr : it->second;
}

bool SiblingNames::taken(std::string_view base, uint32_t number) const {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    std::string name;
    name.reserve(base.size() + 1 + static_cast<std::size_t>(end - digits));
    name.append(base).append(1, '@').append(digits, end);
    return held_.contains(name);
}

SiblingNames::Numbers& SiblingNames::numbers_for(std::string_view base) {
    const auto it = numbers_.find(base);
    if (it != numbers_.end()) return it->second;
    // First use of this base: the numbers below one past the sibling count are noted once (the
    // smallest free one is among them); higher held ones are passed over as `high` reaches them.
    Numbers nums;
    nums.high = static_cast<uint32_t>(std::min<std::size_t>(held_.size() + 2, UINT32_MAX));
    std::vector<bool> used(nums.high, false);
    for (const auto& [name, holder] : held_) {
        const auto n = split_numbered_name(name);
        if (n && n->base == base && n->number < nums.high) used[n->number] = true;
    }
    for (uint32_t n = 2; n < nums.high; ++n)
        if (!used[n]) nums.free.push_back(n);  // ascending order is already a min-heap
    return numbers_.emplace(std::string(base), std::move(nums)).first->second;
}

std::string SiblingNames::numbered(std::string_view base) {
    Numbers& nums = numbers_for(base);
    for (;;) {
        uint32_t n = 0;
        if (nums.free.empty()) {
            n = nums.high++;
        } else {
            std::pop_heap(nums.free.begin(), nums.free.end(), MIN_FIRST);
            n = nums.free.back();
            nums.free.pop_back();
        }
        if (!taken(base, n)) {
            std::string name(base);
            return name.append(1, '@').append(std::to_string(n));
        }
    }
}

}  // namespace engine
