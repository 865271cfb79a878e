// png_probe FILE CHECK...: checks colours in a screenshot. Each check is one of
//   near X Y W H RRGGBB TOL   some pixel of the rect is within TOL of the colour in every channel
//   tall X Y W H RRGGBB TOL MIN  the rows of the rect holding a pixel within TOL of the colour
//                             span at least MIN pixels (text of that colour is at least that tall)
//   lit X Y W H MIN           every 24x24 block of the rect has a mean brightness of at least MIN
//   pixel X Y                 prints the pixel (for choosing checks; always passes)
// Exits 0 when every check passes, 1 otherwise, 2 on bad arguments; prints each result.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace {

struct Image {
    int w = 0, h = 0;
    unsigned char* px = nullptr;
    const unsigned char* at(int x, int y) const { return px + (static_cast<long>(y) * w + x) * 4; }
};

bool to_int(const char* text, int& out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!end || *end || end == text) return false;
    out = static_cast<int>(v);
    return true;
}

bool clip(const Image& img, int& x, int& y, int& w, int& h) {
    const int x1 = std::min(img.w, x + w), y1 = std::min(img.h, y + h);
    x = std::max(0, x);
    y = std::max(0, y);
    w = x1 - x;
    h = y1 - y;
    return w > 0 && h > 0;
}

struct Rgb {
    int c[3];
    static Rgb parse(const char* hex) {
        const unsigned long rgb = std::strtoul(hex, nullptr, 16);
        return {{static_cast<int>(rgb >> 16 & 0xFF), static_cast<int>(rgb >> 8 & 0xFF), static_cast<int>(rgb & 0xFF)}};
    }
    bool near(const unsigned char* p, int tol) const {
        return std::abs(p[0] - c[0]) <= tol && std::abs(p[1] - c[1]) <= tol && std::abs(p[2] - c[2]) <= tol;
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: png_probe FILE CHECK...\n");
        return 2;
    }
    Image img;
    int n = 0;
    img.px = stbi_load(argv[1], &img.w, &img.h, &n, 4);
    if (!img.px) {
        std::printf("png_probe: %s is not a readable image\n", argv[1]);
        return 1;
    }
    bool all = true;
    for (int i = 2; i < argc;) {
        const std::string kind = argv[i];
        int x = 0, y = 0, w = 0, h = 0;
        if (kind == "pixel" && i + 2 < argc && to_int(argv[i + 1], x) && to_int(argv[i + 2], y)) {
            if (x >= 0 && y >= 0 && x < img.w && y < img.h) {
                const unsigned char* p = img.at(x, y);
                std::printf("pixel %d %d = %02X%02X%02X\n", x, y, p[0], p[1], p[2]);
            }
            i += 3;
            continue;
        }
        const bool rect_ok = i + 4 < argc && to_int(argv[i + 1], x) && to_int(argv[i + 2], y) &&
                             to_int(argv[i + 3], w) && to_int(argv[i + 4], h);
        if (kind == "near" && rect_ok && i + 6 < argc) {
            const Rgb want = Rgb::parse(argv[i + 5]);
            int tol = 0;
            if (!to_int(argv[i + 6], tol)) return 2;
            bool found = false;
            if (clip(img, x, y, w, h))
                for (int yy = y; yy < y + h && !found; ++yy)
                    for (int xx = x; xx < x + w && !found; ++xx) found = want.near(img.at(xx, yy), tol);
            std::printf("%s near %s in %d,%d %dx%d\n", found ? "ok  " : "FAIL", argv[i + 5], x, y, w, h);
            all = all && found;
            i += 7;
        } else if (kind == "tall" && rect_ok && i + 7 < argc) {
            const Rgb want = Rgb::parse(argv[i + 5]);
            int tol = 0, min = 0;
            if (!to_int(argv[i + 6], tol) || !to_int(argv[i + 7], min)) return 2;
            int first = -1, last = -1;
            if (clip(img, x, y, w, h))
                for (int yy = y; yy < y + h; ++yy)
                    for (int xx = x; xx < x + w; ++xx)
                        if (want.near(img.at(xx, yy), tol)) {
                            if (first < 0) first = yy;
                            last = yy;
                            break;
                        }
            const int span = first < 0 ? 0 : last - first + 1;
            const bool ok = span >= min;
            std::printf("%s tall %s in %d,%d %dx%d (%d rows)\n", ok ? "ok  " : "FAIL", argv[i + 5], x, y, w, h, span);
            all = all && ok;
            i += 8;
        } else if (kind == "lit" && rect_ok && i + 5 < argc) {
            int min = 0;
            if (!to_int(argv[i + 5], min)) return 2;
            bool ok = clip(img, x, y, w, h);
            int darkest = 255 * 3;
            constexpr int B = 24;
            for (int by = y; ok && by < y + h; by += B)
                for (int bx = x; bx < x + w; bx += B) {
                    long sum = 0, count = 0;
                    for (int yy = by; yy < std::min(y + h, by + B); ++yy)
                        for (int xx = bx; xx < std::min(x + w, bx + B); ++xx, ++count) {
                            const unsigned char* p = img.at(xx, yy);
                            sum += p[0] + p[1] + p[2];
                        }
                    darkest = std::min(darkest, static_cast<int>(sum / std::max(1L, count)));
                }
            ok = ok && darkest >= min * 3;
            std::printf("%s lit %d,%d %dx%d (darkest block %d)\n", ok ? "ok  " : "FAIL", x, y, w, h, darkest / 3);
            all = all && ok;
            i += 6;
        } else {
            std::fprintf(stderr, "png_probe: bad check at '%s'\n", argv[i]);
            stbi_image_free(img.px);
            return 2;
        }
    }
    stbi_image_free(img.px);
    return all ? 0 : 1;
}
