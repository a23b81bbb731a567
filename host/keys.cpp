#include "host/keys.h"

#include <iterator>

namespace host {

namespace {

struct KeyNameRow {
    Key key;
    std::string_view name;
};

// The names the page's script and the driver use.
constexpr KeyNameRow key_names[] = {
    {Key::enter, "enter"},
    {Key::escape, "escape"},
    {Key::backspace, "backspace"},
    {Key::browser_back, "browser-back"},
    {Key::tab, "tab"},
    {Key::left, "left"},
    {Key::right, "right"},
    {Key::up, "up"},
    {Key::down, "down"},
    {Key::space, "space"},
    {Key::delete_key, "delete"},
    {Key::plus, "plus"},
    {Key::minus, "minus"},
    {Key::zero, "0"},
    {Key::q, "q"},
    {Key::v, "v"},
    {Key::y, "y"},
    {Key::z, "z"},
    {Key::f11, "f11"},
};

constexpr unsigned any = shift | ctrl | alt;
// Keys without Ctrl or Alt are the plain keys; with them they stay with the system (Ctrl+Tab in a browser).
constexpr unsigned plain = ctrl | alt;

// In order: the first row that matches wins, so a row with more modifiers comes before the same key with fewer.
constexpr Binding bindings[] = {
    // The window's keys, whatever is shown.
    {Key::f11, none, none, Action::fullscreen, false},
    {Key::q, ctrl, ctrl, Action::quit, false},
    // The magnified view: Ctrl +/- around the display's middle, Ctrl+0 the whole screen, Ctrl+arrows move it. Shift
    // is not looked at: on many layouts '+' is a shifted key.
    {Key::plus, ctrl, plain, Action::zoom_in, true},
    {Key::minus, ctrl, plain, Action::zoom_out, true},
    {Key::zero, ctrl, plain, Action::zoom_whole, false},
    {Key::left, ctrl, plain, Action::pan_left, true},
    {Key::right, ctrl, plain, Action::pan_right, true},
    {Key::up, ctrl, plain, Action::pan_up, true},
    {Key::down, ctrl, plain, Action::pan_down, true},
    // A held Tab or arrow walks on through the buttons; a held Enter or Space presses once.
    {Key::tab, shift, any, Action::focus_previous, true},
    {Key::tab, none, any, Action::focus_next, true},
    {Key::left, none, plain, Action::focus_left, true},
    {Key::right, none, plain, Action::focus_right, true},
    {Key::up, none, plain, Action::focus_up, true},
    {Key::down, none, plain, Action::focus_down, true},
    {Key::enter, none, plain, Action::activate, false},
    {Key::space, none, plain, Action::value, false},
    // A repeated key is never Back: the Escape that cancelled a prompt, held a little longer, must not go Back
    // through the screens behind it.
    {Key::escape, none, plain, Action::put_back, false},
    {Key::backspace, none, plain, Action::back, false},
    {Key::browser_back, none, none, Action::back, false},
    {Key::delete_key, none, plain, Action::remove, false},
    {Key::z, ctrl | shift, any, Action::redo, true},
    {Key::z, ctrl, any, Action::undo, true},
    {Key::y, ctrl, any, Action::redo, true},
    {Key::v, ctrl, any, Action::paste, false},
};

// Holding Backspace goes on erasing; a held Escape or Enter answers once, however long it is held.
constexpr PanelBinding panel_bindings[] = {
    {Key::enter, PanelKey::enter, false},
    {Key::escape, PanelKey::back, false},
    {Key::browser_back, PanelKey::back, false},
    {Key::backspace, PanelKey::backspace, true},
};

} // namespace

std::optional<Key> key_named(std::string_view name) {
    for (auto& row : key_names)
        if (row.name == name) return row.key;
    return std::nullopt;
}

std::string_view key_name(Key k) {
    for (auto& row : key_names)
        if (row.key == k) return row.name;
    return {};
}

const Binding* binding_for(Key k, unsigned mods) {
    for (auto& b : bindings)
        if (b.key == k && (mods & b.looked) == b.mods) return &b;
    return nullptr;
}

const PanelBinding* panel_binding_for(Key k) {
    for (auto& b : panel_bindings)
        if (b.key == k) return &b;
    return nullptr;
}

} // namespace host
