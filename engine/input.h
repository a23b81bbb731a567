// The pointer, wheel, Back key and focus keys as the elements see them during one frame.
#pragma once

#include <vector>

namespace engine {

// The keys that move and use the keyboard focus (engine/focus.h): Tab, Shift+Tab, the arrows, Enter, Space (which
// holds a part as a long press does), Delete and Escape (Back while nothing is held).
enum class Key { next, previous, left, right, up, down, activate, value, remove, escape };

class Input {
public:
    // Fed by the backend (or a test) between frames.
    void move_to(double x, double y, double raw_x, double raw_y);
    void move_to(double x, double y) { move_to(x, y, x, y); }
    void press();
    void release();
    void wheel(int steps) { wheel_ += steps; } // + up, - down
    void back() { back_ = true; }
    void key(Key k) { keys_.push_back(k); }
    // Set while the keyboard holds the pointer down to carry a part: a carry is a move, so no long press fires.
    void carry_by_keyboard(bool on) { carried_ = on; }

    // Read by the elements during a frame.
    double x() const { return x_; }
    double y() const { return y_; }
    double raw_x() const { return raw_x_; }
    double raw_y() const { return raw_y_; }
    bool held() const { return held_; }
    bool went_down() const { return went_down_; }
    bool went_up() const { return went_up_; }
    int wheel_steps() const { return wheel_; }
    bool back_pressed() const { return back_; }
    const std::vector<Key>& keys() const { return keys_; }
    bool carried_by_keyboard() const { return carried_; }

    // A modal dialog took the press that opened it: the pointer counts as up until it goes down again.
    void end_press_for_dialog();

    // Called by the World after a frame: the edges of this frame are spent.
    void end_frame();

private:
    double x_ = 0, y_ = 0, raw_x_ = 0, raw_y_ = 0;
    bool held_ = false, went_down_ = false, went_up_ = false, back_ = false, taken_ = false, carried_ = false;
    int wheel_ = 0;
    std::vector<Key> keys_;
};

} // namespace engine
