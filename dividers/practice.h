// The dividers' practice tasks: a chain or a parallel circuit placed with its values, and one result asked for.
#pragma once

#include "practice/task.h"

namespace dividers {

const practice::Tasks& voltage_tasks();
const practice::Tasks& current_tasks();

} // namespace dividers
