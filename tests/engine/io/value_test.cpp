/*
 * Checks Value, the type that holds nil, bool, integer, real, text, list or map, together with its
 * text form and the insertion-ordered ValueMap. The text tests run to_text and parse_value against
 * each other: canonical text must come back as the same kind and value, other accepted spellings
 * must give the expected value, and the rest must be refused. The remaining tests fix how
 * constructors choose a kind, when accessors convert or fall back, what counts as equal, and how a
 * map keeps order and lookup through edits.
 */
#include "engine/io/value.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace engine {
namespace {

// Sets the fields in the order given, so tests can build maps that differ only in insertion order.
ValueMap map_of(std::initializer_list<std::pair<const char*, Value>> fields) {
    ValueMap m;
    for (const auto& [k, v] : fields) m.set(k, v);
    return m;
}

// Counts the innermost empty list as level one: depth 1 gives [] and depth 3 gives [[[]]].
Value nested_lists(int depth) {
    Value v = ValueList{};
    for (int i = 1; i < depth; ++i) v = ValueList{v};
    return v;
}

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NAN_VALUE = std::numeric_limits<double>::quiet_NaN();

// A value and its exact canonical text.
struct CanonicalCase {
    const char* name;
    Value value;
    std::string text;
};

TEST(ValueTextTest, CanonicalFormRoundTripsAndKeepsTypes) {
    // Integers and whole reals stay apart by the ".0", as in 500 and 500.0. Texts with a zero byte
    // or raw control bytes are built with an explicit length, so that none of them is cut off.
    const CanonicalCase cases[] = {
        {"nil", Value(), "null"},
        {"true", Value(true), "true"},
        {"false", Value(false), "false"},
        {"int", Value(500), "500"},
        {"negative int", Value(-3), "-3"},
        {"int64 max", Value(std::numeric_limits<long long>::max()), "9223372036854775807"},
        {"int64 min", Value(std::numeric_limits<long long>::min()), "-9223372036854775808"},
        {"whole real", Value(500.0), "500.0"},
        {"one", Value(1.0), "1.0"},
        {"half", Value(0.5), "0.5"},
        {"shortest digits", Value(699.77), "699.77"},
        {"negative zero", Value(-0.0), "-0.0"},
        {"large exponent", Value(1e20), "1e+20"},
        {"small exponent", Value(1e-7), "1e-07"},
        {"smallest subnormal", Value(5e-324), "5e-324"},
        {"infinity", Value(INF), "inf"},
        {"negative infinity", Value(-INF), "-inf"},
        {"nan", Value(NAN_VALUE), "nan"},
        {"numeric text", Value("500"), "\"500\""},
        {"keyword text", Value("true"), "\"true\""},
        {"empty text", Value(""), "\"\""},
        {"quotes and backslash", Value("say \"hi\" \\o/"), R"("say \"hi\" \\o/")"},
        {"line breaks and tab", Value("a\nb\r\tc"), R"("a\nb\r\tc")"},
        {"control bytes", Value(std::string("\x01\x1f\x7f", 3)), R"("\u0001\u001f\u007f")"},
        {"nul byte", Value(std::string("a\0b", 3)), R"("a\u0000b")"},
        {"utf8 verbatim", Value("caf\xC3\xA9 \xE2\x86\x92"), "\"caf\xC3\xA9 \xE2\x86\x92\""},
        {"four spaces", Value("a    b"), "\"a    b\""},
        {"config syntax in text", Value("[x] k=v ; # {\"a\":1}"), R"("[x] k=v ; # {\"a\":1}")"},
        {"empty list", Value(ValueList{}), "[]"},
        {"mixed list", Value(ValueList{1, 1.0, "1", true, Value(), ValueList{}}), R"([1,1.0,"1",true,null,[]])"},
        {"empty map", Value(ValueMap{}), "{}"},
        {"map sorted by key", Value(map_of({{"z", 1}, {"a", 2.5}, {"m", "x"}})), R"({"a":2.5,"m":"x","z":1})"},
        {"bytewise key order", Value(map_of({{"b", 1}, {"B", 2}, {"\xC3\xA9", 3}, {"", 4}})),
         "{\"\":4,\"B\":2,\"b\":1,\"\xC3\xA9\":3}"},
        {"nested map sorted", Value(map_of({{"outer", map_of({{"y", ValueList{1, 2}}, {"x", Value()}})}})),
         R"({"outer":{"x":null,"y":[1,2]}})"},
        {"escaped key", Value(map_of({{"a\"b\n", 1}})), R"({"a\"b\n":1})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(to_text(c.value), c.text);
        const std::optional<Value> back = parse_value(c.text);
        // Stops the test before the checks below use a missing value.
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->kind(), c.value.kind());
        EXPECT_EQ(*back, c.value);
        // Writing again catches what equality lets through: 0.0 and -0.0 compare equal, so a lost
        // sign would show only in the text.
        EXPECT_EQ(to_text(*back), c.text);
        // The text never contains a raw line break, which lets a config file keep each value on
        // one line.
        EXPECT_EQ(c.text.find('\n'), std::string::npos);
    }
}

TEST(ValueTextTest, MapTextDoesNotDependOnInsertionOrder) {
    // Both maps hold the same three fields, inserted in different orders. They must be equal and
    // give the same text, because the writer sorts by key.
    const ValueMap a = map_of({{"speed", 3}, {"name", "lane"}, {"tags", ValueList{"x"}}});
    const ValueMap b = map_of({{"tags", ValueList{"x"}}, {"speed", 3}, {"name", "lane"}});
    EXPECT_EQ(to_text(a), to_text(b));
    EXPECT_EQ(a, b);
    // Read back from text the map takes the text's order, and writes the same text again.
    EXPECT_EQ(to_text(*parse_value(R"({"z":1,"a":2})")), R"({"a":2,"z":1})");
}

// A non-canonical spelling and the value it reads as.
struct AcceptCase {
    const char* text;
    Value expected;
};

TEST(ValueTextTest, AcceptsWhitespaceAndOtherNumberSpellings) {
    // An exponent makes a number real even when it is whole, so 1e5 is 100000.0, while "-0" has
    // neither point nor exponent and reads as the integer 0. The expected text for the first
    // escape case is split before "A", because a hex escape would otherwise take the A as another
    // digit.
    const AcceptCase cases[] = {
        {"[1, 2]", ValueList{1, 2}},
        {"{ \"a\" : 1 }", map_of({{"a", 1}})},
        {"  true \t", true},
        {"\n[ ]\r\n", ValueList{}},
        {"{ }", ValueMap{}},
        {"[ [ 1 ] , { \"k\" : [ ] } ]", ValueList{ValueList{1}, map_of({{"k", ValueList{}}})}},
        {"1e5", 100000.0},
        {"1.5E-3", 0.0015},
        {"2E+2", 200.0},
        {"-0.5", -0.5},
        {"-0", 0},
        {"0", 0},
        {R"("\u00e9\u0041")", "\xC3\xA9" "A"},
        {R"("\u20AC")", "\xE2\x82\xAC"},
        {"\"\x7f\"", "\x7f"},
        {R"({"z":1,"a":2})", map_of({{"a", 2}, {"z", 1}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<Value> v = parse_value(c.text);
        ASSERT_TRUE(v.has_value());
        // Checked apart from the value so that a wrong kind is reported as such.
        EXPECT_EQ(v->kind(), c.expected.kind());
        EXPECT_EQ(*v, c.expected);
    }
}

TEST(ValueTextTest, RejectsAnythingElse) {
    // Integers outside the 64-bit range are refused and do not turn into reals, and 1e999 is
    // refused although "inf" can be read. A repeated map key, a lone surrogate escape, a raw line
    // break or tab inside quotes, and anything after a complete value are refused as well. The
    // last entry needs its explicit length to keep the trailing zero byte.
    const std::string rejected[] = {
        "", "   ", "nul", "True", "NULL", "Inf", "NaN", "-nan", "infinity", "+inf",
        "1 2", "[1 2]", "[1,]", "[,1]", "[1", "]", "{\"a\"}", "{\"a\":}", "{\"a\":1,}", "{a:1}", "{1:2}",
        "{\"a\" 1}", "{\"a\":1,\"a\":2}",
        "\"abc", "\"abc\\", "\"a\\x\"", "\"a\\'\"", "\"\\u12\"", "\"\\u12G4\"", "\"\\ud800\"", "\"\\uDFFF\"",
        "\"raw\nnewline\"", "\"raw\ttab\"",
        "01", "-01", "00.5", "1.", ".5", "+1", "-", "1e", "1e+", "1.5.3", "0x10", "1_000",
        "9223372036854775808", "-9223372036854775809", "99999999999999999999", "1e999", "-1e999",
        "[1]x", "null,", "true false", "\"a\"\"b\"", std::string("1\0", 2),
    };
    for (const auto& text : rejected) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parse_value(text).has_value());
    }
}

TEST(ValueTextTest, NestingIsLimitedWithoutExhaustingTheStack) {
    // The limit itself is still accepted and one level more is not. fits_nesting_limit below must
    // draw the same line, or a value could be stored that cannot be read back.
    EXPECT_TRUE(parse_value(to_text(nested_lists(MAX_VALUE_DEPTH))).has_value());
    EXPECT_FALSE(parse_value(to_text(nested_lists(MAX_VALUE_DEPTH + 1))).has_value());
    // Ten thousand open brackets must end in a plain refusal. A parser that called itself for each
    // level without a limit could run out of stack first.
    EXPECT_FALSE(parse_value(std::string(10000, '[')).has_value());
    EXPECT_FALSE(parse_value(std::string(10000, '[') + std::string(10000, ']')).has_value());
    std::string deep_maps;
    for (int i = 0; i < 10000; ++i) deep_maps += "{\"k\":";
    EXPECT_FALSE(parse_value(deep_maps).has_value());

    EXPECT_TRUE(fits_nesting_limit(nested_lists(MAX_VALUE_DEPTH)));
    EXPECT_FALSE(fits_nesting_limit(nested_lists(MAX_VALUE_DEPTH + 1)));
    // A map counts as a level too, so a map around a list of the greatest depth is one level too
    // deep.
    EXPECT_FALSE(fits_nesting_limit(Value(map_of({{"k", nested_lists(MAX_VALUE_DEPTH)}}))));
    EXPECT_TRUE(fits_nesting_limit(Value("scalar")));
}

// A real and its display text.
struct NumberCase {
    double value;
    const char* text;
};

TEST(ValueTextTest, FormatNumberGivesShortestTextWithoutTrailingZero) {
    // Unlike the canonical text, this form drops the ".0", so the real 1.0 gives "1" and its kind
    // cannot be told from the text. NaN gives "nan" whatever its sign.
    const NumberCase cases[] = {
        {1.0, "1"},     {699.77, "699.77"}, {0.5, "0.5"},     {-3.0, "-3"},     {0.1, "0.1"},
        {1e20, "1e+20"}, {INF, "inf"},      {-INF, "-inf"},  {NAN_VALUE, "nan"}, {-NAN_VALUE, "nan"},
        {1.0 / 3.0, "0.3333333333333333"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(format_number(c.value), c.text);
    }
    EXPECT_EQ(format_number(42), "42");
    EXPECT_EQ(format_number(-7L), "-7");
    // The smallest integer has no positive counterpart in its type, so code that negates first and
    // then prints the digits would overflow here.
    EXPECT_EQ(format_number(std::numeric_limits<long long>::min()), "-9223372036854775808");
}

TEST(ValueTest, ConstructorsPickTheExpectedKind) {
    EXPECT_EQ(Value().kind(), ValueKind::Nil);
    // A string literal converts to bool by a standard conversion, which overload resolution
    // prefers to building a string class. This guards against text turning into true.
    EXPECT_EQ(Value("x").kind(), ValueKind::Text);
    // A null pointer becomes an empty text, not nil.
    EXPECT_EQ(Value(static_cast<const char*>(nullptr)), Value(""));
    EXPECT_EQ(Value(std::string_view("x")).kind(), ValueKind::Text);
    EXPECT_EQ(Value(std::string("x")).kind(), ValueKind::Text);
    EXPECT_EQ(Value(false).kind(), ValueKind::Bool);
    EXPECT_EQ(Value(1).kind(), ValueKind::Int);
    EXPECT_EQ(Value(1L).kind(), ValueKind::Int);
    EXPECT_EQ(Value(1LL).kind(), ValueKind::Int);
    EXPECT_EQ(Value(1.5f).kind(), ValueKind::Real);
    EXPECT_EQ(Value(ValueList{}).kind(), ValueKind::List);
    EXPECT_EQ(Value(ValueMap{}).kind(), ValueKind::Map);
    EXPECT_TRUE(Value(2).is_number());
    EXPECT_TRUE(Value(2.0).is_number());
    EXPECT_FALSE(Value("2").is_number());
}

TEST(ValueTest, AccessorsConvertOnlyWhereMeaningful) {
    // Reals are cut towards zero, so 2.9 gives 2 and -2.9 gives -2, where rounding down would give
    // -3.
    EXPECT_EQ(Value(2.9).as_int(), 2);
    EXPECT_EQ(Value(-2.9).as_int(), -2);
    EXPECT_EQ(Value(1e300).as_int(), std::numeric_limits<long long>::max());
    EXPECT_EQ(Value(-1e300).as_int(), std::numeric_limits<long long>::min());
    // This real is two to the power 63, one more than the largest integer, so it must be clamped.
    // A plain cast of a real outside the range is undefined behaviour in C++.
    EXPECT_EQ(Value(9223372036854775808.0).as_int(), std::numeric_limits<long long>::max());
    EXPECT_EQ(Value(-9223372036854775808.0).as_int(), std::numeric_limits<long long>::min());
    EXPECT_EQ(Value(INF).as_int(), std::numeric_limits<long long>::max());
    // NaN has no nearest integer and gives the fallback, as do texts and booleans. Text is not
    // parsed, so "12" gives 7 here and not 12.
    EXPECT_EQ(Value(NAN_VALUE).as_int(7), 7);
    EXPECT_EQ(Value("12").as_int(7), 7);
    EXPECT_EQ(Value(true).as_int(7), 7);

    EXPECT_EQ(Value(3).as_real(), 3.0);
    EXPECT_EQ(Value("3").as_real(1.5), 1.5);
    EXPECT_TRUE(Value(true).as_bool());
    // Numbers do not count as booleans: 1 gives whatever fallback is passed, and false when none
    // is.
    EXPECT_TRUE(Value(1).as_bool(true));
    EXPECT_FALSE(Value(1).as_bool());

    EXPECT_EQ(Value(5).as_text(), "");
    EXPECT_EQ(Value("t").as_text(), "t");
    EXPECT_EQ(Value(5).as_text_or("none"), "none");
    EXPECT_EQ(Value("t").as_text_or("none"), "t");
    // Asking for a list or map from another kind gives an empty one, so callers can loop over the
    // result without checking the kind first.
    EXPECT_TRUE(Value("t").as_list().empty());
    EXPECT_TRUE(Value(ValueList{1}).as_map().empty());
    EXPECT_EQ(Value(ValueList{1, 2}).as_list().size(), 2u);
}

TEST(ValueTest, EqualityIsTypeStrict) {
    EXPECT_NE(Value(1), Value(1.0));
    EXPECT_NE(Value(1), Value("1"));
    EXPECT_NE(Value(1), Value(true));
    EXPECT_NE(Value(), Value(false));
    // This differs from the comparison of plain doubles, where NaN is unequal to itself. Without
    // it a value holding NaN would not equal its own copy read back from text.
    EXPECT_EQ(Value(NAN_VALUE), Value(NAN_VALUE));
    EXPECT_EQ(Value(0.0), Value(-0.0));
    // Order counts in lists but not in maps, as the comparison of a and b in both orders shows
    // below.
    EXPECT_NE(Value(ValueList{1, 2}), Value(ValueList{2, 1}));
    EXPECT_NE(Value(ValueList{1}), Value(ValueList{1, 1}));
    EXPECT_EQ(Value(map_of({{"a", 1}, {"b", 2}})), Value(map_of({{"b", 2}, {"a", 1}})));
    EXPECT_NE(Value(map_of({{"a", 1}})), Value(map_of({{"a", 1.0}})));
    EXPECT_NE(Value(map_of({{"a", 1}})), Value(map_of({{"b", 1}})));
}

TEST(ValueMapTest, KeepsInsertionOrderAndFindsEveryKeyAfterEdits) {
    ValueMap m;
    const char* keys[] = {"delta", "alpha", "echo", "charlie", "bravo", "foxtrot"};
    // Each value is the key's first position. After echo and delta are erased, charlie has moved
    // from position 3 to 1 but must still give 3, so a stale position shows as a wrong value.
    for (int i = 0; i < 6; ++i) m.set(keys[i], i);
    m.set("alpha", "again");  // keeps its place
    EXPECT_TRUE(m.erase("echo"));
    EXPECT_TRUE(m.erase("delta"));
    EXPECT_FALSE(m.erase("delta"));
    m.set("delta", 9);  // comes back last

    const std::vector<std::string> expected = {"alpha", "charlie", "bravo", "foxtrot", "delta"};
    EXPECT_EQ(m.keys(), expected);
    EXPECT_EQ(m.size(), 5u);
    EXPECT_EQ(m.get("alpha"), Value("again"));
    EXPECT_EQ(m.get("charlie"), Value(3));
    EXPECT_EQ(m.get("bravo"), Value(4));
    EXPECT_EQ(m.get("foxtrot"), Value(5));
    EXPECT_EQ(m.get("delta"), Value(9));
    EXPECT_FALSE(m.contains("echo"));
    // get returns the given default for a missing key, whereas find returns a null pointer that
    // callers must test.
    EXPECT_EQ(m.get("echo", "none"), Value("none"));
    EXPECT_EQ(m.find("echo"), nullptr);

    std::vector<std::string> iterated;
    for (const auto& [k, v] : m) iterated.push_back(k);
    EXPECT_EQ(iterated, expected);

    std::vector<std::string> sorted;
    // Gives pointers to the entries in key order, while plain iteration above follows insertion
    // order.
    for (const ValueMap::Entry* e : m.entries_by_key()) sorted.push_back(e->first);
    EXPECT_EQ(sorted, (std::vector<std::string>{"alpha", "bravo", "charlie", "delta", "foxtrot"}));

    *m.find("bravo") = 40;
    // find points at the stored value itself, so the write through the pointer is seen by get.
    EXPECT_EQ(m.get("bravo"), Value(40));
    m.clear();
    EXPECT_TRUE(m.empty());
    // Clearing must empty the lookup as well as the entries, or an old key would still be found.
    EXPECT_FALSE(m.contains("alpha"));
}

}  // namespace
}  // namespace engine
