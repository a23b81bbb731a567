#include "colorcode/code.h"

#include <algorithm>
#include <cmath>

#include "engine/number_text.h"
#include "engine/world.h"

namespace colorcode {

double& Globals::band_color(int band) {
    switch (band) {
    case 1:
        return band1_color;
    case 2:
        return band2_color;
    case 3:
        return band3_color;
    case 4:
        return band4_color;
    default:
        return band5_color;
    }
}

double Globals::band_color(int band) const { return const_cast<Globals&>(*this).band_color(band); }

double& Globals::reschange(int n) {
    switch (n) {
    case 1:
        return reschange1;
    case 2:
        return reschange2;
    case 3:
        return reschange3;
    case 4:
        return reschange4;
    default:
        return reschange5;
    }
}

void Globals::dump(engine::GlobalWriter& out) const {
    out.scalar("band1_color", band1_color);
    out.scalar("band2_color", band2_color);
    out.scalar("band3_color", band3_color);
    out.scalar("band4_color", band4_color);
    out.scalar("band5_color", band5_color);
    out.scalar("band_selected", band_selected);
    out.scalar("reschange1", reschange1);
    out.scalar("reschange2", reschange2);
    out.scalar("reschange3", reschange3);
    out.scalar("reschange4", reschange4);
    out.scalar("reschange5", reschange5);
}

Globals& globals(engine::World& w) { return w.state<Globals>(); }

// clang-format off
const std::array<ColourRow, 12> colour_table{{
    // no. button        band picture          dig factor unit     tolerance     name
    {1,  "color_black",  "colorsprite_black2",  0,  1,    " Ohm",  nullptr,      "black/schwarz"},
    {2,  "color_brown",  "colorsprite_brown2",  1,  10,   " Ohm",  " +/- 1%",    "brown/braun"},
    {3,  "color_blue",   "colorsprite_blue2",   6,  1,    " MOhm", " +/- 0.25%", "blue/blau"},
    {4,  "color_gray",   "colorsprite_gray2",   8,  0,    nullptr, " +/- 0.05%", "gray/grau"},
    {5,  "color_gold",   "colorsprite_gold2",   -1, 0.1,  " Ohm",  " +/- 5%",    "gold/gold"},
    {6,  "color_green",  "colorsprite_green2",  5,  100,  " kOhm", " +/- 0.5%",  "green/grün"},
    {7,  "color_orange", "colorsprite_orange2", 3,  1,    " kOhm", nullptr,      "orange/orange"},
    {8,  "color_red",    "colorsprite_red2",    2,  100,  " Ohm",  " +/- 2%",    "red/rot"},
    {9,  "color_silver", "colorsprite_silver2", -1, 0.01, " Ohm",  " +/- 10%",   "silver/silber"},
    {10, "color_violet", "colorsprite_violet2", 7,  10,   " MOhm", " +/- 0.1%",  "violet/violett"},
    {11, "color_white",  "colorsprite_white2",  9,  0,    nullptr, nullptr,      "white/weiß"},
    {12, "color_yellow", "colorsprite_yellow2", 4,  10,   " kOhm", nullptr,      "yellow/gelb"},
}};
// clang-format on

const ColourRow* colour(double number) {
    if (!(number >= 1 && number <= 12) || std::floor(number) != number) return nullptr;
    return &colour_table[static_cast<std::size_t>(number) - 1];
}

namespace {

// The band table as it reads: one column per colour in this order, 'x' where the band offers it.
constexpr int column_colour[12] = {1 /*black*/, 2 /*brown*/,   8 /*red*/,  7 /*orange*/, 12 /*yellow*/, 6 /*green*/,
                                   3 /*blue*/,  10 /*violet*/, 4 /*gray*/, 11 /*white*/, 5 /*gold*/,    9 /*silver*/};

// Columns are read in order; blanks only align them under the heading.
constexpr BandRow band(int n, bool on_release, const char* columns) {
    BandRow row{n, on_release, {}};
    for (int i = 0; *columns && i < 12; ++columns)
        if (*columns != ' ') row.offers[column_colour[i++]] = *columns == 'x';
    return row;
}

} // namespace

// clang-format off
const std::array<BandRow, 5> band_table{{
    //   band  on release   bk br rd or ye gn bl vi gy wh go si
    band(1,    false,      " -  x  x  x  x  x  x  x  x  x  -  -"),
    band(2,    true,       " x  x  x  x  x  x  x  x  x  x  -  -"),
    band(3,    false,      " x  x  x  x  x  x  x  x  x  x  -  -"),
    band(4,    true,       " x  x  x  x  x  x  x  x  -  -  x  x"),
    band(5,    false,      " -  x  x  -  -  x  x  x  x  -  x  x"),
}};
// clang-format on

Value value_text(const Globals& g, Bands bands) {
    Value v;
    auto digit = [&](int band) {
        const ColourRow* c = colour(g.band_color(band));
        return c && c->digit >= 0 ? c->digit : 0;
    };
    v.Widerstandswert =
        bands == Bands::five ? 100.0 * digit(1) + 10.0 * digit(2) + digit(3) : 10.0 * digit(1) + digit(2);
    if (const ColourRow* m = colour(g.band4_color); m && m->unit) {
        v.Widerstandswert *= m->factor;
        v.anzeige = engine::default_number_text(v.Widerstandswert) + m->unit;
    }
    if (const ColourRow* t = colour(g.band5_color); t && t->tolerance) v.anzeige += t->tolerance;
    return v;
}

const std::array<SettingRow, 10> multiplier_table{{
    {"x0.01", 9},
    {"x0.1", 5},
    {"x1", 1},
    {"x10", 2},
    {"x100", 8},
    {"x1k", 7},
    {"x10k", 12},
    {"x100k", 6},
    {"x1M", 3},
    {"x10M", 10},
}};

const std::array<SettingRow, 8> tolerance_table{{
    {"+/- 0.05%", 4},
    {"+/- 0.1%", 10},
    {"+/- 0.25%", 3},
    {"+/- 0.5%", 6},
    {"+/- 1%", 2},
    {"+/- 2%", 8},
    {"+/- 5%", 5},
    {"+/- 10%", 9},
}};

// 0 black, 1 brown, 2 red, 3 orange, 4 yellow, 5 green, 6 blue, 7 violet, 8 gray, 9 white.
const std::array<int, 10> digit_colours{1, 2, 8, 7, 12, 6, 3, 10, 4, 11};

namespace {

// A setting as a table index; the steppers keep it in range, this only guards the lookup.
std::size_t index(double v, std::size_t size) {
    if (!(v >= 0)) return 0;
    return std::min(static_cast<std::size_t>(v), size - 1);
}

} // namespace

std::string generate(Globals& g) {
    g.band_selected = 0;
    if (g.reschange1 == 0 && g.reschange2 == 0 && g.reschange3 == 0) g.reschange3 = 1;
    auto digit = [](double d) { return static_cast<double>(digit_colours[index(d, digit_colours.size())]); };
    const bool four_bands = g.reschange1 == 0;
    if (four_bands && g.reschange2 == 0) {
        // shift one place to the left; at x0.01 the multiplier cannot go lower
        g.reschange4 = std::max(g.reschange4 - 1, 0.0);
        g.reschange2 = g.reschange3;
        g.reschange3 = 0;
    }
    if (four_bands) {
        // band 3 is not part of a 4-band resistor and keeps its colour
        g.band1_color = digit(g.reschange2);
        g.band2_color = digit(g.reschange3);
    } else {
        g.band1_color = digit(g.reschange1);
        g.band2_color = digit(g.reschange2);
        g.band3_color = digit(g.reschange3);
    }
    g.band4_color = multiplier_table[index(g.reschange4, multiplier_table.size())].colour;
    g.band5_color = tolerance_table[index(g.reschange5, tolerance_table.size())].colour;
    return four_bands ? "resistorcolorcode4" : "resistorcolorcode5";
}

void reset_reader(Globals& g) {
    g.band1_color = 2;
    g.band2_color = 1;
    g.band3_color = 1;
    g.band4_color = 1;
    g.band5_color = 2;
    g.band_selected = 0;
}

} // namespace colorcode
