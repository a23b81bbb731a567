// The magnified view of the screen: from the whole screen (1x) to 3x, moved over it. Positions on the display are
// turned into screen positions here, before any element sees them, so every tool works unchanged inside the view.
#pragma once

namespace host {

// The screen shown z times magnified, with the screen point (x, y) at the display's top-left corner. Display and
// screen points are both logical (1280 x 768 for the whole screen, before the view of a larger screen is added).
struct ZoomView {
    double z = 1, x = 0, y = 0;
    bool operator==(const ZoomView&) const = default;
};

// The magnification at which the smallest target of the house (44 logical px: buttons, handles, the strip's items)
// is the 44 CSS px a finger needs, on a display of css_per_logical CSS px per logical px; from 1 to 3.
double finger_zoom(double css_per_logical);

class Zoom {
public:
    static constexpr double most = 3;
    // One Ctrl+wheel step or Ctrl +/-.
    static constexpr double step = 1.25;

    const ZoomView& view() const { return v_; }
    bool zoomed() const { return v_.z > 1; }
    // The display's own limit (a display of many pixels magnifies less); the view follows at once.
    void limit(double most_z);
    // The display's room beyond the letterboxed screen on each side, in logical px (a phone's long side): once
    // magnified, the view spreads over it, so the whole display shows the screen with no bars; the whole screen at
    // 1x stays letterboxed.
    void margins(double mx, double my);

    double to_screen_x(double dx) const { return v_.x + dx / v_.z; }
    double to_screen_y(double dy) const { return v_.y + dy / v_.z; }
    double to_display_x(double sx) const { return (sx - v_.x) * v_.z; }
    double to_display_y(double sy) const { return (sy - v_.y) * v_.z; }

    // z times magnified, the screen point under the display point (dx, dy) staying under it.
    void zoom_at(double z, double dx, double dy);
    // The view moved by (ddx, ddy) display units: content moves the other way.
    void pan(double ddx, double ddy);
    // Moves the view just enough to show the screen rectangle, as much of it as fits.
    void show(double left, double top, double right, double bottom);
    void whole() { v_ = {}; }
    void set(const ZoomView& v);

    // Two fingers on the display: the screen point under their middle stays under their middle, and the view
    // grows and shrinks with their distance.
    void pinch_begin(double ax, double ay, double bx, double by);
    void pinch_move(double ax, double ay, double bx, double by);

private:
    void clamp();

    ZoomView v_;
    double most_ = most;
    double mx_ = 0, my_ = 0;
    double pinch_sx_ = 0, pinch_sy_ = 0, pinch_z_ = 1, pinch_d_ = 1;
};

} // namespace host
