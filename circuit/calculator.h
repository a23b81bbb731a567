// The series-resistance calculator `RCalculator`: every frame it walks the closed loop on the grid and sums the
// values it passes; holding the pointer on it shows the total in a message box.
#pragma once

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
};

// One calculation on the two tables; bounded (36 cells, 28 start steps, 37 moves) and allocation-free. The total is
// the sum of the values on a closed loop through the start cell, else 0.
Walk series_walk(const Table& feld, const Table& widerstand);

class RCalculator : public engine::Element {
public:
    RCalculator() : Element("RCalculator") {}
    void on_create() override;
    void step() override;
    void draw(engine::Canvas& c) const override;
    void fields(engine::FieldWriter& out) const override;

    Walk walk;

private:
    bool pressed_here_ = false;
};

} // namespace circuit
