// make_icon: writes the program's icon (game/art/app_icon) in the forms the packages need.
//   make_icon --theme DIR NAME   DIR/<side>x<side>/apps/NAME.png for every size of an icon theme
//   make_icon --ico FILE         a Windows icon holding the sizes up to 256 (PNG entries)
//   make_icon --png FILE SIDE    one PNG (the web page's favicon)
// Runs on the build machine, or under the cross build's emulator (Wine, node).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/atomic_file.hpp"
#include "engine/platform/desktop/png_file.hpp"
#include "game/art/app_icon.hpp"

namespace {

void put16(std::string& out, unsigned v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& out, unsigned v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// An .ico: a header, one directory entry per image, then the PNGs (Windows Vista and later read
// PNG entries; a side of 256 is written as 0).
std::string ico_of(const std::vector<std::string>& pngs, const std::vector<int>& sides) {
    std::string out;
    put16(out, 0);
    put16(out, 1);
    put16(out, static_cast<unsigned>(pngs.size()));
    std::size_t offset = 6 + 16 * pngs.size();
    for (std::size_t i = 0; i < pngs.size(); ++i) {
        const unsigned side = sides[i] >= 256 ? 0 : static_cast<unsigned>(sides[i]);
        out += static_cast<char>(side);
        out += static_cast<char>(side);
        out += '\0';  // no palette
        out += '\0';
        put16(out, 1);   // planes
        put16(out, 32);  // bits per pixel
        put32(out, static_cast<unsigned>(pngs[i].size()));
        put32(out, static_cast<unsigned>(offset));
        offset += pngs[i].size();
    }
    for (const std::string& png : pngs) out += png;
    return out;
}

bool write(const std::filesystem::path& path, const std::string& bytes) {
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::string error;
    if (bytes.empty() || !engine::write_file_atomic(path, bytes, &error)) {
        std::fprintf(stderr, "make_icon: cannot write %s: %s\n", path.string().c_str(),
                     bytes.empty() ? "no image" : error.c_str());
        return false;
    }
    return true;
}

int usage() {
    std::fprintf(stderr, "usage: make_icon --theme DIR NAME | --ico FILE | --png FILE SIDE (1 to %d)\n",
                 game::MAX_APP_ICON_SIDE);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "--theme") {
        for (const int side : game::APP_ICON_SIDES) {
            const std::string size = std::to_string(side) + "x" + std::to_string(side);
            const std::filesystem::path file = std::filesystem::path(args[1]) / size / "apps" / (args[2] + ".png");
            if (!write(file, engine::encode_png(game::app_icon(side)))) return 1;
        }
        return 0;
    }
    if (args.size() == 2 && args[0] == "--ico") {
        std::vector<std::string> pngs;
        std::vector<int> sides;
        for (const int side : game::APP_ICON_SIDES) {
            if (side > 256) continue;
            pngs.push_back(engine::encode_png(game::app_icon(side)));
            sides.push_back(side);
        }
        return write(args[1], ico_of(pngs, sides)) ? 0 : 1;
    }
    if (args.size() == 3 && args[0] == "--png") {
        const int side = std::atoi(args[2].c_str());
        if (side < 1 || side > game::MAX_APP_ICON_SIDE) return usage();
        return write(args[1], engine::encode_png(game::app_icon(side))) ? 0 : 1;
    }
    return usage();
}
