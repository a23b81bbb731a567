// The resistor colour code: the colour numbers with their digits, multipliers and tolerances, the bands, the
// globals shared by both readers and the generator, the value text and the generation.
#pragma once

#include <array>
#include <string>

#include "engine/state.h"

namespace engine {
class World;
}

namespace colorcode {

struct Globals : engine::State {
    // Colour numbers 1 to 12 of the five bands; the values the menu entry sets.
    double band1_color = 2, band2_color = 1, band3_color = 1, band4_color = 1, band5_color = 2;
    double band_selected = 0; // 0 = none, 1 to 5 = that band
    // The generator's settings: three digits, the multiplier index and the tolerance index.
    double reschange1 = 0, reschange2 = 0, reschange3 = 0, reschange4 = 2, reschange5 = 4;

    double& band_color(int band);
    double band_color(int band) const;
    double& reschange(int n);
    void dump(engine::GlobalWriter& out) const override;
};

Globals& globals(engine::World& w);

// One colour number. A missing meaning is a negative digit or a null unit or tolerance.
struct ColourRow {
    int number;
    const char* button;       // element kind of the colour button
    const char* band_picture; // picture of a band in this colour
    int digit;
    double factor;
    const char* unit;      // " Ohm", " kOhm", " MOhm"
    const char* tolerance; // " +/- 1%"
    const char* name;      // shown on the colour button, English/German
};

// Indexed by colour number - 1.
extern const std::array<ColourRow, 12> colour_table;
// The row of a colour number, nullptr for anything but a whole number from 1 to 12.
const ColourRow* colour(double number);

struct BandRow {
    int band;
    bool on_release;             // bands 2 and 4 select when the pointer is released on them, the others when pressed
    std::array<bool, 13> offers; // by colour number; entry 0 unused
};
// Indexed by band - 1.
extern const std::array<BandRow, 5> band_table;

struct Value {
    double Widerstandswert = 0;
    std::string anzeige;
};
// Which reader: four bands (digits on bands 1 and 2) or five (digits on bands 1, 2 and 3).
enum class Bands { four, five };
// The value text of a reader.
Value value_text(const Globals& g, Bands bands);

// The generator's tables: shown text and colour number of each multiplier and tolerance index, colour of each digit.
struct SettingRow {
    const char* text;
    int colour;
};
extern const std::array<SettingRow, 10> multiplier_table;
extern const std::array<SettingRow, 8> tolerance_table;
extern const std::array<int, 10> digit_colours;

// Writes the dialled value into the band colours and returns the reader screen to open.
std::string generate(Globals& g);

// The band colours and selection of a fresh start of the tool.
void reset_reader(Globals& g);

} // namespace colorcode
