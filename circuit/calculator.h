// The series-resistance calculator `RCalculator`: every frame it walks the closed loop on the grid and sums the
// values it passes; holding the pointer on it shows the total in a message box.
#pragma once

#include <array>

#include "circuit/grid.h"
#include "engine/element.h"

namespace circuit {

// The working fields of one calculation and its two results.
struct Walk {
    int startfeld = 0, aktuellesfeld = 0, letztesfeld = 0, kontrollfeld = 0;
    int gefunden = 0; // direction of the next step: 0 none, 1 up, 2 right, 3 down, 4 left
    int durchlauf = 0;
    double zwischenwiderstand = 0;
    double schaltungsart = 1; // 1 series, 2 a branching wire piece was found
    double gesamtwiderstand = 0;

    // How the calculation ended, and at which cell: the branching piece, the start, the dead end.
    enum class End { closed, branch, no_part, not_on_ring, dead_end, no_return };
    End end = End::closed;
    int end_cell = 0;
    // The cells walked in order, the start first; one entry per move (at most 37) and none for a branch.
    std::array<int, cells + 2> path{};
    int path_length = 0;
};

// One calculation on the two tables; bounded (36 cells, 28 start steps, 37 moves) and allocation-free. The total is
// the sum of the values on a closed loop through the start cell, else 0.
Walk series_walk(const Table& feld, const Table& widerstand);

class RCalculator : public engine::Element {
public:
    RCalculator() : Element("RCalculator") {}
    bool takes_focus() const override { return true; }
    void on_create() override;
    void step() override;
    void draw(engine::Canvas& c) const override;
    void fields(engine::FieldWriter& out) const override;

    Walk walk;

private:
    bool pressed_here_ = false;
};

} // namespace circuit
