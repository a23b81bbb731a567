#include "circuit/measure_layout.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "circuit/network.h"
#include "circuit/parts.h"
#include "engine/house.h"
#include "shell/value_text.h"

namespace circuit {

namespace {

// The ink of each kind's vertical picture about its centre, with the stroke's half width: the body between the
// leads, and the + mark of a supply (none: an empty box). A horizontal picture is the vertical one turned a quarter.
struct Ink {
    const char* kind;
    Box body, plus;
};

constexpr Ink inks[] = {
    {"Supply", {-28, -11, 28, 13}, {-40, -30, -24, -14}},
    {"Supply2", {-27, -27, 27, 27}, {-32, -46, -16, -30}},
    {"Widerstand", {-14, -32, 14, 32}, {}},
    {"capacitor", {-26, -10, 26, 10}, {}},
    {"coil", {-3, -34, 10, 34}, {}},
    {"fuseob", {-13, -32, 13, 32}, {}},
    {"lamp", {-27, -27, 27, 27}, {}},
    {"switchob", {-26, -24, 3, 28}, {}},
    {"diod1", {-24, -20, 24, 20}, {}},
    {"diod2", {-24, -20, 24, 20}, {}},
};

const Ink* ink_of(const ComponentKind* k) {
    if (!k) return nullptr;
    for (auto& i : inks)
        if (std::string_view(k->kind) == i.kind) return &i;
    return nullptr;
}

// A box about a centre, turned a quarter as the horizontal pictures are: (x, y) -> (y, -x).
Box placed(const Box& b, double cx, double cy, bool horizontal) {
    if (horizontal) return {cx + b.top, cy - b.right, cx + b.bottom, cy - b.left};
    return {cx + b.left, cy + b.top, cx + b.right, cy + b.bottom};
}

bool empty(const Box& b) { return b.right <= b.left || b.bottom <= b.top; }

// Whether a cell's occupant has a lead ending on its side facing `side` (-1 left, +1 right), by its code alone: a
// horizontal component, or a wire piece whose shape reaches that side. The editor's corner leads follow this.
bool lead_on_side(double code, int side) {
    const int c = static_cast<int>(code);
    if (c == 2 || c == 11 || c == 21 || c == 31 || c == 41) return true;
    return c >= 100 && c <= 110 && has_lead(code, nullptr, side < 0 ? left : right);
}

constexpr double label_line = 15; // a number above its unit word, as the values stand
constexpr double margin = 2;

double width_of(const std::string& s) { return shell::estimated_text_width(s, engine::Font::label); }

// Boxes kept in bins of the screen, so that a test looks only at the boxes near it.
class Room {
public:
    static constexpr int bin = 32, nx = 42, ny = 26;
    void add(const Box& b) {
        int k = static_cast<int>(boxes_.size());
        boxes_.push_back(b);
        for_bins(b, [&](int i) { bins_[i].push_back(k); });
    }
    bool free(const Box& b) const {
        bool hit = false;
        for_bins(b, [&](int i) {
            for (int k : bins_[i]) hit = hit || boxes_[k].overlaps(b);
        });
        return !hit;
    }

private:
    template <class F> void for_bins(const Box& b, F f) const {
        int x0 = std::clamp(static_cast<int>(std::floor(b.left / bin)) + 1, 0, nx - 1);
        int x1 = std::clamp(static_cast<int>(std::floor(b.right / bin)) + 1, 0, nx - 1);
        int y0 = std::clamp(static_cast<int>(std::floor(b.top / bin)) + 1, 0, ny - 1);
        int y1 = std::clamp(static_cast<int>(std::floor(b.bottom / bin)) + 1, 0, ny - 1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) f(y * nx + x);
    }
    std::vector<Box> boxes_;
    std::array<std::vector<int>, nx * ny> bins_;
};

struct Shape {
    std::vector<std::string> lines;
    double w = 0, h = 0; // of the ink box, margins included
};

Shape shape_of(std::vector<std::string> lines) {
    Shape s;
    for (auto& l : lines) s.w = std::max(s.w, width_of(l));
    s.w += 2 * margin;
    s.h = label_line * static_cast<double>(lines.size() - 1) + 17 + 2 * margin;
    s.lines = std::move(lines);
    return s;
}

} // namespace

Box text_box(double x, double y, const std::string& text) {
    return {x - margin, y + 2 - margin, x + width_of(text) + margin, y + 19 + margin};
}

void drawn_boxes(const Table& feld, const std::array<const ComponentKind*, cells + 1>& kinds, const LayoutPart* part,
                 int cell, std::vector<Box>& out) {
    const double cx = centre_x(cell), cy = centre_y(cell), half = cell_size / 2;
    const double code = feld[cell];
    if (code <= 0) return;
    if (code >= 100) {
        static constexpr Box reach[4] = {{-3, -64, 3, 3}, {-3, -3, 64, 3}, {-3, -3, 3, 64}, {-64, -3, 3, 3}};
        int sides = 0;
        for (int s = 0; s < 4; ++s)
            if (has_lead(code, nullptr, s)) {
                out.push_back(placed(reach[s], cx, cy, false));
                ++sides;
            }
        if (sides >= 3) out.push_back({cx - 7, cy - 7, cx + 7, cy + 7}); // the junction's dot
        return;
    }
    const ComponentKind* k = kinds[cell];
    const Ink* ink = ink_of(k);
    if (!k || !ink) return;
    const bool h = code == k->horizontal_code;
    out.push_back(placed({-3, -half, 3, half}, cx, cy, h)); // the leads
    out.push_back(placed(ink->body, cx, cy, h));
    if (!empty(ink->plus)) out.push_back(placed(ink->plus, cx, cy, h));
    if (k->caption) {
        // the value's plate as the editor draws it: from just above its capitals to below the unit word
        auto& at = h ? k->horizontal_text : k->vertical_text;
        std::string value = part ? part->value : "";
        double w = std::max(width_of(value), width_of(k->unit));
        out.push_back({cx + at.dx - 3, cy + at.dy + 2, cx + at.dx + w + 3, cy + at.dy + 38});
    }
    if (part && part->arrows)
        for (double end : {-52.0, 52.0}) out.push_back(placed({-10, end - 9, 10, end + 9}, cx, cy, h));
    if (h) return;
    // the corner leads of a vertical part whose end turns to a neighbour beside it: a curve through the quarter
    for (int vertical : {-1, +1}) {
        int end_neighbour = vertical < 0 ? above(cell) : below(cell);
        if (end_neighbour && feld[end_neighbour] > 0) continue;
        for (int side : {-1, +1}) {
            int beside = side < 0 ? left_of(cell) : right_of(cell);
            if (!beside || !lead_on_side(feld[beside], -side)) continue;
            // the curve leaves the end sideways and meets the neighbour's lead: four pieces, each with its box
            static constexpr double along[5][2] = {{0, 64}, {19, 54}, {32, 32}, {45, 10}, {64, 0}};
            for (int i = 0; i < 4; ++i) {
                double x1 = cx + side * along[i][0], x2 = cx + side * along[i + 1][0];
                double y1 = cy + vertical * along[i][1], y2 = cy + vertical * along[i + 1][1];
                out.push_back({std::min(x1, x2) - 3, std::min(y1, y2) - 3, std::max(x1, x2) + 3, std::max(y1, y2) + 3});
            }
        }
    }
}

std::vector<PlacedText> lay_out_readings(const Table& feld, const std::array<const ComponentKind*, cells + 1>& kinds,
                                         const std::vector<LayoutPart>& parts, const std::vector<Box>& keep_clear) {
    Room room;
    std::array<const LayoutPart*, cells + 1> by_cell{};
    for (auto& p : parts)
        if (p.cell >= 1 && p.cell <= cells) by_cell[p.cell] = &p;
    std::vector<Box> drawn;
    for (int c = 1; c <= cells; ++c) drawn_boxes(feld, kinds, by_cell[c], c, drawn);
    for (auto& b : drawn) room.add(b);
    for (auto& b : keep_clear) room.add(b);
    const Box inside{grid_left + 3, grid_top + 3, grid_right - 3, grid_bottom - 3};
    auto fits = [&](const Box& b) {
        return b.left >= inside.left && b.right <= inside.right && b.top >= inside.top && b.bottom <= inside.bottom &&
               room.free(b);
    };

    std::vector<PlacedText> out;
    struct Candidate {
        double cost, left, top;
        const Shape* shape;
    };
    std::vector<Candidate> candidates;
    auto place = [&](const LayoutPart& p, PlacedText::What what, const std::vector<Shape>& shapes) {
        const double cx = centre_x(p.cell), cy = centre_y(p.cell);
        const Ink* ink = ink_of(p.kind);
        const Box body = placed(ink ? ink->body : Box{-10, -10, 10, 10}, cx, cy, p.horizontal);
        candidates.clear();
        // beside the body or the lead, at the middle, just past the body's ends or at the cell's ends
        for (auto& s : shapes) {
            // across the part: beside the body or beside the lead, on either side; along it, every few pixels
            double across_size = p.horizontal ? s.h : s.w, along_size = p.horizontal ? s.w : s.h;
            double lo = p.horizontal ? body.top : body.left, hi = p.horizontal ? body.bottom : body.right;
            double mid = p.horizontal ? cy : cx, centre_along = p.horizontal ? cx : cy;
            const double across[] = {hi + 3, mid + 5, lo - 3 - across_size, mid - 5 - across_size};
            for (double a : across)
                for (double b = centre_along - 62; b <= centre_along + 62 - along_size + 0.5; b += 6) {
                    double l = p.horizontal ? b : a, t = p.horizontal ? a : b;
                    // a name beside the body's middle, readings nearest first, a stacked block before a long line
                    double dx = l + s.w / 2 - cx, dy = t + s.h / 2 - cy;
                    double off = p.horizontal ? dy : dx, run = p.horizontal ? dx : dy;
                    double cost = what == PlacedText::What::name ? std::hypot(off, 2 * run)
                                                                 : std::hypot(dx, dy) + 0.002 * s.w * s.h;
                    candidates.push_back({cost, l, t, &s});
                }
        }
        std::sort(candidates.begin(), candidates.end(),
                  [](const Candidate& a, const Candidate& b) { return a.cost < b.cost; });
        // a text nearer another part than its own is tied to its own by a leader line
        auto nearest_is_own = [&](const Box& b) {
            double mx = (b.left + b.right) / 2, my = (b.top + b.bottom) / 2;
            double own = std::hypot(mx - cx, my - cy);
            for (auto& q : parts)
                if (q.cell != p.cell && std::hypot(mx - centre_x(q.cell), my - centre_y(q.cell)) < own - 4)
                    return false;
            return true;
        };
        auto accept = [&](const Candidate& c, bool far) {
            Box b{c.left, c.top, c.left + c.shape->w, c.top + c.shape->h};
            const Box own{cx - 70, cy - 70, cx + 70, cy + 70};
            bool leader = (far && !b.overlaps(own)) || !nearest_is_own(b);
            PlacedText t;
            t.cell = p.cell;
            t.what = what;
            t.x = c.left + margin;
            t.y = c.top + margin - 2;
            t.lines = c.shape->lines;
            t.box = b;
            if (leader) {
                // from the text's nearest edge to the body's
                t.leader = true;
                t.lx1 = std::clamp(cx, t.box.left, t.box.right);
                t.ly1 = std::clamp(cy, t.box.top, t.box.bottom);
                t.lx2 = std::clamp(t.lx1, body.left, body.right);
                t.ly2 = std::clamp(t.ly1, body.top, body.bottom);
            }
            room.add(t.box);
            out.push_back(std::move(t));
        };
        for (auto& c : candidates)
            if (fits({c.left, c.top, c.left + c.shape->w, c.top + c.shape->h})) return accept(c, false);
        // no room beside it: further off, nearest first, with a leader line
        candidates.clear();
        for (auto& s : shapes)
            for (double dy = -200; dy <= 200; dy += 10)
                for (double dx = -220; dx <= 220; dx += 10) {
                    double l = cx + dx - s.w / 2, t = cy + dy - s.h / 2;
                    candidates.push_back({std::hypot(dx, dy * 1.5), l, t, &s});
                }
        std::sort(candidates.begin(), candidates.end(),
                  [](const Candidate& a, const Candidate& b) { return a.cost < b.cost; });
        for (auto& c : candidates)
            if (fits({c.left, c.top, c.left + c.shape->w, c.top + c.shape->h})) return accept(c, true);
    };

    for (auto& p : parts)
        if (!p.name.empty()) place(p, PlacedText::What::name, {shape_of({p.name})});
    for (int k = 0; k < 2; ++k)
        for (auto& p : parts) {
            const std::string& number = k == 0 ? p.current : p.voltage;
            if (number.empty()) continue;
            const char* unit = k == 0 ? "Ampere" : "Volt";
            auto what = k == 0 ? PlacedText::What::current : PlacedText::What::voltage;
            bool words = number.find('/') != std::string::npos; // "blocks/sperrt"
            if (words)
                place(p, what,
                      {shape_of({number}),
                       shape_of({number.substr(0, number.find('/') + 1), number.substr(number.find('/') + 1)})});
            else
                place(p, what, {shape_of({number, unit}), shape_of({number + " " + unit})});
        }
    return out;
}

} // namespace circuit
