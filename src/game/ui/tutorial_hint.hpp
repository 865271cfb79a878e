// TutorialHint: the hint text of a tutorial run, a panel named Tutorial with one label, centred
// 100 pixels below the middle of the screen. It counts the time since it was added while the game
// runs, and changes its text, with a fade, at 15 and 30 seconds: the texts depend on the mode and
// on the system (keys on desktop systems, touches on phones).
#pragma once

#include <string>
#include <string_view>

#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "game/common/scene_paths.hpp"
#include "game/common/services.hpp"

namespace game {

class TutorialHint : public engine::Panel {
public:
    static constexpr std::string_view SCENE = scene_paths::TUTORIAL;
    // What the template shows where no system's entry text replaces it (the web build).
    static constexpr std::string_view TEMPLATE_TEXT = "survival_tutorial_label1_web";
    static constexpr double FADE_SECONDS = 0.5;
    static constexpr double BELOW_CENTRE = 100.0;

    explicit TutorialHint(const Services& services);

    engine::Label* label() const { return label_.get(); }

    // The key shown at each moment, for this hint's mode and system; empty where the text stays.
    std::string entry_text() const;
    std::string text_at_15() const;
    std::string text_at_30() const;

    void change_text_with_fade(std::string new_text);
    // The label takes exactly the size of its text.
    void force_size_calculation();
    void center_label();
    // Fades out over 0.5 s and frees itself (the tutorial is complete).
    void fade_out_and_free();

    void ready() override;
    void process(double delta) override;
    void draw(engine::Canvas& canvas) const override;

    // --- fields
    double timer = 0.0;
    bool message_shown_15 = false;
    bool message_shown_30 = false;

private:
    enum class System { Desktop, Phone, Other };
    bool survival() const;

    const Services& services_;
    System system_ = System::Other;
    engine::Handle<engine::Label> label_;
};

}  // namespace game
