#include "circuit/measure.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>

#include "circuit/names.h"
#include "circuit/parts.h"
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

bool is(const Component& p, const char* kind) { return std::string_view(p.row().kind) == kind; }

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
        if (part.row->model == Model::diode) part.state = p->voltage;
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
    for (std::size_t i = 0; i < net_.parts.size(); ++i) {
        auto& part = net_.parts[i];
        auto* p = by_cell[part.cell];
        if (!p) continue;
        if (part.row->model == Model::fuse) p->durchgebrannt = part.closed ? 0 : 1;
        p->carried = part.state;
        p->a_side = part.a_side;
        p->b_side = part.b_side;
        if (hidden_[i]) continue;
        p->shown = true;
        // a meter's resolution: a billionth of the largest reading is rounding (a femtoampere beside milliamperes)
        p->current = part.open_end || std::abs(sol_.current[i]) < 1e-9 * largest_current[part.group]
                         ? 0
                         : reading(sol_.current[i]);
        p->voltage = std::abs(sol_.voltage[i]) < 1e-9 * largest_voltage[part.group] ? 0 : reading(sol_.voltage[i]);
        // a conductor has no voltage across it: what its small inside resistance gives is left out
        bool conductor = (part.closed && (part.row->model == Model::fuse || part.row->model == Model::switch_part)) ||
                         (part.row->model == Model::coil && !(dynamic_ && part.value > 0));
        if (conductor) p->voltage = 0;
        p->strom = std::abs(p->current);
        p->spannung = std::abs(p->voltage);
        if (part.row->model == Model::diode) p->voltage = sol_.voltage[i]; // the next Newton start, unrounded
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
    if (in.went_down()) {
        int cell = cell_at(in.x(), in.y());
        for (auto* p : parts)
            if (p->selffeld == cell && cell != selected_) {
                selected_ = cell;
                samples_.clear();
            }
    }

    auto sig = signature_of(parts);
    bool changed = sig != signature_;
    if (changed) rebuild(parts);
    if (!changed && !moving_) return;

    bool& dynamic = dynamic_;
    dynamic = false;
    for (auto& p : net_.parts)
        dynamic = dynamic || ((p.row->model == Model::capacitor || p.row->model == Model::coil) && p.value > 0);
    std::vector<double> before;
    for (auto& p : net_.parts) before.push_back(p.state);
    double dt = dynamic ? frame_seconds : 0;
    sol_ = dynamic ? advance(net_, dt) : solve(net_, 0);
    ++solves_;
    moving_ = false;
    if (dynamic) {
        t_ += dt;
        for (std::size_t i = 0; i < net_.parts.size(); ++i) {
            auto m = net_.parts[i].row->model;
            if (m != Model::capacitor && m != Model::coil) continue;
            double now = net_.parts[i].state;
            if (std::abs(now - before[i]) > 1e-12 + 1e-9 * std::abs(now)) moving_ = true;
        }
    }
    faults_ = find_faults(net_, hidden_);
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
    for (auto* p : parts)
        if (p->selffeld == selected_) {
            if (!samples_.empty() && samples_.back().t > t_) samples_.clear();
            samples_.push_back({t_, p->shown ? p->voltage : 0, p->shown ? p->current : 0});
        }
    while (!samples_.empty() && samples_.front().t < t_ - plot_seconds) samples_.erase(samples_.begin());
}

// --- drawing ---

bool draw_measured_picture(engine::Canvas& c, const Component& p) {
    auto& w = p.world();
    if (!measure_on(w) || !p.selffeld) return false;
    bool h = p.picture() == p.row().horizontal;
    if (is(p, "switchob") && p.geschlossen == 1) {
        c.sprite(h ? "switch_closed_sprite2" : "switch_closed_sprite", p.x, p.y);
        return true;
    }
    if (is(p, "fuseob") && p.durchgebrannt == 1) {
        c.sprite(h ? "fuse_blown_sprite2" : "fuse_blown_sprite", p.x, p.y);
        return true;
    }
    if (is(p, "lamp") && p.hell > 0) {
        p.draw_self(c);
        c.sprite("lamp_glow_sprite", p.x, p.y, p.hell);
        return true;
    }
    return false;
}

namespace {

void plate_text(engine::Canvas& c, double x, double y, const std::string& text, engine::Align align,
                engine::Colour colour) {
    double w = shell::estimated_text_width(text, engine::Font::label);
    double left = align == engine::Align::left ? x : align == engine::Align::centre ? x - w / 2 : x - w;
    c.rect(left - 2, y + 1, w + 4, 19, engine::paper, 0.85, 4);
    c.text(x, y, text, {colour, engine::Font::label, align});
}

// A number with its unit word 15 below, on one plate.
void plate_block(engine::Canvas& c, double x, double y, const std::string& number, const std::string& unit,
                 engine::Align align, engine::Colour colour) {
    double w = std::max(shell::estimated_text_width(number, engine::Font::label),
                        shell::estimated_text_width(unit, engine::Font::label));
    c.rect(align == engine::Align::left ? x - 2 : x - w - 2, y + 1, w + 4, 30, engine::paper, 0.85, 4);
    const engine::TextStyle style{colour, engine::Font::label, align};
    c.text(x, y, number, style);
    c.text(x, y + 15, unit, style);
}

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
    // a cell a fault names, framed in red over the part and its texts
    if (auto* v = dynamic_cast<const MeasureView*>(w.find("measureview"))) {
        bool named = false;
        for (auto& f : v->faults())
            for (int cell : f.cells) named = named || cell == p.selffeld;
        if (named) {
            double l = centre_x(p.selffeld) - cell_size / 2 + 3, t = centre_y(p.selffeld) - cell_size / 2 + 3;
            double r = l + cell_size - 6, b = t + cell_size - 6;
            for (auto [x1, y1, x2, y2] : {std::array{l, t, r, t}, {r, t, r, b}, {r, b, l, b}, {l, b, l, t}})
                c.line(x1, y1, x2, y2, 3, engine::signal_red);
        }
    }
    bool h = p.picture() == p.row().horizontal;
    if (!p.shown) return;
    auto current = amperes(p.current), voltage = volts(p.voltage);
    if (h) {
        // the number above its unit word, as the values stand: the current below the lead on the left, the voltage
        // above it on the right where the value's text leaves room, else below on the right
        auto number = reading_text(p.voltage);
        double wv = std::max(shell::estimated_text_width(number, engine::Font::label),
                             shell::estimated_text_width("Volt", engine::Font::label));
        bool above_free = true;
        if (p.row().caption) {
            auto& at = p.row().horizontal_text;
            double w0 = std::max(shell::estimated_text_width(p.einheitenanzeige, engine::Font::label),
                                 shell::estimated_text_width(p.row().unit, engine::Font::label));
            above_free = at.dx + w0 + 8 < 62 - wv;
        }
        auto amps = reading_text(p.current);
        double wi = std::max(shell::estimated_text_width(amps, engine::Font::label),
                             shell::estimated_text_width("Ampere", engine::Font::label));
        if (above_free) {
            plate_block(c, p.x - 58, p.y + 30, amps, "Ampere", engine::Align::left, engine::accent);
            plate_block(c, p.x + 62, p.y - 62, number, "Volt", engine::Align::right, volt_colour);
        } else {
            // both below the lead, 8 pixels clear of a horizontal neighbour's readings; long ones reach into a
            // neighbouring wire's or free cell's half, never across its line
            auto& g = globals(w);
            auto open_beside = [&](int n) { return n && (g.feld[n] == 0 || g.feld[n] >= 100); };
            double lo = open_beside(left_of(p.selffeld)) ? p.x - cell_size + 8 : p.x - 58;
            double hi = open_beside(right_of(p.selffeld)) ? p.x + cell_size - 8 : p.x + 58;
            double total = wi + 10 + wv;
            double start = std::max(lo, std::min(p.x - 58, hi - total));
            plate_block(c, start, p.y + 30, amps, "Ampere", engine::Align::left, engine::accent);
            plate_block(c, std::max(start + total, p.x + 58), p.y + 30, number, "Volt", engine::Align::right,
                        volt_colour);
        }
    } else {
        // upper right, above the value; upper left (clear of a supply's + sign) where a corner lead leaves the top
        // end to the right
        auto& g = globals(w);
        int up = above(p.selffeld), beside = right_of(p.selffeld);
        bool corner = false;
        if (!(up && g.feld[up] > 0) && beside)
            for (auto& e : w.elements()) {
                auto* q = dynamic_cast<const Component*>(e.get());
                bool wire = g.feld[beside] >= 100;
                if ((wire && !q) || (q && q->selffeld == beside))
                    corner = corner || has_lead(g.feld[beside], q ? &q->row() : nullptr, left);
            }
        double wide = std::max(shell::estimated_text_width(current, engine::Font::label),
                               shell::estimated_text_width(voltage, engine::Font::label));
        // a supply's + sign stands upper left: its readings go lower left, below the plates
        bool supply = is(p, "Supply") || is(p, "Supply2");
        if (corner && p.x - 12 - wide < 0 && supply) {
            plate_block(c, p.x - 14, p.y + 0, reading_text(p.current), "Ampere", engine::Align::right, engine::accent);
            plate_block(c, p.x - 14, p.y + 31, reading_text(p.voltage), "Volt", engine::Align::right, volt_colour);
        } else if (corner && p.x - 12 - wide < 0) {
            // in the grid's first column the margin is narrow: each number above its unit word, left of the lead
            plate_block(c, p.x - 10, p.y - 66, reading_text(p.current), "Ampere", engine::Align::right, engine::accent);
            plate_block(c, p.x - 10, p.y + 12, reading_text(p.voltage), "Volt", engine::Align::right, volt_colour);
        } else if (corner && supply) {
            plate_text(c, p.x - 14, p.y + 12, current, engine::Align::right, engine::accent);
            plate_text(c, p.x - 14, p.y + 31, voltage, engine::Align::right, volt_colour);
        } else if (corner) {
            plate_text(c, p.x - 12, p.y - 64, current, engine::Align::right, engine::accent);
            plate_text(c, p.x - 12, p.y - 45, voltage, engine::Align::right, volt_colour);
        } else if (p.x + 30 + wide > engine::logical_width) {
            // at the screen's right edge: upper left
            plate_text(c, p.x - 16, p.y - 46, current, engine::Align::right, engine::accent);
            plate_text(c, p.x - 16, p.y - 27, voltage, engine::Align::right, volt_colour);
        } else {
            // right of the widest pictures (a capacitor's plates, a lamp's circle)
            plate_text(c, p.x + 30, p.y - 46, current, engine::Align::left, engine::accent);
            plate_text(c, p.x + 30, p.y - 27, voltage, engine::Align::left, volt_colour);
        }
    }
    if (p.current == 0) return;
    // the current's direction on both leads: from lead a to lead b when it is positive
    double ax, ay, bx, by;
    side_vector(p.a_side, ax, ay);
    side_vector(p.b_side, bx, by);
    double dx = p.current > 0 ? bx : ax, dy = p.current > 0 ? by : ay;
    arrow(c, p.x + 52 * ax, p.y + 52 * ay, dx, dy);
    arrow(c, p.x + 52 * bx, p.y + 52 * by, dx, dy);
}

namespace {

// A row's run of free cells for the plot: two or three free cells (three preferred, the lowest row first) whose
// neighbours in the row are free too or the grid's edge, so that no part's readings reach into it.
bool plot_place(engine::World& w, double& l, double& t, double& pw, double& ph) {
    auto& g = globals(w);
    std::array<bool, cells + 1> taken{};
    for (int c = 1; c <= cells; ++c) taken[c] = g.feld[c] != 0;
    for (auto& e : w.elements())
        if (auto* p = dynamic_cast<const Component*>(e.get());
            p && !p->removed() && p->selffeld >= 1 && p->selffeld <= cells)
            taken[p->selffeld] = true;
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

// U and I of the part followed over the last 20 seconds, each in its own strip and to its own scale, with the
// latest value beside it and the time marked below; in the band's low room the strips stand without the time marks.
void draw_plot(engine::Canvas& c, double l, double t, double pw, double ph, const Part* followed,
               const std::string& title, const std::vector<Sample>& samples, double now) {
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
    c.text(l + 8, t + (tall ? 2 : -2), named_kind(followed->row->kind, title), caption);
    const double value_w = 104; // "999.99mikro Ampere" breaks to two lines; the common readings fit
    const double inner_l = l + 24, inner_r = l + pw - value_w - 8;
    const double top = t + (tall ? 26 : 17), bottom = t + ph - (tall ? 22 : 2);
    const double strip = (bottom - top) / 2;
    auto px = [&](double at) { return inner_r - (now - at) / plot_seconds * (inner_r - inner_l); };
    auto trace = [&](int k, auto value, const char* name, const std::string& latest, engine::Colour colour) {
        double s_top = top + k * strip, s_bottom = s_top + strip - 3;
        double lo = 0, hi = 0;
        for (auto& s : samples) {
            lo = std::min(lo, value(s));
            hi = std::max(hi, value(s));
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
        double lx = samples.size() == 1 ? inner_l : px(samples.front().t), ly = y_of(samples.front());
        for (std::size_t k2 = 1; k2 < samples.size(); ++k2) {
            double x = px(samples[k2].t), y = y_of(samples[k2]);
            if (x - lx < 1 && k2 + 1 < samples.size()) continue; // one segment a pixel at most
            c.line(lx, ly, x, y, 2, colour);
            lx = x;
            ly = y;
        }
        if (lx < inner_r) c.line(lx, ly, inner_r, ly, 2, colour); // unchanged since the last step
    };
    const Sample& last = samples.back();
    trace(
        0, [](const Sample& s) { return s.u; }, "U", volts(last.u), volt_colour);
    trace(
        1, [](const Sample& s) { return s.i; }, "I", amperes(last.i), engine::accent);
    if (tall) {
        const double y = bottom;
        c.text(inner_l, y, "\u221220 s", caption);
        c.text(inner_r, y, "now/jetzt", {engine::soft_ink, engine::Font::label, engine::Align::right});
    }
}

} // namespace

void MeasureView::draw(engine::Canvas& c) const {
    auto& w = world();
    if (!measure_on(w)) return;

    bool working = shell::working_on(w);
    double width = working ? working_w : lines_w;
    std::size_t room = working ? 3 : 2;
    std::vector<std::string> lines;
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
    if (working && lines.size() < room) {
        for (std::size_t i = 0; i < net_.parts.size(); ++i)
            if (net_.parts[i].cell == selected_ && i < hidden_.size() && !hidden_[i])
                for (auto& law : laws_for(net_, sol_, i))
                    for (auto& l : shell::wrap_to_width(law, engine::Font::label, width)) lines.push_back(l);
        if (lines.empty())
            lines = shell::wrap_to_width("Touch a part for its laws/Ein Teil ber\u00fchren: seine Gesetze",
                                         engine::Font::label, width);
    }
    // a fuse that blew says so, and how it is made whole again
    int blown = 0;
    for (auto& p : net_.parts)
        if (!blown && p.row->model == Model::fuse && !p.closed) blown = p.cell;
    if (!working && lines.empty() && blown) {
        auto name = learner_names(net_)[blown];
        lines = {"Fuse " + name + " blew: change its value to renew it/",
                 "Sicherung " + name + " durchgebrannt: Wert \u00e4ndern"};
    } else if (!working && lines.empty()) {
        lines = {"Measure: hold a switch to open or close it/",
                 "Messen: Schalter halten zum \u00d6ffnen oder Schlie\u00dfen"};
    }
    if (!working && faults_.empty()) {
        std::vector<std::string> fitted;
        for (auto& l : lines)
            for (auto& piece : shell::wrap_to_width(l, engine::Font::label, width)) fitted.push_back(piece);
        lines = fitted;
    }
    if (lines.size() > room) {
        lines.resize(room);
        lines.back() += " \u2026";
    }
    engine::TextStyle style = shell::working_text();
    if (!faults_.empty()) style.colour = engine::signal_red;
    shell::draw_lines(c, lines_x, lines_y, lines, style);
    // the plot of the part followed: in free cells of the grid where a row has them, else in the band below
    double l, t, pw, ph;
    if (!plot_place(w, l, t, pw, ph)) {
        if (working) return; // the working's lines fill the band
        l = band_plot_x, t = band_plot_y, pw = band_plot_w, ph = band_plot_h;
    }
    const Part* followed = nullptr;
    for (auto& p : net_.parts)
        if (p.cell == selected_) followed = &p;
    draw_plot(c, l, t, pw, ph, followed, followed ? learner_names(net_)[followed->cell] : "", samples_, t_);
}

// --- the faults, by the parts' names ---

std::string fault_text(const Fault& f, const Network& n) {
    auto names = learner_names(n);
    auto kind_on = [&](int cell) -> std::string_view {
        for (auto& p : n.parts)
            if (p.cell == cell) return p.row->kind;
        return "";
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
    return out;
}

} // namespace circuit
