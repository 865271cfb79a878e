/*
 * Keeps settings as sections in file order and converts them to and from text. Next to the ordered
 * list sits an index sorted by name; lookups go through the index, output follows the list, and
 * adding or erasing a section has to update both. Changes pass through touch(), which gives the
 * object a new revision. Loading runs from read_file through parse_config to the same add_section
 * and set_value that callers use, and saving hands the finished text to write_file_atomic.
 */
#include "engine/io/config_file.hpp"

#include <algorithm>
#include <atomic>
#include <limits>
#include <new>
#include <system_error>

#include "engine/io/atomic_file.hpp"

namespace engine {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return s;
}

// The parser trims names and splits the text at line ends, so a name with outer blanks or a line
// break would not read back the same.
bool is_common_valid_name(std::string_view name) {
    if (name.empty() || is_blank(name.front()) || is_blank(name.back())) return false;
    return name.find_first_of("\r\n") == std::string_view::npos;
}

constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";

}  // namespace

bool ConfigFile::is_valid_section_name(std::string_view name) {
    return is_common_valid_name(name) && name.find(']') == std::string_view::npos;
}

// The parser splits a line at its first '=', so a key holding one would lose its tail to the
// value.
bool ConfigFile::is_valid_key_name(std::string_view name) {
    if (!is_common_valid_name(name) || name.find('=') != std::string_view::npos) return false;
    // These would read back as a header or a comment.
    return name.front() != '[' && name.front() != ';' && name.front() != '#';
}

// Sorted index so that files with many sections still read in n log n.
std::vector<std::size_t>::const_iterator ConfigFile::lower_slot(std::string_view name) const {
    // Gives the slot of the first name not less than `name`. For an absent name that is the place
    // to insert it, so callers must still compare the name found there.
    return std::lower_bound(by_name_.begin(), by_name_.end(), name,
                            [this](std::size_t i, std::string_view n) {
                                return std::string_view(sections_[i].name) < n;
                            });
}

const ConfigFile::Section* ConfigFile::find_section(std::string_view name) const {
    const auto slot = lower_slot(name);
    if (slot == by_name_.end() || sections_[*slot].name != name) return nullptr;
    return &sections_[*slot];
}

ConfigFile::Section* ConfigFile::find_section(std::string_view name) {
    return const_cast<Section*>(std::as_const(*this).find_section(name));
}

// One counter for every file of the process, so two files never share a revision by chance.
void ConfigFile::touch() {
    // The first number handed out is 1, so 0 belongs to objects that were never changed. A copy
    // keeps the revision of its source, which fits, as the contents are equal.
    static std::atomic<uint64_t> next{0};
    revision_ = ++next;
}

// Finds the section or appends it, and moves the revision in either case. With sections b, d and
// index [0, 1], adding c finds offset 1, stores c at position 2 and makes the index [0, 2, 1]. The
// reference returned holds only until sections_ next grows or shrinks.
ConfigFile::Section& ConfigFile::section_for_write(std::string_view name) {
    touch();
    const auto slot = lower_slot(name);
    if (slot != by_name_.end() && sections_[*slot].name == name) return sections_[*slot];
    const auto offset = slot - by_name_.begin();
    sections_.push_back(Section{std::string(name), {}});
    by_name_.insert(by_name_.begin() + offset, sections_.size() - 1);
    return sections_.back();
}

bool ConfigFile::has_section(std::string_view section) const { return find_section(section) != nullptr; }

bool ConfigFile::has_section_key(std::string_view section, std::string_view key) const {
    const Section* s = find_section(section);
    return s && s->values.contains(key);
}

Value ConfigFile::get_value(std::string_view section, std::string_view key, Value fallback) const {
    const Section* s = find_section(section);
    if (!s) return fallback;
    return s->values.get(key, std::move(fallback));
}

bool ConfigFile::set_value(std::string_view section, std::string_view key, Value v) {
    // Everything is checked before section_for_write runs; otherwise a refused key or value could
    // leave a new empty section behind.
    if (!is_valid_section_name(section) || !is_valid_key_name(key) || !fits_nesting_limit(v)) return false;
    section_for_write(section).values.set(std::string(key), std::move(v));
    return true;
}

bool ConfigFile::add_section(std::string_view section) {
    if (!is_valid_section_name(section)) return false;
    section_for_write(section);
    return true;
}

bool ConfigFile::erase_section(std::string_view section) {
    const auto slot = lower_slot(section);
    if (slot == by_name_.end() || sections_[*slot].name != section) return false;
    // Copied out first, because erasing the slot invalidates the iterator.
    const std::size_t index = *slot;
    touch();
    by_name_.erase(slot);
    sections_.erase(sections_.begin() + static_cast<std::ptrdiff_t>(index));
    // Positions behind the erased section moved down by one. With sections b, a, c and index [1,
    // 0, 2], erasing a leaves [0, 2], which becomes [0, 1] here.
    for (std::size_t& i : by_name_) {
        if (i > index) --i;
    }
    return true;
}

// The section stays even when its last key goes. The revision moves once the section is found,
// whether or not it holds the key.
bool ConfigFile::erase_section_key(std::string_view section, std::string_view key) {
    Section* s = find_section(section);
    if (!s) return false;
    touch();
    return s->values.erase(key);
}

std::vector<std::string> ConfigFile::sections() const {
    std::vector<std::string> out;
    out.reserve(sections_.size());
    for (const Section& s : sections_) out.push_back(s.name);
    return out;
}

std::vector<std::string> ConfigFile::section_keys(std::string_view section) const {
    const Section* s = find_section(section);
    return s ? s->values.keys() : std::vector<std::string>{};
}

ValueMap ConfigFile::section(std::string_view section) const {
    const Section* s = find_section(section);
    return s ? s->values : ValueMap{};
}

void ConfigFile::clear() {
    touch();
    sections_.clear();
    by_name_.clear();
}

std::string ConfigFile::to_text() const {
    std::string out;
    for (const Section& s : sections_) {
        if (!out.empty()) out += '\n';
        out += '[';
        out += s.name;
        out += "]\n";
        for (const auto& [key, value] : s.values) {
            out += key;
            out += '=';
            out += engine::to_text(value);
            out += '\n';
        }
    }
    return out;
}

// The revision is left out, so two files built separately can be equal while their revisions
// differ.
bool ConfigFile::operator==(const ConfigFile& other) const {
    if (sections_.size() != other.sections_.size()) return false;
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        const Section& a = sections_[i];
        const Section& b = other.sections_[i];
        if (a.name != b.name || a.values.size() != b.values.size()) return false;
        // ValueMap equality ignores order; here order matters.
        if (!std::equal(a.values.begin(), a.values.end(), b.values.begin(),
                        [](const ValueMap::Entry& x, const ValueMap::Entry& y) {
                            return x.first == y.first && x.second == y.second;
                        })) {
            return false;
        }
    }
    return true;
}

namespace {

ParseError error_at(std::size_t line, std::string message) {
    const auto clamped = std::min<std::size_t>(line, static_cast<std::size_t>(std::numeric_limits<int>::max()));
    return ParseError{static_cast<int>(clamped), std::move(message)};
}

// Reads line by line and stops at the first error, so a caller gets either the whole file or the
// place where it broke, never a part of the contents.
std::variant<ConfigFile, ParseError> parse_lines(std::string_view text) {
    if (text.substr(0, UTF8_BOM.size()) == UTF8_BOM) text.remove_prefix(UTF8_BOM.size());
    ConfigFile file;
    std::string section;
    bool in_section = false;
    std::size_t line_no = 0;
    while (!text.empty()) {
        ++line_no;
        const std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        // A last line without a newline takes the rest of the text, which empties it and ends the
        // loop.
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        // Has to come before trim, which doesn't count a carriage return as blank; this way CRLF
        // files read like LF files.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        line = trim(line);

        // Comments and blank lines aren't stored, so loading a file and saving it drops them.
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;

        if (line.front() == '[') {
            if (line.back() != ']' || line.size() < 2) {
                return error_at(line_no, "expected ']' at the end of the section header");
            }
            // Blanks inside the brackets are dropped too: "[ video ]" names the section "video".
            const std::string_view name = trim(line.substr(1, line.size() - 2));
            if (name.empty()) return error_at(line_no, "empty section name");
            if (!ConfigFile::is_valid_section_name(name)) return error_at(line_no, "invalid section name");
            section.assign(name);
            in_section = true;
            // A header that appears twice finds the existing section, so its later keys join the
            // first block.
            file.add_section(section);  // an empty section still exists
            continue;
        }

        // Only the first '=' splits the line: "a=b=c" gives the key "a" and passes "b=c" on to
        // parse_value.
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) return error_at(line_no, "expected '='");
        const std::string_view key = trim(line.substr(0, eq));
        if (key.empty()) return error_at(line_no, "empty key");
        if (!in_section) return error_at(line_no, "key '" + std::string(key) + "' before any section");
        if (!ConfigFile::is_valid_key_name(key)) return error_at(line_no, "invalid key name");
        const std::string_view value_text = trim(line.substr(eq + 1));
        if (value_text.empty()) return error_at(line_no, "missing value for '" + std::string(key) + "'");
        std::optional<Value> value = parse_value(value_text);
        if (!value) return error_at(line_no, "invalid value for '" + std::string(key) + "'");
        // A repeated key: the later line wins.
        file.set_value(section, key, std::move(*value));
    }
    return file;
}

}  // namespace

std::variant<ConfigFile, ParseError> parse_config(std::string_view text) {
    try {
        return parse_lines(text);
    } catch (const std::bad_alloc&) {
        return ParseError{0, "out of memory"};
    }
}

LoadResult load_config(const std::filesystem::path& path) {
    LoadResult result;
    try {
        std::error_code ec;
        const bool exists = std::filesystem::exists(path, ec);
        // exists() also returns false on an error, so without this test a path that can't be
        // examined would pass for Missing.
        if (ec) {
            result.status = LoadStatus::Unreadable;
            result.detail = ec.message();
            return result;
        }
        if (!exists) {
            result.status = LoadStatus::Missing;
            result.detail = "no such file";
            return result;
        }
        std::string error;
        const std::optional<std::string> text = read_file(path, &error);
        if (!text) {
            result.status = LoadStatus::Unreadable;
            result.detail = error;
            return result;
        }
        auto parsed = parse_config(*text);
        if (auto* err = std::get_if<ParseError>(&parsed)) {
            result.status = LoadStatus::Malformed;
            result.detail = "line " + std::to_string(err->line) + ": " + err->message;
            return result;
        }
        result.status = LoadStatus::Ok;
        result.file = std::move(std::get<ConfigFile>(parsed));
    } catch (const std::exception& e) {
        result.status = LoadStatus::Unreadable;
        // Keeps the rule that the file is empty unless the status is Ok, even if the exception
        // came after something was stored in it.
        result.file.clear();
        result.detail = e.what();
    }
    return result;
}

// The text is built in full before write_file_atomic starts, so running out of memory while
// building it leaves the file on disk alone. Exceptions become a false return with the reason in
// `error`.
bool save_config(const ConfigFile& file, const std::filesystem::path& path, std::string* error) {
    try {
        return write_file_atomic(path, file.to_text(), error);
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
}

}  // namespace engine
