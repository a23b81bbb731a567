#include "circuit/models.h"

#include "circuit/network.h"

namespace circuit {

namespace {

using F = Stamp::Form;

Stamp supply(const Part& p, double) { return {F::source, 0, 0, p.value}; }

// a resistor or lamp of 0 Ohm, which only a link or a prompt's floor gives, is a conductor
Stamp resistance(const Part& p, double) { return p.value > 0 ? Stamp{F::linear, 1 / p.value, 0, 0} : Stamp{F::ideal}; }

Stamp contact(const Part& p, double) { return {p.closed ? F::ideal : F::open}; }

Stamp junction(const Part&, double) { return {F::junction}; }

// backward Euler: i = C/dt (u - u before); open at rest
Stamp capacitor(const Part& p, double dt) {
    if (dt > 0 && p.value > 0) return {F::linear, p.value / dt, -p.value / dt * p.state, 0};
    return {F::open};
}

// backward Euler: i = i before + dt/L u; a conductor at rest
Stamp coil(const Part& p, double dt) {
    if (dt > 0 && p.value > 0) return {F::linear, dt / p.value, p.state, 0};
    return {F::ideal};
}

} // namespace

// clang-format off
const ComponentKind component_kinds[10] = {
    // kind, vertical picture and code, horizontal picture and code, default value, prompt caption, unit word,
    // places of the texts when vertical and when horizontal; the learner's letter and names, + or anode at the
    // bottom/right, the picture's ink and + mark, model and stamp
    {"Supply",     "supply_sprite",    10, "supply_sprite2",    11,  12, "Voltage/Ausgangsspannung",   "Volt",   {40, 0},   {-40, -60},
     "G", "Battery",   "Batterie",    false, {-28, -11, 28, 13}, {-40, -30, -24, -14}, Model::supply,      supply},
    {"Supply2",    "supply_sprite3",   10, "supply_sprite4",    11,  12, "Voltage/Ausgangsspannung",   "Volt",   {40, -20}, {5, -60},
     "G", "Source",    "Quelle",      false, {-27, -27, 27, 27}, {-32, -46, -16, -30}, Model::supply,      supply},
    {"Widerstand", "widerstandsprite",  1, "widerstandsprite2",  2,  10, "Resistance/Widerstandswert", "Ohm",    {40, 0},   {-40, -70},
     "R", "Resistor",  "Widerstand",  false, {-14, -32, 14, 32}, {}, Model::resistor,    resistance},
    {"capacitor",  "capacitor_sprite", 20, "capacitor_sprite2", 21,   1, "Capacitance/Kapazität",      "Farad",  {40, 0},   {-40, -60},
     "C", "Capacitor", "Kondensator", false, {-26, -10, 26, 10}, {}, Model::capacitor,   capacitor},
    {"coil",       "coil_sprite",      30, "coil_sprite2",      31,  10, "Inductance/Induktivität",    "Henry",  {40, 0},   {-40, -70},
     "L", "Coil",      "Spule",       false, {-3, -34, 10, 34}, {}, Model::coil,        coil},
    {"fuseob",     "fuse_sprite",      40, "fuse_sprite2",      41,  10, "Current/Strom",              "Ampere", {40, 0},   {-40, -70},
     "F", "Fuse",      "Sicherung",   false, {-13, -32, 13, 32}, {}, Model::fuse,        contact},
    // the lamp's value counts in the series total but is neither shown nor edited
    {"lamp",       "lamp_sprite",      30, "lamp_sprite2",      31,   1, nullptr,                      nullptr,  {0, 0},    {0, 0},
     "E", "Lamp",      "Lampe",       false, {-27, -27, 27, 27}, {}, Model::lamp,        resistance},
    {"switchob",   "switch_sprite",    40, "switch_sprite2",    41,   0, nullptr,                      nullptr,  {0, 0},    {0, 0},
     "S", "Switch",    "Schalter",    false, {-26, -24, 3, 28}, {}, Model::switch_part, contact},
    {"diod1",      "diod_sprite",      40, "diod_sprite2",      41,   0, nullptr,                      nullptr,  {0, 0},    {0, 0},
     "D", "Diode",     "Diode",       false, {-24, -20, 24, 20}, {}, Model::diode,       junction},
    {"diod2",      "diod_sprite3",     40, "diod_sprite4",      41,   0, nullptr,                      nullptr,  {0, 0},    {0, 0},
     "D", "Diode",     "Diode",       true, {-24, -20, 24, 20}, {}, Model::diode,       junction},
};
// clang-format on

const ComponentKind* component_kind(std::string_view kind) {
    for (auto& k : component_kinds)
        if (kind == k.kind) return &k;
    return nullptr;
}

} // namespace circuit
