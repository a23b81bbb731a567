// The keyboard focus, for learners who cannot use a pointer. Tab and Shift+Tab move it over the focus stops of the
// screen (buttons, palette items, placed parts, the bin, pins) in reading order, the arrow keys to the nearest stop
// in their direction. Enter or Space taps a button; on a part Enter takes it up, the arrow keys carry it, Enter
// drops it and Escape puts it back; Space holds a placed part as the long press does and Delete drops it on the
// bin. Everything is done with the pointer, pressed, moved and released as a finger would, so the tools run the
// same code either way. The focus is shown, as a frame inside the window, once a focus key is used; a press of the
// pointer hides it again, and a new screen starts without it.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "engine/canvas.h"
#include "engine/element.h"
#include "engine/input.h"

namespace engine {

class World;

class Focus {
public:
    // At the start of a frame, before the pointer callbacks: this frame's keys; may press, move or release the
    // pointer.
    void begin_frame(World& w);
    // After the elements' steps: moves the focus off a stop that has just been hidden or removed, onto the part a
    // drop has just placed, and draws the frame around the focused stop while the focus is shown.
    void finish_frame(World& w, Canvas& c);
    // The elements are gone: no stop is focused, the frame hides, and a press the keyboard still holds ends without
    // a release on the new screen.
    void screen_changed(Input& in);

    const Element* focused() const { return shown_ ? owner_ : nullptr; }
    // The focused stop's place among its element's stops (0 the first), while the focus is shown.
    int focused_index() const { return index_; }
    // A part or wire is being carried by the keyboard.
    bool carrying() const { return mode_ == Mode::carry; }
    // Where the frame was drawn in the last frame (screen coordinates, before it was kept inside the window); none
    // while the focus is not shown.
    struct Frame {
        double l = 0, t = 0, r = 0, b = 0;
        bool operator==(const Frame&) const = default;
    };
    std::optional<Frame> frame() const { return drawn_ ? std::optional<Frame>(frame_) : std::nullopt; }

    // One stop of the screen: its element, its place among the element's stops, and whether it is in the window.
    struct Stop {
        Element* owner;
        int index;
        FocusStop s;
        bool shown;
    };
    // All stops of the screen in reading order.
    static std::vector<Stop> stops(World& w);

private:
    enum class Mode {
        idle,
        tap,    // a button was pressed; the release comes next frame
        hold,   // a part is held still for its long press
        remove, // a part was picked up for the bin; the drop on the bin comes next frame
        carry,  // a part or wire end is carried
    };

    void focus_on(const Stop& s);
    void take_up(Input& in, const Stop& s);
    void carry_key(World& w, Key k, const std::vector<Stop>& all);
    void move_cursor(double x, double y);
    void end_press(Input& in);
    void settle(World& w, const std::vector<Stop>& all);

    Element* owner_ = nullptr; // the focused stop: its element and index
    int index_ = 0;
    double last_x_ = 0, last_y_ = 0; // where it stood when last seen
    bool shown_ = false;
    bool drawn_ = false; // its frame was drawn in the last frame: only then does Enter act on it
    Frame frame_;
    using StopId = std::pair<const Element*, int>;
    std::vector<StopId> history_;                   // stops focused before, the latest last
    std::vector<StopId> last_shown_;                // the stops shown in the last frame
    std::vector<std::pair<StopId, StopId>> opener_; // a stop that appeared, and the stop focused when it did

    Mode mode_ = Mode::idle;
    int hold_frames_ = 0;
    double bin_x_ = 0, bin_y_ = 0;
    // carrying
    Element* carried_owner_ = nullptr;
    int carried_index_ = 0;
    FocusStop carried_;
    double origin_x_ = 0, origin_y_ = 0, cursor_x_ = 0, cursor_y_ = 0;
    std::vector<std::pair<double, double>> path_; // pointer moves still to come, one a frame
    int lift_left_ = 0;                           // of them, the lift's that must stay apart
    bool release_pending_ = false, putting_back_ = false, settling_ = false;
    std::vector<const Element*> before_drop_; // the elements before a drop, to find what it placed
};

} // namespace engine
