#include "shell/value_text.h"

#include <algorithm>

#include "engine/house.h"

namespace shell {

namespace {

// DejaVu Sans advance widths in em for the characters of values and unit words.
double advance(unsigned char ch) {
    if (ch >= '0' && ch <= '9') return 0.636;
    switch (ch) {
    case '.':
    case ',':
    case ' ':
        return 0.318;
    case 'i':
    case 'l':
        return 0.278;
    case 'f':
        return 0.352;
    case 't':
        return 0.392;
    case 'r':
        return 0.411;
    case 'k':
        return 0.579;
    case 'y':
        return 0.592;
    case 'F':
        return 0.575;
    case 'o':
    case 'a':
    case 'e':
        return 0.615;
    case 'n':
    case 'h':
    case 'd':
    case 'p':
        return 0.635;
    case 'V':
    case 'A':
        return 0.684;
    case 'H':
        return 0.752;
    case 'O':
        return 0.787;
    case 'M':
        return 0.863;
    case 'm':
        return 0.974;
    default:
        return 0.8;
    }
}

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
    c.text(x, y, value, style);
    c.text(x, y + 15, unit, style);
}

} // namespace shell
