/*
 * Implements the insertion-ordered map and the typed reads, comparison and number formatting of
 * Value. ValueMap keeps its entries in one vector and their indices, sorted by key, in another;
 * lookups search the index, and every change has to keep the two in step. Reads of the wrong kind
 * give a fallback or a shared empty object instead of failing.
 */
#include "engine/io/value.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace engine {

// ---- ValueMap ---------------------------------------------------------------

std::vector<std::size_t>::const_iterator ValueMap::lower_slot(std::string_view key) const {
    // Binary search over indices, comparing the keys they point to. The result is the key's slot
    // or the place where it would be inserted, so callers still have to compare the key.
    return std::lower_bound(by_key_.begin(), by_key_.end(), key,
                            [this](std::size_t i, std::string_view k) {
                                return std::string_view(entries_[i].first) < k;
                            });
}

const Value* ValueMap::find(std::string_view key) const {
    const auto slot = lower_slot(key);
    if (slot == by_key_.end() || entries_[*slot].first != key) return nullptr;
    // Points into entries_, so adding or erasing a key can leave it dangling.
    return &entries_[*slot].second;
}

Value* ValueMap::find(std::string_view key) {
    // Casting const away is valid because this overload runs only on a non-const map.
    return const_cast<Value*>(std::as_const(*this).find(key));
}

bool ValueMap::contains(std::string_view key) const { return find(key) != nullptr; }

Value ValueMap::get(std::string_view key) const { return get(key, Value{}); }

Value ValueMap::get(std::string_view key, Value fallback) const {
    const Value* v = find(key);
    return v ? *v : std::move(fallback);
}

void ValueMap::set(std::string key, Value v) {
    const auto slot = lower_slot(key);
    if (slot != by_key_.end() && entries_[*slot].first == key) {
        entries_[*slot].second = std::move(v);
        return;
    }
    // The new entry goes last, so the size before the append is its index.
    const std::size_t index = entries_.size();
    const auto offset = slot - by_key_.begin();
    entries_.emplace_back(std::move(key), std::move(v));
    by_key_.insert(by_key_.begin() + offset, index);
}

bool ValueMap::erase(std::string_view key) {
    const auto slot = lower_slot(key);
    if (slot == by_key_.end() || entries_[*slot].first != key) return false;
    // For keys added as b, a, c the index is [1, 0, 2]. Erasing a takes out the 1, leaving [0, 2];
    // c has moved from 2 to 1, so the loop makes it [0, 1].
    const std::size_t index = *slot;
    by_key_.erase(slot);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
    // Entries after the erased one moved down by one.
    for (std::size_t& i : by_key_) {
        if (i > index) --i;
    }
    return true;
}

void ValueMap::clear() {
    entries_.clear();
    by_key_.clear();
}

std::vector<std::string> ValueMap::keys() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const Entry& e : entries_) out.push_back(e.first);
    return out;
}

std::vector<const ValueMap::Entry*> ValueMap::entries_by_key() const {
    std::vector<const Entry*> out;
    out.reserve(by_key_.size());
    // The pointers hold only until the map is next changed.
    for (std::size_t i : by_key_) out.push_back(&entries_[i]);
    return out;
}

bool ValueMap::operator==(const ValueMap& other) const {
    // Equal sizes also keep the walk below within the other map's index.
    if (size() != other.size()) return false;
    // Both indices are in key order, so a single walk compares the key sets.
    for (std::size_t n = 0; n < by_key_.size(); ++n) {
        const Entry& a = entries_[by_key_[n]];
        const Entry& b = other.entries_[other.by_key_[n]];
        if (a.first != b.first || !(a.second == b.second)) return false;
    }
    return true;
}

// ---- Value ------------------------------------------------------------------

namespace {

// The reading functions return references, so a value of another kind needs an object that
// outlives the call.
const std::string EMPTY_TEXT;
const ValueList EMPTY_LIST;
const ValueMap EMPTY_MAP;

// 2^63 as a double; every double at or above it is out of int64 range.
constexpr double TWO_POW_63 = 9223372036854775808.0;

// Each list or map uses up one level, even an empty one, and plain values use none. With 64
// allowed, the 64th nested list is entered with 1 remaining and a 65th finds 0 and fails, which
// also bounds the recursion.
bool fits_depth(const Value& v, int remaining) {
    if (v.is_list()) {
        if (remaining == 0) return false;
        for (const Value& item : v.as_list()) {
            if (!fits_depth(item, remaining - 1)) return false;
        }
    } else if (v.is_map()) {
        if (remaining == 0) return false;
        for (const auto& [key, item] : v.as_map()) {
            if (!fits_depth(item, remaining - 1)) return false;
        }
    }
    return true;
}

}  // namespace

bool Value::as_bool(bool fallback) const {
    const bool* b = std::get_if<bool>(&data_);
    return b ? *b : fallback;
}

std::int64_t Value::as_int(std::int64_t fallback) const {
    if (const auto* i = std::get_if<std::int64_t>(&data_)) return *i;
    if (const auto* d = std::get_if<double>(&data_)) {
        if (std::isnan(*d)) return fallback;
        // The range is checked before the cast, which is undefined for a real outside int64. So
        // 1e19 gives the largest int64, and -2.7 reaches the cast and gives -2.
        if (*d >= TWO_POW_63) return std::numeric_limits<std::int64_t>::max();
        if (*d <= -TWO_POW_63) return std::numeric_limits<std::int64_t>::min();
        return static_cast<std::int64_t>(*d);
    }
    return fallback;
}

double Value::as_real(double fallback) const {
    // Whole numbers beyond 2^53 may be rounded, as a double cannot hold them all.
    if (const auto* i = std::get_if<std::int64_t>(&data_)) return static_cast<double>(*i);
    if (const auto* d = std::get_if<double>(&data_)) return *d;
    return fallback;
}

const std::string& Value::as_text() const {
    const auto* s = std::get_if<std::string>(&data_);
    return s ? *s : EMPTY_TEXT;
}

std::string Value::as_text_or(std::string fallback) const {
    const auto* s = std::get_if<std::string>(&data_);
    return s ? *s : std::move(fallback);
}

const ValueList& Value::as_list() const {
    const auto* l = std::get_if<ValueList>(&data_);
    return l ? *l : EMPTY_LIST;
}

const ValueMap& Value::as_map() const {
    const auto* m = std::get_if<ValueMap>(&data_);
    return m ? *m : EMPTY_MAP;
}

bool Value::operator==(const Value& other) const {
    // Compares the kinds first, which also makes the std::get below certain to find a double.
    if (data_.index() != other.data_.index()) return false;
    if (const auto* d = std::get_if<double>(&data_)) {
        const double o = std::get<double>(other.data_);
        return *d == o || (std::isnan(*d) && std::isnan(o));
    }
    // Lists and maps compare their items with this same operator, so the NaN rule holds at any
    // depth.
    return data_ == other.data_;
}

bool fits_nesting_limit(const Value& v) { return fits_depth(v, MAX_VALUE_DEPTH); }

// ---- Numbers for display ----------------------------------------------------

std::string format_number(double d) {
    // Handled apart so that a NaN with its sign bit set does not print a minus.
    if (std::isnan(d)) return "nan";
    char buf[64];
    // Without a precision argument to_chars writes the shortest digits that read back to the same
    // double, far fewer than 64 characters. It adds no terminator, so res.ptr marks the end.
    const auto res = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, res.ptr);
}

std::string format_number(int i) { return std::to_string(i); }
std::string format_number(long i) { return std::to_string(i); }
std::string format_number(long long i) { return std::to_string(i); }

}  // namespace engine
