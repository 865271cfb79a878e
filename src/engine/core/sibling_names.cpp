#include "engine/core/sibling_names.hpp"

#include "engine/core/node.hpp"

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

std::size_t SiblingNames::slot_of(std::string_view name) const {
    // The slot holding `name`, else the empty one where it would go.
    const std::size_t mask = table_.size() - 1;
    std::size_t i = Hash{}(name)&mask;
    while (table_[i] && table_[i]->name() != name) i = (i + 1) & mask;
    return i;
}

void SiblingNames::grow() {
    std::vector<Node*> old = std::move(table_);
    table_.assign(std::max<std::size_t>(64, old.size() * 2), nullptr);
    for (Node* n : old)
        if (n) table_[slot_of(n->name())] = n;
}

void SiblingNames::hold(Node& holder) {
    if ((held_ + 1) * 2 > table_.size()) grow();
    Node*& slot = table_[slot_of(holder.name())];
    if (!slot) ++held_;
    slot = &holder;
}

void SiblingNames::release(Node& holder) {
    if (table_.empty()) return;
    const std::size_t mask = table_.size() - 1;
    std::size_t i = slot_of(holder.name());
    if (table_[i] != &holder) return;
    table_[i] = nullptr;
    --held_;
    // Later members of the run move up into the gap, so every lookup still reaches them.
    for (std::size_t j = (i + 1) & mask; table_[j]; j = (j + 1) & mask) {
        const std::size_t home = Hash{}(table_[j]->name()) & mask;
        if (((j - home) & mask) >= ((j - i) & mask)) {
            table_[i] = table_[j];
            table_[j] = nullptr;
            i = j;
        }
    }
    list_as_free(holder.name());
}

void SiblingNames::hand_back(std::string_view name) {
    if (!holder(name)) list_as_free(name);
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
    return table_.empty() ? nullptr : table_[slot_of(name)];
}

bool SiblingNames::taken(std::string_view base, uint32_t number) const {
    // Spelled out on the stack when it fits, as nearly every name does.
    char small[64];
    std::string large;
    char* at = small;
    if (base.size() + 12 > sizeof small) {
        large.resize(base.size() + 12);
        at = large.data();
    }
    char* end = std::copy(base.begin(), base.end(), at);
    *end++ = '@';
    end = std::to_chars(end, end + 11, number).ptr;
    return holder(std::string_view(at, static_cast<std::size_t>(end - at))) != nullptr;
}

SiblingNames::Numbers& SiblingNames::numbers_for(std::string_view base) {
    const auto it = numbers_.find(base);
    if (it != numbers_.end()) return it->second;
    // First use of this base: the numbers below one past the sibling count are noted once (the
    // smallest free one is among them); higher held ones are passed over as `high` reaches them.
    Numbers nums;
    nums.high = static_cast<uint32_t>(std::min<std::size_t>(held_ + 2, UINT32_MAX));
    std::vector<bool> used(nums.high, false);
    for (const Node* holder : table_) {
        const auto n = holder ? split_numbered_name(holder->name()) : std::nullopt;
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
