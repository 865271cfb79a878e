/*
 * Checks ConfigFileManager against a real settings.ini, with a temporary folder for each case that
 * touches the disk. A test may first write the file, then starts a manager on the folder, loads or
 * saves through it, and reads the file back separately to compare both sides. Starting a second
 * manager on the same folder stands for a restart of the game. Where messages matter, the console
 * capture is created before the manager, because corrections and recoveries are reported during
 * start-up.
 */
#include <gtest/gtest.h>

#include "engine/base/console.hpp"
#include "engine/io/config_file.hpp"
#include "game/global/config_file_manager.hpp"
#include "tests/support/stored_files.hpp"
#include "tests/support/temp_dir.hpp"

namespace game {
namespace {

using engine::Value;
using testing_support::TempDir;

// Reads stored text without going through the manager, so a test sees what is on disk and not the
// values the manager corrected while loading.
engine::ConfigFile parse(const std::string& text) { return testing_support::parse_stored(text); }
std::unique_ptr<ConfigFileManager> started(const TempDir& dir) { return testing_support::started<ConfigFileManager>(dir); }


// The order of sections and keys is compared as well as the values, so reordering the defaults
// fails here even if each value stays the same.
TEST(ConfigFileManager, FirstStartWritesTheFourteenDefaultsInOrder) {
    TempDir dir;
    auto m = started(dir);
    ASSERT_TRUE(dir.exists("settings.ini"));
    const engine::ConfigFile file = parse(dir.read("settings.ini"));
    EXPECT_EQ(file.sections(), (std::vector<std::string>{"enemy", "keys", "video", "audio", "keybinding"}));
    EXPECT_EQ(file.section_keys("enemy"), (std::vector<std::string>{"speed", "spawnrate"}));
    EXPECT_EQ(file.section_keys("keybinding"), (std::vector<std::string>{"TOP_LEFT", "MID_LEFT", "BOT_LEFT", "BOT_RIGHT",
                                                                         "MID_RIGHT", "TOP_RIGHT", "POWERUP"}));
    struct Row {
        const char* section;
        const char* key;
        Value value;
    };
    const Row rows[] = {
        {"enemy", "speed", Value(500)},        {"enemy", "spawnrate", Value(2)},   {"keys", "amount", Value(3)},
        {"video", "screenShake", Value(true)}, {"audio", "master", Value(1.0)},    {"audio", "music", Value(1.0)},
        {"audio", "sfx", Value(1.0)},          {"keybinding", "TOP_LEFT", Value("S")},
        {"keybinding", "MID_LEFT", Value("D")}, {"keybinding", "BOT_LEFT", Value("F")},
        {"keybinding", "BOT_RIGHT", Value("J")}, {"keybinding", "MID_RIGHT", Value("K")},
        {"keybinding", "TOP_RIGHT", Value("L")}, {"keybinding", "POWERUP", Value("Space")},
    };
    // The rows below would not notice an extra key, so the total is counted too: 2 enemy, 1 keys,
    // 1 video, 3 audio and 7 keybinding make 14.
    int keys = 0;
    for (const auto& s : file.sections()) keys += static_cast<int>(file.section_keys(s).size());
    EXPECT_EQ(keys, 14);
    for (const Row& r : rows) EXPECT_EQ(file.get_value(r.section, r.key), r.value) << r.section << "/" << r.key;

    EXPECT_EQ(m->load_keys_settings().get("amount"), Value(3));
    const EnemySettings enemy = m->load_enemy_settings();
    // The type is asserted apart from the value, so the check does not depend on how Value
    // compares an integer with a real.
    EXPECT_TRUE(enemy.get("speed").is_int());
    EXPECT_EQ(enemy.get("speed"), Value(500));
    EXPECT_EQ(enemy.get("spawnrate"), Value(2));
}

// Defaults are written when there is no file; an existing file that lacks keys is not filled up.
// The loaded maps show the same gaps, so a caller cannot count on a key being present.
TEST(ConfigFileManager, PartialFileIsReadAsIsAndOnlyGrowsBySavedKeys) {
    TempDir dir;
    dir.write("settings.ini", "[enemy]\nspeed=800\n");
    const std::string before = dir.read("settings.ini");
    auto m = started(dir);
    EXPECT_EQ(dir.read("settings.ini"), before);  // not written at start-up
    const EnemySettings enemy = m->load_enemy_settings();
    // Just the stored speed: spawnrate is absent here, not given its default.
    EXPECT_EQ(enemy.size(), 1u);
    EXPECT_EQ(enemy.get("speed"), Value(800));
    EXPECT_TRUE(m->load_video_settings().empty());

    // Saving one key must add that key alone. The stored speed of 800 stays, and no other section
    // appears.
    m->save_enemy_settings("spawnrate", Value(3));
    const engine::ConfigFile file = parse(dir.read("settings.ini"));
    EXPECT_EQ(file.sections(), (std::vector<std::string>{"enemy"}));
    EXPECT_EQ(file.section_keys("enemy"), (std::vector<std::string>{"speed", "spawnrate"}));
    EXPECT_EQ(file.get_value("enemy", "speed"), Value(800));
    EXPECT_EQ(file.get_value("enemy", "spawnrate"), Value(3));
}

// One integer, one real and one boolean are saved by the first manager and loaded by the second.
// The inner scope destroys the first one, so the second has nothing but the file to go by.
TEST(ConfigFileManager, TypesSurviveARestart) {
    TempDir dir;
    {
        auto m = started(dir);
        m->save_enemy_settings("speed", Value(1200));
        m->save_audio_settings("music", Value(0.5));
        m->save_video_settings("screenShake", Value(false));
    }
    auto m = started(dir);
    const Value speed = m->load_enemy_settings().get("speed");
    EXPECT_TRUE(speed.is_int());
    EXPECT_EQ(speed, Value(1200));
    const Value music = m->load_audio_settings().get("music");
    EXPECT_TRUE(music.is_real());
    EXPECT_EQ(music, Value(0.5));
    EXPECT_EQ(m->load_video_settings().get("screenShake"), Value(false));
    // 1.0 stays a real after a round trip too.
    EXPECT_TRUE(m->load_audio_settings().get("master").is_real());
}

TEST(ConfigFileManager, ReturnedMapsAreCopies) {
    TempDir dir;
    auto m = started(dir);
    const std::string before = dir.read("settings.ini");
    EnemySettings enemy = m->load_enemy_settings();
    // Neither the new speed nor the erased spawnrate may reach the manager: the next loads still
    // give 500 and 2, and the text of the file is unchanged.
    enemy.set("speed", Value(1900));
    enemy.erase("spawnrate");
    EXPECT_EQ(m->load_enemy_settings().get("speed"), Value(500));
    EXPECT_EQ(m->load_enemy_settings().get("spawnrate"), Value(2));
    EXPECT_EQ(dir.read("settings.ini"), before);
}

// The enemy settings are kept between reads: each change of the file must be seen by the next read,
// corrected as a fresh read would be.
TEST(ConfigFileManager, EnemySettingsFollowEveryChangeOfTheFile) {
    TempDir dir;
    auto m = started(dir);
    EXPECT_EQ(m->load_enemy_settings().get("speed"), Value(500));
    // One save and both enemy values expected from the next load. The steps share a manager and
    // build on each other, so their order matters: the spawnrate of 7 from the second step must
    // still be there in the last.
    struct Step {
        const char* key;
        Value stored;
        Value speed;
        Value spawnrate;
    };
    const Step steps[] = {
        {"speed", Value(900), Value(900), Value(2)},
        {"spawnrate", Value(7), Value(900), Value(7)},
        {"speed", Value("fast"), Value(500), Value(7)},  // corrected to the default
        {"speed", Value(1200), Value(1200), Value(7)},
    };
    for (const Step& s : steps) {
        // After "fast" is stored, the speed must be the default 500 and not the 900 that was
        // loaded before, which would be a stale value. The next save of 1200 must then replace the
        // correction.
        m->save_enemy_settings(s.key, s.stored);
        EXPECT_EQ(m->load_enemy_settings().get("speed"), s.speed) << s.key << " " << engine::to_text(s.stored);
        EXPECT_EQ(m->load_enemy_settings().get("spawnrate"), s.spawnrate) << s.key << " " << engine::to_text(s.stored);
    }
    // A save in another section must leave the enemy settings as they were.
    m->save_audio_settings("music", Value(0.25));
    EXPECT_EQ(m->load_enemy_settings().get("speed"), Value(1200));
}

// Covers both kinds of binding through a restart: a key is stored by its name and a mouse button
// as "mouse_" with its number, so button 2 becomes "mouse_2".
TEST(ConfigFileManager, BindingsAreStoredAndRestoredByPhysicalKey) {
    TempDir dir;
    {
        auto m = started(dir);
        m->save_keybinding("TOP_LEFT", engine::KeyEvent{engine::Key::Space});
        m->save_keybinding("MID_LEFT", engine::MouseButtonEvent{2});
    }
    EXPECT_EQ(parse(dir.read("settings.ini")).get_value("keybinding", "TOP_LEFT"), Value("Space"));
    EXPECT_EQ(parse(dir.read("settings.ini")).get_value("keybinding", "MID_LEFT"), Value("mouse_2"));
    auto m = started(dir);
    const KeyBindings bindings = m->load_keybindings();
    // The first start wrote seven default bindings and the two saves replaced theirs in place. The
    // count and the positions 0 and 1 used below rest on that.
    ASSERT_EQ(bindings.size(), 7u);
    EXPECT_EQ(bindings[0].first, "TOP_LEFT");
    // Fatal, because std::get throws when the variant holds the other kind of event.
    ASSERT_TRUE(std::holds_alternative<engine::KeyEvent>(bindings[0].second));
    EXPECT_EQ(std::get<engine::KeyEvent>(bindings[0].second).key, engine::Key::Space);
    ASSERT_TRUE(std::holds_alternative<engine::MouseButtonEvent>(bindings[1].second));
    EXPECT_EQ(std::get<engine::MouseButtonEvent>(bindings[1].second).button, 2);
}

TEST(ConfigFileManager, BindingTextsToEvents) {
    // The key counts for keyboard rows and the button for mouse rows; with ok false neither is
    // looked at.
    struct Case {
        const char* text;
        bool ok;
        bool mouse;
        int button;
        engine::Key key;
    };
    // Key names match whatever their case, but a misspelt or empty name fails. After "mouse_" the
    // parser is lenient: "mouse_3_extra" gives button 3, and no digits at all give button 0.
    // Start-up is stricter and replaces "mouse_" by the default binding, as a later test shows.
    const Case cases[] = {
        {"S", true, false, 0, engine::Key::S},
        {"Space", true, false, 0, engine::Key::Space},
        {"space", true, false, 0, engine::Key::Space},
        {"F1", true, false, 0, engine::Key::F1},
        {"mouse_2", true, true, 2, engine::Key::Unknown},
        {"mouse_", true, true, 0, engine::Key::Unknown},
        {"mouse_3_extra", true, true, 3, engine::Key::Unknown},
        {"mouse_x", true, true, 0, engine::Key::Unknown},
        {"Sapce", false, false, 0, engine::Key::Unknown},
        {"", false, false, 0, engine::Key::Unknown},
    };
    for (const Case& c : cases) {
        engine::InputEvent e;
        // The event is filled through the second argument, and its contents are checked only when
        // the call returns true.
        ASSERT_EQ(ConfigFileManager::event_from_binding_text(c.text, e), c.ok) << c.text;
        if (!c.ok) continue;
        if (c.mouse) {
            ASSERT_TRUE(std::holds_alternative<engine::MouseButtonEvent>(e)) << c.text;
            EXPECT_EQ(std::get<engine::MouseButtonEvent>(e).button, c.button) << c.text;
        } else {
            ASSERT_TRUE(std::holds_alternative<engine::KeyEvent>(e)) << c.text;
            EXPECT_EQ(std::get<engine::KeyEvent>(e).key, c.key) << c.text;
        }
    }
}

TEST(ConfigFileManager, AbsurdValuesReadAsUsableOnes) {
    struct Case {
        const char* section;
        const char* key;
        const char* stored;  // as written in the file
        Value expected;
    };
    // Numbers outside a range go to its nearest end: speed to 350 or 2000, spawnrate to 1 or 10,
    // volumes to 0.0 or 1.0. A fraction is cut, so 812.9 becomes 812. Text, arrays and nan give
    // the default. For keys/amount both 99 and 0 give 3.
    const Case cases[] = {
        {"enemy", "speed", "-5", Value(350)},       {"enemy", "speed", "99999", Value(2000)},
        {"enemy", "speed", "812.9", Value(812)},    {"enemy", "speed", "\"fast\"", Value(500)},
        {"enemy", "speed", "nan", Value(500)},      {"enemy", "spawnrate", "0", Value(1)},
        {"enemy", "spawnrate", "11", Value(10)},    {"enemy", "spawnrate", "[1, 2]", Value(2)},
        {"keys", "amount", "99", Value(3)},         {"keys", "amount", "0", Value(3)},
        {"video", "screenShake", "3", Value(true)}, {"audio", "master", "\"loud\"", Value(1.0)},
        {"audio", "music", "-1.0", Value(0.0)},     {"audio", "sfx", "7", Value(1.0)},
        {"audio", "sfx", "inf", Value(1.0)},        {"enemy", "speed", "800", Value(800)},  // usable: nothing to say
        {"audio", "music", "0.5", Value(0.5)},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("settings.ini", std::string("[") + c.section + "]\n" + c.key + "=" + c.stored + "\n");
        // Must exist before the manager starts, and the messages are collected before any load, so
        // they are known to come from start-up.
        engine::ConsoleCapture console;
        auto m = started(dir);
        // Every correction is said once, with the value read and the value used.
        const auto said = console.matching("ConfigFileManager: valor no válido");
        // The file is read after start-up, so this also checks that the correction is not written
        // back: if it were, the value read would equal the expected one and the message already
        // said would fail the empty check.
        const engine::Value read = parse(dir.read("settings.ini")).get_value(c.section, c.key);
        if (read == c.expected) {
            EXPECT_TRUE(said.empty()) << c.section << "/" << c.key << "=" << c.stored;
        } else {
            // Fatal, since said[0] is read next.
            ASSERT_EQ(said.size(), 1u) << c.section << "/" << c.key << "=" << c.stored;
            EXPECT_NE(said[0].find(std::string("para ") + c.section + "/" + c.key + "; se usa " +
                                   engine::to_text(c.expected)),
                      std::string::npos)
                << said[0];
        }
        // Picks the loader of the section, with audio as the remaining case. The loader and
        // setting() must both give the corrected value.
        const engine::ValueMap section = std::string(c.section) == "enemy"  ? m->load_enemy_settings()
                                         : std::string(c.section) == "keys" ? m->load_keys_settings()
                                         : std::string(c.section) == "video" ? m->load_video_settings()
                                                                             : m->load_audio_settings();
        EXPECT_EQ(section.get(c.key), c.expected) << c.section << "/" << c.key << "=" << c.stored;
        EXPECT_EQ(m->setting(c.section, c.key), c.expected) << c.section << "/" << c.key << "=" << c.stored;
    }
}

// With no backup in the new folder, the manager has to move the broken file aside under a new name
// and write the defaults in its place. The old text must survive unchanged, so that the player's
// settings can still be recovered by hand.
TEST(ConfigFileManager, UnreadableFileIsSetAsideNeverOverwritten) {
    TempDir dir;
    // The section header has no closing bracket, which makes the whole file unreadable, not just
    // one value.
    const std::string garbage = "[enemy\nspeed=fast and loose\n";
    dir.write("settings.ini", garbage);
    engine::ConsoleCapture console;
    auto m = started(dir);
    const auto aside = dir.files_starting_with("settings.ini.unreadable-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(dir.read(aside[0]), garbage);
    EXPECT_EQ(m->load_enemy_settings().get("speed"), Value(500));
    EXPECT_EQ(parse(dir.read("settings.ini")).get_value("enemy", "speed"), Value(500));
    EXPECT_EQ(console.matching("ConfigFileManager: no se pudo leer settings.ini").size(), 1u);
    EXPECT_TRUE(console.contains("ConfigFileManager: se usan los valores por defecto"));
}

TEST(ConfigFileManager, UnreadableFileFallsBackToTheLastGoodCopy) {
    TempDir dir;
    {
        auto m = started(dir);
        m->save_enemy_settings("speed", Value(900));
        // Two saves are needed to tell the sources apart: the backup then holds 900 while the file
        // holds 1000. A restart that gives 900 must have used the backup, since the defaults would
        // give 500.
        m->save_enemy_settings("speed", Value(1000));  // the copy before this one is kept as .bak
    }
    dir.write("settings.ini", "\x01\x02 not a settings file");
    engine::ConsoleCapture console;
    auto m = started(dir);
    EXPECT_EQ(m->load_enemy_settings().get("speed"), Value(900));
    EXPECT_TRUE(console.contains("ConfigFileManager: restaurado desde settings.ini.bak"));
    EXPECT_EQ(dir.files_starting_with("settings.ini.unreadable-").size(), 1u);
}

// A stored binding must be one the controls screen could have made: the cancel key would pause
// the game from a lane (and hold a bot session for ever), and a name of no key or button would
// leave the lane dead. Each is said, replaced by the default, and the file kept aside as it was.
TEST(ConfigFileManager, BindingsThatCannotServeAreReplacedByTheirDefault) {
    struct Case {
        const char* action;
        const char* stored;  // as written in the file
        const char* why;     // empty: accepted as it is
        const char* used;    // the stored text after start-up
    };
    // Valid button numbers have a limit: 9 is kept and 33 is refused, as are a negative number and
    // one too large for an int. The cancel key is refused in any case of its name, and a stored
    // number such as 5 is no binding at all.
    const Case cases[] = {
        {"TOP_LEFT", "\"Escape\"", "es la tecla de cancelar", "S"},
        {"POWERUP", "\"escape\"", "es la tecla de cancelar", "Space"},
        {"MID_LEFT", "\"Sapce\"", "no es una tecla ni un botón", "D"},
        {"MID_LEFT", "\"mouse_abc\"", "no es una tecla ni un botón", "D"},
        {"MID_LEFT", "\"mouse_-1\"", "no es una tecla ni un botón", "D"},
        {"MID_LEFT", "\"mouse_99999999999999999999\"", "no es una tecla ni un botón", "D"},
        {"MID_LEFT", "\"mouse_33\"", "no es una tecla ni un botón", "D"},
        {"MID_LEFT", "\"mouse_\"", "no es una tecla ni un botón", "D"},
        {"BOT_LEFT", "5", "no es una tecla ni un botón", "F"},
        {"BOT_LEFT", "\"mouse_2\"", "", "mouse_2"},
        {"BOT_LEFT", "\"mouse_9\"", "", "mouse_9"},
        {"TOP_LEFT", "\"K\"", "", "K"},  // beside MID_RIGHT's K: two lanes on one key stay allowed
    };
    for (const Case& c : cases) {
        TempDir dir;
        // The tested action comes first, so it is bindings[0] below. The valid MID_RIGHT line
        // shows that a neighbour is kept and, with the count of 2, that missing actions are not
        // added.
        const std::string original = std::string("[keybinding]\n") + c.action + "=" + c.stored + "\nMID_RIGHT=\"K\"\n";
        dir.write("settings.ini", original);
        engine::ConsoleCapture console;
        auto m = started(dir);
        const std::string where = std::string(c.action) + "=" + c.stored;
        // Unlike the out-of-range settings above, a replaced binding is written back to the file,
        // which is why the original has to be kept aside.
        EXPECT_EQ(parse(dir.read("settings.ini")).get_value("keybinding", c.action), Value(c.used)) << where;
        const KeyBindings bindings = m->load_keybindings();
        ASSERT_EQ(bindings.size(), 2u) << where;
        engine::InputEvent used;
        // Turns the expected text into an event, so that the loaded binding can be compared with
        // it directly.
        ASSERT_TRUE(ConfigFileManager::event_from_binding_text(c.used, used));
        EXPECT_EQ(bindings[0].second, used) << where;
        const auto said = console.matching("ConfigFileManager: tecla no válida");
        const auto aside = dir.files_starting_with("settings.ini.unreadable-");
        // Accepted bindings must leave no trace: no message and no file set aside.
        if (std::string(c.why).empty()) {
            EXPECT_TRUE(said.empty()) << where;
            EXPECT_TRUE(aside.empty()) << where;
            continue;
        }
        ASSERT_EQ(said.size(), 1u) << where;
        EXPECT_NE(said[0].find(std::string("para ") + c.action + " (" + c.why + "); se usa " + c.used),
                  std::string::npos)
            << said[0];
        ASSERT_EQ(aside.size(), 1u) << where;
        // Compares the parsed values and not the raw text, so the copy may differ in formatting
        // but must still hold the refused binding.
        EXPECT_EQ(parse(dir.read(aside[0])).get_value("keybinding", c.action),
                  parse(original).get_value("keybinding", c.action))
            << where;
    }
}

}  // namespace
}  // namespace game
