/*
 * Picks the data folder for a session and falls back to a private temporary copy when the wanted
 * one cannot be written. folder_for() keeps the reason in why_ and the temporary folder in
 * folder_; say() then prints the reason and the destructor deletes the folder, so the object must
 * outlive every use of the path it returned.
 */
#include "game/launch/unsaved_session.hpp"

#include <system_error>

#include "engine/base/console.hpp"
#include "engine/io/data_dir.hpp"
#include "engine/io/temp_folder.hpp"
#include "engine/platform/launch_options.hpp"

namespace game {

std::filesystem::path private_folder(std::string_view prefix) {
    return engine::create_session_temp_folder(prefix);
}

void remove_leftover_folders() {
    int removed = 0;
    for (const std::string_view prefix : {REPLAY_FOLDER_PREFIX, SESSION_FOLDER_PREFIX})
        removed += engine::remove_stale_session_temp_folders(prefix);
    if (removed > 0) engine::report_info("Data: removed ", removed, " temporary folders left by interrupted sessions");
}

UnsavedSession::~UnsavedSession() {
    // The error code keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
}

std::filesystem::path UnsavedSession::folder_for(const std::filesystem::path& wanted) {
    std::string error;
    if (!engine::ensure_dir(wanted, &error))
        why_ = error;
    else
        why_ = engine::unwritable_reason(wanted / "settings.ini").value_or("");
    if (why_.empty()) return wanted;
    folder_ = private_folder(SESSION_FOLDER_PREFIX);
    // With no temporary folder either, the wanted path is returned and the emptied why_ keeps
    // say() silent.
    if (folder_.empty()) {
        why_.clear();  // the game's own warnings follow
        return wanted;
    }
    wanted_ = wanted;
    // A file that is absent or cannot be copied is skipped, and the session goes on without it.
    for (const char* name : {"settings.ini", "saves.ini"}) {
        std::error_code ec;
        std::filesystem::copy_file(wanted / name, folder_ / name, ec);
    }
    return folder_;
}

void UnsavedSession::say(std::string_view locale) const {
    if (why_.empty()) return;
    if (locale.starts_with("es"))
        engine::print("Datos: no se puede guardar en ", wanted_.string(), " (", why_,
                      "); se juega sin guardar nada en esta sesión");
    else
        engine::print("Data: cannot save in ", wanted_.string(), " (", why_,
                      "); playing on without saving anything this session");
}

}  // namespace game
