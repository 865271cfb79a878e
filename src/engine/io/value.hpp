// Dynamic values kept in settings and data files, and their canonical text form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class Value;
using ValueList = std::vector<Value>;

// Deepest nesting of lists and maps that the text form reads back.
constexpr int MAX_VALUE_DEPTH = 64;

// Small text-keyed map that keeps insertion order; a sorted index keeps lookups
// logarithmic and gives the bytewise key order the canonical text needs.
class ValueMap {
public:
    using Entry = std::pair<std::string, Value>;

    bool contains(std::string_view key) const;
    const Value* find(std::string_view key) const;
    Value* find(std::string_view key);
    // Split in two rather than `Value fallback = {}`: Value is incomplete here.
    Value get(std::string_view key) const;
    Value get(std::string_view key, Value fallback) const;

    // An existing key keeps its place; a new one goes last.
    void set(std::string key, Value v);
    bool erase(std::string_view key);
    void clear();

    std::size_t size() const;
    bool empty() const;

    // Entries in insertion order.
    const Entry* begin() const;
    const Entry* end() const;
    std::vector<std::string> keys() const;
    // Entries in bytewise key order.
    std::vector<const Entry*> entries_by_key() const;

    // Same keys with equal values, whatever the order.
    bool operator==(const ValueMap& other) const;

private:
    std::vector<std::size_t>::const_iterator lower_slot(std::string_view key) const;

    std::vector<Entry> entries_;
    std::vector<std::size_t> by_key_;  // indices into entries_, sorted by key
};

// Which alternative a Value holds.
enum class ValueKind { Nil, Bool, Int, Real, Text, List, Map };

// One dynamically typed value: nil, bool, 64-bit int, real, text, list or map.
class Value {
public:
    Value() = default;
    Value(bool b) : data_(b) {}
    Value(int i) : data_(static_cast<std::int64_t>(i)) {}
    Value(long i) : data_(static_cast<std::int64_t>(i)) {}
    Value(long long i) : data_(static_cast<std::int64_t>(i)) {}
    Value(double d) : data_(d) {}
    // Without this a string literal would pick the bool constructor.
    Value(const char* s) : data_(std::string(s ? s : "")) {}
    Value(std::string s) : data_(std::move(s)) {}
    Value(std::string_view s) : data_(std::string(s)) {}
    Value(ValueList l) : data_(std::move(l)) {}
    Value(ValueMap m) : data_(std::move(m)) {}

    ValueKind kind() const { return static_cast<ValueKind>(data_.index()); }
    bool is_nil() const { return kind() == ValueKind::Nil; }
    bool is_bool() const { return kind() == ValueKind::Bool; }
    bool is_int() const { return kind() == ValueKind::Int; }
    bool is_real() const { return kind() == ValueKind::Real; }
    bool is_number() const { return is_int() || is_real(); }
    bool is_text() const { return kind() == ValueKind::Text; }
    bool is_list() const { return kind() == ValueKind::List; }
    bool is_map() const { return kind() == ValueKind::Map; }

    bool as_bool(bool fallback = false) const;
    // Reals truncate toward zero and clamp into range; NaN gives the fallback.
    std::int64_t as_int(std::int64_t fallback = 0) const;
    double as_real(double fallback = 0.0) const;
    const std::string& as_text() const;
    std::string as_text_or(std::string fallback) const;
    const ValueList& as_list() const;
    const ValueMap& as_map() const;

    // Type-strict (Int 1 != Real 1.0). NaN equals NaN so that a value read
    // back from its text compares equal to the original.
    bool operator==(const Value& other) const;

private:
    std::variant<std::monostate, bool, std::int64_t, double, std::string, ValueList, ValueMap> data_;
};

// Defined here because they need Value complete.
inline std::size_t ValueMap::size() const { return entries_.size(); }
inline bool ValueMap::empty() const { return entries_.empty(); }
inline const ValueMap::Entry* ValueMap::begin() const { return entries_.data(); }
inline const ValueMap::Entry* ValueMap::end() const { return entries_.data() + entries_.size(); }

// True when no list or map nests deeper than MAX_VALUE_DEPTH, i.e. the text
// form of `v` reads back.
bool fits_nesting_limit(const Value& v);

// Canonical one-line text: exactly reversible and independent of map field order.
std::string to_text(const Value& v);

// Exactly one value in the canonical form, optional whitespace between tokens;
// nullopt for anything else.
std::optional<Value> parse_value(std::string_view text);

// One value in any spelling other writers of this format produce: the canonical form, plus
// numbers with a sign, leading zeros, ".5" or "1."; whole numbers beyond 64 bits and reals beyond
// range (read as reals, infinite past the range); true/false/null in any letter case; single
// quotes; the escapes \/ \b \f \' and surrogate pairs (a lone half reads as U+FFFD); raw tabs and
// line breaks inside quotes; trailing commas; repeated map keys (the last wins). nullopt otherwise.
std::optional<Value> parse_value_tolerant(std::string_view text);

// Shortest round-trip text of a number for display: whole reals without ".0".
std::string format_number(double d);
std::string format_number(int i);
std::string format_number(long i);
std::string format_number(long long i);

}  // namespace engine
