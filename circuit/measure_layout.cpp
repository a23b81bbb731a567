#include "circuit/measure_layout.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <tuple>

#include "circuit/models.h"
#include "circuit/network.h"
#include "circuit/parts.h"
#include "engine/house.h"
#include "shell/value_text.h"

namespace circuit {

namespace {

Box box_of(const Extent& e) { return {e.left, e.top, e.right, e.bottom}; }

// A box about a centre, turned a quarter as the horizontal pictures are: (x, y) -> (y, -x).
Box about(const Box& b, double cx, double cy, bool horizontal) {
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
        int x0 = std::clamp(static_cast<int>(std::floor(b.left / bin)) + 1, 0, nx - 1);
        int x1 = std::clamp(static_cast<int>(std::floor(b.right / bin)) + 1, 0, nx - 1);
        int y0 = std::clamp(static_cast<int>(std::floor(b.top / bin)) + 1, 0, ny - 1);
        int y1 = std::clamp(static_cast<int>(std::floor(b.bottom / bin)) + 1, 0, ny - 1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                for (int k : bins_[y * nx + x])
                    if (boxes_[k].overlaps(b)) return false;
        return true;
    }

    template <class F> void for_bins(const Box& b, F f) const {
        int x0 = std::clamp(static_cast<int>(std::floor(b.left / bin)) + 1, 0, nx - 1);
        int x1 = std::clamp(static_cast<int>(std::floor(b.right / bin)) + 1, 0, nx - 1);
        int y0 = std::clamp(static_cast<int>(std::floor(b.top / bin)) + 1, 0, ny - 1);
        int y1 = std::clamp(static_cast<int>(std::floor(b.bottom / bin)) + 1, 0, ny - 1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) f(y * nx + x);
    }

    // Each box in the bins the region reaches, once.
    template <class F> void each_near(const Box& region, F f) const {
        seen_.assign(boxes_.size(), false);
        for_bins(region, [&](int i) {
            for (int k : bins_[i])
                if (!seen_[k]) {
                    seen_[k] = true;
                    f(boxes_[k]);
                }
        });
    }

    // Emptied for the next layout, keeping what the bins hold room for.
    void clear() {
        boxes_.clear();
        for (auto& b : bins_) b.clear();
    }

private:
    std::vector<Box> boxes_;
    std::array<std::vector<int>, nx * ny> bins_;
    mutable std::vector<bool> seen_;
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
                out.push_back(about(reach[s], cx, cy, false));
                ++sides;
            }
        if (sides >= 3) out.push_back({cx - 7, cy - 7, cx + 7, cy + 7}); // the junction's dot
        return;
    }
    const ComponentKind* k = kinds[cell];
    if (!k) return;
    const bool h = code == k->horizontal_code;
    out.push_back(about({-3, -half, 3, half}, cx, cy, h)); // the leads
    out.push_back(about(box_of(k->body), cx, cy, h));
    if (!empty(box_of(k->plus))) out.push_back(about(box_of(k->plus), cx, cy, h));
    if (k->caption) {
        // the value's plate as the editor draws it: from just above its capitals to below the unit word
        auto& at = h ? k->horizontal_text : k->vertical_text;
        std::string value = part ? part->value : "";
        double w = std::max(width_of(value), width_of(k->unit));
        out.push_back({cx + at.dx - 3, cy + at.dy + 2, cx + at.dx + w + 3, cy + at.dy + 38});
    }
    if (part && part->arrows)
        for (double end : {-52.0, 52.0}) out.push_back(about({-10, end - 9, 10, end + 9}, cx, cy, h));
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

namespace {

bool same(const Box& a, const Box& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool before(const Box& a, const Box& b) {
    return std::tie(a.left, a.top, a.right, a.bottom) < std::tie(b.left, b.top, b.right, b.bottom);
}

Box joined(const Box& a, const Box& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// Whether the segment passes through the inside of the box (touching its edge is not crossing it).
bool crosses(double x1, double y1, double x2, double y2, const Box& b) {
    double t0 = 0, t1 = 1;
    auto clip = [&](double p, double q) { // keeps the t with p t < q
        if (p == 0) return q > 0;
        double r = q / p;
        if (p < 0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        return t0 < t1;
    };
    const double dx = x2 - x1, dy = y2 - y1;
    return clip(-dx, x1 - b.left) && clip(dx, b.right - x1) && clip(-dy, y1 - b.top) && clip(dy, b.bottom - y1);
}

// Of the places first + step i (i < n) along one axis, the run [a, b] whose extent of size meets [lo, hi): found by
// rounding, then checked place by place at its ends; empty when b < a.
void span(double first, double step, double size, double lo, double hi, int n, int& a, int& b) {
    auto meets = [&](int i) { return first + step * i < hi && lo < first + step * i + size; };
    // the index at or just below x / step, kept within the places (a cast rounds towards zero)
    auto index = [&](double x) { return static_cast<int>(std::clamp(x / step, -1.0, static_cast<double>(n))); };
    a = std::clamp(index(lo - size - first), 0, n - 1);
    b = std::clamp(index(hi - first) + 1, 0, n - 1);
    while (a <= b && !meets(a)) ++a;
    while (b >= a && !meets(b)) --b;
}

Box leader_box(const PlacedText& t) {
    return {std::min(t.lx1, t.lx2), std::min(t.ly1, t.ly2), std::max(t.lx1, t.lx2), std::max(t.ly1, t.ly2)};
}

// The places further off on a 10-pixel lattice about the part, nearest first (a step up or down counts half again
// as much as one aside), with the extent of the lattice's steps up to each of them.
struct Lattice {
    static constexpr int nx = 45, ny = 41; // 220 pixels aside, 200 up and down
    struct Step {
        int i, j;                       // dx = 10 i - 220, dy = 10 j - 200
        int min_i, max_i, min_j, max_j; // over this step and every one before it
    };
    std::vector<Step> steps;
};

const Lattice& far_lattice() {
    static const Lattice lattice = [] {
        Lattice l;
        for (int j = 0; j < Lattice::ny; ++j)
            for (int i = 0; i < Lattice::nx; ++i) l.steps.push_back({i, j, i, i, j, j});
        std::stable_sort(l.steps.begin(), l.steps.end(), [](auto& a, auto& b) {
            auto d = [](const Lattice::Step& s) { return std::hypot(10.0 * s.i - 220, 1.5 * (10.0 * s.j - 200)); };
            return d(a) < d(b);
        });
        for (std::size_t k = 1; k < l.steps.size(); ++k) {
            auto& s = l.steps[k];
            auto& p = l.steps[k - 1];
            s.min_i = std::min(s.i, p.min_i), s.max_i = std::max(s.i, p.max_i);
            s.min_j = std::min(s.j, p.min_j), s.max_j = std::max(s.j, p.max_j);
        }
        return l;
    }();
    return lattice;
}

// What one text asks for: its part and the shapes it may take, in the order they are tried.
struct Request {
    int cell = 0;
    PlacedText::What what = PlacedText::What::name;
    const ComponentKind* kind = nullptr;
    bool horizontal = false;
    std::vector<Shape> shapes;
    bool operator==(const Request& o) const {
        if (cell != o.cell || what != o.what || kind != o.kind || horizontal != o.horizontal ||
            shapes.size() != o.shapes.size())
            return false;
        for (std::size_t k = 0; k < shapes.size(); ++k)
            if (shapes[k].lines != o.shapes[k].lines) return false;
        return true;
    }
};

// Where a text went and every place its search looked at on the way: the text stands as it did while nothing that
// was in that region went away and nothing new came onto it or its leader.
struct Outcome {
    bool placed = false;
    PlacedText text;
    bool everywhere = false; // no room found: the search looked everywhere
    Box hull;
};

Outcome place(const Request& r, const std::vector<int>& part_cells, const Room& room,
              const std::vector<const PlacedText*>& placed);

} // namespace

struct ReadingLayout::Memo {
    std::vector<Request> requests;
    std::vector<Outcome> outcomes;
    std::vector<Box> fixed; // the drawn boxes and those kept clear, in order
    std::vector<int> cells; // of the parts, in order: which part a text stands nearest to
    bool valid = false;
};

ReadingLayout::ReadingLayout() : memo_(std::make_unique<Memo>()) {}
ReadingLayout::~ReadingLayout() = default;
ReadingLayout::ReadingLayout(ReadingLayout&&) noexcept = default;
ReadingLayout& ReadingLayout::operator=(ReadingLayout&&) noexcept = default;

const std::vector<PlacedText>& ReadingLayout::update(const Table& feld,
                                                     const std::array<const ComponentKind*, cells + 1>& kinds,
                                                     const std::vector<LayoutPart>& parts,
                                                     const std::vector<Box>& keep_clear) {
    Memo& memo = *memo_;
    // what stands drawn, and what each text asks for: every name, then every current, then every voltage
    std::array<const LayoutPart*, cells + 1> by_cell{};
    for (auto& p : parts)
        if (p.cell >= 1 && p.cell <= cells) by_cell[p.cell] = &p;
    std::vector<Box> fixed;
    for (int c = 1; c <= cells; ++c) drawn_boxes(feld, kinds, by_cell[c], c, fixed);
    fixed.insert(fixed.end(), keep_clear.begin(), keep_clear.end());
    std::vector<int> part_cells;
    for (auto& p : parts) part_cells.push_back(p.cell);
    std::vector<Request> requests;
    auto ask = [&](const LayoutPart& p, PlacedText::What what, std::vector<Shape> shapes) {
        requests.push_back({p.cell, what, p.kind, p.horizontal, std::move(shapes)});
    };
    for (auto& p : parts)
        if (!p.name.empty()) ask(p, PlacedText::What::name, {shape_of({p.name})});
    for (int k = 0; k < 2; ++k)
        for (auto& p : parts) {
            const std::string& number = k == 0 ? p.current : p.voltage;
            if (number.empty()) continue;
            const char* unit = k == 0 ? "Ampere" : "Volt";
            auto what = k == 0 ? PlacedText::What::current : PlacedText::What::voltage;
            auto slash = number.find('/'); // "blocks/sperrt"
            if (slash != std::string::npos)
                ask(p, what, {shape_of({number}), shape_of({number.substr(0, slash + 1), number.substr(slash + 1)})});
            else
                ask(p, what, {shape_of({number, unit}), shape_of({number + " " + unit})});
        }

    // what went away from the screen and what came onto it since the last layout, as boxes
    bool whole = !memo.valid || part_cells != memo.cells || requests.size() != memo.requests.size();
    for (std::size_t i = 0; !whole && i < requests.size(); ++i)
        whole = requests[i].cell != memo.requests[i].cell || requests[i].what != memo.requests[i].what;
    std::vector<Box> gone, came;
    if (!whole) {
        // drawn in the same order, so that what is drawn as before compares box by box
        bool as_before =
            fixed.size() == memo.fixed.size() && std::equal(fixed.begin(), fixed.end(), memo.fixed.begin(), same);
        if (!as_before) {
            auto was = memo.fixed, now = fixed;
            std::sort(was.begin(), was.end(), before);
            std::sort(now.begin(), now.end(), before);
            std::set_difference(was.begin(), was.end(), now.begin(), now.end(), std::back_inserter(gone), before);
            std::set_difference(now.begin(), now.end(), was.begin(), was.end(), std::back_inserter(came), before);
        }
        bool asked_anew = false;
        for (std::size_t i = 0; i < requests.size() && !asked_anew; ++i)
            asked_anew = !(requests[i] == memo.requests[i]);
        if (gone.empty() && came.empty() && !asked_anew) {
            replaced_ = 0;
            return texts_;
        }
    }

    static thread_local Room room; // reused: its bins keep their room from frame to frame
    room.clear();
    for (auto& b : fixed) room.add(b);
    std::vector<const PlacedText*> placed; // so far, in order
    std::vector<Outcome> outcomes(requests.size());
    auto any_overlaps = [](const Box& b, const std::vector<Box>& those) {
        return std::any_of(those.begin(), those.end(), [&](const Box& o) { return o.overlaps(b); });
    };
    replaced_ = 0;
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const Outcome* old = whole ? nullptr : &memo.outcomes[i];
        bool again = !old || !(requests[i] == memo.requests[i]);
        if (!again && old->placed)
            again =
                any_overlaps(old->text.box, came) || (old->text.leader && any_overlaps(leader_box(old->text), came));
        if (!again) again = old->everywhere ? !gone.empty() : any_overlaps(old->hull, gone);
        if (again) {
            outcomes[i] = place(requests[i], part_cells, room, placed);
            ++replaced_;
            if (old) {
                const Outcome& now = outcomes[i];
                bool moved =
                    old->placed != now.placed ||
                    (now.placed && (!same(old->text.box, now.text.box) || old->text.leader != now.text.leader ||
                                    !same(leader_box(old->text), leader_box(now.text))));
                if (moved && old->placed) {
                    gone.push_back(old->text.box);
                    if (old->text.leader) gone.push_back(leader_box(old->text));
                }
                if (moved && now.placed) {
                    came.push_back(now.text.box);
                    if (now.text.leader) came.push_back(leader_box(now.text));
                }
            }
        } else {
            outcomes[i] = *old;
        }
        if (outcomes[i].placed) {
            room.add(outcomes[i].text.box);
            placed.push_back(&outcomes[i].text);
        }
    }
    texts_.clear();
    for (auto& o : outcomes)
        if (o.placed) texts_.push_back(o.text);
    memo.requests = std::move(requests);
    memo.outcomes = std::move(outcomes);
    memo.fixed = std::move(fixed);
    memo.cells = std::move(part_cells);
    memo.valid = true;
    return texts_;
}

namespace {

Outcome place(const Request& r, const std::vector<int>& part_cells, const Room& room,
              const std::vector<const PlacedText*>& placed) {
    Outcome out;
    const double cx = centre_x(r.cell), cy = centre_y(r.cell);
    const Box body = about(r.kind ? box_of(r.kind->body) : Box{-10, -10, 10, 10}, cx, cy, r.horizontal);
    const Box inside{grid_left + 3, grid_top + 3, grid_right - 3, grid_bottom - 3};
    auto crossed_by_a_leader = [&](const Box& b) {
        for (auto* t : placed)
            if (t->leader && crosses(t->lx1, t->ly1, t->lx2, t->ly2, b)) return true;
        return false;
    };
    auto inside_grid = [&](const Box& b) {
        return b.left >= inside.left && b.right <= inside.right && b.top >= inside.top && b.bottom <= inside.bottom;
    };
    // a text nearer another part than its own is tied to its own by a leader line
    auto nearest_is_own = [&](const Box& b) {
        double mx = (b.left + b.right) / 2, my = (b.top + b.bottom) / 2;
        double own = std::hypot(mx - cx, my - cy);
        for (int q : part_cells)
            if (q != r.cell && std::hypot(mx - centre_x(q), my - centre_y(q)) < own - 4) return false;
        return true;
    };
    // the text at a place that fits, with its leader when it needs one; false where that leader would cross a text
    auto take = [&](const Box& b, const Shape& s, bool far) {
        const Box own{cx - 70, cy - 70, cx + 70, cy + 70};
        PlacedText t;
        t.cell = r.cell;
        t.what = r.what;
        t.x = b.left + margin;
        t.y = b.top + margin - 2;
        t.box = b;
        if ((far && !b.overlaps(own)) || !nearest_is_own(b)) {
            // from the text's nearest edge to the body's
            t.leader = true;
            t.lx1 = std::clamp(cx, b.left, b.right);
            t.ly1 = std::clamp(cy, b.top, b.bottom);
            t.lx2 = std::clamp(t.lx1, body.left, body.right);
            t.ly2 = std::clamp(t.ly1, body.top, body.bottom);
            for (auto* o : placed)
                if (crosses(t.lx1, t.ly1, t.lx2, t.ly2, o->box)) return false;
        }
        t.lines = s.lines;
        out.placed = true;
        out.text = std::move(t);
        return true;
    };

    // the places beside the part lie in rows: each shape at four places across it (beside the body or beside the
    // lead, on either side), every 8 pixels along it; a taken box covers a run of each row it meets
    struct Row {
        const Shape* shape;
        double across, first; // the box's edge across the part; the along edge of its first place
        double across_size, along_size;
        int n;
    };
    struct Candidate {
        double cost;
        int row, m;
    };
    static thread_local std::vector<Row> rows;
    static thread_local std::vector<Candidate> candidates;
    static thread_local std::vector<char> covered;
    rows.clear();
    candidates.clear();
    const double centre_along = r.horizontal ? cx : cy;
    Box region = body;
    for (auto& s : r.shapes) {
        double across_size = r.horizontal ? s.h : s.w, along_size = r.horizontal ? s.w : s.h;
        double lo = r.horizontal ? body.top : body.left, hi = r.horizontal ? body.bottom : body.right;
        double mid = r.horizontal ? cy : cx;
        const int n = static_cast<int>(std::floor((124 - along_size + 0.5) / 8)) + 1;
        if (n <= 0) continue;
        for (double a : {hi + 3, mid + 5, lo - 3 - across_size, mid - 5 - across_size}) {
            Row row{&s, std::round(a), centre_along - 62, across_size, along_size, n}; // whole pixels
            double l = r.horizontal ? row.first : row.across, t = r.horizontal ? row.across : row.first;
            region = joined(region, {l, t, l + s.w + (r.horizontal ? 8.0 * (n - 1) : 0),
                                     t + s.h + (r.horizontal ? 0 : 8.0 * (n - 1))});
            for (int m = 0; m < n; ++m) {
                double b = row.first + 8.0 * m;
                double dx = (r.horizontal ? b : row.across) + s.w / 2 - cx;
                double dy = (r.horizontal ? row.across : b) + s.h / 2 - cy;
                // a name beside the body's middle, readings nearest first, a stacked block before a long line
                double off = r.horizontal ? dy : dx, run = r.horizontal ? dx : dy;
                double cost = r.what == PlacedText::What::name ? std::sqrt(off * off + 4 * run * run)
                                                               : std::sqrt(dx * dx + dy * dy) + 0.002 * s.w * s.h;
                candidates.push_back({cost, static_cast<int>(rows.size()), m});
            }
            rows.push_back(row);
        }
    }
    covered.assign(candidates.size(), 0);
    std::vector<int> start(rows.size() + 1, 0);
    for (std::size_t k = 0; k < rows.size(); ++k) start[k + 1] = start[k] + rows[k].n;
    room.each_near(region, [&](const Box& o) {
        const double o_across_lo = r.horizontal ? o.top : o.left, o_across_hi = r.horizontal ? o.bottom : o.right;
        const double o_along_lo = r.horizontal ? o.left : o.top, o_along_hi = r.horizontal ? o.right : o.bottom;
        for (std::size_t k = 0; k < rows.size(); ++k) {
            const Row& row = rows[k];
            if (!(row.across < o_across_hi && o_across_lo < row.across + row.across_size)) continue;
            if (!(row.first < o_along_hi && o_along_lo < row.first + 8.0 * (row.n - 1) + row.along_size)) continue;
            int m0, m1;
            span(row.first, 8, row.along_size, o_along_lo, o_along_hi, row.n, m0, m1);
            for (int m = m0; m <= m1; ++m) covered[start[k] + m] = 1;
        }
    });
    auto box_of_candidate = [&](const Candidate& c) {
        const Row& row = rows[c.row];
        double b = row.first + 8.0 * c.m;
        double l = r.horizontal ? b : row.across, t = r.horizontal ? row.across : b;
        return Box{l, t, l + row.shape->w, t + row.shape->h};
    };
    // nearest first, taken off a heap: about half are looked at before one fits
    auto further = [](const Candidate& a, const Candidate& b) { return a.cost > b.cost; };
    std::make_heap(candidates.begin(), candidates.end(), further);
    Box seen = body;
    for (auto end = candidates.end(); end != candidates.begin(); --end) {
        std::pop_heap(candidates.begin(), end, further);
        const Candidate& c = *(end - 1);
        Box b = box_of_candidate(c);
        seen = joined(seen, b);
        if (covered[start[c.row] + c.m] || !inside_grid(b) || crossed_by_a_leader(b)) continue;
        if (take(b, *rows[c.row].shape, false)) {
            out.hull = seen;
            return out;
        }
    }

    // no room beside it: further off on the lattice, nearest first, with a leader line. Each shape's lattice is
    // marked where a taken box covers it, box by box, so each place costs a look-up rather than a search.
    const Lattice& lattice = far_lattice();
    struct Grid {
        double left0, top0;
        std::vector<char> blocked;
    };
    static thread_local std::vector<Grid> grids;
    grids.resize(r.shapes.size());
    for (std::size_t k = 0; k < r.shapes.size(); ++k) {
        const Shape& s = r.shapes[k];
        Grid& g = grids[k];
        g.left0 = std::round(cx - s.w / 2) - 220;
        g.top0 = std::round(cy - s.h / 2) - 200;
        g.blocked.assign(Lattice::nx * Lattice::ny, 0);
        // outside the grid's border
        for (int i = 0; i < Lattice::nx; ++i)
            if (g.left0 + 10.0 * i < inside.left || g.left0 + 10.0 * i + s.w > inside.right)
                for (int j = 0; j < Lattice::ny; ++j) g.blocked[j * Lattice::nx + i] = 1;
        for (int j = 0; j < Lattice::ny; ++j)
            if (g.top0 + 10.0 * j < inside.top || g.top0 + 10.0 * j + s.h > inside.bottom)
                for (int i = 0; i < Lattice::nx; ++i) g.blocked[j * Lattice::nx + i] = 1;
    }
    // the lattice's steps as far as `last`, each shape's places marked where a taken box covers them within the
    // steps' extent; the nearest places usually fit, so the lattice is marked outwards in a few rounds
    auto mark = [&](const Lattice::Step& last) {
        for (std::size_t k = 0; k < r.shapes.size(); ++k) {
            const Shape& s = r.shapes[k];
            Grid& g = grids[k];
            const Box reach{g.left0 + 10.0 * last.min_i, g.top0 + 10.0 * last.min_j, g.left0 + 10.0 * last.max_i + s.w,
                            g.top0 + 10.0 * last.max_j + s.h};
            room.each_near(reach, [&](const Box& o) {
                if (!o.overlaps(reach)) return;
                int i0, i1, j0, j1;
                span(g.left0, 10, s.w, o.left, o.right, Lattice::nx, i0, i1);
                span(g.top0, 10, s.h, o.top, o.bottom, Lattice::ny, j0, j1);
                i0 = std::max(i0, last.min_i), i1 = std::min(i1, last.max_i);
                j0 = std::max(j0, last.min_j), j1 = std::min(j1, last.max_j);
                for (int j = j0; j <= j1; ++j)
                    for (int i = i0; i <= i1; ++i) g.blocked[j * Lattice::nx + i] = 1;
            });
        }
    };
    auto lattice_hull = [&](const Lattice::Step& st) {
        Box h = seen;
        for (std::size_t k = 0; k < r.shapes.size(); ++k)
            h = joined(h, {grids[k].left0 + 10.0 * st.min_i, grids[k].top0 + 10.0 * st.min_j,
                           grids[k].left0 + 10.0 * st.max_i + r.shapes[k].w,
                           grids[k].top0 + 10.0 * st.max_j + r.shapes[k].h});
        return h;
    };
    const std::size_t steps = lattice.steps.size();
    for (std::size_t from = 0, to = std::min<std::size_t>(128, steps); from < steps;
         from = to, to = std::min(steps, to * 4)) {
        mark(lattice.steps[to - 1]);
        for (std::size_t n = from; n < to; ++n) {
            const Lattice::Step& st = lattice.steps[n];
            for (std::size_t k = 0; k < r.shapes.size(); ++k) {
                if (grids[k].blocked[st.j * Lattice::nx + st.i]) continue;
                const double l = grids[k].left0 + 10.0 * st.i, t = grids[k].top0 + 10.0 * st.j;
                Box b{l, t, l + r.shapes[k].w, t + r.shapes[k].h};
                if (!crossed_by_a_leader(b) && take(b, r.shapes[k], true)) {
                    out.hull = lattice_hull(st);
                    return out;
                }
            }
        }
    }
    out.everywhere = true;
    return out;
}

} // namespace

std::vector<PlacedText> lay_out_readings(const Table& feld, const std::array<const ComponentKind*, cells + 1>& kinds,
                                         const std::vector<LayoutPart>& parts, const std::vector<Box>& keep_clear) {
    ReadingLayout layout;
    return layout.update(feld, kinds, parts, keep_clear);
}

} // namespace circuit
