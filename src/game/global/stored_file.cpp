#include "game/global/stored_file.hpp"

#include "engine/base/console.hpp"
#include "engine/io/atomic_file.hpp"
#include "engine/io/checked_read.hpp"
#include "engine/io/commit_gate.hpp"
#include "engine/io/config_reader.hpp"
#include "engine/io/file_lock.hpp"

namespace game {

namespace {

std::string line_text(const engine::LineFault& fault) {
    return "line " + std::to_string(fault.line) + ": " + fault.message;
}

}  // namespace

StoredFile::StoredFile(std::filesystem::path path, std::string owner)
    : path_(std::move(path)), owner_(std::move(owner)) {
    change_observer_ =
        engine::add_outside_change_observer([this](const std::filesystem::path& p) { on_outside_change(p); });
}

StoredFile::~StoredFile() {
    engine::remove_outside_change_observer(change_observer_);
}

void StoredFile::say(std::string_view what) const {
    engine::print(owner_, ": ", what);
}

std::string StoredFile::name() const {
    return path_.filename().string();
}

void StoredFile::stop_writing(std::string_view why) {
    writes_allowed_ = false;
    say(name() + " " + std::string(why) + "; no se guardará " + name() + " en esta sesión");
}

StoredFile::Opened StoredFile::open_backup(engine::ConfigFile& contents) {
    const std::filesystem::path bak = engine::backup_path(engine::followed_links(path_));
    const engine::CheckedRead read = engine::read_checked_file(bak, MAX_BYTES);
    if (read.status != engine::ReadCheck::Ok) return Opened::Missing;
    engine::ConfigRead parsed = engine::read_config_tolerant(read.text);
    if (parsed.nothing_readable()) return Opened::Missing;
    contents = std::move(parsed.file);
    on_disk_.reset();  // the copy becomes the file again
    return Opened::Restored;
}

std::filesystem::path StoredFile::lock_path() const {
    return path_.parent_path() / LOCK_FILE_NAME;
}

StoredFile::Opened StoredFile::open(engine::ConfigFile& contents) {
    contents.clear();
    // Recovery moves and copies files: not while another session commits.
    std::string why;
    const engine::FileLock lock(lock_path(), &why);
    if (!lock.held()) {
        said_lock_ = true;
        say("no se pudo bloquear " + std::string(LOCK_FILE_NAME) + " (" + why + "); se sigue sin bloqueo");
    }
    if (const int stale = engine::remove_stale_temp_files(path_); stale > 0)
        say("se borraron " + std::to_string(stale) + " archivos temporales de escrituras interrumpidas");

    const engine::CheckedRead read = engine::read_checked_file(path_, MAX_BYTES);
    last_seen_.reset();
    if (read.status == engine::ReadCheck::Ok) last_seen_ = read.text;
    if (read.status == engine::ReadCheck::Missing) {
        const Opened from = open_backup(contents);
        if (from == Opened::Restored) say("falta " + name() + "; restaurado desde " + name() + ".bak");
        return from;
    }
    if (read.status != engine::ReadCheck::Ok) {
        // Not corruption: the player's file (or whatever is there) stays exactly as it is.
        stop_writing("no se puede usar (" + read.detail + "); se deja como está");
        return Opened::Refused;
    }
    if (read.read_only) stop_writing("es de solo lectura");

    engine::ConfigRead parsed = engine::read_config_tolerant(read.text);
    for (const engine::DuplicateName& d : parsed.duplicates) {
        say(d.key.empty() ? name() + " line " + std::to_string(d.line) + ": sección [" + d.section +
                                "] repetida; se juntan sus claves"
                          : name() + " line " + std::to_string(d.line) + ": clave " + d.section + "/" + d.key +
                                " repetida; vale la última");
    }
    if (parsed.faults.empty()) {
        contents = std::move(parsed.file);
        on_disk_ = contents;
        return Opened::Read;
    }
    if (!parsed.nothing_readable()) {
        for (const engine::LineFault& fault : parsed.faults)
            say(name() + " " + line_text(fault) + "; se pierde esa clave");
        const auto copy = engine::copy_file_aside(path_, read.text, "unreadable");
        say("copia de " + name() +
            " tal como estaba: " + (copy ? copy->filename().string() : std::string("(no se pudo copiar)")));
        // The file is rewritten with every key that was read, unless the copy failed: then the
        // original must stay.
        if (!copy && writes_allowed_) stop_writing("no se pudo copiar");
        contents = std::move(parsed.file);
        on_disk_.reset();
        return Opened::Read;
    }

    // Nothing readable: move it aside, then start from the last good copy.
    const auto aside = engine::set_file_aside(path_, "unreadable");
    say("no se pudo leer " + name() + " (" + line_text(parsed.faults.front()) + "); guardado aparte como " +
        (aside ? aside->filename().string() : std::string("(no se pudo mover)")));
    if (!aside) {
        // The unreadable file is still in place: later saves must not replace it.
        writes_allowed_ = false;
        say("no se guardará " + name() + " en esta sesión");
    }
    const Opened from = open_backup(contents);
    if (from == Opened::Restored) {
        say("restaurado desde " + name() + ".bak");
        return from;
    }
    on_disk_.reset();
    return Opened::Reset;
}

bool StoredFile::save(const engine::ConfigFile& contents) {
    if (!writes_allowed_) return true;
    if (on_disk_ && *on_disk_ == contents) return true;
    std::string error, warning;
    const bool ok = engine::write_file_atomic(path_, contents.to_text(), &error, &warning);
    if (!warning.empty() && !said_backup_) {
        said_backup_ = true;
        say("no se pudo renovar " + name() + ".bak (" + warning + "); " + name() + " se guarda igualmente");
    }
    if (!ok) {
        say("no se pudo guardar " + name() + " (" + error + ")");
        return false;
    }
    on_disk_ = contents;
    last_seen_ = contents.to_text();
    return true;
}

bool StoredFile::merge_from_disk(engine::ConfigFile& contents, const Merge& merge) {
    const engine::CheckedRead read = engine::read_checked_file(path_, MAX_BYTES);
    // Gone, or no longer a file of ours: nothing there to keep (save() says what it can't do).
    if (read.status != engine::ReadCheck::Ok) return true;
    if (last_seen_ && *last_seen_ == read.text) return true;
    engine::ConfigRead parsed = engine::read_config_tolerant(read.text);
    const bool damaged = !parsed.faults.empty() || parsed.nothing_readable();
    if (damaged && !read.text.empty()) {
        // What another program left is kept before this session's write replaces it.
        const auto copy = engine::copy_file_aside(path_, read.text, "unreadable");
        say("copia de " + name() +
            " tal como estaba: " + (copy ? copy->filename().string() : std::string("(no se pudo copiar)")));
        if (!copy) return false;
    }
    last_seen_ = read.text;
    if (parsed.nothing_readable()) return true;  // this session's contents stand
    // Written again in another form but holding the same: nothing taken from anyone.
    const bool news = !on_disk_ || !(*on_disk_ == parsed.file);
    on_disk_ = parsed.file;
    merge(parsed.file);
    contents = std::move(parsed.file);
    if (news) say(name() + " cambió en otra sesión; se juntan sus cambios con los de esta");
    return true;
}

bool StoredFile::commit(engine::ConfigFile& contents, const Merge& merge, const std::function<void()>& then) {
    if (then) pending_then_.push_back(then);
    // The held commit writes the contents as they are when it runs: these changes too.
    if (pending_) return true;
    pending_ = true;
    const auto ok = std::make_shared<bool>(true);
    engine::run_commit([this, alive = std::weak_ptr<bool>(alive_), target = &contents, merge, ok] {
        if (!alive.expired()) *ok = commit_now(*target, merge);
    });
    return *ok;
}

bool StoredFile::commit_now(engine::ConfigFile& contents, const Merge& merge) {
    pending_ = false;
    committed_ = &contents;
    committed_merge_ = merge;
    const std::vector<std::function<void()>> then = std::move(pending_then_);
    pending_then_.clear();
    const auto run_then = [&then] {
        for (const auto& f : then) f();
    };
    if (!writes_allowed_) {
        run_then();
        return true;
    }
    std::string why;
    const engine::FileLock lock(lock_path(), &why);
    if (!lock.held() && !said_lock_) {
        said_lock_ = true;
        say("no se pudo bloquear " + std::string(LOCK_FILE_NAME) + " (" + why + "); se guarda sin bloqueo");
    }
    if (!merge_from_disk(contents, merge)) {
        run_then();
        return false;
    }
    const bool ok = save(contents);
    run_then();
    return ok;
}

void StoredFile::on_outside_change(const std::filesystem::path& changed) {
    // Known once a commit ran; a held commit merges when it runs.
    if (!committed_ || pending_ || changed.lexically_normal() != path_.lexically_normal()) return;
    // Read, not written: two sessions that changed one key would write it back and forth. The
    // next commit writes what this session holds.
    if (writes_allowed_) merge_from_disk(*committed_, committed_merge_);
}

}  // namespace game
