// PbRow: a record row, a column of rich-text labels that a list can paint in its rank colour.
// PbSurvival and PbTraining choose the labels; the text is set through fill_data.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/anchor.hpp"
#include "engine/ui/box_container.hpp"
#include "engine/ui/rich_text_label.hpp"

namespace game {

class PbRow : public engine::VBoxContainer {
public:
    // Wraps every text as "[color=<colour>]text[/color]".
    void paint(std::string_view colour);
    std::vector<engine::RichTextLabel*> labels() const;
    // An empty slot: says there are no runs yet instead of a row of zeros.
    void show_no_runs();

protected:
    explicit PbRow(std::string name);
    engine::RichTextLabel* add_label(engine::Node& parent, std::string name, int font_size, bool muted);
    // `text` in the colour of the last paint, if any.
    std::string painted(std::string text) const;
    void set_texts(const std::string& prefix, int64_t score, const std::string& accuracy, const std::string& time,
                   int64_t combo);

private:
    std::vector<engine::Handle<engine::RichTextLabel>> labels_;
    std::string colour_;
};

}  // namespace game
