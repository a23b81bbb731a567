// Undo and redo on the six tool screens. One step is one finished action of the learner: whatever changed what the
// tool holds (parts, kinds, places, values, wires, switches) between two moments at rest, once it has settled. A
// step takes back all of that and nothing else: the strip's scroll, the working and the text style stay. The
// history belongs to the visit: it starts empty when a tool is entered and ends when its screens are left.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "engine/screens.h"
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

// Puts the undo, redo and share buttons on every screen of a tool that holds content, where its descriptor
// places them: after the rest of the screen's layout. Once, after the tools have registered.
void furnish(engine::Screens& screens);

// Follows the frames of w from now on (once per World); the buttons and open_link do it themselves.
void attach(engine::World& w);

// Off: no buttons, no history; a screen is then exactly what it is without them. On by default.
void set_enabled(engine::World& w, bool on);
bool enabled(engine::World& w);

} // namespace history
