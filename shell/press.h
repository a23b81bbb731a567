// Shared helpers of every placed element, palette item and tool: the press square, the drag preview and the trash.
#pragma once

#include <string>

#include "engine/canvas.h"
#include "engine/element.h"
#include "engine/input.h"
#include "engine/world.h"

namespace shell {

// Strictly within 64 pixels of (ex, ey) on both axes: the 128 x 128 press square; its border is outside.
inline bool in_press_square(double ex, double ey, double px, double py) {
    return px > ex - 64 && px < ex + 64 && py > ey - 64 && py < ey + 64;
}
inline bool in_press_square(const engine::Element& e, double px, double py) {
    return in_press_square(e.x, e.y, px, py);
}

// The polling of a thing that a press in its press square picks up (its status becomes 1) and the next release
// anywhere puts down: picked_up in the frame the pointer went down in the square, put_down in the frame it went up
// while the thing is held. The caller sets status and, after acting on the drop, clears it.
inline bool picked_up(const engine::Element& e) {
    const auto& in = e.input();
    return in.went_down() && in_press_square(e, in.x(), in.y());
}
inline bool put_down(const engine::Element& e, double status) { return e.input().went_up() && status == 1; }

// The picture of a held thing at the pointer: opacity 0.6, unscaled, untinted, turned 1 degree counter-clockwise.
inline void draw_drag_preview(engine::Canvas& c, const std::string& picture, double px, double py) {
    c.sprite(picture, px, py, 0.6, 1);
}

// The trash `delete`: a picture and no behaviour of its own.
class Trash : public engine::Element {
public:
    Trash() : Element("delete") {}
    void on_create() override { set_picture("delete_sprite"); }
    // a part the keyboard carries here is removed
    void focus_stops(std::vector<engine::FocusStop>& out) const override {
        out.push_back(engine::FocusStop::at(engine::FocusStop::Role::bin, x, y, picture_size().w, picture_size().h));
    }
};

// True when the pointer lies in the press square of a trash on the current screen.
bool pointer_on_trash(engine::World& w);

} // namespace shell
