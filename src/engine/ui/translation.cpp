#include "engine/ui/translation.hpp"

#include <cctype>
#include <cstdlib>

namespace engine {

void TranslationServer::add_translation(std::string_view locale, std::string key, std::string text) {
    std::string lang = language_of(locale);
    if (lang.empty()) lang = std::string(DEFAULT_LOCALE);
    tables_[lang][std::move(key)] = std::move(text);
    locale_changed.emit();
}

void TranslationServer::add_table(std::string_view locale,
                                  const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string lang = language_of(locale);
    if (lang.empty()) lang = std::string(DEFAULT_LOCALE);
    Table& t = tables_[lang];
    for (const auto& [key, text] : entries) t[key] = text;
    locale_changed.emit();
}

void TranslationServer::clear() {
    tables_.clear();
    locale_changed.emit();
}

void TranslationServer::set_locale(std::string_view locale) {
    std::string lang = language_of(locale);
    if (lang.empty()) lang = std::string(DEFAULT_LOCALE);
    if (lang == locale_) return;
    locale_ = std::move(lang);
    locale_changed.emit();
}

std::vector<std::string> TranslationServer::loaded_locales() const {
    std::vector<std::string> out;
    for (const auto& [name, t] : tables_) out.push_back(name);
    return out;
}

const TranslationServer::Table* TranslationServer::table(std::string_view locale) const {
    auto it = tables_.find(locale);
    return it == tables_.end() ? nullptr : &it->second;
}

std::string TranslationServer::tr(std::string_view key) const {
    return std::string(tr_view(key));
}

std::string_view TranslationServer::tr_view(std::string_view key) const {
    for (std::string_view loc : {std::string_view(locale_), DEFAULT_LOCALE}) {
        if (const Table* t = table(loc))
            if (auto it = t->find(key); it != t->end()) return it->second;
    }
    return key;
}

bool TranslationServer::has_translation(std::string_view key) const {
    for (std::string_view loc : {std::string_view(locale_), DEFAULT_LOCALE})
        if (const Table* t = table(loc); t && t->find(key) != t->end()) return true;
    return false;
}

std::string TranslationServer::language_of(std::string_view value) {
    std::size_t end = 0;
    while (end < value.size() && value[end] != '_' && value[end] != '-' && value[end] != '.' && value[end] != '@')
        ++end;
    const std::string_view head = value.substr(0, end);
    if (head.size() < 2 || head.size() > 3) return {};  // also rules out "C"
    std::string lang;
    for (char c : head) {
        if (!std::isalpha(static_cast<unsigned char>(c))) return {};
        lang.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return lang;
}

std::string TranslationServer::locale_from_values(std::string_view lc_all, std::string_view lc_messages,
                                                  std::string_view lang) {
    // The usual precedence: LC_ALL overrides LC_MESSAGES, which overrides LANG. The first one set
    // decides, even when it is "C".
    for (std::string_view v : {lc_all, lc_messages, lang}) {
        if (v.empty()) continue;
        std::string l = language_of(v);
        return l.empty() ? std::string(DEFAULT_LOCALE) : l;
    }
    return std::string(DEFAULT_LOCALE);
}

std::string TranslationServer::locale_from_environment() {
    auto get = [](const char* name) -> std::string_view {
        const char* v = std::getenv(name);
        return v ? std::string_view(v) : std::string_view();
    };
    return locale_from_values(get("LC_ALL"), get("LC_MESSAGES"), get("LANG"));
}

std::string translate_for(const Node& node, std::string_view key) {
    return std::string(translate_view_for(node, key));
}

std::string_view translate_view_for(const Node& node, std::string_view key) {
    if (!node.tree()) return key;
    return node.tree()->system<TranslationServer>().tr_view(key);
}

}  // namespace engine
