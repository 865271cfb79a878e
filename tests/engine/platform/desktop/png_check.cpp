// png_check FILE [WIDTH HEIGHT]: exits 0 when FILE is a PNG of that size (any size if none given)
// showing a picture: several distinct colours, not one flat fill. Prints what it found.
#include <cstdio>
#include <cstdlib>
#include <set>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: png_check FILE [WIDTH HEIGHT]\n");
        return 2;
    }
    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load(argv[1], &w, &h, &n, 4);
    if (!pixels) {
        std::printf("png_check: %s is not a readable image\n", argv[1]);
        return 1;
    }
    std::set<unsigned> colours;
    for (long i = 0; i < static_cast<long>(w) * h && colours.size() < 64; ++i)
        colours.insert(static_cast<unsigned>(pixels[i * 4]) << 16 | static_cast<unsigned>(pixels[i * 4 + 1]) << 8 |
                       pixels[i * 4 + 2]);
    stbi_image_free(pixels);
    std::printf("png_check: %s is %dx%d with %s%zu colours\n", argv[1], w, h, colours.size() >= 64 ? "at least " : "",
                colours.size());
    if (argc == 4 && (w != std::atoi(argv[2]) || h != std::atoi(argv[3]))) return 1;
    return colours.size() >= 4 ? 0 : 1;
}
