// The colour code's descriptor (engine/tool.h): its screens and the practice tasks of the two readers. It keeps no
// content for undo or links.
#pragma once

#include "engine/tool.h"

namespace colorcode {

const engine::Tool& descriptor();

} // namespace colorcode
