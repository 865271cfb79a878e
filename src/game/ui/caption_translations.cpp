/*
 * Holds two constant caption tables, English and Spanish, and a list of their keys taken from the
 * English one. Each is a function-local static, built on the first call and then returned by
 * reference, so callers share one copy and no start-up order between source files matters. The key
 * list points into the English table instead of copying it, which ties its lifetime to that table.
 */
#include "game/ui/caption_translations.hpp"

namespace game {

// The set of keys is decided here, because caption_keys() reads this table alone. A new caption
// needs an entry here and one in spanish_captions(); a key added only there would be absent from
// the key list. Some texts state facts of the game, such as six lanes, a step every 15 seconds, or
// what Esc and Enter do, so a change to those rules or keys must be carried into both tables.
const TranslationTable& english_captions() {
    static const TranslationTable table = {
        {"main_tagline", "Hold the six lanes. Oldest enemy first."},
        {"main_play", "Play"},
        {"main_options", "Options"},
        {"main_exit", "Exit"},
        {"main_mission_title", "Current mission"},
        {"main_use_config", "Use these training settings"},
        {"options_title", "Options"},
        {"options_training", "Training settings"},
        {"options_controls", "Controls"},
        {"options_audio", "Audio"},
        {"options_screen_shake", "Screen shake"},
        {"back", "Back"},
        {"play_title", "Choose a mode"},
        {"play_survival", "Survival"},
        {"play_survival_hint", "Faster every 15 seconds. How long can you last?"},
        {"play_training", "Training"},
        {"play_training_hint", "Your own speed and spawn rate"},
        {"pause_title", "Paused"},
        {"pause_hint", "Esc resumes the run"},
        {"pause_resume", "Resume"},
        {"pause_leave", "Leave the run"},
        {"pause_button", "Pause"},
        {"constant_title", "Training settings"},
        {"controls_title", "Controls"},
        {"audio_title", "Audio"},
        {"results_score", "Score"},
        {"results_accuracy", "Accuracy"},
        {"results_time", "Time"},
        {"results_combo", "Best combo"},
        {"results_new_record", "New record!"},
        {"results_restart", "Play again"},
        {"results_respawn", "Continue"},
        {"results_hint", "Enter plays again, Esc goes back to the main menu"},
        {"credits_title", "Credits"},
        {"credits_game", "Game, art and code: the Lanekeeper team"},
        {"credits_engine", "Built on its own small engine"},
        {"credits_music", "Music and sounds composed in code"},
        {"credits_font", "Font: DejaVu Sans"},
        {"credits_button", "Credits"},
        {"mission_completed", "Mission complete!"},
        {"web_loading", "Loading"},
        {"web_reading_saves", "Reading saved data"},
        {"audio_master", "Master volume"},
        {"audio_music", "Music"},
        {"audio_sfx", "Sound effects"},
        {"constant_speed", "Enemy speed"},
        {"constant_spawnrate", "Enemies per second"},
        {"constant_apply", "Apply"},
    };
    return table;
}

// Carries the same 48 keys as the English table, in the same order, which makes the two easy to
// compare side by side. Nothing in this function checks that they match, so a renamed key has to
// be changed in both. The accented letters and the opening marks ¿ and ¡ lie outside ASCII: keep
// the file's encoding when editing, or these strings change their bytes.
const TranslationTable& spanish_captions() {
    static const TranslationTable table = {
        {"main_tagline", "Defiende los seis carriles. Primero el enemigo más antiguo."},
        {"main_play", "Jugar"},
        {"main_options", "Opciones"},
        {"main_exit", "Salir"},
        {"main_mission_title", "Misión actual"},
        {"main_use_config", "Usar estos ajustes de entrenamiento"},
        {"options_title", "Opciones"},
        {"options_training", "Ajustes de entrenamiento"},
        {"options_controls", "Controles"},
        {"options_audio", "Sonido"},
        {"options_screen_shake", "Temblor de pantalla"},
        {"back", "Volver"},
        {"play_title", "Elige un modo"},
        {"play_survival", "Supervivencia"},
        {"play_survival_hint", "Más rápido cada 15 segundos. ¿Cuánto aguantarás?"},
        {"play_training", "Entrenamiento"},
        {"play_training_hint", "Tu propia velocidad y tu propio ritmo"},
        {"pause_title", "En pausa"},
        {"pause_hint", "Esc reanuda la partida"},
        {"pause_resume", "Reanudar"},
        {"pause_leave", "Abandonar la partida"},
        {"pause_button", "Pause"},
        {"constant_title", "Ajustes de entrenamiento"},
        {"controls_title", "Controles"},
        {"audio_title", "Sonido"},
        {"results_score", "Puntos"},
        {"results_accuracy", "Precisión"},
        {"results_time", "Tiempo"},
        {"results_combo", "Mejor combo"},
        {"results_new_record", "¡Nuevo récord!"},
        {"results_restart", "Jugar otra vez"},
        {"results_respawn", "Continuar"},
        {"results_hint", "Intro vuelve a jugar, Esc vuelve al menú principal"},
        {"credits_title", "Créditos"},
        {"credits_game", "Juego, arte y código: el equipo de Lanekeeper"},
        {"credits_engine", "Hecho con su propio motor pequeño"},
        {"credits_music", "Música y sonidos compuestos en código"},
        {"credits_font", "Tipografía: DejaVu Sans"},
        {"credits_button", "Créditos"},
        {"mission_completed", "¡Misión completada!"},
        {"web_loading", "Cargando"},
        {"web_reading_saves", "Leyendo datos guardados"},
        {"audio_master", "Volumen general"},
        {"audio_music", "Música"},
        {"audio_sfx", "Efectos de sonido"},
        {"constant_speed", "Velocidad de los enemigos"},
        {"constant_spawnrate", "Enemigos por segundo"},
        {"constant_apply", "Aplicar"},
    };
    return table;
}

// The views stay valid for as long as the English table does. That table is finished while this
// list is still being built, and statics are destroyed in reverse order, so the list goes first.
const std::vector<std::string_view>& caption_keys() {
    static const std::vector<std::string_view> keys = [] {
        std::vector<std::string_view> out;
        // The loop binds by reference on purpose: a view taken of a copied key could point at
        // storage that ends with the iteration.
        for (const auto& [key, text] : english_captions()) out.emplace_back(key);
        return out;
    }();
    return keys;
}

}  // namespace game
