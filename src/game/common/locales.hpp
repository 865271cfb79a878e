// The languages the game ships tables for; any other shows the first one's texts.
#pragma once

#include <array>
#include <string_view>

namespace game {

inline constexpr std::array<std::string_view, 2> SHIPPED_LOCALES = {"en", "es"};

inline bool is_shipped_locale(std::string_view locale) {
    for (std::string_view shipped : SHIPPED_LOCALES)
        if (locale == shipped) return true;
    return false;
}

// The shipped language a session shows for `locale` (a language code, maybe empty).
inline std::string_view shown_locale(std::string_view locale) {
    return is_shipped_locale(locale) ? locale : SHIPPED_LOCALES[0];
}

}  // namespace game
