// The circuit editor's globals and the geometry of its 9 x 4 grid of 128-pixel cells (x 64..1216, y 192..704).
#pragma once

#include <array>

#include "engine/state.h"
#include "engine/world.h"

namespace circuit {

inline constexpr int columns = 9;
inline constexpr int rows = 4;
inline constexpr int cells = columns * rows;
inline constexpr double cell_size = 128;
inline constexpr double grid_left = 64, grid_top = 192;
inline constexpr double grid_right = grid_left + columns * cell_size, grid_bottom = grid_top + rows * cell_size;

// Indexed by cell 1..36; entry 0 is never written and reads 0.
using Table = std::array<double, cells + 1>;

struct Globals : engine::State {
    Table feld{};       // cell code: 0 free, 1..41 components by group and orientation, 100..110 wire shapes
    Table widerstand{}; // value of the component on the cell, 0 on free cells
    double schaltungsart = 1;
    double gesamtwiderstand = 0;

    void dump(engine::GlobalWriter& out) const override {
        out.table("feld", feld.data(), feld.size());
        out.table("widerstand", widerstand.data(), widerstand.size());
        out.scalar("schaltungsart", schaltungsart);
        out.scalar("gesamtwiderstand", gesamtwiderstand);
    }
};

inline Globals& globals(engine::World& w) { return w.state<Globals>(); }

// The cell whose inside holds the point (borders and lines between cells belong to no cell); 0 when none.
inline int cell_at(double x, double y) {
    int i = -1, j = -1;
    for (int c = 0; c < columns; ++c)
        if (x > grid_left + cell_size * c && x < grid_left + cell_size * (c + 1)) i = c;
    for (int r = 0; r < rows; ++r)
        if (y > grid_top + cell_size * r && y < grid_top + cell_size * (r + 1)) j = r;
    return i < 0 || j < 0 ? 0 : columns * j + i + 1;
}

inline double centre_x(int cell) { return grid_left + cell_size / 2 + cell_size * ((cell - 1) % columns); }
inline double centre_y(int cell) { return grid_top + cell_size / 2 + cell_size * ((cell - 1) / columns); }

// Neighbours of cell n (1..36); 0 where the grid ends.
inline int right_of(int n) { return n >= 1 && n <= cells && n % columns != 0 ? n + 1 : 0; }
inline int left_of(int n) { return n >= 1 && n <= cells && n % columns != 1 ? n - 1 : 0; }
inline int above(int n) { return n > columns && n <= cells ? n - columns : 0; }
inline int below(int n) { return n >= 1 && n <= cells - columns ? n + columns : 0; }

} // namespace circuit
