// Circuit grids for the tests, written as four rows of nine letters and placed on the real editor, so that the parts
// turn and the wire pieces take their shapes as a learner would see them.
//   . free   B Supply   Q Supply2   R Widerstand   C capacitor   L coil   F fuseob   S switchob   H lamp
//   D diod1 (anode top or left)   d diod2 (anode bottom or right)   W wire piece
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "circuit/grid.h"
#include "circuit/network.h"
#include "circuit/parts.h"
#include "harness.h"

namespace test {

inline const char* kind_of_letter(char c) {
    switch (c) {
    case 'B':
        return "Supply";
    case 'Q':
        return "Supply2";
    case 'R':
        return "Widerstand";
    case 'C':
        return "capacitor";
    case 'L':
        return "coil";
    case 'F':
        return "fuseob";
    case 'S':
        return "switchob";
    case 'H':
        return "lamp";
    case 'D':
        return "diod1";
    case 'd':
        return "diod2";
    default:
        return nullptr;
    }
}

// A full grid: two rails of wire pieces and nine branches of two parts between them, a 12 V battery in the first,
// two diodes, a capacitor, a coil, lamps, a fuse and resistors; the benchmarks solve it, a test checks it against
// ngspice.
// clang-format off
inline const std::vector<std::string> full_grid = {
    "WWWWWWWWW",
    "BRRDCRHFR",
    "RRDRRHRRL",
    "WWWWWWWWW",
};
inline const std::map<int, double> full_grid_values = {
    {10, 12}, {11, 100}, {12, 220}, {15, 47}, {17, 1}, {18, 330},
    {19, 1000}, {20, 470}, {22, 68}, {23, 150}, {25, 680}, {26, 820}, {27, 10},
};
// clang-format on

// Opens the editor and places the grid; values[cell] overrides a part's default value. Switches are placed closed.
inline void place_grid(Harness& h, const std::vector<std::string>& rows, const std::map<int, double>& values = {}) {
    h.world.goto_screen("menu");
    auto* b = h.find("menu_eplan");
    h.click(b->x, b->y);
    h.frame();
    auto& g = circuit::globals(h.world);
    for (int r = 0; r < static_cast<int>(rows.size()) && r < circuit::rows; ++r)
        for (int i = 0; i < static_cast<int>(rows[r].size()) && i < circuit::columns; ++i) {
            char letter = rows[r][i];
            if (letter == '.' || letter == ' ') continue;
            int cell = circuit::columns * r + i + 1;
            double x = circuit::centre_x(cell), y = circuit::centre_y(cell);
            h.world.input().move_to(x, y);
            if (letter == 'W') {
                h.world.create<circuit::Leiter>(x, y);
                g.feld[cell] = 100;
                continue;
            }
            auto* kind = circuit::component_kind(kind_of_letter(letter));
            auto& p = h.world.create<circuit::Component>(x, y, *kind);
            g.feld[cell] = kind->vertical_code;
            if (letter == 'S') p.geschlossen = 1;
            if (auto v = values.find(cell); v != values.end()) g.widerstand[cell] = v->second;
        }
    h.world.input().move_to(640, 20);
    h.frames(3);
}

inline std::array<const circuit::ComponentKind*, circuit::cells + 1> kinds_on(Harness& h) {
    std::array<const circuit::ComponentKind*, circuit::cells + 1> kinds{};
    for (auto& e : h.world.elements())
        if (auto* p = dynamic_cast<circuit::Component*>(e.get()); p && !p->removed() && p->selffeld)
            kinds[p->selffeld] = &p->row();
    return kinds;
}

inline circuit::Component* part_on(Harness& h, int cell) {
    for (auto& e : h.world.elements())
        if (auto* p = dynamic_cast<circuit::Component*>(e.get()); p && !p->removed() && p->selffeld == cell) return p;
    return nullptr;
}

// The network of the grid as the editor shows it, with each switch and fuse as its part stands.
inline circuit::Network network_of(Harness& h) {
    auto& g = circuit::globals(h.world);
    auto n = circuit::build_network(g.feld, g.widerstand, kinds_on(h));
    for (auto& p : n.parts) {
        auto* c = part_on(h, p.cell);
        if (p.row->model == circuit::Model::switch_part) p.closed = c->geschlossen == 1;
        if (p.row->model == circuit::Model::fuse) p.closed = c->durchgebrannt == 0;
    }
    return n;
}

} // namespace test
