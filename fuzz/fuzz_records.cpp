// Feeds arbitrary bytes to the record store as a saves.ini (parse, legacy conversion, start-up,
// every reader and a few writes) and as a single record text, checking that nothing crashes, that
// converted sections hold no legacy text, and that what the store writes reads back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

#include "engine/base/console.hpp"
#include "engine/io/config_file.hpp"
#include "engine/io/value.hpp"
#include "game/global/legacy_migration.hpp"
#include "game/global/record_text.hpp"
#include "game/global/save_load.hpp"

namespace {

// Active in every build type: a failed check is a finding, so NDEBUG must not hide it.
void check(bool ok, const char* what, std::string_view input) {
    if (ok) return;
    std::fprintf(stderr, "check failed: %s\ninput (%zu bytes): %.*s\n", what, input.size(),
                 static_cast<int>(input.size()), input.data());
    std::abort();
}

// Removed when the fuzzer exits.
struct WorkDir {
    std::filesystem::path path;
    ~WorkDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

const std::filesystem::path& work_dir() {
    static const WorkDir dir{[] {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::exists("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                                            : std::filesystem::temp_directory_path();
        auto d = base / ("lk-fuzz-records-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d, ec);
        engine::console::set_stdout_enabled(false);
        return d;
    }()};
    return dir.path;
}

void clear_work_dir() {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(work_dir(), ec)) std::filesystem::remove_all(e.path(), ec);
}

bool is_record_section(const std::string& name) { return name == "timer" || name.starts_with("constant_"); }

// Sections whose best is a legacy text: the ones the conversion must leave free of legacy texts.
std::set<std::string> legacy_sections(const engine::ConfigFile& saves) {
    std::set<std::string> out;
    for (const std::string& name : saves.sections()) {
        const engine::Value best = saves.get_value(name, "best", engine::Value(""));
        if (is_record_section(name) && best.is_text() && game::is_legacy_text(best.as_text())) out.insert(name);
    }
    return out;
}

bool holds_legacy_text(const engine::Value& v) { return v.is_text() && game::is_legacy_text(v.as_text()); }

void check_converted(const engine::ConfigFile& saves, const std::set<std::string>& sections, std::string_view input) {
    for (const std::string& name : sections) {
        check(!holds_legacy_text(saves.get_value(name, "best")), "legacy best after conversion", input);
        check(!holds_legacy_text(saves.get_value(name, "prev")), "legacy prev after conversion", input);
        const engine::Value history = saves.get_value(name, "history");
        check(history.is_list(), "converted history is no list", input);
        for (const engine::Value& entry : history.as_list()) {
            check(entry.is_text() && !game::is_legacy_text(entry.as_text()), "legacy history entry after conversion",
                  input);
            check(game::read_record_value(entry).readable, "converted history entry is no record", input);
        }
    }
    const engine::Value unlocked = saves.get_value("patterns", "unlocked");
    check(unlocked.is_nil() || unlocked.is_list(), "unlocked list not repaired", input);
    check(saves.has_section("patterns"), "patterns section missing after repair", input);
}

void check_record_text(std::string_view input) {
    const game::RecordRead read = game::read_record_text(input);
    check(game::is_well_formed_record(engine::Value(read.record)), "reader gave no record", input);
    const std::string text = game::record_text(read.record);
    check(text.find("    ") == std::string::npos, "record text holds four spaces", input);
    const game::RecordRead again = game::read_record_text(text);
    check(again.readable && again.record == read.record, "record changed through its text", input);
    check(game::record_text(again.record) == text, "record text not stable", input);
}

void exercise_readers(const game::SaveLoad& s) {
    (void)s.get_timer_pbs();
    (void)s.get_constant_pbs();
    for (const char* mode : {"timer", "constant", ""}) {
        (void)s.needs_tutorial(mode);
        (void)s.has_any_pb(mode);
        (void)s.is_tutorial_completed(mode);
    }
    for (const int index : s.get_unlocked_patterns()) (void)game::extra_pattern(index);
}

void check_store(std::string_view input) {
    // In memory: the conversion alone.
    auto parsed = engine::parse_config(input);
    if (auto* file = std::get_if<engine::ConfigFile>(&parsed)) {
        const std::set<std::string> sections = legacy_sections(*file);
        game::migrate_legacy_records(*file);
        check_converted(*file, sections, input);
    }

    // Through the file: start-up, every reader, a few writes, a restart. File work is slow, so of
    // the unparseable inputs (set aside at start-up) only a sample takes this path.
    if (!std::holds_alternative<engine::ConfigFile>(parsed) && input.size() % 16 != 0) return;
    clear_work_dir();
    {
        std::ofstream(work_dir() / "saves.ini", std::ios::binary) << input;
    }
    game::SaveLoad store(work_dir());
    store.start();
    if (auto* file = std::get_if<engine::ConfigFile>(&parsed)) check_converted(store.saves(), legacy_sections(*file), input);
    exercise_readers(store);
    store.set_timer_pb("01:00", "50.00%", 10, 2);
    store.set_constant_pb("00:30", 800, 3, "75.00%", 5, 1);
    store.add_unlocked_pattern(3);
    store.set_tutorial_completed("timer");
    exercise_readers(store);

    game::SaveLoad again(work_dir());
    again.start();
    check(again.saves() == store.saves(), "store changed through its file", input);
    exercise_readers(again);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    check_record_text(input);
    check_store(input);
    return 0;
}
