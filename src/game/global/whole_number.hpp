// A field that holds whole numbers only: a real stored into it is cut toward zero
// (699.77 becomes 699), and values beyond the int range are held at its ends.
#pragma once

#include <climits>
#include <cmath>
#include <cstdint>

namespace game {

class WholeNumber {
public:
    constexpr WholeNumber(int v = 0) : value_(v) {}  // NOLINT: behaves like a number
    WholeNumber& operator=(int v) {
        value_ = v;
        return *this;
    }
    WholeNumber& operator=(double v) {
        value_ = truncate(v);
        return *this;
    }
    WholeNumber& operator=(int64_t v) {
        value_ = v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
        return *this;
    }
    constexpr operator int() const { return value_; }  // NOLINT
    constexpr int value() const { return value_; }

    static int truncate(double v) {
        if (std::isnan(v)) return 0;
        if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
        if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
        return static_cast<int>(std::trunc(v));
    }

private:
    int value_;
};

}  // namespace game
