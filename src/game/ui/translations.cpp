/*
 * Holds the English and Spanish wording behind the game's text keys and hands it to the engine's
 * translation server. Each table is built once inside its function and returned by reference, and
 * the key list is made of views into the English one. Installing passes the server the game's
 * table and the captions for both languages, then selects the locale. The overload that takes a
 * scene tree only finds the locale and the server, then leaves the loading to the other overload.
 */
#include "game/ui/translations.hpp"

#include "engine/base/console.hpp"
#include "game/ui/caption_translations.hpp"

namespace game {

// The goals in the mission texts are literal words with nothing filled in at run time, so a
// different goal means editing the sentence here and in the Spanish table. The space that ends
// unlocked_patterns is part of the text in both languages.
const TranslationTable& english_translations() {
    // Built on the first call and kept until the program ends, so references to it, and views into
    // its strings, stay good. It is a plain vector: a key entered twice would stay in it twice,
    // without an error.
    static const TranslationTable table = {
        {"mission_01", "Last 30 seconds in Training"},
        {"mission_0", "Last 30 seconds in Survival without a single miss"},
        {"mission_1", "Last 45 seconds in Training at speed 800 with 3 enemies per second"},
        {"mission_2", "Last 90 seconds in Survival with at least 90% accuracy"},
        {"mission_3", "Last 60 seconds in Training at speed 1200 with 4 enemies per second"},
        {"mission_4", "Last 2 minutes in Survival"},
        {"mission_5", "Reach a combo of 200 in any mode"},
        {"mission_6", "Score 250,000 points in a Survival run"},
        {"mission_7", "Last 60 seconds in Training at speed 1600 with 6 enemies per second"},
        {"mission_8", "Reach a combo of 500 in any mode"},
        {"all_mission_completed", "Every mission complete. Well played!"},
        {"unlocked_patterns", "Unlocked patterns: "},
        {"options_applied_pop_up", "Training settings saved"},
        {"play_pop_up", "Finish the Survival tutorial first"},
        {"no_records", "No records yet. Go set one!"},
        {"play_all_survival_records_label", "All Survival records"},
        {"play_all_training_records_label", "All Training records"},
        {"speed_label", "Speed"},
        {"spawnrate_label", "Enemies per second"},
        {"current", "This run"},
        {"record", "Best run"},
        {"view_prev_record", "Show best run"},
        {"view_current_score", "Show this run"},
        {"survival_tutorial_label1_pc", "Press the key that lights up on the enemy's lane"},
        {"survival_tutorial_label1_phone", "Tap the lane the enemy walks in"},
        {"survival_tutorial_label2", "Oldest enemy first! A wrong lane breaks your combo"},
        {"survival_tutorial_label3_pc", "Power charged! Press the key shown in the middle"},
        {"survival_tutorial_label3", "Power charged! Tap the circle in the middle"},
        {"training_tutorial_label1", "Training keeps one speed and pace all run"},
        {"training_tutorial_label2", "Set your speed and rate in Options, Training"},
        {"training_tutorial_label3", "Each speed and rate keeps its own records"},
    };
    return table;
}

// Numbers follow Spanish writing, so 250,000 becomes 250.000 and 90% becomes 90 %. The accents and
// inverted marks sit in ordinary narrow literals, so their bytes depend on the encoding this
// source is saved and compiled in.
const TranslationTable& spanish_translations() {
    static const TranslationTable table = {
        {"mission_01", "Aguanta 30 segundos en Entrenamiento"},
        {"mission_0", "Aguanta 30 segundos en Supervivencia sin fallar ni una vez"},
        {"mission_1", "Aguanta 45 segundos en Entrenamiento a velocidad 800 con 3 enemigos por segundo"},
        {"mission_2", "Aguanta 90 segundos en Supervivencia con al menos un 90 % de precisión"},
        {"mission_3", "Aguanta 60 segundos en Entrenamiento a velocidad 1200 con 4 enemigos por segundo"},
        {"mission_4", "Aguanta 2 minutos en Supervivencia"},
        {"mission_5", "Consigue un combo de 200 en cualquier modo"},
        {"mission_6", "Consigue 250.000 puntos en una partida de Supervivencia"},
        {"mission_7", "Aguanta 60 segundos en Entrenamiento a velocidad 1600 con 6 enemigos por segundo"},
        {"mission_8", "Consigue un combo de 500 en cualquier modo"},
        {"all_mission_completed", "Has completado todas las misiones. ¡Bien jugado!"},
        {"unlocked_patterns", "Patrones desbloqueados: "},
        {"options_applied_pop_up", "Ajustes de entrenamiento guardados"},
        {"play_pop_up", "Termina antes el tutorial de Supervivencia"},
        {"no_records", "Aún no hay récords. ¡Ve a por el primero!"},
        {"play_all_survival_records_label", "Todos los récords de Supervivencia"},
        {"play_all_training_records_label", "Todos los récords de Entrenamiento"},
        {"speed_label", "Velocidad"},
        {"spawnrate_label", "Enemigos por segundo"},
        {"current", "Esta partida"},
        {"record", "Mejor partida"},
        {"view_prev_record", "Ver mejor partida"},
        {"view_current_score", "Ver esta partida"},
        {"survival_tutorial_label1_pc", "Pulsa la tecla que se ilumina en el carril del enemigo"},
        {"survival_tutorial_label1_phone", "Toca el carril por el que viene el enemigo"},
        {"survival_tutorial_label2", "¡Primero el más antiguo! Fallar rompe tu combo"},
        {"survival_tutorial_label3_pc", "¡Poder cargado! Pulsa la tecla del centro"},
        {"survival_tutorial_label3", "¡Poder cargado! Toca el círculo del centro"},
        {"training_tutorial_label1", "En Entrenamiento velocidad y ritmo no cambian"},
        {"training_tutorial_label2", "Elige velocidad y ritmo en Opciones, Entrenamiento"},
        {"training_tutorial_label3", "Cada velocidad y ritmo guarda sus récords"},
    };
    return table;
}

// The list comes from the English table alone, in its order. A key present only in the Spanish
// table or in the captions would not appear here.
const std::vector<std::string_view>& translation_keys() {
    static const std::vector<std::string_view> keys = [] {
        std::vector<std::string_view> out;
        // The pair is bound by reference on purpose: the views must point into the static table's
        // own strings. With a copied pair they would dangle after each turn of the loop.
        for (const auto& [key, text] : english_translations()) out.emplace_back(key);
        return out;
    }();
    return keys;
}

// Each language code is passed twice, once with the game's texts and once with the captions.
// Nothing here remembers an earlier call, so calling again hands over all four tables again.
void install_translations(engine::TranslationServer& server, std::string_view locale) {
    server.add_table("en", english_translations());
    server.add_table("es", spanish_translations());
    server.add_table("en", english_captions());
    server.add_table("es", spanish_captions());
    // The locale goes in as received, for instance "es_ES.UTF-8"; nothing here cuts it down to a
    // language.
    server.set_locale(locale);
}

void install_translations(engine::SceneTree& tree) {
    // Kept in a local string because the other overload takes only a view of it.
    const std::string locale = engine::TranslationServer::locale_from_environment();
    auto& server = tree.system<engine::TranslationServer>();
    install_translations(server, locale);
    // Prints what the server reports after the selection, not the string read from the
    // environment, so the log shows the locale in use.
    engine::print("Idioma: ", server.locale());
}

}  // namespace game
