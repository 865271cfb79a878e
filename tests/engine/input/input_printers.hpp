// Readable gtest output for input events, found by argument-dependent lookup.
#pragma once

#include <cstdint>
#include <ostream>

#include "engine/input/input_event.hpp"
#include "engine/input/input_script.hpp"

namespace engine {

// The echo mark is added only when the flag is set, so a failure message tells an auto-repeat from
// a real press.
inline void PrintTo(const KeyEvent& e, std::ostream* os) {
    *os << "KeyEvent{" << event_text(e) << (e.pressed ? " down" : " up") << (e.echo ? " echo" : "") << "}";
}

inline void PrintTo(const MouseButtonEvent& e, std::ostream* os) {
    *os << "MouseButtonEvent{" << e.button << (e.pressed ? " down " : " up ") << e.position.x << ", "
        << e.position.y << "}";
}

inline void PrintTo(const MouseMotionEvent& e, std::ostream* os) {
    *os << "MouseMotionEvent{" << e.position.x << ", " << e.position.y << " by " << e.relative.x << ", "
        << e.relative.y << "}";
}

inline void PrintTo(const TouchEvent& e, std::ostream* os) { *os << "TouchEvent{" << event_text(e) << "}"; }

// The hex flag stays set on a stream until changed, so std::dec restores it for whatever is
// printed next. The number is not padded: 'x' prints as U+78.
inline void PrintTo(const CharacterEvent& e, std::ostream* os) {
    *os << "CharacterEvent{U+" << std::hex << static_cast<uint32_t>(e.character) << std::dec << "}";
}

inline void PrintTo(const CueEvent& e, std::ostream* os) { *os << "CueEvent{" << e.text << "}"; }

inline void PrintTo(const GamepadButtonEvent& e, std::ostream* os) {
    *os << "GamepadButtonEvent{" << e.device << " " << event_text(e) << (e.pressed ? " down" : " up") << "}";
}

inline void PrintTo(const GamepadAxisEvent& e, std::ostream* os) {
    *os << "GamepadAxisEvent{" << e.device << " " << event_text(e) << "}";
}

// Each alternative needs its own overload above. Without one, the value would convert back to
// InputEvent and call this function again without end.
inline void PrintTo(const InputEvent& e, std::ostream* os) {
    std::visit([os](const auto& alt) { PrintTo(alt, os); }, e);
}

// The frame comes first, so a tap of Space in frame 4 starts with "@4 KeyEvent{".
inline void PrintTo(const ScriptedEvent& e, std::ostream* os) {
    *os << "@" << e.frame << " ";
    PrintTo(e.event, os);
}

}  // namespace engine
