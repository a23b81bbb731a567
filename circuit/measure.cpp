#include "circuit/measure.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>

#include "circuit/measure_layout.h"
#include "circuit/names.h"
#include "circuit/parts.h"
#include "circuit/reduction.h"
#include "engine/house.h"
#include "engine/number_text.h"
#include "shell/units.h"
#include "shell/value_text.h"
#include "shell/working.h"

namespace circuit {

bool measure_on(engine::World& w) { return w.state<Measure>().messen == 1; }

void MeasureButton::on_create() {
    world().state<Measure>(); // the global exists from the screen's first frame
    set_picture("measurebutton_sprite");
}

void MeasureButton::on_press() {
    auto& m = world().state<Measure>();
    m.messen = m.messen == 1 ? 0 : 1;
}

void MeasureButton::step() {
    const char* want = measure_on(world()) ? "measurebutton_on_sprite" : "measurebutton_sprite";
    if (picture() != want) set_picture(want);
}

void MeasureButton::draw(engine::Canvas& c) const { draw_self(c); }

namespace {

// A reading as a meter shows it: six significant digits, so that 11.9999988 Volt reads 12.
double reading(double v) {
    if (v == 0 || !std::isfinite(v)) return 0;
    double scale = std::pow(10.0, 5 - std::floor(std::log10(std::abs(v))));
    return std::round(v * scale) / scale;
}

} // namespace

std::string reading_text(double v) {
    if (!std::isfinite(v)) return "0";
    v = std::abs(v);
    if (v == 0) return "0";
    static constexpr const char* prefixes[] = {"f", "p", "n", "mikro", "m", "", "k", "M", "G", "T"};
    int k = static_cast<int>(std::floor(std::log10(v) / 3)) + 5; // the prefix that leaves 1 <= number < 1000
    double n = 0;
    int decimals = 0;
    for (int pass = 0; pass < 2; ++pass) {
        n = v / std::pow(10.0, 3 * (k - 5));
        if (n < 1 && k > 0) { // log10's rounding at a power of ten
            --k;
            continue;
        }
        int digits = n >= 100 ? 3 : n >= 10 ? 2 : 1;
        decimals = 3 - digits;
        double scale = std::pow(10.0, decimals);
        n = std::round(n * scale) / scale;
        if (n >= 1000 && k < 9) { // 999.6 rounds up into the next prefix
            ++k;
            continue;
        }
        break;
    }
    if (k < 0 || k > 9) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.3g", v);
        return buf;
    }
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, n);
    std::string text = buf;
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    return text + prefixes[k];
}

namespace {

std::string amperes(double i) { return reading_text(i) + " Ampere"; }
std::string volts(double u) { return reading_text(u) + " Volt"; }
std::string watts(double p) { return reading_text(p) + " Watt"; }
std::string ohms(double r) { return reading_text(r) + " Ohm"; }

std::vector<Component*> components_of(engine::World& w) {
    std::vector<Component*> out;
    for (auto& e : w.elements())
        if (auto* p = dynamic_cast<Component*>(e.get()); p && !p->removed() && p->selffeld >= 1 && p->selffeld <= cells)
            out.push_back(p);
    return out;
}

bool is(const Component& p, Model m) { return p.row().model == m; }

// Where the plot and the lines stand: below the grid, where the hint stands while the view is off.
constexpr double lines_x = grid_left, lines_y = 708, lines_w = 536, working_w = 820;
// the band's plot between the hint lines and the total's button
constexpr double band_plot_x = 548, band_plot_y = 706, band_plot_w = 344, band_plot_h = 60;
constexpr double plot_seconds = 20;
// Currents are drawn in the accent colour with their arrows, voltages in green.
constexpr engine::Colour volt_colour{0x1e, 0x7a, 0x3c};

} // namespace

std::string MeasureView::signature_of(const std::vector<Component*>& parts) const {
    auto& g = globals(const_cast<MeasureView*>(this)->world());
    std::string s(reinterpret_cast<const char*>(g.feld.data()), sizeof(double) * g.feld.size());
    s.append(reinterpret_cast<const char*>(g.widerstand.data()), sizeof(double) * g.widerstand.size());
    for (auto* p : parts) {
        const void* kind = &p->row();
        double flags[3] = {static_cast<double>(p->selffeld), p->geschlossen, p->durchgebrannt};
        s.append(reinterpret_cast<const char*>(&kind), sizeof kind);
        s.append(reinterpret_cast<const char*>(flags), sizeof flags);
    }
    return s;
}

void MeasureView::rebuild(const std::vector<Component*>& parts) {
    auto& g = globals(world());
    std::array<const ComponentKind*, cells + 1> kinds{};
    std::array<Component*, cells + 1> by_cell{};
    for (auto* p : parts) {
        kinds[p->selffeld] = &p->row();
        by_cell[p->selffeld] = p;
    }
    net_ = build_network(g.feld, g.widerstand, kinds);
    for (auto& part : net_.parts) {
        auto* p = by_cell[part.cell];
        if (part.row->model == Model::switch_part) part.closed = p->geschlossen == 1;
        if (part.row->model == Model::fuse) part.closed = p->durchgebrannt == 0;
        if (part.row->model == Model::capacitor || part.row->model == Model::coil) part.state = p->carried;
    }
}

void MeasureView::publish(const std::vector<Component*>& parts) {
    std::array<Component*, cells + 1> by_cell{};
    for (auto* p : parts) {
        by_cell[p->selffeld] = p;
        p->strom = p->spannung = p->hell = p->current = p->voltage = 0;
        p->shown = false;
    }
    std::vector<double> largest_current(net_.groups, 0), largest_voltage(net_.groups, 0); // of each group
    for (std::size_t i = 0; i < net_.parts.size(); ++i) {
        int g = net_.parts[i].group;
        largest_current[g] = std::max(largest_current[g], std::abs(sol_.current[i]));
        largest_voltage[g] = std::max(largest_voltage[g], std::abs(sol_.voltage[i]));
    }
    blocking_.fill(false);
    faint_.fill(false);
    for (std::size_t i = 0; i < net_.parts.size(); ++i) {
        auto& part = net_.parts[i];
        auto* p = by_cell[part.cell];
        if (!p) continue;
        // no arrows on what is rounding beside the circuit's largest current, nor on a diode that blocks
        // (and none below a nanoampere, where the solve's own rounding among micro-ohm conductors lies)
        faint_[part.cell] = std::abs(sol_.current[i]) < std::max(1e-9, 1e-6 * largest_current[part.group]);
        blocking_[part.cell] = part.row->model == Model::diode && sol_.voltage[i] < -1e-6;
        if (part.row->model == Model::fuse) p->durchgebrannt = part.closed ? 0 : 1;
        p->carried = part.state;
        p->a_side = part.a_side;
        p->b_side = part.b_side;
        if (hidden_[i]) continue;
        p->shown = true;
        // below the circuit's own resolution, where the arrows stop, a meter reads 0 (a loop a diode blocks carries
        // only the solve's rounding); voltages likewise beside the largest voltage
        p->current = part.open_end || faint_[part.cell] ? 0 : reading(sol_.current[i]);
        p->voltage = std::abs(sol_.voltage[i]) < std::max(1e-9, 1e-6 * largest_voltage[part.group])
                         ? 0
                         : reading(sol_.voltage[i]);
        // a conductor has no voltage across it: what its small inside resistance gives is left out
        bool conductor = (part.closed && (part.row->model == Model::fuse || part.row->model == Model::switch_part)) ||
                         (part.row->model == Model::coil && !(dynamic_ && part.value > 0));
        if (conductor) p->voltage = 0;
        p->strom = std::abs(p->current);
        p->spannung = std::abs(p->voltage);
        if (part.row->model == Model::lamp) {
            double share = std::abs(sol_.current[i] * sol_.voltage[i]) / lamp_nominal_power;
            p->hell = share < 0.01 ? 0 : std::min(1.0, reading(share));
        }
    }
}

void MeasureView::step() {
    auto& w = world();
    auto parts = components_of(w);
    if (!measure_on(w)) {
        if (had_values_)
            for (auto* p : parts) {
                p->strom = p->spannung = p->hell = p->current = p->voltage = 0;
                p->shown = false;
            }
        had_values_ = false;
        signature_.clear();
        moving_ = false;
        return;
    }
    auto& in = input();
    bool touched = false; // another part to follow: its history starts now
    if (in.went_down()) {
        int cell = cell_at(in.x(), in.y());
        for (auto* p : parts)
            if (p->selffeld == cell && cell != selected_) {
                selected_ = cell;
                samples_.clear();
                touched = true;
            }
    }

    auto sig = signature_of(parts);
    bool changed = sig != signature_;
    if (changed) {
        rebuild(parts);
        slowest_ = 0;
        last_change_.clear();
    }
    if (!changed && !moving_) {
        if (touched) sample(parts); // at rest: a flat line is a reading too
        return;
    }

    bool& dynamic = dynamic_;
    dynamic = false;
    for (auto& p : net_.parts)
        dynamic = dynamic || ((p.row->model == Model::capacitor || p.row->model == Model::coil) && p.value > 0);
    std::vector<double> before;
    for (auto& p : net_.parts) before.push_back(p.state);
    double dt = dynamic ? frame_seconds : 0;
    Solution next = dynamic ? advance(net_, dt, budget_) : solve(net_, 0, budget_);
    ++solves_;
    moving_ = false;
    unsettled_ = !next.converged;
    if (unsettled_) { // the readings, faults and plot stay as the last solve that settled left them
        signature_ = sig;
        return;
    }
    sol_ = std::move(next);
    if (dynamic) {
        t_ += dt;
        last_change_.resize(net_.parts.size(), 0);
        for (std::size_t i = 0; i < net_.parts.size(); ++i) {
            auto m = net_.parts[i].row->model;
            if (m != Model::capacitor && m != Model::coil) continue;
            double now = net_.parts[i].state, change = std::abs(now - before[i]);
            if (change > 1e-12 + 1e-9 * std::abs(now)) moving_ = true;
            // what moves falls off as exp(-t / tau): two steps a frame apart give tau; the slowest part counts
            double last = last_change_[i];
            if (change > 1e-9 * std::abs(now) + 1e-15 && last > change) {
                double tau = -dt / std::log(change / last);
                if (std::isfinite(tau)) slowest_ = std::max(slowest_, tau);
            }
            last_change_[i] = change;
        }
    }
    faults_ = find_faults(net_, hidden_, &sol_);
    publish(parts);
    had_values_ = true;
    signature_ = signature_of(parts); // with the fuses that blew

    // the plot follows the part last touched, else the first capacitor or coil
    int follow = selected_;
    bool present = false;
    for (auto& p : net_.parts) present = present || p.cell == follow;
    if (!present) {
        follow = 0;
        for (auto& p : net_.parts)
            if (!follow && (p.row->model == Model::capacitor || p.row->model == Model::coil)) follow = p.cell;
        if (follow != selected_) samples_.clear();
        selected_ = follow;
    }
    sample(parts);
}

void MeasureView::sample(const std::vector<Component*>& parts) {
    for (auto* p : parts)
        if (p->selffeld == selected_) {
            if (!samples_.empty() && samples_.back().t > t_) samples_.clear();
            // at rest, time stands: the new reading replaces the one of the same moment
            if (!samples_.empty() && samples_.back().t == t_) samples_.pop_back();
            samples_.push_back({t_, p->shown ? p->voltage : 0, p->shown ? p->current : 0});
        }
    while (!samples_.empty() && samples_.front().t < t_ - plot_seconds) samples_.erase(samples_.begin());
}

double MeasureView::window() const {
    // four time constants show a charge 98 % done
    for (double w : {2.0, 5.0, 10.0})
        if (slowest_ > 0 && 4 * slowest_ <= w) return w;
    return plot_seconds;
}

// --- drawing ---

bool draw_measured_picture(engine::Canvas& c, const Component& p) {
    auto& w = p.world();
    if (!measure_on(w) || !p.selffeld) return false;
    bool h = p.picture() == p.row().horizontal;
    if (is(p, Model::switch_part) && p.geschlossen == 1) {
        c.sprite(h ? "switch_closed_sprite2" : "switch_closed_sprite", p.x, p.y);
        return true;
    }
    if (is(p, Model::fuse) && p.durchgebrannt == 1) {
        c.sprite(h ? "fuse_blown_sprite2" : "fuse_blown_sprite", p.x, p.y);
        return true;
    }
    if (is(p, Model::lamp) && p.hell > 0) {
        p.draw_self(c);
        c.sprite("lamp_glow_sprite", p.x, p.y, p.hell);
        return true;
    }
    return false;
}

namespace {

// A chevron on a lead pointing along (dx, dy).
void arrow(engine::Canvas& c, double x, double y, double dx, double dy) {
    double px = -dy, py = dx;
    c.line(x - 6 * dx + 7 * px, y - 6 * dy + 7 * py, x + 6 * dx, y + 6 * dy, 3, engine::accent);
    c.line(x - 6 * dx - 7 * px, y - 6 * dy - 7 * py, x + 6 * dx, y + 6 * dy, 3, engine::accent);
}

void side_vector(int side, double& dx, double& dy) {
    dx = side == right ? 1 : side == left ? -1 : 0;
    dy = side == bottom ? 1 : side == top ? -1 : 0;
}

} // namespace

void draw_measurement(engine::Canvas& c, const Component& p) {
    auto& w = p.world();
    if (!measure_on(w) || !p.selffeld) return;
    auto* v = dynamic_cast<const MeasureView*>(w.find("measureview"));
    if (!v) return;
    // a cell a fault names, framed in red over the part and its texts
    bool named = false;
    for (auto& f : v->faults())
        for (int cell : f.cells) named = named || cell == p.selffeld;
    if (named) {
        double l = centre_x(p.selffeld) - cell_size / 2 + 3, t = centre_y(p.selffeld) - cell_size / 2 + 3;
        double r = l + cell_size - 6, b = t + cell_size - 6;
        for (auto [x1, y1, x2, y2] : {std::array{l, t, r, t}, {r, t, r, b}, {r, b, l, b}, {l, b, l, t}})
            c.line(x1, y1, x2, y2, 3, engine::signal_red);
    }
    for (auto& t : v->placed_texts()) {
        if (t.cell != p.selffeld) continue;
        auto colour = t.what == PlacedText::What::name      ? engine::ink
                      : t.what == PlacedText::What::current ? engine::accent
                                                            : volt_colour;
        if (t.leader) c.line(t.lx1, t.ly1, t.lx2, t.ly2, 1, colour);
        c.rect(t.box.left, t.box.top, t.box.right - t.box.left, t.box.bottom - t.box.top, engine::paper, 0.85, 4);
        for (std::size_t k = 0; k < t.lines.size(); ++k)
            c.text(t.x, t.y + 15 * static_cast<double>(k), t.lines[k],
                   {colour, engine::Font::label, engine::Align::left});
    }
    if (!v->arrows_on(p.selffeld)) return;
    // the current's direction on both leads: from lead a to lead b when it is positive
    double ax, ay, bx, by;
    side_vector(p.a_side, ax, ay);
    side_vector(p.b_side, bx, by);
    double dx = p.current > 0 ? bx : ax, dy = p.current > 0 ? by : ay;
    arrow(c, p.x + 52 * ax, p.y + 52 * ay, dx, dy);
    arrow(c, p.x + 52 * bx, p.y + 52 * by, dx, dy);
}

namespace {

// The cells a part or wire piece stands on, from the grid's codes and the components themselves.
std::array<bool, cells + 1> taken_cells(engine::World& w) {
    auto& g = globals(w);
    std::array<bool, cells + 1> taken{};
    for (int c = 1; c <= cells; ++c) taken[c] = g.feld[c] != 0;
    for (auto& e : w.elements())
        if (auto* p = dynamic_cast<const Component*>(e.get());
            p && !p->removed() && p->selffeld >= 1 && p->selffeld <= cells)
            taken[p->selffeld] = true;
    return taken;
}

// A row's run of free cells for the plot: two or three free cells (three preferred, the lowest row first) whose
// neighbours in the row are free too or the grid's edge, so that no part's readings reach into it.
bool plot_place(engine::World& w, double& l, double& t, double& pw, double& ph) {
    const auto taken = taken_cells(w);
    for (int want : {3, 2})
        for (int r = rows - 1; r >= 0; --r)
            for (int col = 0; col + want <= columns; ++col) {
                auto free_at = [&](int cc) { return cc < 0 || cc >= columns || !taken[r * columns + cc + 1]; };
                bool ok = free_at(col - 1) && free_at(col + want);
                for (int k = 0; k < want && ok; ++k) ok = free_at(col + k);
                if (!ok) continue;
                l = grid_left + col * cell_size + 6;
                t = grid_top + r * cell_size + 6;
                pw = want * cell_size - 12;
                ph = cell_size - 12;
                return true;
            }
    return false;
}

// The working's panel: the largest block of free cells, four columns wide at least, that the plot leaves.
bool panel_place(engine::World& w, const Box& plot, Box& out) {
    auto taken = taken_cells(w);
    for (int c = 1; c <= cells; ++c)
        if (Box{centre_x(c) - 60, centre_y(c) - 60, centre_x(c) + 60, centre_y(c) + 60}.overlaps(plot)) taken[c] = true;
    double best = 0;
    for (int r0 = 0; r0 < rows; ++r0)
        for (int r1 = r0; r1 < rows; ++r1)
            for (int c0 = 0; c0 < columns; ++c0)
                for (int c1 = c0 + 3; c1 < columns; ++c1) {
                    bool free = true;
                    for (int r = r0; r <= r1 && free; ++r)
                        for (int c = c0; c <= c1 && free; ++c) free = !taken[r * columns + c + 1];
                    double area = (r1 - r0 + 1) * (c1 - c0 + 1) + 0.01 * r1; // the lower of two alike
                    if (!free || area <= best) continue;
                    best = area;
                    out = {grid_left + c0 * cell_size + 6, grid_top + r0 * cell_size + 6,
                           grid_left + (c1 + 1) * cell_size - 6, grid_top + (r1 + 1) * cell_size - 6};
                }
    return best > 0;
}

// U and I of the part followed over the last seconds of its window, each in its own strip and to its own scale, with
// the latest value beside it and the time marked below; in the band's low room the strips stand without the time marks.
void draw_plot(engine::Canvas& c, double l, double t, double pw, double ph, const Part* followed,
               const std::string& title, const std::vector<Sample>& samples, double now, double window) {
    c.rect(l, t, pw, ph, engine::paper, 1, 6);
    for (auto [x1, y1, x2, y2] :
         {std::array{l, t, l + pw, t}, {l + pw, t, l + pw, t + ph}, {l + pw, t + ph, l, t + ph}, {l, t + ph, l, t}})
        c.line(x1, y1, x2, y2, 1, engine::faint_ink);
    const engine::TextStyle caption{engine::soft_ink, engine::Font::label, engine::Align::left};
    if (!followed || samples.empty()) {
        std::vector<std::string> lines;
        for (auto* half : {"Touch a part: its U and I here/", "Teil ber\u00fchren: sein U und I hier"})
            for (auto& piece : shell::wrap_to_width(half, engine::Font::label, pw - 16)) lines.push_back(piece);
        if (ph < 100) lines.resize(std::min<std::size_t>(lines.size(), 3));
        shell::draw_lines(c, l + 8, t + (ph < 100 ? -2 : 4), lines, caption);
        return;
    }
    bool tall = ph >= 100;
    c.text(l + 8, t + (tall ? 2 : -2), named_kind(*followed->row, title), caption);
    const Sample& last = samples.back();
    const std::string latest_u = volts(last.u), latest_i = amperes(last.i);
    // the latest values stand right of the curves, never over them
    const double value_w = std::max(shell::estimated_text_width(latest_u, engine::Font::label),
                                    shell::estimated_text_width(latest_i, engine::Font::label));
    const double inner_l = l + 24, inner_r = std::max(inner_l + 40, l + pw - value_w - 16);
    const double top = t + (tall ? 26 : 17), bottom = t + ph - (tall ? 22 : 2);
    const double strip = (bottom - top) / 2;
    auto px = [&](double at) { return std::max(inner_l, inner_r - (now - at) / window * (inner_r - inner_l)); };
    // the samples in the window, from the last one before it: what stood at its start
    std::size_t first = 0;
    while (first + 1 < samples.size() && samples[first + 1].t <= now - window) ++first;
    auto trace = [&](int k, auto value, const char* name, const std::string& latest, engine::Colour colour) {
        double s_top = top + k * strip, s_bottom = s_top + strip - 3;
        double lo = 0, hi = 0;
        for (std::size_t j = first; j < samples.size(); ++j) {
            lo = std::min(lo, value(samples[j]));
            hi = std::max(hi, value(samples[j]));
        }
        // zero at the strip's foot for readings of one sign, in its middle for both
        double zero = lo < 0 && hi > 0 ? (s_top + s_bottom) / 2 : lo < 0 ? s_top : s_bottom;
        double scale = hi - lo > 0 ? (s_bottom - s_top) / (lo < 0 && hi > 0 ? 2 * std::max(hi, -lo) : hi - lo) : 0;
        c.line(inner_l, zero, inner_r, zero, 1, engine::faint_ink);
        c.line(inner_l, s_top, inner_l, s_bottom, 1, engine::faint_ink);
        const double lh = tall ? 17 : 15;
        c.text(l + 8, (s_top + s_bottom) / 2 - lh / 2 - 1, name, {colour, engine::Font::label, engine::Align::left});
        c.text(l + pw - 8, (s_top + s_bottom) / 2 - lh / 2 - 1, latest,
               {colour, engine::Font::label, engine::Align::right});
        auto y_of = [&](const Sample& s) { return zero - value(s) * scale; };
        // the first value from the window's start: before it was read, the part stood as it then did
        double lx = inner_l, ly = y_of(samples[first]);
        for (std::size_t j = first; j < samples.size(); ++j) {
            double x = px(samples[j].t), y = y_of(samples[j]);
            if (x - lx < 1 && j + 1 < samples.size() && j > first) continue; // one segment a pixel at most
            if (x > lx) c.line(lx, ly, x, ly + (j > first ? y - ly : 0), 2, colour);
            lx = x;
            ly = y;
        }
        if (lx < inner_r) c.line(lx, ly, inner_r, ly, 2, colour); // unchanged since the last step
    };
    trace(
        0, [](const Sample& s) { return s.u; }, "U", latest_u, volt_colour);
    trace(
        1, [](const Sample& s) { return s.i; }, "I", latest_i, engine::accent);
    if (tall) {
        const double y = bottom;
        c.text(inner_l, y, "\u2212" + engine::shortest(window) + " s", caption);
        c.text(inner_r, y, "now/jetzt", {engine::soft_ink, engine::Font::label, engine::Align::right});
    }
}

} // namespace

void MeasureView::lay_out(const std::vector<Box>& keep_clear) const {
    auto& w = const_cast<MeasureView*>(this)->world();
    auto parts = components_of(w);
    std::array<const ComponentKind*, cells + 1> kinds{};
    for (auto* p : parts) kinds[p->selffeld] = &p->row();
    auto names = learner_names(kinds);
    std::vector<LayoutPart> in;
    arrows_.fill(false);
    for (auto* p : parts) {
        if (p->press.status == 1) continue; // held: it follows the finger
        LayoutPart lp;
        lp.cell = p->selffeld;
        lp.kind = &p->row();
        lp.horizontal = p->picture() == p->row().horizontal;
        if (p->row().caption) lp.value = p->einheitenanzeige;
        lp.name = names[p->selffeld];
        if (p->shown) {
            lp.current = reading_text(p->current);
            lp.voltage = reading_text(p->voltage);
            if (blocking_[p->selffeld]) lp.current = "blocks/sperrt";
            lp.arrows = arrows_[p->selffeld] = p->current != 0 && !blocking_[p->selffeld] && faint_[p->selffeld] == 0;
        }
        in.push_back(std::move(lp));
    }
    layout_.update(globals(w).feld, kinds, in, keep_clear);
}

void MeasureView::draw(engine::Canvas& c) const {
    auto& w = world();
    if (!measure_on(w)) return;
    double l = 0, t = 0, pw = 0, ph = 0;
    bool in_grid = plot_place(w, l, t, pw, ph);
    std::vector<Box> keep_clear;
    if (in_grid) keep_clear.push_back({l - 2, t - 2, l + pw + 2, t + ph + 2});

    bool working = shell::working_on(w);
    // the working's own place: the largest run of free cells the plot leaves, else the band below the grid
    Box panel{};
    bool has_panel = working && panel_place(w, in_grid ? keep_clear.front() : Box{}, panel);
    if (has_panel) keep_clear.push_back({panel.left - 2, panel.top - 2, panel.right + 2, panel.bottom + 2});
    lay_out(keep_clear); // before the parts draw what it placed

    double width = working ? working_w : lines_w;
    std::size_t room = working ? 3 : 2;
    std::vector<std::string> lines;
    if (unsettled_)
        for (auto* half : {"Not solved in time: the readings are the last good ones/",
                           "Nicht rechtzeitig gel\u00f6st: die Werte sind die letzten guten"})
            for (auto& l : shell::wrap_to_width(half, engine::Font::label, width)) lines.push_back(l);
    // the first fault in English and German, one line each, and how many more there are
    if (!faults_.empty()) {
        const std::string line = fault_text(faults_.front(), net_);
        auto slash = line.find('/');
        std::vector<std::string> halves{line.substr(0, slash + 1),
                                        slash == std::string::npos ? "" : line.substr(slash + 1)};
        if (faults_.size() > 1) halves.back() += " (+" + std::to_string(faults_.size() - 1) + " more/weitere)";
        for (auto& half : halves)
            for (auto& l : shell::wrap_to_width(half, engine::Font::label, width))
                if (!l.empty()) lines.push_back(l);
    }
    std::vector<std::string> laws, own;
    if (working) {
        for (std::size_t i = 0; i < net_.parts.size(); ++i)
            if (net_.parts[i].cell == selected_ && i < hidden_.size() && !hidden_[i]) laws = laws_for(net_, sol_, i);
        if (faults_.empty() && !moving_) own = circuit_working(net_, sol_, learner_names(net_)).lines;
    }
    if (working && has_panel) {
        // every law of the part touched and the circuit's working, as far as the panel holds them
        std::vector<std::string> all;
        double pw = panel.right - panel.left - 16;
        if (laws.empty()) laws = {"Touch a part for its laws/Ein Teil ber\u00fchren: seine Gesetze"};
        for (auto* group : {&laws, &own})
            for (auto& law : *group)
                for (auto& l : shell::wrap_to_width(law, engine::Font::label, pw)) all.push_back(l);
        std::size_t fit = static_cast<std::size_t>((panel.bottom - panel.top - 8) / shell::working_line);
        if (all.size() > fit) {
            all.resize(fit);
            all.back() += " \u2026";
        }
        c.rect(panel.left, panel.top, panel.right - panel.left, panel.bottom - panel.top, engine::paper, 1, 6);
        shell::draw_lines(c, panel.left + 8, panel.top + 3, all, shell::working_text());
    } else if (working && lines.size() < room) {
        // in the band: Ohm's law and both of Kirchhoff's first, a line each where their wrapping would push one out
        auto wrap_all = [&](const std::vector<std::string>& those) {
            std::vector<std::string> out;
            for (auto& law : those)
                for (auto& l : shell::wrap_to_width(law, engine::Font::label, width)) out.push_back(l);
            return out;
        };
        auto wrapped = wrap_all(laws);
        if (lines.size() + wrapped.size() > room && laws.size() > 1) {
            laws.pop_back(); // the power gives way first
            wrapped = wrap_all(laws);
        }
        if (lines.size() + wrapped.size() > room && laws.size() + lines.size() <= room) {
            wrapped.clear();
            for (auto& law : laws) {
                auto pieces = shell::wrap_to_width(law, engine::Font::label, width - 20);
                wrapped.push_back(pieces.front() + (pieces.size() > 1 ? " \u2026" : ""));
            }
        }
        lines.insert(lines.end(), wrapped.begin(), wrapped.end());
        if (lines.empty())
            lines = shell::wrap_to_width("Touch a part for its laws/Ein Teil ber\u00fchren: seine Gesetze",
                                         engine::Font::label, width);
    }
    // a fuse that blew says so, and how it is made whole again
    int blown = 0;
    for (auto& p : net_.parts)
        if (!blown && p.row->model == Model::fuse && !p.closed) blown = p.cell;
    if ((!working || has_panel) && lines.empty() && blown) {
        auto name = learner_names(net_)[blown];
        lines = {"Fuse " + name + " blew: change its value to renew it/",
                 "Sicherung " + name + " durchgebrannt: Wert \u00e4ndern"};
    } else if ((!working || has_panel) && lines.empty()) {
        lines = {"Measure: hold a switch to open or close it/",
                 "Messen: Schalter halten zum \u00d6ffnen oder Schlie\u00dfen"};
    }
    if ((!working || has_panel) && faults_.empty()) {
        std::vector<std::string> fitted;
        for (auto& l : lines)
            for (auto& piece : shell::wrap_to_width(l, engine::Font::label, lines_w)) fitted.push_back(piece);
        lines = fitted;
    }
    if (has_panel) room = 2;
    if (lines.size() > room) {
        lines.resize(room);
        lines.back() += " \u2026";
    }
    engine::TextStyle style = shell::working_text();
    if (!faults_.empty()) style.colour = engine::signal_red;
    shell::draw_lines(c, lines_x, lines_y, lines, style);
    // the plot of the part followed: in free cells of the grid where a row has them, else in the band below
    if (!in_grid) {
        if (working && !has_panel) return; // the working's lines fill the band
        l = band_plot_x, t = band_plot_y, pw = band_plot_w, ph = band_plot_h;
    }
    const Part* followed = nullptr;
    for (auto& p : net_.parts)
        if (p.cell == selected_) followed = &p;
    draw_plot(c, l, t, pw, ph, followed, followed ? learner_names(net_)[followed->cell] : "", samples_, t_, window());
}

// --- the faults, by the parts' names ---

std::string fault_text(const Fault& f, const Network& n) {
    auto names = learner_names(n);
    auto kind_on = [&](int cell) -> const ComponentKind& {
        for (auto& p : n.parts)
            if (p.cell == cell) return *p.row;
        return component_kinds[0];
    };
    auto listed = [&](const char* separator) {
        std::string out;
        for (std::size_t i = 0; i < f.cells.size(); ++i) out += (i ? separator : "") + names[f.cells[i]];
        return out;
    };
    bool known = !f.cells.empty();
    for (int cell : f.cells) known = known && cell >= 1 && cell <= cells && !names[cell].empty();
    if (!known) return f.line;
    const bool many = f.cells.size() > 1;
    switch (f.type) {
    case Fault::Type::short_circuit: {
        auto both = named_kind(kind_on(f.cells[0]), names[f.cells[0]]);
        auto slash = both.find('/');
        return "short circuit: " + both.substr(0, slash) + "/Kurzschluss: " + both.substr(slash + 1);
    }
    case Fault::Type::parallel_supplies:
        return "supplies of different values in parallel: " + listed(" and ") +
               "/verschiedene Spannungen parallel: " + listed(" und ");
    case Fault::Type::open_end:
        return "open end: " + listed(", ") + ", no current/offenes Ende: " + listed(", ") + ", kein Strom";
    case Fault::Type::no_supply_loop:
        return "loop with no supply: " + listed(", ") + ", all 0/Ring ohne Quelle: " + listed(", ") + ", alles 0";
    case Fault::Type::floating_island:
        return std::string(many ? "floating island: " : "floating part: ") + listed(", ") + " joined to no supply/" +
               (many ? "lose Insel: " : "loses Teil: ") + listed(", ") + " ohne Quelle";
    default:
        return f.line;
    }
}

// --- the laws, with the working ---

namespace {

std::string signed_volts(double v, bool first) {
    double r = reading(v);
    std::string sign = r < 0 ? "- " : (first ? "" : "+ ");
    return sign + volts(r);
}

} // namespace

std::vector<std::string> laws_for(const Network& n, const Solution& s, std::size_t i) {
    std::vector<std::string> out;
    if (i >= n.parts.size() || s.current.size() != n.parts.size()) return out;
    const Part& p = n.parts[i];
    const double u = s.voltage[i], c = p.open_end ? 0 : s.current[i];
    const auto names = learner_names(n);
    const std::string name = names[p.cell] + ": ";
    switch (p.row->model) {
    case Model::resistor:
    case Model::lamp:
        out.push_back(name + "U = I x R = " + amperes(c) + " x " + ohms(p.value) + " = " + volts(u));
        break;
    case Model::supply:
        out.push_back(name + "U = " + volts(u) + ", I = " + amperes(c));
        break;
    case Model::diode:
        out.push_back(name + "I = Is x (e^(U/UT) - 1) = " + amperes(c) + " at/bei U = " + volts(u));
        break;
    case Model::capacitor:
        out.push_back(name + "I = C x dU/dt = " + amperes(c) + ", U = " + volts(u));
        break;
    case Model::coil:
        out.push_back(name + "U = L x dI/dt = " + volts(u) + ", I = " + amperes(c));
        break;
    case Model::fuse:
    case Model::switch_part:
        out.push_back(name + (p.closed ? "closed/geschlossen, " : "open/offen, ") + "U = " + volts(u) +
                      ", I = " + amperes(c));
        break;
    }

    // Kirchhoff's current law at the first junction (three leads or more) of the part
    for (int node : {p.a, p.b}) {
        std::vector<std::size_t> at;
        for (std::size_t k = 0; k < n.parts.size(); ++k)
            if (n.parts[k].a == node || n.parts[k].b == node) at.push_back(k);
        if (at.size() < 3) continue;
        std::string in, outs;
        for (std::size_t k : at) {
            // the current leaving the node through part k
            double leaving = n.parts[k].a == node ? s.current[k] : -s.current[k];
            if (n.parts[k].open_end) leaving = 0;
            std::string& side = leaving < 0 ? in : outs;
            side += (side.empty() ? "" : " + ") + amperes(leaving);
        }
        out.push_back("KCL/Knotenregel: in " + (in.empty() ? amperes(0) : in) + " = out/ab " +
                      (outs.empty() ? amperes(0) : outs));
        break;
    }

    // Kirchhoff's voltage law around a loop through the part: back from lead b to lead a through other parts
    std::vector<int> via(n.nodes, -1), from(n.nodes, -1);
    std::deque<int> queue{p.b};
    from[p.b] = p.b;
    while (!queue.empty() && from[p.a] < 0) {
        int node = queue.front();
        queue.pop_front();
        for (std::size_t k = 0; k < n.parts.size(); ++k) {
            auto& q = n.parts[k];
            if (k == i || !q.closed) continue;
            int other = q.a == node ? q.b : q.b == node ? q.a : -1;
            if (other < 0 || from[other] >= 0) continue;
            from[other] = node;
            via[other] = static_cast<int>(k);
            queue.push_back(other);
        }
    }
    if (p.a != p.b && from[p.a] >= 0) {
        // the drops in the order of the loop: the part itself from a to b, then each part back to a
        std::vector<double> drops{u};
        std::vector<std::size_t> path;
        for (int node = p.a; node != p.b; node = from[node]) path.push_back(static_cast<std::size_t>(via[node]));
        std::reverse(path.begin(), path.end());
        int at = p.b;
        for (std::size_t k : path) {
            auto& q = n.parts[k];
            bool forward = q.a == at;
            drops.push_back(forward ? s.voltage[k] : -s.voltage[k]);
            at = forward ? q.b : q.a;
        }
        std::string sum;
        double total = 0;
        for (std::size_t k = 0; k < drops.size(); ++k) {
            sum += (k ? " " : "") + signed_volts(drops[k], k == 0);
            total += drops[k];
        }
        out.push_back("KVL/Maschenregel: " + sum + " = " + volts(std::abs(total) < 1e-9 ? 0 : total));
    }
    // the power it takes (a supply: gives), by the readings as they stand beside it
    out.push_back(names[p.cell] + ": P = U x I = " + volts(u) + " x " + amperes(c) + " = " + watts(u * c));
    return out;
}

} // namespace circuit
