#include "shell/value_text.h"

#include <algorithm>

#include "engine/house.h"

namespace shell {

namespace {

// DejaVu Sans advance widths of the characters 32 to 126, in thousandths of an em.
constexpr short advances[95] = {318,  401, 460, 838, 636, 950, 780, 275, 390, 390, 500, 838, 318, 361, 318, 337,
                                636,  636, 636, 636, 636, 636, 636, 636, 636, 636, 337, 337, 838, 838, 838, 531,
                                1000, 684, 686, 698, 770, 632, 575, 775, 752, 295, 295, 656, 557, 863, 748, 787,
                                603,  787, 695, 635, 611, 732, 684, 989, 685, 611, 685, 390, 337, 390, 838, 500,
                                500,  613, 635, 550, 635, 615, 352, 635, 634, 278, 278, 579, 278, 974, 634, 612,
                                635,  635, 411, 521, 392, 634, 592, 818, 592, 592, 525, 636, 337, 636, 838};

// In em; a character beyond ASCII (umlauts, signs) as wide as the wide ones.
double advance(unsigned char ch) { return ch >= 32 && ch < 127 ? advances[ch - 32] / 1000.0 : 0.84; }

} // namespace

double estimated_text_width(std::string_view text, engine::Font f) {
    double em = 0;
    for (unsigned char ch : text)
        if ((ch & 0xc0) != 0x80) em += advance(ch); // one per character, not per UTF-8 byte
    bool bold = f == engine::Font::resistor_font || f == engine::Font::title;
    return em * engine::font_px(f) * (bold ? 1.1 : 1.0);
}

void draw_value_and_unit(engine::Canvas& c, double x, double y, const std::string& value, const std::string& unit,
                         const engine::TextStyle& style) {
    double w = std::max(estimated_text_width(value, style.font), estimated_text_width(unit, style.font));
    double left = style.align == engine::Align::left ? x : style.align == engine::Align::centre ? x - w / 2 : x - w;
    // From just above the capitals to below the unit word's descenders; a lead at the text's own height stays.
    c.rect(left - 3, y + 2, w + 6, 15 + engine::font_px(style.font) + 3, engine::paper);
    draw_with_unit(c, x, y, value, unit, style);
}

void draw_with_unit(engine::Canvas& c, double x, double y, const std::string& value, const std::string& unit,
                    const engine::TextStyle& style) {
    c.text(x, y, value, style);
    c.text(x, y + 15, unit, style);
}

} // namespace shell
