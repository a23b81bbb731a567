// How each component kind of the editor is solved: one row per kind, and the constants of the models.
#pragma once

#include <string_view>

namespace circuit {

enum class Model { supply, resistor, lamp, fuse, switch_part, diode, capacitor, coil };

struct ModelRow {
    const char* kind;
    Model model;
    // The picture's + (supply) or anode (diode) stands at the bottom when vertical and at the right when
    // horizontal; otherwise at the top or the left.
    bool reversed;
    const char* english; // the part's name in the lines that name it
    const char* german;
};

// The row of a component kind; nullptr for a kind that is not a component.
const ModelRow* model_of(std::string_view kind);

// A lamp glows in proportion to its power up to this (Watt), and is dark below 1 % of it.
inline constexpr double lamp_nominal_power = 2;
// What a supply has inside, in series with its voltage: it keeps equal supplies in parallel regular and a shorted one
// finite. Wire pieces, closed switches, whole fuses and coils at rest are ideal; every other part keeps its own value.
inline constexpr double r_on = 1e-6;
// A silicon diode: saturation current, thermal voltage at 27 degrees Celsius, and a conductance across it.
inline constexpr double diode_is = 1e-14, diode_vt = 0.0258649258, diode_gmin = 1e-12;
// The circuit runs in real time, one step a frame.
inline constexpr double frame_seconds = 1.0 / 60;

} // namespace circuit
