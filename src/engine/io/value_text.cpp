// The canonical text form of Value: writer and strict reader.
#include "engine/io/value.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <new>
#include <system_error>

namespace engine {

namespace {

// Lower case digits keep the written form canonical; hex_value on the reading side accepts both
// cases.
constexpr char HEX_DIGITS[] = "0123456789abcdef";

// Writes a double so that it reads back as the same Real. NaN and the infinities leave early
// because their words hold neither '.' nor 'e' as a rule, so the check at the end would turn "inf"
// into "inf.0". The sign of a NaN is dropped.
void append_real(std::string& out, double d) {
    if (std::isnan(d)) {
        out += "nan";
        return;
    }
    if (std::isinf(d)) {
        out += d < 0 ? "-inf" : "inf";
        return;
    }
    char buf[64];
    // Without a format or precision, to_chars gives the shortest digits that restore the exact
    // double, at most 24 characters, so 64 bytes suffice and the result is not checked for an
    // error. 3.0 comes out as "3" and gets ".0" below, -0.0 becomes "-0.0", and 1e30 stays "1e+30"
    // because the 'e' already marks it as a real.
    const auto res = std::to_chars(buf, buf + sizeof buf, d);
    const std::string_view digits(buf, static_cast<std::size_t>(res.ptr - buf));
    out += digits;
    // A whole real must not read back as an Int.
    if (digits.find_first_of(".e") == std::string_view::npos) out += ".0";
}

// Map keys and Text values both go through here, so the two share one set of escapes, and each
// escape written is one that the strict reader takes.
void append_quoted(std::string& out, std::string_view s) {
    out += '"';
    for (const char c : s) {
        // The range test needs the unsigned value: where char is signed, a UTF-8 byte such as 0xc3
        // is negative and would pass as a control byte.
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (u < 0x20 || u == 0x7f) {
                    out += "\\u00";
                    out += HEX_DIGITS[u >> 4];
                    out += HEX_DIGITS[u & 0xf];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

// Recurses through lists and maps and adds no spaces or line breaks, so a list of 1 and 2.0 is
// written as [1,2.0]. The switch has no default; a new ValueKind needs its own case here or it
// would write nothing.
void append_value(std::string& out, const Value& v) {
    switch (v.kind()) {
        case ValueKind::Nil: out += "null"; break;
        case ValueKind::Bool: out += v.as_bool() ? "true" : "false"; break;
        case ValueKind::Int: out += std::to_string(v.as_int()); break;
        case ValueKind::Real: append_real(out, v.as_real()); break;
        case ValueKind::Text: append_quoted(out, v.as_text()); break;
        case ValueKind::List: {
            out += '[';
            bool first = true;
            for (const Value& item : v.as_list()) {
                if (!first) out += ',';
                first = false;
                append_value(out, item);
            }
            out += ']';
            break;
        }
        case ValueKind::Map: {
            out += '{';
            bool first = true;
            for (const ValueMap::Entry* e : v.as_map().entries_by_key()) {
                if (!first) out += ',';
                first = false;
                append_quoted(out, e->first);
                out += ':';
                append_value(out, e->second);
            }
            out += '}';
            break;
        }
    }
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Returns -1 for anything but a hex digit. Callers must test for that before casting to unsigned,
// or the -1 would become a huge number.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Encodes one code point in one to four bytes. U+00E9 takes the second branch: 0xc0 | 3 = 0xc3,
// then 0x80 | 0x29 = 0xa9. Surrogates are not tested here, so callers must refuse or replace them
// first.
void append_utf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xc0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xe0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    }
}

constexpr unsigned REPLACEMENT_CHARACTER = 0xfffd;

// The high half of a pair carries the upper ten bits of the code point and comes first; the low
// half carries the lower ten.
bool is_high_surrogate(unsigned cp) {
    return cp >= 0xd800 && cp <= 0xdbff;
}
bool is_low_surrogate(unsigned cp) {
    return cp >= 0xdc00 && cp <= 0xdfff;
}

char lower_ascii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Recursive descent over one text; every failure path returns false and the
// caller discards the partial result. Nesting is bounded by MAX_VALUE_DEPTH so
// hostile input cannot exhaust the stack. Tolerant mode also takes the spellings
// other writers of this format use (see parse_value_tolerant).
class Reader {
public:
    Reader(std::string_view text, bool tolerant) : text_(text), tolerant_(tolerant) {}

    // The whole text must be one value with nothing but white space around it. The final position
    // check is what refuses "1 2" or "nullx", since read_value stops right after the value it
    // recognised.
    bool read_document(Value& out) {
        skip_space();
        if (!read_value(out, 0)) return false;
        skip_space();
        return pos_ == text_.size();
    }

private:
    bool at_end() const { return pos_ >= text_.size(); }
    // Returns '\0' at the end, which matches no character the grammar looks for, so callers can
    // compare without a bounds check. A NUL byte inside the text looks the same, which is why
    // read_text asks at_end() instead.
    char peek() const { return at_end() ? '\0' : text_[pos_]; }

    void skip_space() {
        while (!at_end() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r')) {
            ++pos_;
        }
    }

    // Moves pos_ only on a full match, so callers can try one word after another from the same
    // place. Only the text's side is lowered in tolerant mode, so the word passed in must be lower
    // case. It does not look at what follows the word.
    bool take_word(std::string_view word) {
        const std::string_view here = text_.substr(pos_, word.size());
        if (here.size() != word.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i) {
            if (here[i] != word[i] && !(tolerant_ && lower_ascii(here[i]) == word[i])) return false;
        }
        pos_ += word.size();
        return true;
    }

    // The first character picks the reader, and the words are tried last. Depth counts open lists
    // and maps only: a scalar at the top has depth 0, and the outermost container is read at depth
    // 1.
    bool read_value(Value& out, int depth) {
        const char c = peek();
        if (c == '"' || (tolerant_ && c == '\'')) {
            std::string s;
            if (!read_text(s)) return false;
            out = Value(std::move(s));
            return true;
        }
        if (c == '[') return read_list(out, depth + 1);
        if (c == '{') return read_map(out, depth + 1);
        if (c == '-' || is_digit(c)) return tolerant_ ? read_number_tolerant(out) : read_number(out);
        if (tolerant_ && (c == '+' || c == '.')) return read_number_tolerant(out);
        // This must come before "inf": that word is a prefix of "infinity" and would match first,
        // leaving "inity" behind to fail the document.
        if (tolerant_ && take_word("infinity")) {
            out = Value(std::numeric_limits<double>::infinity());
            return true;
        }
        if (take_word("null")) { out = Value(); return true; }
        if (take_word("true")) { out = Value(true); return true; }
        if (take_word("false")) { out = Value(false); return true; }
        if (take_word("inf")) { out = Value(std::numeric_limits<double>::infinity()); return true; }
        if (take_word("nan")) { out = Value(std::numeric_limits<double>::quiet_NaN()); return true; }
        return false;
    }

    // Called with pos_ on the bracket. Items receive the same depth as this list, and a nested
    // container adds one for itself, so siblings do not add up; only real nesting reaches the
    // limit.
    bool read_list(Value& out, int depth) {
        if (depth > MAX_VALUE_DEPTH) return false;
        ++pos_;  // '['
        ValueList items;
        skip_space();
        // The empty list is settled before the loop, so inside it an item must come first. That is
        // why "[,]" fails in both modes.
        if (peek() == ']') {
            ++pos_;
            out = Value(std::move(items));
            return true;
        }
        for (;;) {
            skip_space();
            Value item;
            if (!read_value(item, depth)) return false;
            items.push_back(std::move(item));
            skip_space();
            if (peek() == ',') {
                ++pos_;
                skip_space();
                // After a comma, tolerant mode may close the list, so "[1,]" has one item. In
                // strict mode the loop goes on and read_value fails on the bracket. "[1,,2]" fails
                // in both.
                if (tolerant_ && peek() == ']') {
                    ++pos_;
                    break;
                }
                continue;
            }
            if (peek() == ']') { ++pos_; break; }
            return false;
        }
        out = Value(std::move(items));
        return true;
    }

    // Has the same shape and depth rule as read_list, with a quoted key and a colon before each
    // item.
    bool read_map(Value& out, int depth) {
        if (depth > MAX_VALUE_DEPTH) return false;
        ++pos_;  // '{'
        ValueMap fields;
        skip_space();
        if (peek() == '}') {
            ++pos_;
            out = Value(std::move(fields));
            return true;
        }
        for (;;) {
            skip_space();
            std::string key;
            // An empty map has already returned, so a closing brace here can only follow a comma.
            if (tolerant_ && peek() == '}') {
                ++pos_;
                break;
            }  // a trailing comma
            // The quote must be checked before read_text runs, because read_text takes whatever
            // character stands at pos_ as its opening quote. Bare keys are refused in both modes.
            if ((peek() != '"' && !(tolerant_ && peek() == '\'')) || !read_text(key)) return false;
            skip_space();
            if (peek() != ':') return false;
            ++pos_;
            skip_space();
            Value item;
            if (!read_value(item, depth)) return false;
            // A repeated key would silently drop one of the two values; tolerant reading keeps the last.
            if (fields.contains(key) && !tolerant_) return false;
            fields.set(std::move(key), std::move(item));
            skip_space();
            if (peek() == ',') { ++pos_; continue; }
            if (peek() == '}') { ++pos_; break; }
            return false;
        }
        out = Value(std::move(fields));
        return true;
    }

    // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)? and -inf; a fraction or
    // exponent makes it Real.
    bool read_number(Value& out) {
        // The scan only checks the grammar and moves pos_; the conversion then runs on the
        // original characters from start to pos_, with the minus sign included.
        const std::size_t start = pos_;
        if (peek() == '-') {
            ++pos_;
            if (take_word("inf")) {
                out = Value(-std::numeric_limits<double>::infinity());
                return true;
            }
        }
        // A zero must stand alone before the fraction or exponent: "0.5" passes and "007" is
        // refused. "-0" has neither, so it becomes the Int 0, while the Real keeps its sign as
        // "-0.0".
        if (peek() == '0') {
            ++pos_;
            if (is_digit(peek())) return false;  // no leading zeros
        } else if (is_digit(peek())) {
            while (is_digit(peek())) ++pos_;
        } else {
            return false;
        }
        bool real = false;
        if (peek() == '.') {
            ++pos_;
            if (!is_digit(peek())) return false;
            while (is_digit(peek())) ++pos_;
            real = true;
        }
        if (peek() == 'e' || peek() == 'E') {
            ++pos_;
            if (peek() == '+' || peek() == '-') ++pos_;
            if (!is_digit(peek())) return false;
            while (is_digit(peek())) ++pos_;
            real = true;
        }
        const char* first = text_.data() + start;
        const char* last = text_.data() + pos_;
        if (real) {
            double d = 0.0;
            // A real beyond the range of double, such as 1e999, is an error here; it does not turn
            // into infinity as in tolerant mode.
            const auto res = std::from_chars(first, last, d);
            if (res.ec != std::errc() || res.ptr != last) return false;
            out = Value(d);
        } else {
            std::int64_t i = 0;
            const auto res = std::from_chars(first, last, i);
            if (res.ec != std::errc() || res.ptr != last) return false;  // outside int64
            out = Value(static_cast<long long>(i));
        }
        return true;
    }

    // Sign, leading zeros, ".5", "1.", exponents; whole numbers beyond 64 bits and reals beyond
    // double range read as reals (infinite past the range).
    bool read_number_tolerant(Value& out) {
        bool negative = false;
        // A plus is consumed but not copied, as from_chars would refuse it.
        if (peek() == '+' || peek() == '-') negative = text_[pos_++] == '-';
        if (take_word("infinity") || take_word("inf")) {
            out = Value(negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity());
            return true;
        }
        std::string digits = negative ? "-" : "";
        bool any_digit = false;
        bool real = false;
        while (is_digit(peek())) {
            digits += text_[pos_++];
            any_digit = true;
        }
        if (peek() == '.') {
            ++pos_;
            real = true;
            // The zeros added here do not set any_digit, so a lone "." or "+." still fails the
            // test below.
            if (!any_digit) digits += '0';
            digits += '.';
            if (!is_digit(peek())) digits += '0';
            while (is_digit(peek())) {
                digits += text_[pos_++];
                any_digit = true;
            }
        }
        if (!any_digit) return false;
        if (peek() == 'e' || peek() == 'E') {
            // Remembers where the 'e' stands. If no digit follows, pos_ goes back to it and the
            // number ends before it; the leftover 'e' then makes the caller fail, as it is no
            // separator. The copy always uses a small 'e', which the later search in digits relies
            // on.
            const std::size_t mark = pos_++;
            std::string exponent = "e";
            if (peek() == '+' || peek() == '-') exponent += text_[pos_++];
            if (!is_digit(peek())) {
                pos_ = mark;
            } else {
                while (is_digit(peek())) exponent += text_[pos_++];
                digits += exponent;
                real = true;
            }
        }
        const char* first = digits.data();
        const char* last = digits.data() + digits.size();
        // A whole number that does not fit in 64 bits falls through to the conversion to double:
        // 9223372036854775807 stays an Int, while 9223372036854775808 becomes a Real.
        if (!real) {
            std::int64_t i = 0;
            const auto res = std::from_chars(first, last, i);
            if (res.ec == std::errc() && res.ptr == last) {
                out = Value(static_cast<long long>(i));
                return true;
            }
        }
        double d = 0.0;
        const auto res = std::from_chars(first, last, d);
        if (res.ec == std::errc::result_out_of_range) {
            // Too large is infinite; too small is zero (with its sign).
            const std::size_t e = digits.find('e');
            const bool tiny = e != std::string::npos && digits.size() > e + 1 && digits[e + 1] == '-';
            d = tiny ? (negative ? -0.0 : 0.0)
                     : (negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity());
        } else if (res.ec != std::errc() || res.ptr != last) {
            return false;
        }
        out = Value(d);
        return true;
    }

    // Four hex digits after "\u"; false when they are not there.
    bool read_hex4(unsigned& cp) {
        if (text_.size() - pos_ < 4) return false;
        cp = 0;
        for (int n = 0; n < 4; ++n) {
            const int h = hex_value(text_[pos_++]);
            if (h < 0) return false;
            cp = cp * 16 + static_cast<unsigned>(h);
        }
        return true;
    }

    // A surrogate pair joins into one code point; a lone half becomes U+FFFD.
    bool read_escaped_code_point(std::string& out) {
        unsigned cp = 0;
        if (!read_hex4(cp)) return false;
        if (is_high_surrogate(cp) && text_.substr(pos_, 2) == "\\u") {
            const std::size_t mark = pos_;
            pos_ += 2;
            unsigned low = 0;
            if (read_hex4(low) && is_low_surrogate(low)) {
                append_utf8(out, 0x10000 + ((cp - 0xd800) << 10) + (low - 0xdc00));
                return true;
            }
            pos_ = mark;
        }
        append_utf8(out, is_high_surrogate(cp) || is_low_surrogate(cp) ? REPLACEMENT_CHARACTER : cp);
        return true;
    }

    // Appends the decoded text to out and leaves pos_ after the closing quote. Text that ends
    // before that quote is a failure, also right after a backslash.
    bool read_text(std::string& out) {
        const char quote = text_[pos_++];  // opening quote
        for (;;) {
            if (at_end()) return false;
            const char c = text_[pos_++];
            const auto u = static_cast<unsigned char>(c);
            // Only the quote that opened the text closes it, so tolerant mode can hold a double
            // quote unescaped between single quotes.
            if (c == quote) return true;
            if (tolerant_ && c != '\\') {
                out += c;  // raw tabs and line breaks included
                continue;
            }
            if (u < 0x20) return false;  // raw control bytes are always escaped
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at_end()) return false;
            switch (text_[pos_++]) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case '/':
                    if (!tolerant_) return false;
                    out += '/';
                    break;
                case 'b':
                    if (!tolerant_) return false;
                    out += '\b';
                    break;
                case 'f':
                    if (!tolerant_) return false;
                    out += '\f';
                    break;
                case '\'':
                    if (!tolerant_) return false;
                    out += '\'';
                    break;
                case 'u': {
                    if (tolerant_) {
                        if (!read_escaped_code_point(out)) return false;
                        break;
                    }
                    // Strict mode refuses both halves of a surrogate pair, even when they belong
                    // together. The writer never needs them: it escapes control bytes only and
                    // copies other characters as their raw bytes.
                    if (text_.size() - pos_ < 4) return false;
                    unsigned cp = 0;
                    for (int n = 0; n < 4; ++n) {
                        const int h = hex_value(text_[pos_++]);
                        if (h < 0) return false;
                        cp = cp * 16 + static_cast<unsigned>(h);
                    }
                    if (cp >= 0xd800 && cp <= 0xdfff) return false;  // no lone surrogates
                    append_utf8(out, cp);
                    break;
                }
                default: return false;
            }
        }
    }

    // A view, not a copy, so the text must outlive the reader.
    std::string_view text_;
    bool tolerant_ = false;
    // The next character to read; it stays between 0 and text_.size(), which the substr calls and
    // the length subtractions depend on.
    std::size_t pos_ = 0;
};

// Malformed text and running out of memory both end as nullopt, so a caller cannot tell them
// apart. A partly built value never leaves this function.
std::optional<Value> read_document(std::string_view text, bool tolerant) {
    try {
        Value v;
        if (!Reader(text, tolerant).read_document(v)) return std::nullopt;
        return v;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

}  // namespace

std::string to_text(const Value& v) {
    std::string out;
    append_value(out, v);
    return out;
}

// Takes what to_text writes, plus white space between tokens and number spellings such as "1E5".
std::optional<Value> parse_value(std::string_view text) {
    return read_document(text, false);
}

// Also takes single quotes, trailing commas, repeated keys, words in any letter case, raw line
// breaks in text and looser numbers. The result is an ordinary Value, so writing it again with
// to_text gives the canonical form.
std::optional<Value> parse_value_tolerant(std::string_view text) {
    return read_document(text, true);
}

}  // namespace engine
