#include <gtest/gtest.h>

#include "engine/core/scene_tree.hpp"
#include "engine/scene2d/draw_list_builder.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/color_rect.hpp"
#include "engine/ui/margin_container.hpp"
#include "engine/ui/panel.hpp"
#include "engine/ui/theme.hpp"
#include "tests/engine/ui/ui_test_support.hpp"

namespace engine {
namespace {

TEST(MarginContainer, ChildFillsInsideMarginsAndMinimumAddsThem) {
    SceneTree tree;
    auto* margin = tree.root().emplace_child<MarginContainer>("Margin");
    margin->set_margins(10, 20, 30, 40);
    auto* child = margin->emplace_child<Control>("Screen");
    child->set_custom_minimum_size({50, 60});
    EXPECT_EQ(margin->combined_minimum_size(), (Vec2{90, 120}));
    margin->set_size({1152, 648});
    EXPECT_EQ(child->position(), (Vec2{10, 20}));
    EXPECT_EQ(child->size(), (Vec2{1112, 588}));
    child->set_custom_minimum_size({50, 700});  // the child needs more: the container grows
    EXPECT_EQ(margin->size().y, 760);
}

TEST(PanelContainer, ChildSitsInsideThePanelPaddingAndPanelIsDrawnBehind) {
    SceneTree tree;
    auto theme = std::make_shared<Theme>();
    StyleBox panel;
    panel.background = html_color("#141B33");
    panel.set_padding(12);
    theme->set_style("PanelContainer", "panel", panel);
    auto* box = tree.root().emplace_child<PanelContainer>("Panel");
    box->set_theme(theme);
    auto* fill = box->emplace_child<ColorRect>("Fill", html_color("#FF0000"));
    box->set_size({200, 100});
    EXPECT_EQ(fill->position(), (Vec2{12, 12}));
    EXPECT_EQ(fill->size(), (Vec2{176, 76}));

    DrawList list;
    DrawListBuilder().build(tree, list);
    ASSERT_EQ(list.quad_count(), 2u);
    EXPECT_FLOAT_EQ(list.vertices[0].r, float(0x14 / 255.0));  // panel first
    EXPECT_FLOAT_EQ(list.vertices[6].r, 1.0f);                 // then the child's red
    EXPECT_FLOAT_EQ(list.vertices[6].x, 12.0f);
}

// The default theme gives each state of a button its own panel colour.
TEST(Theme, ButtonStatesDrawDifferentPanels) {
    SceneTree tree;
    auto* button = tree.root().emplace_child<Button>("B");
    button->set_size({100, 40});
    button->focus_mode = FocusMode::None;  // the focus frame would be drawn over the panel
    // The panel is border strips, then its fill, which is the last quad (no caption here).
    auto fill_colour = [&] {
        DrawList list;
        DrawListBuilder().build(tree, list);
        const DrawVertex& v = list.vertices.at(list.vertices.size() - 6);
        return Color{v.r, v.g, v.b, v.a};
    };
    const Color normal = fill_colour();
    test::move(tree, {50, 20});
    const Color hover = fill_colour();
    test::press(tree, {50, 20});
    const Color pressed = fill_colour();
    test::release(tree, {50, 20});
    button->set_disabled(true);
    const Color disabled = fill_colour();
    EXPECT_NE(normal, hover);
    EXPECT_NE(hover, pressed);
    EXPECT_NE(normal, disabled);
    EXPECT_NE(normal, Color{});
}

}  // namespace
}  // namespace engine
