// The IP code's descriptor (engine/tool.h): its screen and its practice tasks. It keeps no content for undo or
// links.
#pragma once

#include "engine/tool.h"

namespace ipcode {

const engine::Tool& descriptor();

} // namespace ipcode
