#include "shell/working.h"

#include "engine/house.h"
#include "shell/units.h"

namespace shell {

namespace {

// Advance widths of DejaVu Sans and DejaVu Sans Bold for the characters 32 to 126, in thousandths of an em.
constexpr short regular[95] = {318,  401, 460, 838, 636, 950, 780, 275, 390, 390, 500, 838, 318, 361, 318, 337,
                               636,  636, 636, 636, 636, 636, 636, 636, 636, 636, 337, 337, 838, 838, 838, 531,
                               1000, 684, 686, 698, 770, 632, 575, 775, 752, 295, 295, 656, 557, 863, 748, 787,
                               603,  787, 695, 635, 611, 732, 684, 989, 685, 611, 685, 390, 337, 390, 838, 500,
                               500,  613, 635, 550, 635, 615, 352, 635, 634, 278, 278, 579, 278, 974, 634, 612,
                               635,  635, 411, 521, 392, 634, 592, 818, 592, 592, 525, 636, 337, 636, 838};
constexpr short bold[95] = {348,  456, 521, 838, 696, 1002, 872, 306,  457, 457, 523, 838, 380, 415,  380, 365,
                            696,  696, 696, 696, 696, 696,  696, 696,  696, 696, 400, 400, 838, 838,  838, 580,
                            1000, 774, 762, 734, 830, 683,  683, 821,  837, 372, 372, 775, 637, 995,  837, 850,
                            733,  850, 770, 720, 682, 812,  774, 1103, 771, 724, 725, 457, 365, 457,  838, 500,
                            500,  675, 716, 593, 716, 678,  435, 716,  712, 343, 343, 665, 343, 1042, 712, 687,
                            716,  716, 493, 595, 478, 712,  652, 924,  645, 652, 582, 712, 365, 712,  838};

// The logical sizes the backends draw the fonts at.
double font_size(engine::Font f) {
    switch (f) {
    case engine::Font::fnt_input:
        return 20;
    case engine::Font::resistor_font:
        return 32;
    case engine::Font::label:
        return 17;
    case engine::Font::title:
        return 34;
    }
    return 20;
}

} // namespace

void WorkingButton::on_create() {
    world().state<Working>(); // the global exists from the screen's first frame
    set_picture("workingbutton_sprite");
}

void WorkingButton::on_press() {
    auto& w = world().state<Working>();
    w.working = w.working == 1 ? 0 : 1;
}

void WorkingButton::step() { set_picture(working_on(world()) ? "workingbutton_on_sprite" : "workingbutton_sprite"); }

void WorkingButton::draw(engine::Canvas& c) const {
    draw_self(c);
    // the label beside the sheet icon at the left
    c.text(x + 22, y - 10, "Working/Rechenweg", {engine::ink, engine::Font::label, engine::Align::centre});
}

std::string with_unit(double v, const std::string& unit) { return unit_display(v).text + " " + unit; }

double estimated_width(const std::string& text, engine::Font f) {
    const bool heavy = f == engine::Font::resistor_font || f == engine::Font::title;
    double em = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c >= 32 && c < 127) {
            em += (heavy ? bold : regular)[c - 32];
        } else if (c >= 0xC0) {
            em += 840; // one character beyond ASCII (umlauts, signs): as wide as the widest common ones
        }
        // continuation bytes of UTF-8 add nothing
    }
    return em / 1000 * font_size(f);
}

std::vector<std::string> wrap_to_width(const std::string& text, engine::Font f, double width) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(' ', start);
        std::string word = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::string candidate = line.empty() ? word : line + " " + word;
        if (!line.empty() && estimated_width(candidate, f) > width) {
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
        if (!lines.empty() && estimated_width(lines.back() + " " + piece, f) <= width) {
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
