#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/font.hpp"
#include "engine/render/font_locator.hpp"
#include "tests/support/temp_dir.hpp"

namespace engine {
namespace {

using std::filesystem::path;

TEST(FontLocator, InstalledCopyFirstThenEachAbsoluteDataFolder) {
    const auto c = font_candidates("/opt/lk/bin", "/a:relative::/b/", "Face.ttf");
    ASSERT_FALSE(c.empty());
    EXPECT_EQ(c.front(), path("/opt/lk/share/lanekeeper/fonts/Face.ttf"));
    EXPECT_EQ(c[1], path("/a/fonts/truetype/dejavu/Face.ttf"));
    for (const path& p : c) EXPECT_EQ(p.string().find("relative"), std::string::npos) << p;
    EXPECT_NE(std::find(c.begin(), c.end(), path("/b/fonts/truetype/dejavu/Face.ttf")), c.end());

    // Unset or empty: the XDG default folders; an unknown program path: no installed copy.
    for (const char* unset : {static_cast<const char*>(nullptr), ""}) {
        const auto d = font_candidates({}, unset, "Face.ttf");
        ASSERT_FALSE(d.empty());
        EXPECT_EQ(d.front(), path("/usr/local/share/fonts/truetype/dejavu/Face.ttf"));
        EXPECT_NE(std::find(d.begin(), d.end(), path("/usr/share/fonts/truetype/dejavu/Face.ttf")), d.end());
    }
}

TEST(FontLocator, TakesTheFirstAcceptedElseTheFirstThatExists) {
    testing_support::TempDir dir;
    const auto write = [](const path& p, const char* text) { std::ofstream(p) << text; };
    write(dir.path() / "foreign", "foreign");
    write(dir.path() / "right", "right");
    std::filesystem::create_directories(dir.path() / "folder");
    const auto right = [](const path& p) {
        std::ifstream in(p);
        std::string text;
        in >> text;
        return text == "right";
    };
    const path missing = dir.path() / "missing", folder = dir.path() / "folder", foreign = dir.path() / "foreign",
               ok = dir.path() / "right";
    EXPECT_EQ(pick_font({missing, folder, foreign, ok}, right), ok);
    EXPECT_EQ(pick_font({missing, foreign}, right), foreign);  // loading it then says why not
    EXPECT_EQ(pick_font({missing, folder}, right), std::nullopt);
}

// The rasteriser must never see another face: a damaged or different file in the installed place is
// passed over for a system copy of the built-in face, and a copy of that face is taken from anywhere.
TEST(FontLocator, OnlyTheBuiltInFaceIsChosen) {
    const path system_face = Font::default_path();
    if (!Font::is_bundled_file(system_face)) GTEST_SKIP() << "no built-in face here";
    testing_support::TempDir dir;
    const path program = dir.path() / "bin";
    const path installed = dir.path() / "share/lanekeeper/fonts/DejaVuSans.ttf";
    std::filesystem::create_directories(installed.parent_path());
    const std::string data_dirs = system_face.parent_path().parent_path().parent_path().parent_path().string();

    std::filesystem::copy_file(system_face, installed);
    EXPECT_EQ(pick_font(font_candidates(program, data_dirs.c_str(), "DejaVuSans.ttf"), Font::is_bundled_file),
              installed);

    // Same size, one byte changed.
    {
        std::fstream f(installed, std::ios::in | std::ios::out | std::ios::binary);
        f.seekg(1000);
        const char c = static_cast<char>(f.get());
        f.seekp(1000);
        f.put(static_cast<char>(~c));
    }
    EXPECT_FALSE(Font::is_bundled_file(installed));
    EXPECT_EQ(pick_font(font_candidates(program, data_dirs.c_str(), "DejaVuSans.ttf"), Font::is_bundled_file),
              system_face);
    EXPECT_EQ(Font::load(installed), nullptr);
}

}  // namespace
}  // namespace engine
