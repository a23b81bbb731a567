// The circuit editor's component kinds: one row a kind, with its pictures, its value and prompt, its names, which of
// its leads is the first, and the model it is solved by with its stamp in the matrix; and the constants of the
// models.
#pragma once

#include <string_view>

namespace circuit {

struct Part;

enum class Model { supply, resistor, lamp, fuse, switch_part, diode, capacitor, coil };

// How a part enters the matrix for one solve.
struct Stamp {
    enum class Form {
        open,     // carries nothing
        ideal,    // an ideal conductor: its leads are one node, its current follows from the currents around it
        linear,   // i(a to b) = g (Va - Vb) + s
        source,   // the voltage e in series with r_on
        junction, // a diode, linearised at each Newton step
    } form = Form::open;
    double g = 0, s = 0, e = 0;
};

struct TextPlace {
    double dx, dy; // of the display text from the element's position; the unit word stands 15 pixels lower
};

// A rectangle about the picture's centre, in pixels; left >= right for none.
struct Extent {
    double left = 0, top = 0, right = 0, bottom = 0;
};

struct ComponentKind {
    const char* kind; // the element's kind name
    const char* vertical;
    double vertical_code;
    const char* horizontal;
    double horizontal_code;
    double value;        // written to the cell on creation; 0 for kinds without a value
    const char* caption; // of the value prompt; nullptr for kinds without edit and texts
    const char* unit;
    TextPlace vertical_text, horizontal_text;
    const char* letter;  // of the learner's names on a diagram: G1, R1, ...
    const char* english; // the part's name in the lines that name it
    const char* german;
    // The picture's + (supply) or anode (diode) stands at the bottom when vertical and at the right when horizontal;
    // otherwise at the top or the left.
    bool reversed;
    // The vertical picture's ink about its centre with the stroke's half width (the body between the leads) and its
    // + mark; the horizontal picture is the vertical one turned a quarter. The Measure view keeps its texts off them.
    Extent body, plus;
    Model model;
    Stamp (*stamp)(const Part& p, double dt); // dt = 0: at rest
};

// Supply, Supply2, Widerstand, capacitor, coil, fuseob, lamp, switchob, diod1, diod2: the order links keep.
extern const ComponentKind component_kinds[10];
// The row of a kind name; nullptr for a name that is no component.
const ComponentKind* component_kind(std::string_view kind);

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
