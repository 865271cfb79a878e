// The score pop-up on a real tree stepped in 1/60 s frames.
#include "game/ui/score_popup.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/anim/tween_runner.hpp"
#include "engine/core/anchor.hpp"
#include "engine/core/scene_tree.hpp"
#include "game/global/score_manager.hpp"

namespace game {
namespace {

// The timings below are counted in these steps: n frames are n / 60 s, so 18 frames are 0.3 s.
constexpr double FRAME = 1.0 / 60.0;
// Summed frame steps do not land exactly on the moments between animation phases, so animated
// values are compared within this tolerance.
constexpr double EPS = 1e-6;

class ScorePopupTest : public ::testing::Test {
protected:
    // Placed as a kill places it: scale 5, a position and the text, then added to the field.
    ScorePopup* place(std::string text = ScorePopup::make_text(ScoreManager::BRONZE, 100)) {
        auto popup = std::make_unique<ScorePopup>();
        popup->set_scale({5.0, 5.0});
        popup->set_position({100.0, 200.0});
        popup->textToUse = std::move(text);
        // The field takes ownership, so the raw pointer is good only until the pop-up frees
        // itself. Tests that step past that moment hold an engine::Handle, which then tests false.
        return field->add(std::move(popup));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) tree.step(FRAME);
    }

    engine::SceneTree tree;
    // The field is created in the tree's root, so the tree has to be declared, and thus
    // constructed, before it.
    engine::Node* field = tree.root().emplace_child<engine::Node>("Bullets");
};

TEST_F(ScorePopupTest, AnimatesThroughItsKeyMomentsAndFreesItselfAt0_9s) {
    engine::Handle<ScorePopup> popup(place());

    // On appearing: tilted, still at the creator's scale, fully visible, showing its text.
    EXPECT_NEAR(std::abs(popup->rotation_degrees()), 5.0, EPS);
    // No frame has been stepped yet, so these checks see the state right after the pop-up entered
    // the tree.
    EXPECT_EQ(popup->scale(), (engine::Vec2{5.0, 5.0}));
    EXPECT_DOUBLE_EQ(popup->opacity(), 1.0);
    EXPECT_EQ(popup->text(), "+100");
    EXPECT_TRUE(popup->markup().wave);
    const engine::Color bronze{0xCD / 255.0, 0x7F / 255.0, 0x32 / 255.0, 1.0};
    EXPECT_EQ(popup->self_modulate(), bronze);

    frames(18);  // 0.3 s: the bounce has settled
    ASSERT_TRUE(popup);
    EXPECT_NEAR(popup->scale().x, 4.0, EPS);
    EXPECT_NEAR(popup->scale().y, 4.0, EPS);
    EXPECT_NEAR(popup->rotation(), 0.0, EPS);
    EXPECT_NEAR(popup->position().y, 200.0, EPS);
    EXPECT_NEAR(popup->opacity(), 1.0, EPS);

    frames(18);  // 0.6 s: half way up, fading linearly
    // Rise and fade both start at 0.3 s. The rise covers 50 units in 0.6 s, so after 0.3 s of it y
    // is 200 - 25 = 175; the fade takes 0.5 s, so the opacity is 1 - 0.3 / 0.5 = 0.4.
    EXPECT_NEAR(popup->position().y, 175.0, EPS);
    EXPECT_NEAR(popup->position().x, 100.0, EPS);
    EXPECT_NEAR(popup->opacity(), 0.4, EPS);

    frames(12);  // 0.8 s: the fade is over, the rise goes on
    EXPECT_NEAR(popup->opacity(), 0.0, EPS);
    EXPECT_NEAR(popup->position().y, 200.0 - 50.0 * 0.5 / 0.6, EPS);

    // One frame short of the end, at 53 / 60 s, the pop-up still exists although it has been
    // invisible since 0.8 s.
    frames(5);  // 53 frames
    ASSERT_TRUE(popup);
    EXPECT_NEAR(popup->position().y, 200.0 - 50.0 * (53.0 / 60.0 - 0.3) / 0.6, EPS);

    frames(1);  // 0.9 s
    EXPECT_FALSE(popup);
    EXPECT_EQ(field->child_count(), 0u);
}

TEST_F(ScorePopupTest, TiltsEitherWayAboutEvenly) {
    int right = 0;
    int left = 0;
    for (int i = 0; i < 400; ++i) {
        const double tilt = place()->rotation_degrees();
        ASSERT_NEAR(std::abs(tilt), 5.0, EPS);
        (tilt > 0 ? right : left) += 1;
    }
    // With an even choice 200 of 400 are expected on each side with a standard deviation of 10, so
    // 150 lies five deviations away and chance failures are very rare.
    EXPECT_GT(right, 150);
    EXPECT_GT(left, 150);
}

TEST_F(ScorePopupTest, HoldsStillWhilePaused) {
    engine::Handle<ScorePopup> popup(place());
    frames(30);
    const double y = popup->position().y;
    const double opacity = popup->opacity();
    tree.set_paused(true);
    // Three seconds pass while paused, far more than the 0.9 s life. Only the 30 frames before and
    // the 24 after count, which together make the usual 54.
    frames(180);
    ASSERT_TRUE(popup);
    EXPECT_DOUBLE_EQ(popup->position().y, y);
    EXPECT_DOUBLE_EQ(popup->opacity(), opacity);
    tree.set_paused(false);
    frames(24);
    EXPECT_FALSE(popup);
}

TEST_F(ScorePopupTest, GoesAwayEvenWhenItsAnimationIsStopped) {
    engine::Handle<ScorePopup> popup(place());
    frames(6);
    engine::kill_all_tweens(tree);
    // With N frames in MAX_LIFETIME, 6 + (N - 8) leaves the pop-up two frames before the limit,
    // and three more carry it one frame past. Rounding keeps a quotient just under a whole number
    // from losing a frame.
    frames(static_cast<int>(std::lround(ScorePopup::MAX_LIFETIME / FRAME)) - 8);
    EXPECT_TRUE(popup);
    frames(3);
    EXPECT_FALSE(popup);
}

TEST_F(ScorePopupTest, PenaltyTextShowsRed) {
    ScorePopup* popup = place(ScorePopup::make_text(ScorePopup::PENALTY_COLOR, -750));
    // The source text keeps its tags, while the label's own text is the plain part. A negative
    // number brings its own sign, so no plus is added.
    EXPECT_EQ(popup->textToUse, "[wave amp=100 freq=4][color=#FF0000]-750");
    EXPECT_EQ(popup->text(), "-750");
    EXPECT_EQ(popup->self_modulate(), (engine::Color{1.0, 0.0, 0.0, 1.0}));
}

TEST(ScorePopupText, MakeText) {
    EXPECT_EQ(ScorePopup::make_text(ScoreManager::GOLD, 250), "[wave amp=100 freq=4][color=#FFD65C]+250");
    EXPECT_EQ(ScorePopup::make_text(ScoreManager::SILVER, 0), "[wave amp=100 freq=4][color=#C0C0C0]+0");
    // INT64_MIN has no positive counterpart in 64 bits, so it must be printed without being
    // negated first.
    EXPECT_EQ(ScorePopup::make_text(ScorePopup::PENALTY_COLOR, INT64_MIN),
              "[wave amp=100 freq=4][color=#FF0000]-9223372036854775808");
}

TEST(ScorePopupText, InlineMarkup) {
    struct Case {
        const char* text;
        const char* plain;
        bool has_color;
        bool wave;
    };
    const Case cases[] = {
        {"[wave amp=100 freq=4][color=#FFD65C]+250", "+250", true, true},
        {"[color=#C0C0C0]+150[/color]", "+150", true, false},
        {"[wave]x[/wave]", "x", false, true},
        {"plain", "plain", false, false},
        // Not tags this label knows: shown as they stand.
        {"[colour=#FFFFFF]1", "[colour=#FFFFFF]1", false, false},
        {"[color=#GG0000]1", "[color=#GG0000]1", false, false},
        {"[color=#FFF]1", "1", true, false},  // the short form is a colour too
        {"[wave amp=1", "[wave amp=1", false, false},
        {"a]b[", "a]b[", false, false},
        {"", "", false, false},
    };
    for (const Case& c : cases) {
        const InlineMarkup m = parse_inline_markup(c.text);
        EXPECT_EQ(m.plain, c.plain) << c.text;
        EXPECT_EQ(m.color.has_value(), c.has_color) << c.text;
        EXPECT_EQ(m.wave, c.wave) << c.text;
    }
    // The first of two colour tags wins. Eight digits carry alpha last: 80 in hexadecimal is 128,
    // so the alpha is 128 / 255.
    EXPECT_EQ(parse_inline_markup("[color=#FF000080]a[color=#00FF00]b").color,
              (engine::Color{1.0, 0.0, 0.0, 128 / 255.0}));
}

}  // namespace
}  // namespace game
