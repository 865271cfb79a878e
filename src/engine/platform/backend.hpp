// Backend: what the main loop needs from the machine: events, a frame clock, presenting a
// frame. Desktop, browser and headless builds each provide one.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_event.hpp"
#include "engine/input/key.hpp"
#include "engine/platform/frame_pacing.hpp"

namespace engine {

class SceneTree;

class Backend {
public:
    virtual ~Backend() = default;

    // Appends the input events that arrived since the last call.
    virtual void poll_events(std::vector<InputEvent>& out) = 0;
    // Appends the characters typed since the last call (already in the player's layout).
    virtual void poll_text(std::u32string& /*out*/) {}
    // Real seconds the last frame took.
    virtual double frame_delta() = 0;
    // The user asked to close (window closed, Ctrl+C).
    virtual bool close_requested() const = 0;
    // Draws the tree and shows it.
    virtual void present(SceneTree& tree) = 0;
    // The key's name in the player's keyboard layout; the US name where the system gives none.
    virtual std::string key_label(Key key) const { return std::string(key_name(key)); }
    virtual bool save_screenshot(const std::filesystem::path&) { return false; }
    // True once after the window or the page lost the focus (the player switched away).
    virtual bool take_focus_lost() { return false; }
    // The display's refresh rate in frames a second; 0 when unknown.
    virtual double refresh_rate() const { return 0.0; }
    // Whether the window has the focus, is minimised or can be seen.
    virtual WindowActivity window_activity() const { return {}; }
    // Blocks up to `seconds` for input; true when some arrived (it is then taken at the next poll).
    virtual bool wait_for_input(double /*seconds*/) { return false; }
};

}  // namespace engine
