// Undo and redo on the six tool screens. One step is one finished action of the learner: whatever changed what the
// tool holds (parts, kinds, places, values, wires, switches) between two moments at rest, once it has settled. A
// step takes back all of that and nothing else: the strip's scroll, the working and the text style stay. The
// history belongs to the visit: it starts empty when a tool is entered and ends when its screens are left.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "engine/world.h"
#include "host/host.h"

namespace history {

// Steps kept; older ones are let go.
inline constexpr std::size_t max_steps = 200;

enum class Request { undo, redo };

// Asks for an undo or a redo; it is done at the start of the next frame.
void request(engine::World& w, Request r);
std::size_t undo_steps(engine::World& w);
std::size_t redo_steps(engine::World& w);

// Opens a link: enters its tool as the menu button would and puts the content in, so that undo goes back to the
// empty tool. A bad link opens nothing and says so in one message; the screen stays as it was. Between frames.
bool open_link(engine::World& w, std::string_view text);
// The same at the start of the next frame: how the desktop, the page and the driver open links.
void open_later(engine::World& w, std::string text);

// Ctrl+V: the clipboard's text is opened as a link (at the start of the next frame) on the menus and the tool
// screens; elsewhere nothing, and false.
bool paste_link(engine::World& w, std::string_view clipboard);

// The host's undo and redo keys act on the world it shows; with clipboard, so does its paste key (Ctrl+V), which
// opens the text clipboard() reads. Without it the key is left to the platform (the page opens what the browser
// pastes).
void connect(host::Host& host, std::function<std::string()> clipboard = nullptr);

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
