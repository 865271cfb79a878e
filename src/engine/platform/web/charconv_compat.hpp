// The browser toolchain's C++ library (emscripten 3.1.6) has no floating-point to_chars and
// from_chars. This header, forced into every browser compile, supplies them with the standard's
// results: the shortest text that reads back to the same value (fixed or scientific, whichever is
// shorter, fixed on a tie), and parsing without leading spaces, '+' or hex prefixes.
#pragma once

#ifdef __EMSCRIPTEN__
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace std {

inline to_chars_result to_chars(char* first, char* last, double value) {
    char text[64];
    if (std::isnan(value)) {
        std::snprintf(text, sizeof text, "%s", std::signbit(value) ? "-nan" : "nan");
    } else if (std::isinf(value)) {
        std::snprintf(text, sizeof text, "%s", value < 0 ? "-inf" : "inf");
    } else if (value == 0.0) {
        std::snprintf(text, sizeof text, "%s", std::signbit(value) ? "-0" : "0");
    } else {
        char sci[40];
        int precision = 1;
        for (; precision < 17; ++precision) {
            std::snprintf(sci, sizeof sci, "%.*e", precision - 1, value);
            if (std::strtod(sci, nullptr) == value) break;
        }
        std::snprintf(sci, sizeof sci, "%.*e", precision - 1, value);
        // sci is [-]d[.ddd]e±XX: take the digits and the exponent for the fixed form.
        const char* p = sci;
        std::string sign = *p == '-' ? "-" : "";
        if (*p == '-') ++p;
        std::string digits;
        for (; *p && *p != 'e'; ++p)
            if (*p != '.') digits += *p;
        const int exponent = std::atoi(p + 1);
        std::string fixed = sign;
        if (exponent >= 0) {
            if (static_cast<int>(digits.size()) <= exponent + 1) {
                fixed += digits + std::string(static_cast<size_t>(exponent + 1) - digits.size(), '0');
            } else {
                fixed += digits.substr(0, static_cast<size_t>(exponent + 1)) + "." +
                         digits.substr(static_cast<size_t>(exponent + 1));
            }
        } else {
            fixed += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
        }
        const std::string chosen = fixed.size() <= std::strlen(sci) ? fixed : std::string(sci);
        std::snprintf(text, sizeof text, "%s", chosen.c_str());
    }
    const size_t n = std::strlen(text);
    if (static_cast<size_t>(last - first) < n) return {last, errc::value_too_large};
    std::memcpy(first, text, n);
    return {first + n, errc{}};
}

inline to_chars_result to_chars(char* first, char* last, float value) {
    return to_chars(first, last, static_cast<double>(value));
}

inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    // strtod would skip spaces and take '+', hex and a longer "infinity" than the standard allows.
    if (p == last || !(std::isdigit(static_cast<unsigned char>(*p)) || *p == '.' || *p == 'i' || *p == 'I' ||
                       *p == 'n' || *p == 'N'))
        return {first, errc::invalid_argument};
    std::string copy(first, last);
    if (p + 1 < last && *p == '0' && (p[1] == 'x' || p[1] == 'X')) copy.resize(static_cast<size_t>(p + 1 - first));
    errno = 0;
    char* end = nullptr;
    const double parsed = std::strtod(copy.c_str(), &end);
    if (end == copy.c_str()) return {first, errc::invalid_argument};
    const char* stop = first + (end - copy.c_str());
    if (errno == ERANGE && (std::isinf(parsed) || parsed == 0.0)) return {stop, errc::result_out_of_range};
    value = parsed;
    return {stop, errc{}};
}

inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    double wide = 0.0;
    const from_chars_result r = from_chars(first, last, wide);
    if (r.ec == errc{}) {
        if (std::isfinite(wide) && std::fabs(wide) > 3.4028234663852886e38) return {r.ptr, errc::result_out_of_range};
        value = static_cast<float>(wide);
    }
    return r;
}

}  // namespace std
#endif
