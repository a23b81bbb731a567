// Every screen of the program and every tool's entry reset.
#pragma once

#include "engine/screens.h"

namespace app {
engine::Screens all_screens();
}
