/*
 * Switches the worked steps on and off and sets their text in lines. The button keeps no state of
 * its own: a press flips the shared `Working` flag, step() picks the picture from it, and drawing
 * code elsewhere asks for it through working_on(). The text helpers build on each other: pack()
 * hands a piece that does not fit to wrap_to_width(), and draw_lines() returns the y where the
 * next block starts.
 */
#include "shell/working.h"

#include "engine/house.h"
#include "shell/units.h"
#include "shell/value_text.h"

namespace shell {

void WorkingButton::on_create() {
    world().state<Working>(); // the global exists from the screen's first frame
    set_picture("workingbutton_sprite");
}

void WorkingButton::on_press() {
    auto& w = world().state<Working>();
    w.working = w.working == 1 ? 0 : 1;
}

// Picks the picture from the flag on every step, since on_create() sets the off picture even when
// the working is already on.
void WorkingButton::step() { set_picture(working_on(world()) ? "workingbutton_on_sprite" : "workingbutton_sprite"); }

void WorkingButton::draw(engine::Canvas& c) const {
    draw_self(c);
    // the label beside the sheet icon at the left
    c.text(x + 22, y - 10, "Working/Rechenweg", {engine::ink, engine::Font::label, engine::Align::centre});
}

std::string with_unit(double v, const std::string& unit) { return unit_display(v).text + " " + unit; }

// Fills each line with as many words as fit: with room for "aa bb" but not "aa bb cc" it gives "aa
// bb" and "cc". Empty text gives no lines.
std::vector<std::string> wrap_to_width(const std::string& text, engine::Font f, double width) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(' ', start);
        std::string word = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::string candidate = line.empty() ? word : line + " " + word;
        // An empty line takes its word whatever the width, so an overlong word is kept whole.
        if (!line.empty() && estimated_text_width(candidate, f) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = candidate;
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

std::vector<std::string> pack(const std::vector<std::string>& pieces, engine::Font f, double width) {
    std::vector<std::string> lines;
    for (auto& piece : pieces) {
        // The last line may be the tail of a broken piece; the next piece still joins it if it
        // fits.
        if (!lines.empty() && estimated_text_width(lines.back() + " " + piece, f) <= width) {
            lines.back() += " " + piece;
            continue;
        }
        for (auto& l : wrap_to_width(piece, f, width)) lines.push_back(l);
    }
    return lines;
}

engine::TextStyle working_text() { return {engine::ink, engine::Font::label, engine::Align::left}; }
engine::TextStyle working_heading() { return {engine::accent, engine::Font::label, engine::Align::left}; }

double draw_lines(engine::Canvas& c, double x, double y, const std::vector<std::string>& lines,
                  const engine::TextStyle& style) {
    for (auto& l : lines) {
        c.text(x, y, l, style);
        y += working_line;
    }
    return y;
}

} // namespace shell
