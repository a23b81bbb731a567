/*
 * Keeps the pointer's level and its one-frame edges: press and release set them, and end_frame
 * clears the edges but leaves held_ and the position.
 */
#include "engine/input.h"

namespace engine {

void Input::move_to(double x, double y, double raw_x, double raw_y) {
    x_ = x;
    y_ = y;
    raw_x_ = raw_x;
    raw_y_ = raw_y;
}

void Input::press() {
    // A new press ends the dialog's claim, so its own release counts again.
    taken_ = false;
    held_ = true;
    went_down_ = true;
}

void Input::release() {
    if (taken_) return; // this release belongs to the dialog's press
    if (!held_ && !went_down_) return;
    held_ = false;
    went_up_ = true;
}

void Input::end_press_for_dialog() {
    taken_ = true;
    held_ = false;
    went_down_ = false;
    went_up_ = false;
}

void Input::end_frame() {
    went_down_ = false;
    went_up_ = false;
    back_ = false;
    wheel_ = 0;
    keys_.clear();
}

} // namespace engine
