// The canonical text form of Value: writer and strict reader.
#include "engine/io/value.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <new>
#include <system_error>

namespace engine {

namespace {

constexpr char HEX_DIGITS[] = "0123456789abcdef";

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
    const auto res = std::to_chars(buf, buf + sizeof buf, d);
    const std::string_view digits(buf, static_cast<std::size_t>(res.ptr - buf));
    out += digits;
    // A whole real must not read back as an Int.
    if (digits.find_first_of(".e") == std::string_view::npos) out += ".0";
}

void append_quoted(std::string& out, std::string_view s) {
    out += '"';
    for (const char c : s) {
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

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void append_utf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xc0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else {
        out += static_cast<char>(0xe0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    }
}

// Recursive descent over one text; every failure path returns false and the
// caller discards the partial result. Nesting is bounded by MAX_VALUE_DEPTH so
// hostile input cannot exhaust the stack.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool read_document(Value& out) {
        skip_space();
        if (!read_value(out, 0)) return false;
        skip_space();
        return pos_ == text_.size();
    }

private:
    bool at_end() const { return pos_ >= text_.size(); }
    char peek() const { return at_end() ? '\0' : text_[pos_]; }

    void skip_space() {
        while (!at_end() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r')) {
            ++pos_;
        }
    }

    bool take_word(std::string_view word) {
        if (text_.substr(pos_, word.size()) != word) return false;
        pos_ += word.size();
        return true;
    }

    bool read_value(Value& out, int depth) {
        const char c = peek();
        if (c == '"') {
            std::string s;
            if (!read_text(s)) return false;
            out = Value(std::move(s));
            return true;
        }
        if (c == '[') return read_list(out, depth + 1);
        if (c == '{') return read_map(out, depth + 1);
        if (c == '-' || is_digit(c)) return read_number(out);
        if (take_word("null")) { out = Value(); return true; }
        if (take_word("true")) { out = Value(true); return true; }
        if (take_word("false")) { out = Value(false); return true; }
        if (take_word("inf")) { out = Value(std::numeric_limits<double>::infinity()); return true; }
        if (take_word("nan")) { out = Value(std::numeric_limits<double>::quiet_NaN()); return true; }
        return false;
    }

    bool read_list(Value& out, int depth) {
        if (depth > MAX_VALUE_DEPTH) return false;
        ++pos_;  // '['
        ValueList items;
        skip_space();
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
            if (peek() == ',') { ++pos_; continue; }
            if (peek() == ']') { ++pos_; break; }
            return false;
        }
        out = Value(std::move(items));
        return true;
    }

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
            if (peek() != '"' || !read_text(key)) return false;
            skip_space();
            if (peek() != ':') return false;
            ++pos_;
            skip_space();
            Value item;
            if (!read_value(item, depth)) return false;
            // A repeated key would silently drop one of the two values.
            if (fields.contains(key)) return false;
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
        const std::size_t start = pos_;
        if (peek() == '-') {
            ++pos_;
            if (take_word("inf")) {
                out = Value(-std::numeric_limits<double>::infinity());
                return true;
            }
        }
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

    bool read_text(std::string& out) {
        ++pos_;  // opening quote
        for (;;) {
            if (at_end()) return false;
            const char c = text_[pos_++];
            const auto u = static_cast<unsigned char>(c);
            if (c == '"') return true;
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
                case 'u': {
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

    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace

std::string to_text(const Value& v) {
    std::string out;
    append_value(out, v);
    return out;
}

std::optional<Value> parse_value(std::string_view text) {
    try {
        Value v;
        if (!Reader(text).read_document(v)) return std::nullopt;
        return v;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

}  // namespace engine
