// Between a link's content and the screen: what the six tool screens hold, read off and put back.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/world.h"
#include "share/link.h"

namespace share {

// The tool a screen belongs to (both star-delta screens are one tool); nullopt for the other screens.
std::optional<Tool> tool_of_screen(const std::string& screen);

// What the current screen holds, as a link keeps it; nullopt on a screen that is no tool's.
std::optional<Content> read(engine::World& w);

// Enters the tool as its menu button does: the text style, the tool's reset, its screen (between frames).
void enter(engine::World& w, Tool t);

// Where the placed parts stand (cells of the grid, divider slots) in the order they were made.
std::vector<int> placed_order(engine::World& w);

// Puts the content on the tool's screen that is shown: its placed parts are made anew, in `order` where it is given
// (as placed_order() read it; else by cell or slot), and its globals written. Between frames (or at a frame's start).
void put(engine::World& w, const Content& c, const std::vector<int>& order = {});

// The one message for a link that cannot be opened, English first.
std::string bad_link_message(Error e);

// The link of the current screen, handed to the platform (share sheet or clipboard); nullopt where there is none.
std::optional<engine::World::LinkOffer> offer(engine::World& w);

} // namespace share
