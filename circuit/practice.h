// The circuit editor's practice tasks: a circuit placed on the grid through the editor's own parts (series at level
// 1, side by side at level 2, both mixed at level 3) and one part's current or voltage, the total resistance or which
// fuse blows asked; at level 3 also a circuit to build, judged by the solver.
#pragma once

#include "circuit/descriptor.h"
#include "engine/practice.h"

namespace circuit {

const engine::practice::Tasks& practice_tasks();

// The circuit a task places on the grid (none for a task to build).
Content practice_content(const engine::practice::Task& t);

// Whether the grid of w holds a circuit that meets the build task t: one supply of the task's voltage, one lamp
// with the task's current through it (both to three significant digits), nothing built wrong and no fuse blowing.
bool meets_build(engine::World& w, const engine::practice::Task& t);

// The tasks with where they stand on the screen, for the descriptor.
const engine::practice::Screen& practice_screen();

} // namespace circuit
