/*
 * Checks textures as stores of 8-bit RGBA pixels, and the two rectangles a Sprite2D works out from
 * its texture, sheet, region and offset. The source rectangle says which texture pixels are used,
 * and the other says where they lie around the sprite's origin. Bad input is part of the contract
 * tested here: sizes, colours and frame numbers out of range are clamped or ignored.
 */
#include "engine/scene2d/sprite2d.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/render/texture.hpp"
#include "scene2d_test_util.hpp"

namespace engine {
namespace {

using test::near;

TEST(Texture, MakeTextureFillsEveryPixel) {
    const auto t = make_texture(3, 2, {1.0, 0.5, 0.0, 1.0});
    ASSERT_EQ(t->width, 3);
    ASSERT_EQ(t->height, 2);
    ASSERT_EQ(t->rgba.size(), 3u * 2u * 4u);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            // Rows follow one another with four bytes per pixel, so pixel (2, 1) starts at (1 * 3
            // + 2) * 4 = 20, the last four of 24 bytes.
            const std::size_t i = (static_cast<std::size_t>(y) * 3 + static_cast<std::size_t>(x)) * 4;
            EXPECT_EQ(t->rgba[i], 255);
            // 0.5 * 255 is 127.5, which rounds up.
            EXPECT_EQ(t->rgba[i + 1], 128);
            EXPECT_EQ(t->rgba[i + 2], 0);
            EXPECT_EQ(t->rgba[i + 3], 255);
        }
}

TEST(Texture, BadSizesAndPixelsAreSafe) {
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{0, 5}, {5, 0}, {-3, 4}, {-1, -1}}) {
        const auto t = make_texture(w, h);
        // A bad size still gives a texture object to look at, one without pixels.
        EXPECT_TRUE(t->empty());
        EXPECT_TRUE(t->rgba.empty());
    }
    Texture img = make_image(2, 2, {0, 0, 0, 1});
    // Channels are limited to 0..1 on the way in: NaN becomes 0, 2.0 becomes 1 and -1.0 becomes 0.
    // Alpha comes back as a whole number of 255ths, hence the looser check on it.
    img.set_pixel(1, 0, {std::numeric_limits<double>::quiet_NaN(), 2.0, -1.0, 0.5});
    img.set_pixel(5, 5, {1, 1, 1, 1});  // outside: ignored
    const Color p = img.pixel(1, 0);
    EXPECT_EQ(p.r, 0.0);
    EXPECT_EQ(p.g, 1.0);
    EXPECT_EQ(p.b, 0.0);
    EXPECT_NEAR(p.a, 0.5, 1.0 / 255);
    // Reading outside the image gives a transparent colour.
    EXPECT_EQ(img.pixel(-1, 0).a, 0.0);
    EXPECT_EQ(make_texture(1 << 20, 1)->width, Texture::MAX_SIDE);
}

TEST(Sprite2D, RectsFollowSheetCellsRegionAndCentring) {
    struct Case {
        const char* name;
        int hframes, vframes, frame;
        std::optional<Rect2> region;
        bool centered;
        Vec2 offset;
        Rect2 source;
        Rect2 rect;
    };
    // A 4x2 sheet on the 64x32 texture has 16x16 cells, and frame 5 is column 1 of row 1, so its
    // source starts at (16, 16). Frame 99 is held to the last cell, 7, at (48, 16). With a region
    // the cells divide the region: 20 wide in two columns, frame 1 starts at 8 + 10 = 18. Centring
    // shifts the rect by half its own size before the offset is added, -32 + 5 = -27.
    const std::vector<Case> cases = {
        {"whole texture, centred", 1, 1, 0, std::nullopt, true, {0, 0}, {{0, 0}, {64, 32}}, {{-32, -16}, {64, 32}}},
        {"whole texture, corner at origin", 1, 1, 0, std::nullopt, false, {0, 0}, {{0, 0}, {64, 32}}, {{0, 0}, {64, 32}}},
        {"offset moves the rect", 1, 1, 0, std::nullopt, true, {5, -5}, {{0, 0}, {64, 32}}, {{-27, -21}, {64, 32}}},
        {"4x2 sheet, frame 5", 4, 2, 5, std::nullopt, true, {0, 0}, {{16, 16}, {16, 16}}, {{-8, -8}, {16, 16}}},
        {"frame past the end is clamped", 4, 2, 99, std::nullopt, false, {0, 0}, {{48, 16}, {16, 16}}, {{0, 0}, {16, 16}}},
        {"region", 1, 1, 0, Rect2{{8, 4}, {20, 10}}, true, {0, 0}, {{8, 4}, {20, 10}}, {{-10, -5}, {20, 10}}},
        {"sheet inside a region", 2, 1, 1, Rect2{{8, 4}, {20, 10}}, false, {0, 0}, {{18, 4}, {10, 10}}, {{0, 0}, {10, 10}}},
        {"bad frame counts become 1", 0, -4, 3, std::nullopt, false, {0, 0}, {{0, 0}, {64, 32}}, {{0, 0}, {64, 32}}},
    };
    const auto texture = make_texture(64, 32);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite2D sprite;
        sprite.set_texture(texture);
        sprite.set_hframes(c.hframes);
        sprite.set_vframes(c.vframes);
        sprite.set_frame(c.frame);
        sprite.set_region(c.region);
        sprite.set_centered(c.centered);
        sprite.set_offset(c.offset);
        EXPECT_TRUE(near(sprite.source_rect().position, c.source.position));
        EXPECT_TRUE(near(sprite.source_rect().size, c.source.size));
        EXPECT_TRUE(near(sprite.rect().position, c.rect.position));
        EXPECT_TRUE(near(sprite.rect().size, c.rect.size));
    }
}

TEST(Sprite2D, NoTextureGivesEmptyRectsAndShrinkingTheSheetClampsTheFrame) {
    Sprite2D sprite;
    EXPECT_EQ(sprite.rect().size, Vec2{});
    sprite.set_hframes(4);
    sprite.set_frame(3);
    sprite.set_hframes(2);
    // Two columns and one row leave frames 0 and 1, so the old frame 3 drops to the last valid
    // one.
    EXPECT_EQ(sprite.frame(), 1);
    sprite.set_frame(-2);
    EXPECT_EQ(sprite.frame(), 0);
}

}  // namespace
}  // namespace engine
