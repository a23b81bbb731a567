// Opening the program on any screen the way a learner reaches it, through the menu buttons, so that each tool
// starts from its entry reset and text style.
#pragma once

#include <string>
#include <vector>

#include "engine/world.h"

namespace app {

// The screens a start can name, in the order of the program's screens.
std::vector<std::string> start_screens(const engine::Screens& screens);

// Goes to the main menu and presses the buttons on the way to name; false (on some screen) when a button on the
// way is missing.
bool open_screen(engine::World& world, const std::string& name);

} // namespace app
