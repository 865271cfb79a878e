/*
 * Keeps the labels of a record row in the order they were added and writes their texts by that
 * position. Subclasses add the labels, set_texts() or show_no_runs() fills the first four, and
 * paint() wraps what the labels then hold in a colour tag. Filling writes plain text, so a row has
 * to be painted after it is filled.
 */
#include "game/ui/screens/pb_row.hpp"

namespace game {

PbRow::PbRow(std::string name) : VBoxContainer(std::move(name)) {
    set_separation(2.0);
}

engine::RichTextLabel* PbRow::add_label(engine::Node& parent, std::string name, int font_size, bool muted) {
    auto* label = parent.emplace_child<engine::RichTextLabel>(std::move(name));
    label->set_auto_translate(false);
    label->set_font_size_override(font_size);
    if (muted) label->set_theme_type_variation("MutedLabel");
    labels_.emplace_back(label);
    return label;
}

std::vector<engine::RichTextLabel*> PbRow::labels() const {
    std::vector<engine::RichTextLabel*> out;
    for (const auto& l : labels_)
        if (l) out.push_back(l.get());
    return out;
}

// For text written after a paint, which would otherwise lose the colour.
std::string PbRow::painted(std::string text) const {
    return colour_.empty() ? text : "[color=" + colour_ + "]" + text + "[/color]";
}

void PbRow::paint(std::string_view colour) {
    colour_ = colour;
    // Wraps the text already there, so a second paint nests one tag inside the other.
    for (engine::RichTextLabel* l : labels())
        l->set_text("[color=" + std::string(colour) + "]" + l->text() + "[/color]");
}

void PbRow::set_texts(const std::string& prefix, int64_t score, const std::string& accuracy, const std::string& time,
                      int64_t combo) {
    // The first four labels are always score, accuracy, time and combo.
    const std::vector<engine::RichTextLabel*> l = labels();
    if (l.size() < 4) return;
    l[0]->set_auto_translate(false);
    l[0]->set_text(prefix + std::to_string(score) + " pts.");
    l[1]->set_text(prefix + accuracy);
    l[2]->set_text(prefix + time);
    l[3]->set_text(prefix + "x" + std::to_string(combo));
}

void PbRow::show_no_runs() {
    const std::vector<engine::RichTextLabel*> l = labels();
    if (l.size() < 4) return;
    // The text is a translation key here; set_texts() turns translation off again for the score.
    l[0]->set_auto_translate(true);
    l[0]->set_text("records_no_runs");
    for (std::size_t i = 1; i < 4; ++i) l[i]->set_text("");
}

}  // namespace game
