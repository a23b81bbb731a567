// The logic simulator's practice tasks: build a circuit whose lamp follows an expression or a truth table (judged by
// the analysis, whatever gates do it), and name the expression of a circuit placed on the screen (three choices).
#pragma once

#include <vector>

#include "engine/practice.h"
#include "logic/expression.h"

namespace logic {

const engine::practice::Tasks& practice_tasks();
const engine::practice::Screen& practice_screen();

// The function a task asks for, over its switches S1 .. Sn (S1 the highest bit), from the task's setup.
Function task_function(const engine::practice::Task& t);

// Whether the first lamp of the screen follows f over the first f.n switches, and no other switch changes it.
bool lamp_follows(engine::World& w, const Function& f);

} // namespace logic
