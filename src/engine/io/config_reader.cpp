/*
 * Turns a settings text into a ConfigFile with lists of faults and duplicates, so that one bad
 * line does not cost the rest. LineReader cuts the text into lines, then walks them with next_: a
 * header line sets section_ and section_ok_, and the key lines after it are stored under that
 * section. read_value tries the strict parser, then the tolerant one on the text without its
 * comment, then joins further lines while Nesting reports an open quote or bracket, moving next_
 * past the lines it used. The lines are views into the caller's text, which has to outlive the
 * reader.
 */
#include "engine/io/config_reader.hpp"

#include <limits>
#include <new>
#include <optional>

namespace engine {

namespace {

// A value continued over more lines than this is taken for a broken one.
constexpr std::size_t MAX_CONTINUED_LINES = 4096;

constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return s;
}

int line_number(std::size_t n) {
    // Clamped before the cast, so a count beyond int reports the largest int instead of a wrapped
    // number.
    return static_cast<int>(std::min<std::size_t>(n, static_cast<std::size_t>(std::numeric_limits<int>::max())));
}

// Open quotes and brackets carried from one line of a value to the next.
struct Nesting {
    char quote = 0;
    bool escaped = false;
    // Square and curly brackets share one count; whether they pair up correctly is left to the
    // parser.
    int depth = 0;

    bool open() const { return quote != 0 || depth > 0; }

    // Scans one line; returns where a comment starts outside quotes (or npos).
    std::size_t scan(std::string_view line) {
        for (std::size_t i = 0; i < line.size(); ++i) {
            const char c = line[i];
            if (quote) {
                // A backslash shields the character after it, so "a\"b" closes at its last quote
                // and not at the middle one.
                if (escaped)
                    escaped = false;
                else if (c == '\\')
                    escaped = true;
                else if (c == quote)
                    quote = 0;
                continue;
            }
            // The mark counts only at the start or after a blank: a#b is kept whole, while a #b is
            // cut at index 2.
            if ((c == ';' || c == '#') && (i == 0 || is_blank(line[i - 1]))) return i;
            if (c == '"' || c == '\'')
                quote = c;
            else if (c == '[' || c == '{')
                ++depth;
            else if ((c == ']' || c == '}') && depth > 0)
                --depth;
        }
        return std::string_view::npos;
    }
};

bool starts_structured(std::string_view v) {
    return !v.empty() && (v.front() == '"' || v.front() == '\'' || v.front() == '[' || v.front() == '{');
}

class LineReader {
public:
    explicit LineReader(std::string_view text) {
        if (text.substr(0, UTF8_BOM.size()) == UTF8_BOM) text.remove_prefix(UTF8_BOM.size());
        while (!text.empty()) {
            const std::size_t nl = text.find('\n');
            std::string_view line = text.substr(0, nl);
            // With no newline left, the rest is the last line. A text that ends in a newline is
            // empty after this, so no extra blank line is added.
            text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            lines_.push_back(line);
        }
    }

    ConfigRead read() {
        for (next_ = 0; next_ < lines_.size();) {
            const std::size_t at = next_++;
            read_line(at, trim(lines_[at]));
        }
        // Moves the result out, so a reader is good for one read().
        return std::move(out_);
    }

private:
    void fault(std::size_t at, std::string message) {
        out_.faults.push_back({line_number(at + 1), std::move(message)});
    }

    void read_line(std::size_t at, std::string_view line) {
        if (line.empty() || line.front() == ';' || line.front() == '#') return;
        if (line.front() == '[') {
            read_header(at, line);
            return;
        }
        // The first '=' splits the line, so a value may contain more of them: a = b=c gives key a
        // and value text b=c.
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) return fault(at, "expected '='");
        const std::string_view key = trim(line.substr(0, eq));
        if (key.empty()) return fault(at, "empty key");
        if (!section_ok_) {
            return fault(at, in_section_ ? "key '" + std::string(key) + "' in a section that cannot be read"
                                         : "key '" + std::string(key) + "' before any section");
        }
        if (!ConfigFile::is_valid_key_name(key)) return fault(at, "invalid key name");
        const std::string_view value_text = trim(line.substr(eq + 1));
        if (value_text.empty()) return fault(at, "missing value for '" + std::string(key) + "'");
        std::optional<Value> value = read_value(value_text);
        if (!value) return fault(at, "invalid value for '" + std::string(key) + "'");
        // The earlier value has to be fetched before set_value below replaces it.
        if (out_.file.has_section_key(section_, key))
            out_.duplicates.push_back(
                {line_number(at + 1), section_, std::string(key), out_.file.get_value(section_, key)});
        if (!out_.file.set_value(section_, key, std::move(*value)))
            return fault(at, "invalid value for '" + std::string(key) + "'");
        // Counts stored lines, not distinct keys: a key given twice adds two.
        ++out_.keys_read;
    }

    void read_header(std::size_t at, std::string_view line) {
        in_section_ = true;
        // Cleared before any check, so that keys under a broken header are reported as faults
        // instead of landing in the previous section, whose name section_ still holds.
        section_ok_ = false;
        // A comment may follow the closing bracket.
        const std::size_t close = line.find(']');
        if (close == std::string_view::npos) return fault(at, "expected ']' at the end of the section header");
        const std::string_view after = trim(line.substr(close + 1));
        if (!after.empty() && after.front() != ';' && after.front() != '#')
            return fault(at, "expected ']' at the end of the section header");
        // For [video] the bracket closes at 6, so five characters from index 1 are the name; for
        // [] the length is 0 and the name is empty.
        const std::string_view name = trim(line.substr(1, close - 1));
        if (name.empty()) return fault(at, "empty section name");
        if (!ConfigFile::is_valid_section_name(name)) return fault(at, "invalid section name");
        section_.assign(name);
        section_ok_ = true;
        // Asked before add_section, after which the section would exist in any case.
        if (out_.file.has_section(section_)) out_.duplicates.push_back({line_number(at + 1), section_, "", Value()});
        out_.file.add_section(section_);  // an empty section still exists
    }

    // The value on this line, else continued over the lines that close its quotes and brackets.
    std::optional<Value> read_value(std::string_view first) {
        // The untouched line goes first, so a canonical value needs no scan for comments.
        if (auto v = parse_value(first)) return v;
        Nesting nesting;
        const std::size_t comment = nesting.scan(first);
        std::string joined(trim(first.substr(0, comment)));
        if (auto v = parse_value_tolerant(joined)) return v;
        // The second test keeps an apostrophe in a bare word such as don't, which Nesting sees as
        // an open quote, from drawing in the lines below.
        if (nesting.open() && starts_structured(joined)) {
            for (std::size_t j = next_; j < lines_.size() && j - next_ < MAX_CONTINUED_LINES && nesting.open(); ++j) {
                const std::string_view more = lines_[j];
                // The scan resumes with the quote and depth left by the line before. For "[1, ;
                // one" followed by "2]", the first line is cut to "[1,", the second brings depth
                // back to 0, and the joined text is "[1,\n2]".
                const std::size_t cut = nesting.scan(more);
                joined += '\n';
                joined += more.substr(0, cut);
                if (nesting.open()) continue;
                if (auto v = parse_value_tolerant(trim(joined))) {
                    // Moved only on success. When the value never closes or does not parse, next_
                    // stays put and the lines below are read again as lines of their own.
                    next_ = j + 1;
                    return v;
                }
                break;
            }
            return std::nullopt;
        }
        // A bare word such as S or Space is a text.
        if (!joined.empty() && !starts_structured(joined)) return Value(joined);
        return std::nullopt;
    }

    std::vector<std::string_view> lines_;
    std::size_t next_ = 0;
    std::string section_;
    bool in_section_ = false;
    bool section_ok_ = false;
    ConfigRead out_;
};

}  // namespace

ConfigRead read_config_tolerant(std::string_view text) {
    try {
        return LineReader(text).read();
    } catch (const std::bad_alloc&) {
        ConfigRead out;
        out.faults.push_back({0, "out of memory"});
        return out;
    }
}

}  // namespace engine
