#include "logic/panel_place.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace logic {

namespace {

constexpr double grid = 16; // the places tried, this far apart

bool inside_room(const Rect& r) {
    const Rect& m = panel_room;
    return r.x >= m.x - 0.5 && r.y >= m.y - 0.5 && r.x + r.w <= m.x + m.w + 0.5 && r.y + r.h <= m.y + m.h + 0.5;
}

} // namespace

bool crosses(const Rect& r, const Segment& s) {
    // Liang-Barsky clipping
    double t0 = 0, t1 = 1, dx = s.x2 - s.x1, dy = s.y2 - s.y1;
    auto clip = [&](double p, double q) {
        if (p == 0) return q >= 0;
        double t = q / p;
        if (p < 0) {
            if (t > t1) return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0) return false;
            t1 = std::min(t1, t);
        }
        return true;
    };
    return clip(-dx, s.x1 - r.x) && clip(dx, r.x + r.w - s.x1) && clip(-dy, s.y1 - r.y) && clip(dy, r.y + r.h - s.y1) &&
           t0 <= t1;
}

double hidden_share(const std::vector<Rect>& parts, const Rect& r) {
    double share = 0;
    for (auto& p : parts) {
        double w = std::min(p.x + p.w, r.x + r.w) - std::max(p.x, r.x);
        double h = std::min(p.y + p.h, r.y + r.h) - std::max(p.y, r.y);
        if (w > 0 && h > 0 && p.w > 0 && p.h > 0) share += (w * h) / (p.w * p.h);
    }
    return share;
}

bool find_place(const Obstacles& o, double w, double h, double& right, double& top, bool clear_only) {
    double best = std::numeric_limits<double>::infinity(), best_r = right, best_t = top;
    auto consider = [&](double r, double t) {
        Rect c{r - w, t, w, h};
        if (!inside_room(c)) return;
        double hidden = hidden_share(o.parts, c);
        if (clear_only && hidden > 0) return;
        // a tenth of a part hidden weighs more than every wire crossed and any way to go
        double cost = hidden * 1e7;
        if (cost >= best) return;
        cost += std::hypot(r - right, t - top);
        for (auto& wi : o.wires)
            if (crosses(c, wi)) cost += 4000;
        if (cost < best) {
            best = cost;
            best_r = r;
            best_t = t;
        }
    };
    consider(right, top);
    const Rect& m = panel_room;
    for (double r = m.x + w; r <= m.x + m.w + 0.5; r += grid)
        for (double t = m.y; t + h <= m.y + m.h + 0.5; t += grid) consider(r, t);
    // the room's own right and bottom edges, which the lattice may step over
    for (double t = m.y; t + h <= m.y + m.h + 0.5; t += grid) consider(m.x + m.w, t);
    for (double r = m.x + w; r <= m.x + m.w + 0.5; r += grid) consider(r, m.y + m.h - h);
    consider(m.x + m.w, m.y + m.h - h);
    if (!std::isfinite(best)) return false;
    right = best_r;
    top = best_t;
    return true;
}

} // namespace logic
