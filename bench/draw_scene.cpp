// CPU cost of building one frame's draw list for the busiest scene the game shows: the staged
// arena with 60 enemies walking in, 40 score pop-ups on screen, death bursts, the avatar's charge
// sparks, the HUD and the lights overlay. Runs headless; with a display (DISPLAY set) it also
// times submitting each list through the GL renderer in a hidden window. Prints figures only.
//   draw_scene               600 measured frames after 120 warm-up frames
//   draw_scene --frames N    N measured frames
//   draw_scene --dump FILE   also writes every measured frame's list (vertices, batches, and each
//                            batch's texture by content) to FILE, to compare two builds with cmp
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/scene_tree.hpp"
#include "engine/platform/desktop/desktop_backend.hpp"
#include "engine/render/canvas.hpp"
#include "engine/scene2d/draw_list_builder.hpp"
#include "engine/scene2d/viewport.hpp"
#include "game/gallery/gallery.hpp"
#include "game/game.hpp"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double BUILD_GOAL_US = 25.0;

struct Summary {
    double median = 0.0;
    double p95 = 0.0;
    double max = 0.0;
};

Summary summarise(std::vector<double> us) {
    Summary s;
    if (us.empty()) return s;
    std::sort(us.begin(), us.end());
    s.median = us[us.size() / 2];
    s.p95 = us[std::min(us.size() - 1, us.size() * 95 / 100)];
    s.max = us.back();
    return s;
}

double micros_since(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

uint64_t fnv1a(const void* data, std::size_t bytes, uint64_t h = 14695981039346656037ull) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < bytes; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// Writes a frame's list so that two builds drawing the same pixels write the same bytes: textures
// go by their content, hashed once (the map keeps each alive, so no address is reused).
class ListDump {
public:
    explicit ListDump(std::FILE* out) : out_(out) {}

    void write(const engine::DrawList& list) {
        for (const auto& t : list.textures)
            if (t && !seen_.contains(t.get())) {
                uint64_t h = fnv1a(&t->width, sizeof t->width);
                h = fnv1a(&t->height, sizeof t->height, h);
                seen_[t.get()] = {t, fnv1a(t->rgba.data(), t->rgba.size(), h)};
            }
        const uint64_t counts[2] = {list.vertices.size(), list.batches.size()};
        std::fwrite(counts, sizeof counts, 1, out_);
        std::fwrite(&list.clear_color, sizeof list.clear_color, 1, out_);
        std::fwrite(list.vertices.data(), sizeof(engine::DrawVertex), list.vertices.size(), out_);
        for (const engine::DrawBatch& b : list.batches) {
            const uint64_t row[3] = {b.texture ? seen_.at(b.texture).second : 0, b.first_vertex, b.vertex_count};
            std::fwrite(row, sizeof row, 1, out_);
        }
    }

private:
    std::FILE* out_;
    std::map<const engine::Texture*, std::pair<std::shared_ptr<const engine::Texture>, uint64_t>> seen_;
};

}  // namespace

int main(int argc, char** argv) {
    long frames = 600;
    const char* dump_path = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            frames = std::max(1L, std::atol(argv[++i]));
        } else if (std::strcmp(argv[i], "--dump") == 0 && i + 1 < argc) {
            dump_path = argv[++i];
        } else {
            std::fprintf(stderr, "usage: draw_scene [--frames N] [--dump FILE]\n");
            return 2;
        }
    }

    std::FILE* dump_file = nullptr;
    if (dump_path && !(dump_file = std::fopen(dump_path, "wb"))) {
        std::fprintf(stderr, "draw_scene: cannot write %s\n", dump_path);
        return 2;
    }
    std::optional<ListDump> dump;
    if (dump_file) dump.emplace(dump_file);

    std::error_code ec;
    const std::filesystem::path data =
        std::filesystem::temp_directory_path(ec) / ("lk_draw_scene_" + std::to_string(::getpid()));

    // The window first, as the program does: its context must exist before anything is drawn.
    std::unique_ptr<engine::DesktopBackend> window;
    if (std::getenv("DISPLAY")) {
        engine::DesktopOptions options;
        options.title = game::TITLE;
        options.visible_size = game::VISIBLE_SIZE;
        options.visible = false;
        window = engine::DesktopBackend::create(options);
    }

    long measured = 0;
    std::vector<double> build_us, submit_us;
    std::size_t quads_max = 0, calls_max = 0;
    double quads_sum = 0.0, calls_sum = 0.0;
    {
        game::GameOptions options;
        options.data_dir = data;
        options.seed = 5;
        game::Game game(options);
        game.boot_services();
        game::ArenaStaging busiest;
        busiest.enemies = 60;
        busiest.popups = 40;
        if (!game::build_arena_view(game, busiest)) return 1;

        engine::SceneTree& tree = game.tree();
        engine::DrawListBuilder builder;
        engine::DrawList list;
        // Warm-up frames are drawn too: the backdrops are painted on their first draw.
        for (int i = 0; i < 120; ++i) {
            tree.step(1.0 / 60.0);
            builder.build(tree, list);
        }
        for (long f = 0; f < frames; ++f) {
            tree.step(1.0 / 60.0);
            const auto start = Clock::now();
            builder.build(tree, list);
            build_us.push_back(micros_since(start));
            if (dump) dump->write(list);
            quads_max = std::max(quads_max, list.quad_count());
            calls_max = std::max(calls_max, list.batches.size());
            quads_sum += static_cast<double>(list.quad_count());
            calls_sum += static_cast<double>(list.batches.size());
            if (window) {
                const auto submit = Clock::now();
                window->present_list(list, tree.system<engine::Viewport>().visible_size());
                submit_us.push_back(micros_since(submit));
            }
            ++measured;
        }
    }
    std::filesystem::remove_all(data, ec);
    dump.reset();
    if (dump_file) std::fclose(dump_file);

    const Summary build = summarise(build_us);
    std::printf("draw_scene: staged arena, 60 enemies, 40 pop-ups, bursts and sparks\n");
    std::printf("  frames measured        %ld (after 120 warm-up frames)\n", measured);
    std::printf("  build draw list, us    median %.1f  p95 %.1f  max %.1f\n", build.median, build.p95, build.max);
    std::printf("  goal                   median at most %.0f us: %s\n", BUILD_GOAL_US,
                build.median <= BUILD_GOAL_US ? "met" : "not met");
    std::printf("  quads per frame        mean %.0f  max %zu\n", quads_sum / static_cast<double>(measured), quads_max);
    std::printf("  draw calls per frame   mean %.1f  max %zu\n", calls_sum / static_cast<double>(measured), calls_max);
    if (window) {
        const Summary submit = summarise(submit_us);
        std::printf("  GL submit + swap, us   median %.1f  p95 %.1f  max %.1f\n", submit.median, submit.p95,
                    submit.max);
    } else {
        std::printf("  GL submit              skipped (no display)\n");
    }
    return 0;
}
