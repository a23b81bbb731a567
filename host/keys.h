// The keys the program understands, by name, and what each does: one table for every backend. A backend turns its
// own key codes into a Key and hands it to the host with the modifiers held; the host looks up the binding.
#pragma once

#include <optional>
#include <string_view>

namespace host {

// Named keys. A backend maps its layout's keys onto these (on the desktop both the '=' and the keypad's '+' are
// plus); a new key is one entry here, one in key_names and one in each backend's table.
enum class Key {
    enter,
    escape,
    backspace,
    browser_back, // the browser's or the device's own Back
    tab,
    left,
    right,
    up,
    down,
    space,
    delete_key,
    plus,
    minus,
    zero,
    q,
    v,
    y,
    z,
    f11,
};

// Modifier keys held with a key, as a bit set.
enum Mod : unsigned { none = 0, shift = 1, ctrl = 2, alt = 4 };

// The Key of a name ("enter", "shift-tab" is not one: modifiers are apart); nullopt for an unknown name.
std::optional<Key> key_named(std::string_view name);
std::string_view key_name(Key k);

// What a key does.
enum class Action {
    // the keyboard focus (engine/focus.h)
    focus_next,
    focus_previous,
    focus_left,
    focus_right,
    focus_up,
    focus_down,
    activate,
    value,    // Space: taps a button, holds a placed part as the long press does
    put_back, // Escape: puts a part the keyboard holds back; Back while nothing is held
    remove,   // Delete: drops the focused part on the bin
    back,
    // the magnified view (host/zoom.h)
    zoom_in,
    zoom_out,
    zoom_whole,
    pan_left,
    pan_right,
    pan_up,
    pan_down,
    // handed to whoever registered for them (Host::on)
    undo,
    redo,
    paste,
    // the window's own
    fullscreen,
    quit,
};

struct Binding {
    Key key;
    unsigned mods;   // the modifiers that must be held...
    unsigned looked; // ...among those looked at; the others may be held or not
    Action action;
    bool repeats; // a held key acts again at each of the system's repeats
};

// The first binding that matches, in the table's order; nullptr for a key that does nothing.
const Binding* binding_for(Key k, unsigned mods);

// The keys an open dialog panel takes; every other key is left alone while it is open.
enum class PanelKey { enter, back, backspace };
struct PanelBinding {
    Key key;
    PanelKey panel_key;
    bool repeats;
};
const PanelBinding* panel_binding_for(Key k);

} // namespace host
