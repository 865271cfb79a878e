// The files under both stores when something other than a good file is in place: a missing file
// beside its copy, a link, a read-only or forbidden file, a folder, a FIFO, a device, a huge file,
// temporaries of killed writers. Nothing is taken for corruption, nothing hangs, nothing is lost.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <string>

#include "engine/base/console.hpp"
#include "engine/io/config_file.hpp"
#include "game/global/config_file_manager.hpp"
#include "game/global/record_text.hpp"
#include "game/global/save_load.hpp"
#include "tests/support/stored_files.hpp"
#include "tests/support/temp_dir.hpp"

namespace game {
namespace {

namespace fs = std::filesystem;
using engine::Value;
using testing_support::TempDir;

// One store seen through what every store does: start, one change, the value of that change.
struct Store {
    // The store's name within the data folder. The tests also build the names of its side files
    // from it, such as `saves.ini.bak` and `.saves.ini.tmp-<pid>-<n>`.
    const char* file;
    // The prefix of the console lines expected from this store, as in "SaveLoad: falta saves.ini".
    const char* owner;
    std::string good;  // a file holding one changed value
    // Each call starts another store on the same folder, so two calls in a row stand for two
    // sessions.
    std::function<bool(const TempDir&)> start_sees_good;
    std::function<bool(const TempDir&)> start_and_change;  // true when the change is seen in memory
};

// The order matters: ForbiddenFileIsNotTakenForCorruption takes `stores()[0]` as the `saves.ini`
// entry.
std::vector<Store> stores() {
    return {
        {"saves.ini", "SaveLoad",
         "[timer]\nbest=" + engine::to_text(Value(record_text(make_record("02:00", "90.00%", 700, 9)))) +
             "\n\n[patterns]\nunlocked=[]\n",
         [](const TempDir& d) {
             // 700 is the score given to `make_record` in the text above, so finding it proves the
             // file's own record was loaded.
             return testing_support::started<SaveLoad>(d)->get_timer_pbs().get("best").as_map().get("score") ==
                    Value(700);
         },
         [](const TempDir& d) {
             // The new record is above the stored one in time, percentage and score (09:00,
             // 99.00%, 9000 against 02:00, 90.00%, 700). The returned bool is the verdict.
             return testing_support::started<SaveLoad>(d)->set_timer_pb("09:00", "99.00%", 9000, 1);
         }},
        {"settings.ini", "ConfigFileManager", "[enemy]\nspeed=900\n",
         [](const TempDir& d) {
             return testing_support::started<ConfigFileManager>(d)->load_enemy_settings().get("speed") == Value(900);
         },
         [](const TempDir& d) {
             // The same store object takes the change and is asked for it, so the answer can be
             // true even when the file could not be written.
             auto m = testing_support::started<ConfigFileManager>(d);
             m->save_enemy_settings("speed", Value(1200));
             return m->load_enemy_settings().get("speed") == Value(1200);
         }},
    };
}

TEST(StoreFiles, MissingFileStartsFromItsBackupAndWritesItBack) {
    for (const Store& s : stores()) {
        SCOPED_TRACE(s.file);
        TempDir dir;
        // Only the copy is written; the main file has never existed in this folder.
        dir.write(std::string(s.file) + ".bak", s.good);
        engine::ConsoleCapture console;
        EXPECT_TRUE(s.start_sees_good(dir));
        EXPECT_TRUE(
            console.contains(std::string(s.owner) + ": falta " + s.file + "; restaurado desde " + s.file + ".bak"));
        ASSERT_TRUE(dir.exists(s.file));
        // The backup must survive the restore unchanged, so it has to be copied back into place
        // and not moved.
        EXPECT_EQ(dir.read(std::string(s.file) + ".bak"), s.good);
        EXPECT_TRUE(s.start_sees_good(dir));  // and the next normal start too
        EXPECT_TRUE(s.start_sees_good(dir));
    }
}

TEST(StoreFiles, UnchangedContentsAreNotRewrittenSoTheBackupHoldsThePreviousVersion) {
    for (const Store& s : stores()) {
        SCOPED_TRACE(s.file);
        TempDir dir;
        dir.write(s.file, s.good);
        EXPECT_TRUE(s.start_sees_good(dir));
        EXPECT_TRUE(s.start_sees_good(dir));
        // Two starts with nothing changed must leave no backup. A start that rewrote the same
        // contents would also push them into the backup and lose the older version kept there.
        EXPECT_FALSE(dir.exists(std::string(s.file) + ".bak"));
        EXPECT_TRUE(s.start_and_change(dir));
        EXPECT_EQ(dir.read(std::string(s.file) + ".bak"), s.good);
        EXPECT_NE(dir.read(s.file), s.good);
    }
}

TEST(StoreFiles, BackupThatCannotBeReplacedNeverBlocksTheSave) {
    for (const Store& s : stores()) {
        SCOPED_TRACE(s.file);
        TempDir dir;
        dir.write(s.file, s.good);
        fs::create_directory(dir / (std::string(s.file) + ".bak"));
        // The file inside keeps the folder from being empty, so it can be neither replaced by a
        // rename nor removed by a plain delete.
        dir.write(std::string(s.file) + ".bak/x", "");
        engine::ConsoleCapture console;
        EXPECT_TRUE(s.start_and_change(dir));
        EXPECT_NE(dir.read(s.file), s.good);
        // One warning is expected for the failed backup, while the save itself has gone through.
        EXPECT_EQ(console.matching(std::string(s.owner) + ": no se pudo renovar " + s.file + ".bak").size(), 1u);
    }
}

TEST(StoreFiles, ReadOnlyFileIsRespected) {
    for (const Store& s : stores()) {
        SCOPED_TRACE(s.file);
        TempDir dir;
        dir.write(s.file, s.good);
        // `fs::permissions` replaces the whole mode by default, leaving 0444. The folder stays
        // writable, so a rename over the file would still succeed; the store has to honour the
        // file's own mode for the contents to stay.
        fs::permissions(dir / s.file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        engine::ConsoleCapture console;
        EXPECT_TRUE(s.start_and_change(dir));  // the session plays on with the change
        EXPECT_EQ(dir.read(s.file), s.good);
        EXPECT_EQ(console.matching(std::string(s.owner) + ": " + s.file + " es de solo lectura").size(), 1u);
        EXPECT_TRUE(dir.files_starting_with(std::string(s.file) + ".unreadable").empty());
    }
}

TEST(StoreFiles, LinkIsFollowedAndItsTargetReplaced) {
    for (const Store& s : stores()) {
        SCOPED_TRACE(s.file);
        TempDir dir;
        fs::create_directory(dir / "real");
        dir.write("real/target.ini", s.good);
        // A relative link target is resolved from the link's own folder, so this one leads to
        // `real/target.ini` inside the temporary folder.
        fs::create_symlink("real/target.ini", dir / s.file);
        EXPECT_TRUE(s.start_and_change(dir));
        // Renaming a new file onto the link's path would turn the link into a plain file, so the
        // replacement has to happen at the target.
        EXPECT_TRUE(fs::is_symlink(dir / s.file));
        EXPECT_NE(dir.read("real/target.ini"), s.good);
        // The backup belongs beside the target, in `real`, and not beside the link.
        EXPECT_EQ(dir.read("real/target.ini.bak"), s.good);
        EXPECT_FALSE(dir.exists(std::string(s.file) + ".bak"));
    }
}

TEST(StoreFiles, SpecialForbiddenAndHugeFilesAreLeftAloneAndNeverHang) {
    struct Odd {
        const char* what;
        std::function<void(const fs::path&)> make;
    };
    // Opening a FIFO for reading normally waits for a writer, and `/dev/zero` never ends, so a
    // store that simply read its path would hang here. The huge file holds 5 << 20 = 5242880
    // bytes.
    const Odd odds[] = {
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"a huge file", [](const fs::path& p) { testing_support::write_plain(p, std::string(5u << 20, 'x')); }},
        {"a file in place of the folder",
         [](const fs::path& p) {
             // `fs::remove` deletes a folder only when it is empty, which `data` still is here.
             // The plain file then takes the folder's name, so the store's path runs through
             // something that is no folder.
             fs::remove(p.parent_path());
             testing_support::write_plain(p.parent_path(), "not a folder");
         }},
    };
    for (const Store& s : stores()) {
        for (const Odd& odd : odds) {
            SCOPED_TRACE(std::string(s.file) + " is " + odd.what);
            TempDir dir;
            // The store gets a subfolder so that the last case can replace it without touching the
            // TempDir itself.
            fs::create_directory(dir / "data");
            const fs::path path = dir / "data" / s.file;
            odd.make(path);
            // `symlink_status` does not follow links, so the link to `/dev/zero` is recorded as a
            // link. Where the folder is a file, the type is "not found" both before and after.
            const auto before = fs::symlink_status(path).type();
            engine::ConsoleCapture console;
            // The store starts (with its defaults) and plays on without saving.
            if (std::string(s.file) == "saves.ini") {
                SaveLoad store(dir / "data");
                store.start();
                EXPECT_TRUE(store.set_timer_pb("01:00", "50.00%", 5, 1));
            } else {
                ConfigFileManager m(dir / "data");
                m.start();
                m.save_enemy_settings("speed", Value(1000));
                EXPECT_EQ(m.load_enemy_settings().get("speed"), Value(1000));
            }
            EXPECT_EQ(fs::symlink_status(path).type(), before);
            // The refusal is reported once, although a change is also made after the start.
            EXPECT_EQ(console.matching(std::string(s.owner) + ": " + s.file + " no se puede usar").size(), 1u);
            EXPECT_EQ(console.matching(std::string(s.owner) + ": no se pudo leer").size(), 0u) << "not corruption";
            // False when `data` was replaced by a plain file, which a directory iterator could not
            // open.
            if (fs::is_directory(dir / "data")) {
                // The folder's lock file is the one thing beside it.
                std::vector<std::string> beside;
                for (const auto& e : fs::directory_iterator(dir / "data"))
                    if (e.path().filename() != StoredFile::LOCK_FILE_NAME)
                        beside.push_back(e.path().filename().string());
                // The one entry left is the odd item itself; a backup, a temporary or an
                // `.unreadable` copy would raise the count.
                EXPECT_EQ(beside.size(), 1u) << "nothing set aside or written beside it";
            }
        }
    }
}

TEST(StoreFiles, ForbiddenFileIsNotTakenForCorruption) {
    TempDir dir;
    dir.write("saves.ini", stores()[0].good);
    fs::permissions(dir / "saves.ini", fs::perms::none);
    engine::ConsoleCapture console;
    SaveLoad s(dir.path());
    s.start();
    s.set_timer_pb("09:00", "99.00%", 9000, 1);
    // Reading must be allowed again before the contents can be compared. The store has already
    // started and taken its change by now.
    fs::permissions(dir / "saves.ini", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(dir.read("saves.ini"), stores()[0].good);
    EXPECT_TRUE(dir.files_starting_with("saves.ini.unreadable").empty());
    // Without root the system refuses the read; with it the missing permission still says "leave it".
    EXPECT_EQ(console.matching("SaveLoad: saves.ini no se puede usar (permission denied)").size() +
                  console.matching("SaveLoad: saves.ini es de solo lectura").size(),
              1u);
}

TEST(StoreFiles, TemporariesOfKilledWritersAreRemovedAtStart) {
    for (const Store& s : stores()) {
        SCOPED_TRACE(s.file);
        TempDir dir;
        dir.write(s.file, s.good);
        // No process has PID 2^31-2 here; this test's own PID is alive.
        const std::string dead = std::string(".") + s.file + ".tmp-2147483646-7";
        // Backups are written through temporaries too, with `.bak` before the `.tmp-` part, and
        // those have to be cleared as well.
        const std::string dead_bak = std::string(".") + s.file + ".bak.tmp-2147483646-8";
        // The PID in the name belongs to a running process, so its writer could still be busy with
        // the file and it must stay.
        const std::string alive = std::string(".") + s.file + ".tmp-" + std::to_string(::getpid()) + "-1";
        // "notes" is not a PID followed by a number, so the file does not match the pattern of a
        // temporary and is kept.
        const std::string other = std::string(".") + s.file + ".tmp-notes";
        for (const std::string& name : {dead, dead_bak, alive, other}) dir.write(name, "partial");
        EXPECT_TRUE(s.start_sees_good(dir));
        EXPECT_FALSE(dir.exists(dead));
        EXPECT_FALSE(dir.exists(dead_bak));
        EXPECT_TRUE(dir.exists(alive));
        EXPECT_TRUE(dir.exists(other));
    }
}

TEST(StoreFiles, LongValuesAreCutOnTheConsoleWithTheirSize) {
    TempDir dir;
    // The value is 3 << 20 = 3145728 bytes long, the size looked for in the message below.
    dir.write("settings.ini", "[keybinding]\nTOP_LEFT=\"" + std::string(3u << 20, 'Q') + "\"\n");
    engine::ConsoleCapture console;
    ConfigFileManager m(dir.path());
    m.start();
    (void)m.load_keybindings();
    const auto said = console.matching("ConfigFileManager: tecla no válida");
    ASSERT_EQ(said.size(), 1u);
    // The limit covers the whole console line, including its prefix and the size note, not just
    // the part of the value that is shown.
    EXPECT_LT(said[0].size(), 300u);
    EXPECT_NE(said[0].find("(3145728 bytes)"), std::string::npos) << said[0];
}

}  // namespace
}  // namespace game
