// UnsavedSession: a data folder the game cannot write. The session plays on copies in a private
// temporary folder, removed at exit, and says so once in the player's language instead of failing
// at every save.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace game {

// The prefixes of the private folders in the system's temporary folder.
inline constexpr std::string_view REPLAY_FOLDER_PREFIX = "lanekeeper-replay-";
inline constexpr std::string_view SESSION_FOLDER_PREFIX = "lanekeeper-session-";

// A new folder of this session's own in the system's temporary folder, or empty.
std::filesystem::path private_folder(std::string_view prefix);
// Removes the private folders of sessions that were killed before they could remove them.
void remove_leftover_folders();

class UnsavedSession {
public:
    UnsavedSession() = default;
    ~UnsavedSession();
    UnsavedSession(const UnsavedSession&) = delete;
    UnsavedSession& operator=(const UnsavedSession&) = delete;

    // The folder the game should use in place of `wanted`.
    std::filesystem::path folder_for(const std::filesystem::path& wanted);
    // `locale` is the language the game shows ("es" or "en").
    void say(std::string_view locale) const;

private:
    std::filesystem::path wanted_, folder_;
    std::string why_;
};

}  // namespace game
