/*
 * Checks how a language is picked from environment values, how a key finds its text, and how
 * widgets take up a change of locale. The lookup tests need only a server and its tables. The
 * widget test uses the server that belongs to the tree, and reads texts and sizes right after
 * set_locale, with no step in between.
 */
#include <gtest/gtest.h>

#include "engine/ui/box_container.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/translation.hpp"

namespace engine {
namespace {

TEST(TranslationServer, LocaleFromEnvironmentValues) {
    struct Case {
        const char *lc_all, *lc_messages, *lang, *expected;
    };
    // The first value that is not empty decides alone, so C.UTF-8 gives en even with a Spanish
    // third value. Region, encoding and modifier are cut off and the rest is put in lower case:
    // de_DE@euro becomes de. A rest that is no language code, such as e1 or x, gives en.
    const Case cases[] = {
        {"", "", "es_ES.UTF-8", "es"},
        {"", "", "", "en"},
        {"", "", "C", "en"},
        {"", "", "POSIX", "en"},
        {"", "fr_FR", "es_ES.UTF-8", "fr"},
        {"de_DE@euro", "fr_FR", "es_ES", "de"},
        {"C.UTF-8", "", "es_ES", "en"},  // the first set one decides
        {"", "", "pt-BR", "pt"},
        {"", "", "ES", "es"},
        {"", "", "e1_XX", "en"},
        {"", "", "x", "en"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TranslationServer::locale_from_values(c.lc_all, c.lc_messages, c.lang), c.expected)
            << c.lc_all << "|" << c.lc_messages << "|" << c.lang;
}

TEST(TranslationServer, LooksUpLocaleThenEnglishThenGivesKey) {
    TranslationServer ts;
    ts.add_table("en", {{"no_records", "No records yet"}, {"speed_label", "Speed"}});
    ts.add_table("es", {{"no_records", "Sin récords"}});
    EXPECT_EQ(ts.tr("no_records"), "No records yet");
    // Takes a full environment-style value and keeps just the language, which is the name the
    // table was added under.
    ts.set_locale("es_ES.UTF-8");
    EXPECT_EQ(ts.locale(), "es");
    EXPECT_EQ(ts.tr("no_records"), "Sin récords");
    EXPECT_EQ(ts.tr("speed_label"), "Speed");  // missing in Spanish
    EXPECT_EQ(ts.tr("mission_9"), "mission_9");
    EXPECT_EQ(ts.tr(""), "");
    ts.set_locale("");
    EXPECT_EQ(ts.locale(), "en");
}

TEST(TranslationServer, LabelsAndButtonsShowTranslationAndFollowLocale) {
    SceneTree tree;
    auto& ts = tree.system<TranslationServer>();
    ts.add_table("en", {{"play", "Play"}});
    ts.add_table("es", {{"play", "Jugar ahora"}});
    auto* box = tree.root().emplace_child<VBoxContainer>("Box");
    auto* label = box->emplace_child<Label>("Title", "play");
    auto* button = box->emplace_child<Button>("Play", "play");
    auto* raw = box->emplace_child<Label>("Raw", "play");
    // It has the same key as the title, so only this switch can explain the different text.
    raw->set_auto_translate(false);
    EXPECT_EQ(label->displayed_text(), "Play");
    EXPECT_EQ(button->displayed_text(), "Play");
    EXPECT_EQ(raw->displayed_text(), "play");
    // Taken before the switch as the baseline; the box is as wide as its widest child needs.
    const double narrow = box->combined_minimum_size().x;
    ts.set_locale("es");
    EXPECT_EQ(label->displayed_text(), "Jugar ahora");
    EXPECT_GT(box->combined_minimum_size().x, narrow);  // containers learn the longer text
    // The box itself must have grown as well, not just its minimum.
    EXPECT_GE(box->size().x, box->combined_minimum_size().x);
}

}  // namespace
}  // namespace engine
