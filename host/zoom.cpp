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

namespace {
// The view's place along one axis: the display from margin before the letterbox to margin after it shows only the
// screen; where it is wider than the magnified screen, the screen stands in its middle.
double clamp_axis(double v, double size, double margin, double z) {
    double lo = margin / z, hi = size - (size + margin) / z;
    return lo <= hi ? std::clamp(v, lo, hi) : (lo + hi) / 2;
}
} // namespace

void Zoom::clamp() {
    v_.z = std::clamp(v_.z, 1.0, most_);
    if (!std::isfinite(v_.x)) v_.x = 0;
    if (!std::isfinite(v_.y)) v_.y = 0;
    v_.x = clamp_axis(v_.x, w, mx_, v_.z);
    v_.y = clamp_axis(v_.y, h, my_, v_.z);
}

void Zoom::margins(double mx, double my) {
    mx_ = std::isfinite(mx) ? std::max(0.0, mx) : 0;
    my_ = std::isfinite(my) ? std::max(0.0, my) : 0;
    clamp();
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
    // What the display shows, its margins included.
    double l = v_.x - mx_ / v_.z, t = v_.y - my_ / v_.z;
    double vw = (w + 2 * mx_) / v_.z, vh = (h + 2 * my_) / v_.z;
    // The rectangle's near edge first: where it is wider than the view, its start shows.
    if (right > l + vw) l = right - vw;
    if (left < l) l = left;
    if (bottom > t + vh) t = bottom - vh;
    if (top < t) t = top;
    v_.x = l + mx_ / v_.z;
    v_.y = t + my_ / v_.z;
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
