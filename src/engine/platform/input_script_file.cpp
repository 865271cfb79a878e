/*
 * Reads the script in pieces of up to 64 KiB and hands the parser one line at a time, until the
 * file ends, a read fails or a line is refused.
 */
#include "engine/platform/input_script_file.hpp"

#include <array>
#include <string>

#include "engine/io/checked_read.hpp"

namespace engine {

InputScriptResult read_input_script_file(const std::filesystem::path& path, std::uintmax_t max_bytes) {
    CheckedFile file(path, max_bytes);
    InputScriptParser parser;
    std::string line;
    std::array<char, 64 * 1024> piece{};
    int lines = 0;
    bool going = file.status() == ReadCheck::Ok;
    while (going) {
        const std::size_t n = file.read(piece.data(), piece.size());
        if (n == 0) break;
        for (std::size_t i = 0; i < n && going; ++i) {
            if (piece[i] != '\n') {
                line += piece[i];
                if (line.size() <= MAX_SCRIPT_LINE_BYTES) continue;
                return InputScriptError{lines + 1,
                                        "line longer than " + std::to_string(MAX_SCRIPT_LINE_BYTES) + " bytes"};
            }
            ++lines;
            going = parser.add_line(line);
            line.clear();
        }
    }
    // Asked again after the loop, so a read that failed midway is not taken for the script's end.
    if (file.status() != ReadCheck::Ok) return InputScriptError{0, file.detail()};
    if (going) parser.add_line(line);
    return std::move(parser).finish();
}

}  // namespace engine
