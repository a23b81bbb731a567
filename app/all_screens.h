// Every screen of the program, every tool's entry reset and descriptor, handed to the shared rooms: a new tool is
// one line here.
#pragma once

#include "engine/screens.h"

namespace app {
engine::Screens all_screens();
}
