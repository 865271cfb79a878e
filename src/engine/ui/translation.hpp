// TranslationServer: per-locale tables of text keys (tree.system<TranslationServer>()). tr(key)
// looks in the current locale, then in the fallback locale ("en"), and gives the key itself when
// neither has it, so an untranslated key still shows something readable.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/scene_tree.hpp"
#include "engine/core/signal.hpp"

namespace engine {

class TranslationServer : public TreeSystem {
public:
    static constexpr std::string_view DEFAULT_LOCALE = "en";

    void add_translation(std::string_view locale, std::string key, std::string text);
    void add_table(std::string_view locale, const std::vector<std::pair<std::string, std::string>>& entries);
    void clear();

    // Takes "es", "es_ES" or "es_ES.UTF-8" alike; anything unusable selects "en".
    void set_locale(std::string_view locale);
    const std::string& locale() const { return locale_; }
    std::vector<std::string> loaded_locales() const;

    std::string tr(std::string_view key) const;
    // tr() without a copy: a view of the table's text, or of `key`; valid while both are.
    std::string_view tr_view(std::string_view key) const;
    bool has_translation(std::string_view key) const;

    // Emitted after set_locale changes the locale, and after tables change, so labels re-measure.
    Signal<> locale_changed;

    // The language part of a POSIX locale value: "es_ES.UTF-8" -> "es", "pt-BR" -> "pt"; empty for
    // "", "C", "POSIX" and values that are not a language code.
    static std::string language_of(std::string_view value);
    // The first set one of LC_ALL, LC_MESSAGES and LANG, as a language; "en" when none helps.
    static std::string locale_from_values(std::string_view lc_all, std::string_view lc_messages, std::string_view lang);
    static std::string locale_from_environment();

private:
    using Table = std::map<std::string, std::string, std::less<>>;
    const Table* table(std::string_view locale) const;

    std::map<std::string, Table, std::less<>> tables_;
    std::string locale_{DEFAULT_LOCALE};
};

// tr() through the control's tree, or the text unchanged outside a tree.
class Node;
std::string translate_for(const Node& node, std::string_view key);
// translate_for() without a copy, for text measured on every layout pass.
std::string_view translate_view_for(const Node& node, std::string_view key);

}  // namespace engine
