// Undo and redo on the six tool screens. One step is one finished action of the learner: whatever changed what the
// tool holds (parts, kinds, places, values, wires, switches) between two moments at rest, once it has settled. A
// step takes back all of that and nothing else: the strip's scroll, the working and the text style stay. The
// history belongs to the visit: it starts empty when a tool is entered and ends when its screens are left.
#pragma once

#include <cstddef>
#include <string_view>

#include "engine/world.h"

namespace history {

// Steps kept; older ones are let go.
inline constexpr std::size_t max_steps = 200;

enum class Request { undo, redo };

// Asks for an undo or a redo; it is done at the start of the next frame.
void request(engine::World& w, Request r);
std::size_t undo_steps(engine::World& w);
std::size_t redo_steps(engine::World& w);

// Opens a link as the desktop and the page do: enters its tool as the menu button would and puts the content in,
// so that undo goes back to the empty tool. A bad link opens nothing and says so in one message. Between frames.
bool open_link(engine::World& w, std::string_view text);

// Ctrl+V: the clipboard's text opened as a link, on the menus and the tool screens; elsewhere nothing (false).
bool paste_link(engine::World& w, std::string_view clipboard);

// Where a screen puts the undo, redo and share buttons (their centres). The share button is 108 wide with its
// label inside, or, with label_below, as narrow as the others with the label under it.
struct Places {
    double undo_x, undo_y, redo_x, redo_y, share_x, share_y;
    bool label_below = false;
};
// The three in a row from the left edge x, centred on y (240 wide).
Places row_from(double x, double y);
// The buttons, after the rest of the screen's layout; none while the history is switched off.
void add_buttons(engine::World& w, const Places& p);

// Follows the frames of w from now on (once per World); the buttons and open_link do it themselves.
void attach(engine::World& w);

// Off: no buttons, no history; a screen is then exactly what it is without them. On by default.
void set_enabled(engine::World& w, bool on);
bool enabled(engine::World& w);

} // namespace history
