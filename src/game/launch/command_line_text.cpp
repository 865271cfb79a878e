/*
 * Prints the help and version texts on standard output. The help joins two parts: the options the
 * engine describes itself, then the game's own options, keys, data folder and exit statuses,
 * written out here by hand. Both functions return 0, the status the help gives for a normal end.
 */
#include "game/launch/command_line_text.hpp"

#include <cstdio>

#include "engine/platform/launch_options.hpp"

#ifndef LK_VERSION
// Used when the build defines no version, so that the program still compiles and prints
// "lanekeeper unknown". A build that sets it must give a quoted string, since it is printed
// through %s.
#define LK_VERSION "unknown"
#endif

namespace game {

int print_help() {
    // The engine's text goes in as an argument, not as the format, so a percent sign in it is
    // printed as it stands. The string it returns lives until this call ends, long enough for
    // c_str().
    std::printf("usage: lanekeeper [options]\n%s", engine::launch_options_usage().c_str());
    // This text is itself the format string and has no arguments, so each percent sign meant for
    // the reader must be doubled: %%APPDATA%% comes out as %APPDATA%. The ranges and defaults in
    // it, such as 1 to 1000000 for --bot-runs, are plain words not taken from any constant; a
    // change to an option's limits has to be repeated here.
    std::printf(
        "\nThe game opens a window; without a display it says so and exits with status 1 (--headless\n"
        "runs without one). F11 or Alt+Enter toggles fullscreen.\n"
        "--screenshot needs a window: headless runs write no file and say so on the console.\n"
        "A screenshot that cannot be written makes the exit status 1.\n"
        "\nGame options:\n"
        "  --start timer|constant  go through the menus to a survival or training run with key\n"
        "                          presses (Play, then Survival or Training); the first run of a\n"
        "                          fresh data folder is the tutorial, and training waits for the\n"
        "                          survival tutorial (said on standard error)\n"
        "  --bot                   a built-in player goes through the menus and plays with key\n"
        "                          presses: survival, or training with --start constant; it plays\n"
        "                          the tutorial when it is due\n"
        "  --bot-miss SHARE        the bot presses a wrong lane for this share of presses (0 to 1)\n"
        "  --ads fill|fail|manual  on --os Android, advertisements load at once (fill, the default),\n"
        "                          never load (fail) or wait for cues (manual)\n"
        "  --bot-runs N            the bot presses Restart on the results screen until it has seen\n"
        "                          N of them (1 to 1000000, default 1); the session then ends, exit 0\n"
        "  --bot-lapse S           the bot stops answering after S seconds of each run's clock\n"
        "                          (above 0, up to 86400), so its runs end and records are stored\n"
        "  --replay FILE           play a stored replay (replay-*.lkr beside saves.ini, written when a\n"
        "                          run sets a best) and print the score, time and accuracy it\n"
        "                          reached; exit 1 when they differ from the recorded ones, 2 for a\n"
        "                          file of another format version or a damaged one\n"
        "  --report-presents       after each frame that took a key press in, print when it was shown:\n"
        "                          'present SECONDS PRESSES', seconds of the system's steady clock\n"
        "  --gallery [arena]       review screen of every template, animation and widget; with\n"
        "                          'arena', an arena as it looks mid-run\n"
        "\nKeys: in a run S, D and F answer the left lanes (top, middle, bottom), J, K and L the right\n"
        "ones (bottom, middle, top), Space fires the power-up when it is charged, and Escape pauses\n"
        "and resumes; the controls screen remaps them. In the menus the arrows and Tab move the\n"
        "focus, Enter activates and Escape goes back. A gamepad plays too.\n"
        "\nData folder: settings.ini, saves.ini and the replays of bests (replay-*.lkr) are kept in\n"
        "$XDG_DATA_HOME/lanekeeper, else ~/.local/share/lanekeeper (%%APPDATA%%\\Lanekeeper on\n"
        "Windows, with the session's console lines in lanekeeper.log), or in the folder --data-dir\n"
        "names.\n"
        "\nExit status: 0 when the session ends normally, 1 when there is no display for the window, a\n"
        "file could not be written, the bot could not start its run or a replay did not come out as\n"
        "recorded, 2 for a wrong option, value or file named on the command line.\n");
    return 0;
}

// The commit has no fallback as the version has: without LK_COMMIT the brackets are left out
// altogether. The choice is made when compiling, so a given build prints the same line every time.
int print_version() {
#ifdef LK_COMMIT
    // Both macros must expand to string literals here. With "1.2" and "abc" the line reads
    // "lanekeeper 1.2 (commit abc)".
    std::printf("lanekeeper %s (commit %s)\n", LK_VERSION, LK_COMMIT);
#else
    std::printf("lanekeeper %s\n", LK_VERSION);
#endif
    return 0;
}

}  // namespace game
