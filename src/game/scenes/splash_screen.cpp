/*
 * Runs the opening as tweens and loader polling that end in a hand-over. ready() starts the
 * opening tween, whose callbacks begin the loads and later mark the animation as done; process()
 * polls the loader, gathers finished templates and starts the fade-out once loads and animation
 * are both complete. The fade-out, or a press caught by input(), leads to hand_over_world(). A
 * template that cannot be loaded leads to fail(), which puts a LoadErrorScreen in this one's
 * place. The loading_started, loading_completed, failed_ and skipped_ flags keep steps from
 * running early or twice.
 */
#include "game/scenes/splash_screen.hpp"

#include <cmath>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/anim/tween_runner.hpp"
#include "engine/base/console.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/scene2d/properties.hpp"
#include "engine/scene2d/viewport.hpp"
#include "engine/ui/color_rect.hpp"
#include "game/art/actor_art.hpp"
#include "game/scenes/load_error_screen.hpp"

namespace game {

namespace {

constexpr double SPLASH_LOGO_SCALE = 6.0;
constexpr engine::Color BACKDROP{0.05, 0.05, 0.09, 1.0};
constexpr engine::Color GOLD{1.0, 0.839, 0.361, 1.0};

std::string_view file_name(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

SplashScreen::SplashScreen(const engine::ResourceRegistry& registry, std::unique_ptr<engine::TemplateLoader> loader,
                           std::vector<std::string> critical, HandOver hand_over, SplashSettings settings)
    : CanvasLayer("SplashScreen"),
      critical_resources(std::move(critical)),
      registry_(registry),
      loader_(std::move(loader)),
      hand_over_(std::move(hand_over)),
      settings_(std::move(settings)) {
    build_layout();
}

std::string SplashScreen::percentage_text(int resources_loaded, int total, engine::ResourceStatus world_status,
                                          double world_progress) {
    // An empty list counts as fully loaded, and a play field in any state but InProgress counts as
    // its whole 0.2. With 3 of 10 templates in and the play field at 0.5 the sum is 0.24 + 0.1,
    // shown as "34%".
    const double resource_part = total > 0 ? static_cast<double>(resources_loaded) / total * 0.8 : 0.8;
    const double world_part = world_status == engine::ResourceStatus::InProgress ? world_progress * 0.2 : 0.2;
    // The sum is meant to be exact: a play field at 0.35 gives 6.999... in doubles, not 7.
    const auto percent = static_cast<int64_t>(std::floor((resource_part + world_part) * 100.0 + 1e-9));
    return std::to_string(percent) + "%";
}

void SplashScreen::build_layout() {
    auto* backdrop = emplace_child<engine::ColorRect>("Backdrop", BACKDROP);
    backdrop->set_position({0.0, 0.0});
    auto* logo = emplace_child<engine::Sprite2D>("SplashScreen");
    if (auto frames = avatar_frames();
        frames && !frames->animations().empty() && !frames->animations().front().frames.empty())
        logo->set_texture(frames->animations().front().frames.front().texture);
    logo->set_scale({SPLASH_LOGO_SCALE, SPLASH_LOGO_SCALE});
    // The title belongs to the logo: it fades with it.
    auto* title = logo->emplace_child<engine::Label2D>("Title", "Lanekeeper");
    title->set_font_size(56);
    title->set_horizontal_alignment(engine::HorizontalAlignment::Center);
    title->set_modulate(GOLD);
    title->set_outline_size(4);
    // Undoes the logo's scale of 6 for the text, so the font size holds on screen. The position
    // below is still in the logo's units: its extra 2.0 becomes 12 once scaled.
    title->set_scale({1.0 / SPLASH_LOGO_SCALE, 1.0 / SPLASH_LOGO_SCALE});
    title->set_position({0.0, AVATAR_FRAME / 2.0 + 2.0});
    splash_screen_ = logo;
    if (!settings_.with_count_down) return;
    auto* label = emplace_child<engine::Label2D>("CountDown", "0%");
    label->set_font_size(28);
    label->set_horizontal_alignment(engine::HorizontalAlignment::Center);
    count_down_ = label;
}

void SplashScreen::ready() {
    const engine::Vec2 visible = tree()->system<engine::Viewport>().visible_size();
    get_node_as<engine::ColorRect>("Backdrop")->set_size(visible);
    total_resources = static_cast<int>(critical_resources.size());
    if (count_down_) {
        count_down_->set_visible(false);
        count_down_->set_opacity(0.0);
        count_down_->set_position({visible.x / 2.0, visible.y - 120.0});
    }
    splash_screen_->set_position({visible.x / 2.0, visible.y / 2.0 - 40.0});
    splash_screen_->set_opacity(0.0);

    // With the default settings the loads start 2.0 s in (0.5 of waiting, 1.5 of fading) and the
    // animation counts as done at 3.5 s, so loading goes on during the pause.
    auto opening = engine::create_tween(*this);
    opening_ = opening;
    opening->tween_interval(settings_.in_time);
    opening->tween_property(engine::props::opacity(splash_screen_.get()), 1.0, settings_.fade_in_time);
    opening->tween_callback([this] { start_loading(); });
    opening->tween_interval(settings_.pause_time);
    opening->tween_callback([this] { initial_animation_completed = true; });
}

void SplashScreen::start_loading() {
    loading_started = true;
    if (count_down_) {
        count_down_->set_visible(true);
        // A tween of its own, so the label fades in while the opening goes on with its pause.
        engine::create_tween(*this)->tween_property(engine::props::opacity(count_down_.get()), 1.0,
                                                    COUNT_DOWN_FADE_SECONDS);
    }
    engine::Handle<SplashScreen> self(this);
    // The handle turns empty if this screen is gone by the time the deferred call runs.
    tree()->call_deferred([self] {
        if (self) self->request_loads();
    });
}

void SplashScreen::request_loads() {
    // Paths in the list must be distinct: collect_loaded() counts each one once, and completion
    // compares that count with the list's size.
    for (const std::string& path : critical_resources) loader_->request(path);
    loader_->request(settings_.load_scene_path);
}

void SplashScreen::announce(const std::string& path) {
    ++resources_loaded;
    engine::print("Recurso cargado (", resources_loaded, "/", total_resources, "): ", file_name(path));
}

bool SplashScreen::load_directly(const std::string& path) {
    engine::print("Splash: la carga en segundo plano de ", path, " falló; se carga directamente");
    // On failure nothing is stored or counted, and collect_loaded() turns the false into a call to
    // fail().
    engine::TemplatePtr loaded = registry_.load(path);
    if (!loaded) return false;
    loaded_resources.emplace(path, std::move(loaded));
    announce(path);
    return true;
}

void SplashScreen::collect_loaded() {
    for (const std::string& path : critical_resources) {
        // Skipping what is already stored keeps resources_loaded from counting a template again on
        // later frames.
        if (loaded_resources.contains(path)) continue;
        const engine::ResourceStatus status = loader_->status(path);
        if (status == engine::ResourceStatus::Loaded) {
            if (engine::TemplatePtr t = loader_->fetch(path)) {
                loaded_resources.emplace(path, std::move(t));
                announce(path);
                continue;
            }
        }
        if (status == engine::ResourceStatus::Failed && !load_directly(path)) return fail(path);
    }
}

void SplashScreen::process(double delta) {
    if (!loading_started || loading_completed || failed_) return;
    loader_->poll();
    collect_loaded();
    // collect_loaded() may have just called fail(), after which no fade-out may start.
    if (failed_) return;
    const engine::ResourceStatus world_status = loader_->status(settings_.load_scene_path);
    last_progress_update += delta;
    // With frames of 0.03 s the text is refreshed on every fourth one, when the sum gets to 0.12
    // and passes 0.1.
    if (last_progress_update > PROGRESS_REFRESH_SECONDS) {
        last_progress_update = 0.0;
        refresh_percentage(world_status);
    }
    // A failed play-field load goes on to the fade-out too: the hand-over loads it directly.
    const bool world_done =
        world_status == engine::ResourceStatus::Loaded || world_status == engine::ResourceStatus::Failed;
    if (resources_loaded == static_cast<int>(critical_resources.size()) && world_done && initial_animation_completed) {
        loading_completed = true;
        start_fade_out();
    }
}

bool SplashScreen::loads_finished() const {
    // A critical template that failed is not counted, so this stays false for it. The loader is
    // not polled here: a caller that needs fresh state polls first, as input() does.
    if (resources_loaded != static_cast<int>(critical_resources.size())) return false;
    const engine::ResourceStatus world = loader_->status(settings_.load_scene_path);
    return world == engine::ResourceStatus::Loaded || world == engine::ResourceStatus::Failed;
}

bool SplashScreen::input(const engine::InputEvent& event) {
    const bool press = std::visit(
        [](const auto& e) {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, engine::KeyEvent>) return e.pressed && !e.echo;
            if constexpr (std::is_same_v<E, engine::MouseButtonEvent> || std::is_same_v<E, engine::GamepadButtonEvent>)
                return e.pressed;
            if constexpr (std::is_same_v<E, engine::TouchEvent>) return e.phase == engine::TouchPhase::Down;
            return false;
        },
        event);
    // The skipped_ test lets one press queue one hand-over; later presses are not consumed.
    if (!press || skipped_ || failed_ || !loading_started) return false;
    // Whatever came in since the last frame counts: a replay's held loads are let go in the
    // recorded frame, before this frame's own poll, and must be seen here as they were.
    if (!loading_completed) {
        loader_->poll();
        collect_loaded();
        if (failed_ || !loads_finished()) return false;
    }
    skipped_ = true;
    // The opening and the fade-out stop where they are: the hand-over comes next.
    for (const std::shared_ptr<engine::Tween>& t : {opening_, fade_})
        if (t) t->kill();
    initial_animation_completed = true;
    // If the fade-out had already begun, start_fade_out() has printed this message. Setting the
    // flag also keeps process() from starting a fade-out after the skip.
    if (!loading_completed) {
        loading_completed = true;
        engine::print("Todos los recursos cargados, iniciando transición...");
    }
    engine::Handle<SplashScreen> self(this);
    tree()->call_deferred([self] {
        if (self) self->hand_over_world();
    });
    return true;
}

void SplashScreen::refresh_percentage(engine::ResourceStatus world_status) {
    if (!count_down_) return;
    count_down_->set_text(percentage_text(resources_loaded, static_cast<int>(critical_resources.size()), world_status,
                                          loader_->progress(settings_.load_scene_path)));
}

void SplashScreen::start_fade_out() {
    engine::print("Todos los recursos cargados, iniciando transición...");
    if (count_down_) count_down_->set_text("100%");
    auto fade = engine::create_tween(*this);
    fade_ = fade;
    fade->tween_property(engine::props::opacity(splash_screen_.get()), 0.0, settings_.fade_out_time);
    if (count_down_)
        fade->parallel().tween_property(engine::props::opacity(count_down_.get()), 0.0, settings_.fade_out_time);
    // With the defaults the hand-over comes 2.0 s after the fade starts: 1.5 for both opacities
    // together, then 0.5 of waiting.
    fade->chain().tween_interval(settings_.out_time);
    fade->tween_callback([this] { hand_over_world(); });
}

void SplashScreen::hand_over_world() {
    engine::TemplatePtr world = loader_->fetch(settings_.load_scene_path);
    TemplateMap handed = std::move(loaded_resources);
    loaded_resources.clear();
    if (!world) {
        engine::print("Error en carga threaded, usando carga directa");
        world = registry_.load(settings_.load_scene_path);
        // Loaded directly, the play field loads each template itself on first use.
        handed.clear();
    }
    // An unset hand_over_ and one that returns false count as failures too, reported under the
    // play field's path. fail() queues this screen's deletion itself, hence the return.
    if (!world || !hand_over_ || !hand_over_(std::move(handed), world)) return fail(settings_.load_scene_path);
    queue_free();
}

void SplashScreen::fail(const std::string& path) {
    // Set first, so process() and input() do nothing more even when there is no parent to hold the
    // error screen.
    failed_ = true;
    engine::Node* parent = this->parent();
    if (!parent) return;
    LoadErrorScreen* shown = parent->add(std::make_unique<LoadErrorScreen>(path));
    tree()->set_current_scene(shown);
    queue_free();
}

}  // namespace game
