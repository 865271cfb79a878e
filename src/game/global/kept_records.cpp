#include "game/global/kept_records.hpp"

#include <ctime>

#include "engine/base/console.hpp"
#include "engine/io/atomic_file.hpp"
#include "engine/io/checked_read.hpp"

namespace game {

namespace {

// Generous: a player's unreadable records are a few lines.
constexpr std::uintmax_t MAX_KEPT_BYTES = 16u << 20;

std::string time_stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    char stamp[32] = "00000000-000000";
#ifdef _WIN32
    if (localtime_s(&tm, &now) == 0) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
#else
    if (localtime_r(&now, &tm)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
#endif
    return stamp;
}

}  // namespace

KeptRecords::KeptRecords(std::filesystem::path path) : path_(std::move(path)) {}

bool KeptRecords::keep(const std::string& where, const engine::Value& stored) {
    // The value's one-line text form: exact, and a text with line breaks stays on one line.
    const std::string value = " = " + engine::to_text(stored) + "\n";
    const engine::CheckedRead old = engine::read_checked_file(path_, MAX_KEPT_BYTES);
    if (old.status != engine::ReadCheck::Ok && old.status != engine::ReadCheck::Missing) {
        engine::print("SaveLoad: no se puede añadir a ", path_.filename().string(), " (", old.detail, ")");
        return false;
    }
    // Kept once, however often it moves along the chain.
    if (old.text.find(value) != std::string::npos) return false;
    std::string text = old.text;
    if (!text.empty() && text.back() != '\n') text += '\n';
    text += time_stamp() + " " + where + value;
    std::string error;
    if (!engine::write_file_atomic(path_, text, &error)) {
        engine::print("SaveLoad: no se pudo guardar ", path_.filename().string(), " (", error, ")");
        return false;
    }
    return true;
}

}  // namespace game
