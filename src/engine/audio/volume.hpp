// Volumes: linear factors and decibels. Silence is a floor of -80 dB both ways, so a slider at 0
// really silences its bus and never produces -inf or NaN.
#pragma once

#include <cmath>

namespace engine {

inline constexpr double SILENCE_DB = -80.0;
inline constexpr double MAX_VOLUME_DB = 24.0;

// 20 * log10(linear); 0, negatives and NaN give the floor.
inline double linear_to_db(double linear) {
    if (!(linear > 0.0)) return SILENCE_DB;
    const double db = 20.0 * std::log10(linear);
    if (db < SILENCE_DB) return SILENCE_DB;
    return db > MAX_VOLUME_DB ? MAX_VOLUME_DB : db;
}

// The floor and below (and NaN) give exactly 0.
inline double db_to_linear(double db) {
    if (!(db > SILENCE_DB)) return 0.0;
    if (db > MAX_VOLUME_DB) db = MAX_VOLUME_DB;
    return std::pow(10.0, db / 20.0);
}

}  // namespace engine
