/*
 * Looks for the panel's place among the circuit's parts, its wires and the screen's other
 * controls. panel_obstacles gathers these as boxes and segments, and choose_place then tries the
 * wide and the narrow form on them through find_place, first for a free place and then for the one
 * hiding least. Places are passed as the top-right corner, so both forms are measured from the
 * same point.
 */
#include "logic/panel_place.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "logic/elements.h"
#include "logic/globals.h"
#include "logic/practice.h"

namespace logic {

namespace {

constexpr double grid = 16; // the places tried, this far apart

// Half a pixel of slack keeps a place exactly on the room's edge from failing by rounding.
bool inside_room(const Rect& r) {
    const Rect& m = panel_room;
    return r.x >= m.x - 0.5 && r.y >= m.y - 0.5 && r.x + r.w <= m.x + m.w + 0.5 && r.y + r.h <= m.y + m.h + 0.5;
}

} // namespace

bool crosses(const Rect& r, const Segment& s) {
    // Liang-Barsky clipping
    double t0 = 0, t1 = 1, dx = s.x2 - s.x1, dy = s.y2 - s.y1;
    // t0..t1 is the stretch of the segment still inside the edges clipped so far. With r from x =
    // 10 to 20 and a level segment from x = 0 to 40 at a height within r, the left edge gives t0 =
    // 0.25 and the right edge t1 = 0.5, so it crosses. p is 0 for a segment parallel to the edge,
    // where q alone tells the side.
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

// The sum of each part's hidden fraction, not an area, so it can exceed 1: a part of 100 by 80
// covered over 50 by 40 adds 0.25. Parts without a size are skipped, which also avoids dividing by
// zero.
double hidden_share(const std::vector<Rect>& parts, const Rect& r) {
    double share = 0;
    for (auto& p : parts) {
        double w = std::min(p.x + p.w, r.x + r.w) - std::max(p.x, r.x);
        double h = std::min(p.y + p.h, r.y + r.h) - std::max(p.y, r.y);
        if (w > 0 && h > 0 && p.w > 0 && p.h > 0) share += (w * h) / (p.w * p.h);
    }
    return share;
}

// right and top come in as the place to stay near and go out as the one found; on false they are
// untouched. With clear_only off, it fails only when no place tried fits in the room.
bool find_place(const Obstacles& o, double w, double h, double& right, double& top, bool clear_only) {
    const double from_r = right, from_t = top;
    double best = std::numeric_limits<double>::infinity(), best_r = right, best_t = top;
    auto consider = [&](double r, double t) {
        Rect c{r - w, t, w, h};
        if (!inside_room(c)) return;
        double cost = std::hypot(r - from_r, t - from_t);
        if (clear_only) {
            for (auto& p : o.parts)
                if (p.overlaps(c)) return;
        } else {
            // a tenth of a part hidden weighs more than every wire crossed and any way to go
            cost += hidden_share(o.parts, c) * 1e7;
        }
        // The cost can only grow from here, so wires are tested only while this place can still
        // win. On a tie the earlier place stays.
        if (cost >= best) return;
        for (auto& wi : o.wires)
            if (crosses(c, wi) && (cost += 4000) >= best) return;
        best = cost;
        best_r = r;
        best_t = t;
    };
    // Where it stands first; then a lattice over the room with the room's own right and bottom edges, which the
    // lattice may step over. Among the parts, the lattice is coarser and the best of it is then looked at closely:
    // the share hidden changes smoothly from place to place.
    const Rect& m = panel_room;
    const double step = clear_only ? grid : 2 * grid;
    consider(from_r, from_t);
    for (double r = m.x + w; r <= m.x + m.w + 0.5; r += step)
        for (double t = m.y; t + h <= m.y + m.h + 0.5; t += step) consider(r, t);
    for (double t = m.y; t + h <= m.y + m.h + 0.5; t += step) consider(m.x + m.w, t);
    for (double r = m.x + w; r <= m.x + m.w + 0.5; r += step) consider(r, m.y + m.h - h);
    consider(m.x + m.w, m.y + m.h - h);
    if (!std::isfinite(best)) return false;
    if (!clear_only) {
        // Copied first, because consider moves best_r and best_t during the loops. Steps of 8 up
        // to 32 either way give 81 places around the best one.
        const double r0 = best_r, t0 = best_t;
        for (double dr = -step; dr <= step; dr += grid / 2)
            for (double dt = -step; dt <= step; dt += grid / 2) consider(r0 + dr, t0 + dt);
    }
    right = best_r;
    top = best_t;
    return true;
}

// A free place for the narrow form beats a wide one that hides something. If neither form fits in
// the room, the given place comes back as wide.
Placed choose_place(const Obstacles& o, Size wide, Size narrow, double right, double top) {
    for (bool slim : {false, true}) {
        Size b = slim ? narrow : wide;
        double r = right, t = top;
        if (find_place(o, b.w, b.h, r, t, true)) return {r, t, slim};
    }
    Placed best{right, top, false};
    double least = std::numeric_limits<double>::infinity();
    for (bool slim : {false, true}) {
        Size b = slim ? narrow : wide;
        double r = right, t = top;
        if (!find_place(o, b.w, b.h, r, t, false)) continue;
        double hidden = hidden_share(o.parts, {r - b.w, t, b.w, b.h});
        // The margin lets the wide form, tried first, win when both hide equally much.
        if (hidden < least - 1e-9) {
            least = hidden;
            best = {r, t, slim};
        }
    }
    return best;
}

// part_boxes receives the circuit's parts alone, while the result's parts also hold the other
// things to avoid. held tells the caller that a drag is under way, during which it doesn't look
// for a better place.
Obstacles panel_obstacles(engine::World& w, const engine::Element* panel, std::vector<Rect>& part_boxes, bool& held) {
    auto& g = globals(w);
    auto& in = w.input();
    Obstacles o;
    part_boxes.clear();
    held = g.connection > 0;
    for (auto& e : w.elements()) {
        if (e->removed()) continue;
        if (auto* obj = dynamic_cast<const LogicObject*>(e.get())) {
            part_boxes.push_back(part_box(obj->x, obj->y));
            if (obj->press.status == 1) held = true;
            int self = static_cast<int>(obj->selfindex);
            for (double src : {g.logicobjectinput1[self], g.logicobjectinput2[self]})
                if (int k = static_cast<int>(src); k >= 1 && k <= slots)
                    o.wires.push_back({obj->x - 52, obj->y, g.logicobjectx[k] + 50, g.logicobjecty[k] - 3});
        } else if (auto* item = dynamic_cast<const PaletteItem*>(e.get())) {
            if (item->status == 1) held = true;
        } else if (auto* cut = dynamic_cast<const CutTool*>(e.get())) {
            if (cut->status == 1) held = true;
        } else if (e->takes_focus() && e->visible && e.get() != panel) {
            // a button of the screen, wherever a layout puts it
            auto size = e->picture_size();
            if (size.w > 0) o.parts.push_back({e->x - size.w / 2 - 4, e->y - size.h / 2 - 4, size.w + 8, size.h + 8});
        } else if (e->kind() == "practicecard" && e->visible) {
            auto& p = practice_screen().place; // the card stands by its top-left corner
            o.parts.push_back({p.card_x - 4, p.card_y - 4, p.card_w + 8, p.card_h + 8});
        } else if (auto* note = dynamic_cast<const LimitNote*>(e.get()); note && note->frames_left > 0) {
            o.parts.push_back({note->x - 360, note->y - 20, 720, 40}); // the note on the limit of 36, while it shows
        }
    }
    o.parts.insert(o.parts.end(), part_boxes.begin(), part_boxes.end());
    // Keeps a square around the pointer free while something is dragged, unless the pointer is
    // well above the room.
    if (held && in.y() > panel_room.y - 64) o.parts.push_back({in.x() - 68, in.y() - 68, 136, 136});
    return o;
}

} // namespace logic
