// Between a link's content and the screen, through the tools' descriptors: what a tool's screen holds, read off and
// put back, and how a link enters its tool.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/tool.h"
#include "engine/world.h"
#include "share/link.h"

namespace share {

// The tool whose content the screen shows (both star-delta screens are one tool); nullptr for the other screens.
const engine::Tool* tool_of_screen(const engine::World& w, const std::string& screen);

// What the current screen holds, as a link keeps it; nullopt on a screen that is no tool's.
std::optional<Content> read(engine::World& w);

// Enters the tool as its menu button does: the text style, the tool's reset, its screen (between frames).
void enter(engine::World& w, const engine::Tool& t);

// Where the placed parts stand (cells of the grid, divider slots) in the order they were made.
std::vector<int> placed_order(engine::World& w);

// Puts the content on its tool's screen that is shown: its placed parts are made anew, in `order` where it is
// given (as placed_order() read it; else by cell or slot), and its globals written. Between frames (or at a frame's
// start).
void put(engine::World& w, const Content& c, const std::vector<int>& order = {});

// Reads a link of one of the tools the world knows.
Decoded decode(engine::World& w, std::string_view text);

// The one message for a link that cannot be opened, English first.
std::string bad_link_message(Error e);

// The link of the current screen, handed to the platform (share sheet or clipboard); nullopt where there is none.
std::optional<engine::World::LinkOffer> offer(engine::World& w);

} // namespace share
