// The IP code's practice tasks: a code given, what one of its characters means, chosen from three.
#pragma once

#include "practice/task.h"

namespace ipcode {

const practice::Tasks& practice_tasks();

} // namespace ipcode
