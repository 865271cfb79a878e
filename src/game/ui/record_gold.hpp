// RecordGold: when an in-run number turns gold because the run is beating the stored best of its
// mode. The best is looked up afresh whenever the records, the settings or the mode changed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/global/record_text.hpp"

namespace game {

struct Services;

// What the rules need to know about the current mode's stored best.
struct GoldContext {
    bool survival = true;
    // Survival always has a best; in training, none when the speed and rate were never played.
    std::optional<RunRecord> best;
    bool tutorial_pending = false;
};

// The stored best of the mode in effect; without services, survival with the default record.
GoldContext current_gold_context(const Services& services);

// current_gold_context, read again only when the records, the settings or the mode changed: the
// HUD asks at every frame of a count-up.
class GoldContextCache {
public:
    const GoldContext& get(const Services& services);

private:
    struct Key {
        uint64_t saves = 0;
        uint64_t settings = 0;
        bool survival = true;
        bool operator==(const Key&) const = default;
    };
    std::optional<Key> key_;
    GoldContext context_;
};
// The training record section of a speed and rate pair: "constant_800_3".
std::string constant_section(int64_t speed, int64_t rate);

// Strictly greater score and combo and time, greater or equal accuracy; in training without a
// best, gold unless the tutorial is pending; in survival never while its tutorial is pending.
bool score_is_gold(const GoldContext& context, int64_t shown);
bool combo_is_gold(const GoldContext& context, int64_t combo);
bool time_is_gold(const GoldContext& context, std::string_view clock_text);
bool accuracy_is_gold(const GoldContext& context, std::string_view accuracy_text);

// "%02d:%02d" as whole seconds: the first part times 60 plus the second; unreadable parts are 0.
int64_t clock_seconds(std::string_view text);
// "%.2f%%" read as a number, with or without its percent sign; unreadable text reads 0.
double accuracy_value(std::string_view text);

}  // namespace game
