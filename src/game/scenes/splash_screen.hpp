// SplashScreen: the first screen. It fades in the logo, loads the play field and the critical
// templates in the background while a percentage counts up, and once both the loads and the
// opening animation are done fades out and hands the loaded templates over to the play field.
// A template whose background load fails is loaded directly instead; one that cannot be built
// at all ends on the load error screen, never on a frozen percentage. Once everything is loaded
// a press skips the rest.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/tween.hpp"
#include "engine/input/input_event.hpp"
#include "engine/resource/resource_registry.hpp"
#include "engine/resource/template_loader.hpp"
#include "engine/scene2d/canvas_layer.hpp"
#include "engine/scene2d/label2d.hpp"
#include "engine/scene2d/sprite2d.hpp"
#include "game/common/scene_paths.hpp"

namespace game {

// The values the layout gives; these are its defaults.
struct SplashSettings {
    std::string load_scene_path = std::string(scene_paths::WORLD);
    double in_time = 0.5;
    double fade_in_time = 1.5;
    double pause_time = 1.5;
    double fade_out_time = 1.5;
    double out_time = 0.5;
    // The layout's percentage label is optional.
    bool with_count_down = true;
};

class SplashScreen : public engine::CanvasLayer {
public:
    using TemplateMap = std::map<std::string, engine::TemplatePtr, std::less<>>;
    // Creates the play field from its template and the preloaded ones; false when it cannot.
    using HandOver = std::function<bool(TemplateMap loaded_resources, engine::TemplatePtr world)>;

    static constexpr double COUNT_DOWN_FADE_SECONDS = 0.5;
    static constexpr double PROGRESS_REFRESH_SECONDS = 0.1;

    SplashScreen(const engine::ResourceRegistry& registry, std::unique_ptr<engine::TemplateLoader> loader,
                 std::vector<std::string> critical_resources, HandOver hand_over, SplashSettings settings = {});

    // The label's text for this much loaded: the templates make 80 %, the play field 20 %.
    static std::string percentage_text(int resources_loaded, int total, engine::ResourceStatus world_status,
                                       double world_progress);

    void ready() override;
    void process(double delta) override;
    // A key, click, touch or pad button skips what is left of the splash once every load has
    // finished; before that it does nothing, so a session's events mean the same at any speed.
    bool input(const engine::InputEvent& event) override;
    // Every critical template and the play field are in (or the play field failed, which the
    // hand-over answers by loading it directly).
    bool loads_finished() const;

    const SplashSettings& settings() const { return settings_; }
    engine::Sprite2D* splash_screen() const { return splash_screen_.get(); }
    // Null when the layout has no percentage label.
    engine::Label2D* count_down() const { return count_down_.get(); }

    bool loading_started = false;
    bool loading_completed = false;
    bool initial_animation_completed = false;
    double last_progress_update = 0.0;
    std::vector<std::string> critical_resources;
    TemplateMap loaded_resources;
    int resources_loaded = 0;
    int total_resources = 0;

private:
    void build_layout();
    void start_loading();
    void request_loads();
    void collect_loaded();
    // A critical template whose background load failed: loaded here, on the main thread.
    bool load_directly(const std::string& path);
    void announce(const std::string& path);
    void refresh_percentage(engine::ResourceStatus world_status);
    void start_fade_out();
    void hand_over_world();
    void fail(const std::string& path);

    const engine::ResourceRegistry& registry_;
    std::unique_ptr<engine::TemplateLoader> loader_;
    HandOver hand_over_;
    SplashSettings settings_;
    engine::Handle<engine::Sprite2D> splash_screen_;
    engine::Handle<engine::Label2D> count_down_;
    bool failed_ = false;
    bool skipped_ = false;
    std::shared_ptr<engine::Tween> opening_;
    std::shared_ptr<engine::Tween> fade_;
};

}  // namespace game
