/*
 * Drives a booted game through a Harness and checks what the world looks like at start-up, how
 * arena markers become spawn points, how the resource cache hands out scenes, and that nothing
 * moves before a run. Each test builds its own Harness, so no state passes between them. boot()
 * brings up a world in one call, while boot_services(), load_templates() and start_world() split
 * that path so a test can look in or change the templates before the first frame. Frames advance
 * only when step() is called, so anything that happens at the end of a frame needs a step before
 * it is checked.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/input/input_map.hpp"
#include "engine/render/canvas.hpp"
#include "engine/scene2d/draw_list_builder.hpp"
#include "engine/scene2d/sprite2d.hpp"
#include "engine/scene2d/viewport.hpp"
#include "game/art/arena_art.hpp"
#include "game/levels/arena.hpp"
#include "game/levels/inputs.hpp"
#include "game/levels/world.hpp"
#include "game/templates.hpp"
#include "game/ui/menu.hpp"
#include "tests/game/harness.hpp"

namespace game {
namespace {

using testing::Harness;

// Headless frames draw nothing, so no backdrop is painted; drawing paints the shown arena's only.
TEST(WorldStartUp, BackdropsArePaintedOnTheirFirstDraw) {
    Harness h;
    h.boot();
    // Several frames run first, so the null textures below show that stepping alone paints
    // nothing.
    h.step(3);
    World* world = h.world();
    ASSERT_TRUE(world->tilesetCastle() && world->tilesetDark());
    auto* castle = world->tilesetCastle()->get_node_as<engine::Sprite2D>("Floor");
    auto* dark = world->tilesetDark()->get_node_as<engine::Sprite2D>("Floor");
    ASSERT_TRUE(castle && dark);
    EXPECT_EQ(castle->texture(), nullptr);
    EXPECT_EQ(dark->texture(), nullptr);

    // Building the draw list is the draw here: it walks the tree and gives the visible backdrop
    // its texture, with no window needed.
    engine::DrawListBuilder builder;
    engine::DrawList list;
    builder.build(h.tree(), list);
    ASSERT_NE(castle->texture(), nullptr);
    const auto painted = castle_arena_texture();
    // The size and pixels are compared against a separately made castle texture. Both sides go
    // through painted(), since the texture's own rgba stays empty.
    EXPECT_EQ(castle->texture()->width, painted->width);
    EXPECT_EQ(castle->texture()->painted().rgba, painted->painted().rgba);
    EXPECT_TRUE(castle->texture()->rgba.empty()) << "painted at each upload, not kept";
    EXPECT_EQ(dark->texture(), nullptr);  // hidden until a run picks it
    // Matches by pointer, so the list must hold the very texture the sprite holds and not an equal
    // copy.
    EXPECT_TRUE(
        std::any_of(list.textures.begin(), list.textures.end(), [&](const auto& t) { return t == castle->texture(); }));
}

TEST(WorldStartUp, BindsEachActionToExactlyItsStoredKeyAndGamepadButton) {
    Harness h;
    h.boot();
    const engine::InputMap& map = h.tree().input_map();
    using engine::GamepadButton;
    // One action with the two events it should carry, in the order the input map stores them: key
    // first, gamepad button second.
    struct Case {
        const char* action;
        engine::Key key;
        GamepadButton button;
    };
    const Case cases[] = {{"TOP_LEFT", engine::Key::S, GamepadButton::DpadUp},
                          {"MID_LEFT", engine::Key::D, GamepadButton::DpadLeft},
                          {"BOT_LEFT", engine::Key::F, GamepadButton::DpadDown},
                          {"BOT_RIGHT", engine::Key::J, GamepadButton::South},
                          {"MID_RIGHT", engine::Key::K, GamepadButton::East},
                          {"TOP_RIGHT", engine::Key::L, GamepadButton::North},
                          {"POWERUP", engine::Key::Space, GamepadButton::RightShoulder}};
    for (const Case& c : cases) {
        const auto& events = map.action_get_events(c.action);
        // An exact size catches a binding added twice as well as one that is missing, and it must
        // stop the test because events[0] and events[1] are read next.
        ASSERT_EQ(events.size(), 2u) << c.action;
        // Stops before std::get, which would throw if the variant held another kind of event.
        ASSERT_TRUE(std::holds_alternative<engine::KeyEvent>(events[0])) << c.action;
        EXPECT_EQ(std::get<engine::KeyEvent>(events[0]).key, c.key) << c.action;
        ASSERT_TRUE(std::holds_alternative<engine::GamepadButtonEvent>(events[1])) << c.action;
        EXPECT_EQ(std::get<engine::GamepadButtonEvent>(events[1]).button, c.button) << c.action;
    }
}

TEST(WorldStartUp, StoredBindingsReplaceTheDefaultsAndReachTheActions) {
    Harness h;
    // Written before boot() because start-up reads it. The three entries cover a key, a mouse
    // button and an action the game does not have.
    h.data().write("settings.ini", "[keybinding]\nTOP_LEFT=\"Q\"\nMID_LEFT=\"mouse_2\"\nJUMP=\"W\"\n");
    h.boot();
    const engine::InputMap& map = h.tree().input_map();
    // The stored key replaces the default key; the gamepad's button stays beside it.
    ASSERT_EQ(map.action_get_events("TOP_LEFT").size(), 2u);
    EXPECT_EQ(std::get<engine::KeyEvent>(map.action_get_events("TOP_LEFT")[0]).key, engine::Key::Q);
    EXPECT_TRUE(std::holds_alternative<engine::GamepadButtonEvent>(map.action_get_events("TOP_LEFT")[1]));
    EXPECT_TRUE(std::holds_alternative<engine::MouseButtonEvent>(map.action_get_events("MID_LEFT")[0]));
    // Actions not in the file keep their declared binding.
    EXPECT_EQ(std::get<engine::KeyEvent>(map.action_get_events("BOT_LEFT")[0]).key, engine::Key::F);
    // The unknown action is reported and skipped, and start-up goes on. The text is matched as the
    // game prints it, in Spanish.
    EXPECT_TRUE(h.console().contains("Input: la acción JUMP no existe; no se asigna"));

    // Goes from the map to live input: the stored key has to trigger the action, not just be
    // listed for it.
    h.key(engine::Key::Q, true);
    h.step();
    EXPECT_TRUE(h.tree().input().is_action_pressed("TOP_LEFT"));
    // S is the default key that Q replaced. Q is still held, so the action stays pressed; only a
    // fresh press can tell whether S still counts, hence is_action_just_pressed.
    h.key(engine::Key::S, true);
    h.step();
    EXPECT_FALSE(h.tree().input().is_action_just_pressed("TOP_LEFT"));
}

TEST(WorldStartUp, ArenasAndMenuJoinAtTheEndOfTheFirstFrame) {
    Harness h;
    // Starts the world by hand instead of through boot(), to see it before any frame has run.
    h.boot_services();
    World* world = h.game().start_world(h.game().load_templates());
    ASSERT_NE(world, nullptr);
    // Created during start-up, but not yet in the tree.
    ASSERT_TRUE(world->tilesetCastle());
    EXPECT_FALSE(world->tilesetCastle()->is_inside_tree());
    // No arena has joined the tree yet, so the points are still the built-in ones.
    EXPECT_EQ(world->spawnPositions(), default_spawn_points());
    h.step();
    ASSERT_TRUE(world->tilesetCastle()->is_inside_tree());
    // The order matters as well as the presence: castle first, dark second, ahead of the other
    // children.
    EXPECT_EQ(world->child(0), world->tilesetCastle());
    EXPECT_EQ(world->child(1), world->tilesetDark());
    ASSERT_TRUE(world->menu());
    EXPECT_EQ(world->menu()->parent(), world);
    EXPECT_EQ(world->get_node("Menu"), world->menu());
    EXPECT_TRUE(world->menu()->is_in_group("menu"));
    // The middle of the 1152x648 view is (576, 324), so both arenas sit 40 units below it.
    const engine::Vec2 placed{576.0, 364.0};
    EXPECT_EQ(world->tilesetCastle()->position(), placed);
    EXPECT_EQ(world->tilesetDark()->position(), placed);
    // The clock stands at the top centre of the screen, whatever the camera.
    const engine::Vec2 clock_on_screen =
        h.tree().system<engine::Viewport>().world_to_screen(world->timer()->global_position());
    // 576 is half the 1152 width. Converting through the viewport keeps the check valid if the
    // camera's zoom or position changes.
    EXPECT_NEAR(clock_on_screen.x, 576.0, 1e-6);
    EXPECT_NEAR(clock_on_screen.y, RunClock::SCREEN_TOP, 1e-6);
    // The castle's markers give the default points.
    for (std::size_t i = 0; i < LANE_COUNT; ++i)
        EXPECT_NEAR(world->spawnPositions()[i].x, LANES[i].default_spawn.x, 1e-9);
    EXPECT_EQ(world->player(), nullptr);
    // Before a run, there is one entry per lane and the first lane's action is paired with itself.
    EXPECT_EQ(world->lane_widgets().current_keys().size(), 6u);
    EXPECT_EQ(world->lane_widgets().current_keys()[0], (std::pair<std::string, std::string>{"TOP_LEFT", "TOP_LEFT"}));
}

TEST(WorldStartUp, FixedChildrenAndTheInputsLayer) {
    Harness h;
    World* world = h.boot();
    for (const char* path :
         {"Timer", "Timer/Accuracy", "Light/Circle", "ScoreAndCombo", "Inputs", "Enemies", "Bullets"})
        EXPECT_NE(world->get_node(path), nullptr) << path;
    auto* inputs = world->get_node_as<Inputs>("Inputs");
    ASSERT_NE(inputs, nullptr);
    ASSERT_EQ(inputs->child_count(), 2u);
    EXPECT_EQ(inputs->child(0)->name(), "LEFT");
    EXPECT_EQ(inputs->child(1)->name(), "RIGHT");
    // Both columns run top to bottom, so child i of either side is the same height on screen.
    const std::vector<std::string> left{"TOP_LEFT", "MID_LEFT", "BOT_LEFT"};
    const std::vector<std::string> right{"TOP_RIGHT", "MID_RIGHT", "BOT_RIGHT"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(inputs->left().child(i)->name(), left[i]);
        EXPECT_EQ(inputs->right().child(i)->name(), right[i]);
    }
    // Each column is 1152 / 2.5 = 460.8 wide and as tall as the view.
    const engine::Vec2 column{1152.0 / 2.5, 648.0};
    EXPECT_EQ(inputs->left().size(), column);
    EXPECT_EQ(inputs->right().custom_minimum_size(), column);
    // The three slots share the column's height.
    for (std::size_t i = 0; i < 3; ++i) {
        // Three equal slots in 648 give 216 each, starting at 0, 216 and 432.
        auto* slot = dynamic_cast<engine::Control*>(inputs->left().child(i));
        ASSERT_NE(slot, nullptr);
        EXPECT_NEAR(slot->size().y, 216.0, 1e-9);
        EXPECT_NEAR(slot->position().y, 216.0 * static_cast<double>(i), 1e-9);
    }
    // Slots are found by action name on either side; an unknown name gives null, which callers
    // have to expect.
    EXPECT_EQ(inputs->slot("MID_RIGHT"), inputs->right().child(1));
    EXPECT_EQ(inputs->slot("NOPE"), nullptr);
}

// An arena built by hand, to place markers where a test wants them.
std::unique_ptr<Arena> arena_with(std::vector<std::pair<std::string, engine::Vec2>> markers) {
    // The arena is moved off the origin so that a marker's local position and its world position
    // differ. A marker at (1, 2) must come out as (101, 52); without the offset, a missing
    // conversion would go unnoticed.
    auto arena = std::make_unique<Arena>("Test");
    arena->set_position({100.0, 50.0});
    for (auto& [name, at] : markers) arena->add_marker(name, at);
    return arena;
}

TEST(WorldSpawnPoints, MarkersInAnyCaseSetTheirLaneAndOthersAreIgnored) {
    Harness h;
    World* world = h.boot();
    // Two names match a lane once case is ignored. CENTRE is no lane, and TOPLEFT lacks the
    // underscore, so neither may set a point.
    auto arena = arena_with(
        {{"top_left", {1.0, 2.0}}, {"Mid_Right", {3.0, 4.0}}, {"CENTRE", {9.0, 9.0}}, {"TOPLEFT", {8.0, 8.0}}});
    const auto before = world->spawnPositions();
    world->update_spawn_positions(*arena);
    // Index 0 is TOP_LEFT and index 4 is MID_RIGHT, the order of the lane table.
    EXPECT_EQ(world->spawnPositions()[0], (engine::Vec2{101.0, 52.0}));
    EXPECT_EQ(world->spawnPositions()[4], (engine::Vec2{103.0, 54.0}));
    // The lanes with no marker here must equal the points read before the update, so the ignored
    // markers changed nothing.
    for (std::size_t i : {1u, 2u, 3u, 5u}) EXPECT_EQ(world->spawnPositions()[i], before[i]);
}

TEST(WorldSpawnPoints, ALaneWithoutMarkerKeepsThePointItHad) {
    Harness h;
    World* world = h.boot();
    // Gives MID_RIGHT a point that is not its default, so the check below can tell keeping the
    // last point from falling back to the default.
    auto first = arena_with({{"MID_RIGHT", {7.0, 7.0}}});
    world->update_spawn_positions(*first);
    auto second = arena_with({{"TOP_LEFT", {0.0, 0.0}}});
    world->update_spawn_positions(*second);
    EXPECT_EQ(world->spawnPositions()[4], (engine::Vec2{107.0, 57.0}));
    // An arena with no markers at all changes nothing.
    engine::Node2D bare("Bare");
    const auto before = world->spawnPositions();
    world->update_spawn_positions(bare);
    EXPECT_EQ(world->spawnPositions(), before);
}

// A template that counts its instances.
engine::TemplatePtr counting_template(const std::string& path, int& made) {
    // The counter is captured by reference, so it must outlive every instantiation. It rises once
    // per node made, which lets a test tell template loads from instances.
    return std::make_shared<const engine::Template>(path, [&made, path] {
        ++made;
        return std::make_unique<engine::Node>("Made");
    });
}

TEST(WorldResources, PreloadedFirstThenOwnCacheFreshInstanceEveryCall) {
    Harness h;
    World* world = h.boot();
    int preloaded_made = 0;
    ResourceCache::TemplateMap handed;
    // The key is the path later passed to load_resource(); lookup goes by that path.
    handed.emplace("scenes/ui/pop_up", counting_template("scenes/ui/pop_up", preloaded_made));
    world->resource_cache().set_preloaded_resources(std::move(handed));

    auto a = world->resource_cache().load_resource("scenes/ui/pop_up");
    auto b = world->resource_cache().load_resource("scenes/ui/pop_up");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Two calls must give two separate nodes, since each caller owns and may change its own.
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(preloaded_made, 2);
    // Preloaded templates are served from where they were handed in and are not copied into the
    // world's own cache.
    EXPECT_TRUE(world->resource_cache()._resource_cache().empty());

    int loaded_made = 0;
    // Registers a path that was not preloaded, so the request falls through to the game's
    // resources and the loader runs.
    h.game().resources().register_loader("scenes/test/extra", [&](engine::LoadProgress&) {
        return counting_template("scenes/test/extra", loaded_made);
    });
    auto c = world->resource_cache().load_resource("scenes/test/extra");
    auto d = world->resource_cache().load_resource("scenes/test/extra");
    EXPECT_NE(c.get(), d.get());
    // One load but two instances: the second call finds the template in the world's own cache and
    // only instantiates it.
    EXPECT_EQ(h.game().resources().load_count("scenes/test/extra"), 1);
    EXPECT_EQ(loaded_made, 2);
    EXPECT_EQ(world->resource_cache()._resource_cache().size(), 1u);

    // A path with no loader gives null and a console line, not an exception.
    EXPECT_EQ(world->resource_cache().load_resource("scenes/does/not/exist"), nullptr);
    EXPECT_TRUE(h.console().contains("World: no se pudo cargar scenes/does/not/exist"));
}

TEST(WorldResources, TenHandedTemplatesAreAnnouncedOnOneLine) {
    Harness h;
    h.boot_services();
    Preloaded preloaded = h.game().load_templates();
    int made = 0;
    // Fills in whichever critical paths load_templates() did not supply, leaving real templates in
    // place, so the count is ten either way.
    for (std::string_view path : critical_resources())
        if (!preloaded.critical.count(path))
            preloaded.critical.emplace(std::string(path), counting_template(std::string(path), made));
    ASSERT_EQ(preloaded.critical.size(), 10u);
    World* world = h.game().start_world(std::move(preloaded));
    ASSERT_NE(world, nullptr);
    // Counts the lines as well as checking the text, so an announcement per template would fail.
    EXPECT_EQ(h.console().matching("World: Recibidos ").size(), 1u);
    EXPECT_TRUE(h.console().contains("World: Recibidos 10 recursos precargados"));
    // The arenas and the menu came from the handed-over templates, not from loads of the world's own.
    h.step();
    EXPECT_TRUE(world->resource_cache()._resource_cache().empty());
    EXPECT_EQ(h.game().resources().load_count(scene_paths::TILESET_CASTLE), 1);  // the preload's one load
}

TEST(WorldResources, TheRealPreloadHandsOverTenTemplatesTheTutorialHintAmongThem) {
    Harness h;
    World* world = h.boot();
    ASSERT_NE(world, nullptr);
    // Comparing the whole vector demands exactly one such line with exactly this text.
    EXPECT_EQ(h.console().matching("World: Recibidos "),
              std::vector<std::string>{"World: Recibidos 10 recursos precargados"});
    EXPECT_EQ(critical_resources().size(), 10u);
    for (std::string_view path : critical_resources()) EXPECT_TRUE(h.game().resources().has(path)) << path;
    // Instantiates the real template, not a counting one, and looks inside it for the label the
    // hint needs.
    std::unique_ptr<engine::Node> hint = world->resource_cache().load_resource(scene_paths::TUTORIAL);
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->name(), "Tutorial");
    EXPECT_NE(hint->find_child("Label"), nullptr);
    EXPECT_TRUE(world->resource_cache()._resource_cache().empty()) << "it came from the preloaded ones";
}

TEST(WorldFrame, NothingHappensBeforeTheFirstRun) {
    Harness h;
    World* world = h.boot();
    // S is bound to TOP_LEFT, a lane action, so this press would be a shot during a run. The
    // frames after it give spawning and judging time to show up.
    h.tap(engine::Key::S);
    h.step(120);
    EXPECT_EQ(world->get_node("Enemies")->child_count(), 0u);
    EXPECT_EQ(world->shot_judge().shots(), 0);
    EXPECT_FALSE(world->player());
}

}  // namespace
}  // namespace game
