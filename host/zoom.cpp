/*
 * Keeps a magnified window onto the logical screen and turns zooming, panning and pinching into
 * changes of it. The methods that change the view here work out a new corner or magnification and
 * finish in clamp(), which brings it back inside the limits. pinch_move measures against what
 * pinch_begin stored, so a pinch has to start there.
 */
#include "host/zoom.h"

#include <algorithm>
#include <cmath>

#include "engine/house.h"

namespace host {

namespace {
constexpr double w = engine::logical_width, h = engine::logical_height;
}

double finger_zoom(double css_per_logical) {
    constexpr double smallest_target = 44, finger_css = 44;
    // The negated test also catches NaN, which gives 1 like zero and negative scales.
    if (!(css_per_logical > 0)) return 1;
    // A scale of 0.5 gives 2; 0.25 would give 4 and is held at 3.
    return std::clamp(finger_css / (smallest_target * css_per_logical), 1.0, Zoom::most);
}

// z is settled first because the corner's range depends on it: at z = 2, x may run from 0 to 640.
// NaN would pass straight through std::clamp, hence the finite checks.
void Zoom::clamp() {
    v_.z = std::clamp(v_.z, 1.0, most_);
    if (!std::isfinite(v_.x)) v_.x = 0;
    if (!std::isfinite(v_.y)) v_.y = 0;
    v_.x = std::clamp(v_.x, 0.0, w - w / v_.z);
    v_.y = std::clamp(v_.y, 0.0, h - h / v_.z);
}

void Zoom::limit(double most_z) {
    most_ = std::clamp(most_z, 1.0, most);
    clamp();
}

void Zoom::set(const ZoomView& v) {
    v_ = v;
    if (!std::isfinite(v_.z)) v_.z = 1;
    clamp();
}

void Zoom::zoom_at(double z, double dx, double dy) {
    if (!std::isfinite(z)) return;
    // Taken with the old view, before z and the corner change.
    double sx = to_screen_x(dx), sy = to_screen_y(dy);
    v_.z = std::clamp(z, 1.0, most_);
    v_.x = sx - dx / v_.z;
    v_.y = sy - dy / v_.z;
    clamp();
}

void Zoom::pan(double ddx, double ddy) {
    v_.x += ddx / v_.z;
    v_.y += ddy / v_.z;
    clamp();
}

void Zoom::show(double left, double top, double right, double bottom) {
    double vw = w / v_.z, vh = h / v_.z;
    // The rectangle's near edge first: where it is wider than the view, its start shows.
    if (right > v_.x + vw) v_.x = right - vw;
    if (left < v_.x) v_.x = left;
    if (bottom > v_.y + vh) v_.y = bottom - vh;
    if (top < v_.y) v_.y = top;
    clamp();
}

void Zoom::pinch_begin(double ax, double ay, double bx, double by) {
    double mx = (ax + bx) / 2, my = (ay + by) / 2;
    pinch_sx_ = to_screen_x(mx);
    pinch_sy_ = to_screen_y(my);
    pinch_z_ = v_.z;
    pinch_d_ = std::max(1.0, std::hypot(bx - ax, by - ay));
}

void Zoom::pinch_move(double ax, double ay, double bx, double by) {
    double mx = (ax + bx) / 2, my = (ay + by) / 2;
    double d = std::max(1.0, std::hypot(bx - ax, by - ay));
    // Scaled from the magnification at the start of the pinch, so clamped moves leave no error
    // behind.
    v_.z = std::clamp(pinch_z_ * d / pinch_d_, 1.0, most_);
    v_.x = pinch_sx_ - mx / v_.z;
    v_.y = pinch_sy_ - my / v_.z;
    clamp();
}

} // namespace host
