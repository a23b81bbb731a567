// The screens of this tool.
#pragma once

#include "engine/screens.h"

namespace dividers {
void register_screens(engine::Screens& screens);
}
