#include "logic/panel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/house.h"
#include "engine/world.h"
#include "logic/analysis.h"
#include "logic/elements.h"
#include "logic/globals.h"
#include "logic/truth_table.h"
#include "shell/value_text.h"
#include "shell/working.h"

namespace logic {

namespace {

using engine::DrawOp;
using engine::Font;

// Where the panel may stand: below the strip and the working button, above the hint line at the bottom.
constexpr Rect room{8, 214, 1264, 516};
constexpr double title_h = 44; // the title bar: the tabs, the fold button, and the handle to drag it by
constexpr double pad = 14;     // from the border to every text
constexpr double line_step = shell::working_line;
constexpr double text_h = 22; // an 18 px line from its top to below its descenders
constexpr double tab_pad = 8; // either side of a tab's label
constexpr double fold_w = 40;
// The keyboard's frame around a button of the title bar lies this far inside it, so that the focus ring (drawn
// clear of the frame) stays inside the bar and does not cover the panel's border.
constexpr double ring_inset = 7;
constexpr double drag_slop = 8; // a press that moves further drags the panel; less is a tap
constexpr int rows_per_column = 16;
constexpr double max_table_w = 560;
constexpr std::size_t max_timing_rows = 12;
constexpr int max_expression_lines = 3;

enum class Tab { table, terms, timing };
constexpr std::array<const char*, 3> tab_names = {"Table/Tafel", "Terms/Terme", "Timing/Zeitverlauf"};

// The groups of a Karnaugh map, outlined one colour each.
constexpr std::array<engine::Colour, 8> group_colours = {{{0x1f, 0x6f, 0xb2},
                                                          {0x2e, 0x8b, 0x3a},
                                                          {0xd9, 0x82, 0x2b},
                                                          {0x7b, 0x4b, 0xb7},
                                                          {0x13, 0x8a, 0x8a},
                                                          {0xc2, 0x37, 0x8f},
                                                          {0x8a, 0x5a, 0x2b},
                                                          {0x6b, 0x7d, 0x1a}}};

double width_of(const std::string& s) { return shell::estimated_text_width(s, Font::label); }

// A tap target inside the panel.
struct Hit {
    enum class Does { tab, page_back, page_on, lamp };
    Rect at; // relative to the panel's top-left
    Does does;
    int arg = 0;
};

// A button of the panel that takes the keyboard focus, named for a screen reader.
struct Key {
    Rect at; // as a hit's
    std::string name, value;
};

// One drawing built once and replayed every frame.
struct Picture {
    engine::Canvas canvas;
    std::vector<Hit> hits;
    std::vector<Key> keys;
    double w = 0, h = 0; // its extent, for the content

    void text(double x, double y, const std::string& s, engine::Colour c = engine::ink,
              engine::Align a = engine::Align::left) {
        canvas.text(x, y, s, {c, Font::label, a});
        double tw = width_of(s);
        double right = a == engine::Align::left ? x + tw : a == engine::Align::centre ? x + tw / 2 : x;
        w = std::max(w, right);
        h = std::max(h, y + text_h);
    }
    void line(double x1, double y1, double x2, double y2, double width, engine::Colour c) {
        canvas.line(x1, y1, x2, y2, width, c);
    }
    void rect(double x, double y, double rw, double rh, engine::Colour c, double radius = 0) {
        canvas.rect(x, y, rw, rh, c, 1, radius);
    }
    // Lines of text from y down; returns the y below them.
    double lines(double x, double y, const std::vector<std::string>& ls, engine::Colour c = engine::ink) {
        for (auto& l : ls) {
            text(x, y, l, c);
            y += line_step;
        }
        return y;
    }
    // A bilingual note, broken between its halves first.
    double note(double x, double y, const std::string& english, const std::string& german, double width,
                engine::Colour c = engine::soft_ink) {
        return lines(x, y, shell::pack({english + "/", german}, Font::label, width), c);
    }
    // Another picture drawn at (dx, dy) of this one.
    void add(const Picture& p, double dx, double dy) {
        for (auto op : p.canvas.ops()) {
            op.x1 += dx;
            op.y1 += dy;
            if (op.type == DrawOp::Type::line) {
                op.x2 += dx;
                op.y2 += dy;
            }
            canvas.ops().push_back(op);
        }
        for (auto hit : p.hits) {
            hit.at.x += dx;
            hit.at.y += dy;
            hits.push_back(hit);
        }
        for (auto key : p.keys) {
            key.at.x += dx;
            key.at.y += dy;
            keys.push_back(key);
        }
    }
};

// One signal of the timing diagram and its changes: (clock, value), the first the value when it was first seen.
struct Signal {
    int slot = 0;
    const Kind* kind = nullptr;
    std::string name;
    std::vector<std::pair<long, double>> changes;
};

// A segment against a rectangle: true when any part of it lies inside.
bool crosses(const Rect& r, double x1, double y1, double x2, double y2) {
    // Liang-Barsky clipping
    double t0 = 0, t1 = 1, dx = x2 - x1, dy = y2 - y1;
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
    return clip(-dx, x1 - r.x) && clip(dx, r.x + r.w - x1) && clip(-dy, y1 - r.y) && clip(dy, r.y + r.h - y1) &&
           t0 <= t1;
}

} // namespace

struct TruthTablePanel::State {
    Tab tab = Tab::table;
    bool folded = false;      // to its title bar, by the learner
    bool auto_folded = false; // to its title bar, for want of room
    bool placed = false;
    double right = room.x + room.w, top = room.y; // its place: the top-right corner
    int lamp = 0, page = 0;

    // the circuit as it was last worked out
    bool worked_out = false;
    std::vector<double> circuit, state, state_before;
    Analysis analysis;
    long analyses = 0;
    std::vector<std::string> names; // of the parts in creation order, "" for unnamed kinds

    // the drawing
    bool dirty = true;
    Picture title, body; // title relative to the panel's top-left; body below the title bar
    double full_w = 0, full_h = 0, folded_w = 0;
    std::vector<DrawOp> ops; // the whole panel at its place
    Rect drawn_at;

    // a press on the panel
    bool pressing = false, dragging = false, on_title = false;
    double press_x = 0, press_y = 0, grab_dx = 0, grab_dy = 0;
    bool snap = false;              // dropped by the learner: find the nearest free place from there
    std::vector<Rect> tried_among;  // the parts when room to open was last looked for
    std::vector<Rect> placed_among; // the parts when the place was last chosen

    // the timing diagram
    bool recording = false;
    long clock = 0;
    long run_on = 0;
    std::vector<long> pauses;
    std::vector<Signal> signals;
    bool timing_moved = false;

    bool is_folded() const { return folded || auto_folded; }
    double width() const { return is_folded() ? folded_w : full_w; }
    double height() const { return is_folded() ? title_h : full_h; }
    Rect rect() const { return {right - width(), top, width(), height()}; }
};

TruthTablePanel::TruthTablePanel() : Element("truthtable"), s_(std::make_unique<State>()) {}
TruthTablePanel::~TruthTablePanel() = default;

long TruthTablePanel::analyses() const { return s_->analyses; }

Rect TruthTablePanel::place() const {
    if (!shell::working_on(world()) || !s_->worked_out) return {};
    return s_->rect();
}

void TruthTablePanel::fields(engine::FieldWriter& out) const {
    if (!shell::working_on(world()) || !s_->worked_out) return;
    Rect r = place();
    out.text("tab", tab_names[static_cast<std::size_t>(s_->tab)]);
    out.number("folded", s_->is_folded() ? 1 : 0);
    out.number("left", r.x);
    out.number("top", r.y);
    out.number("width", r.w);
    out.number("height", r.h);
    if (!s_->analysis.lamp_names.empty())
        out.text("maplamp", s_->analysis.lamp_names[static_cast<std::size_t>(s_->lamp)]);
}

// ---- the keyboard: the fold button, the tabs and the body's buttons, pressed as a tap does ----

void TruthTablePanel::focus_stops(std::vector<engine::FocusStop>& out) const {
    Rect r = place();
    if (r.w <= 0 || removed()) return;
    auto& s = *s_;
    using R = engine::FocusStop::Role;
    // The panel reads as one, at its title bar: the tabs, the fold button, then the body's buttons.
    int order = 0;
    auto add = [&](const Rect& at, double dx, double dy, const std::string& name, const std::string& value) {
        auto st = engine::FocusStop::at(R::button, r.x + dx + at.x + at.w / 2, r.y + dy + at.y + at.h / 2, at.w, at.h);
        st.order_x = r.x + 0.01 * order++;
        st.order_y = r.y + title_h / 2;
        st.name = name;
        st.value = value;
        return st;
    };
    // The fold button is the first stop whether folded or open, so that the focus stays on it as it folds.
    const int tabs = static_cast<int>(tab_names.size());
    order = s.is_folded() ? 0 : tabs;
    out.push_back(add({r.w - fold_w + ring_inset, ring_inset, fold_w - 2 * ring_inset, title_h - 2 * ring_inset}, 0, 0,
                      s.is_folded() ? "Open the working panel/Rechenweg-Feld aufklappen"
                                    : "Fold the working panel/Rechenweg-Feld einklappen",
                      tab_names[static_cast<std::size_t>(s.tab)]));
    if (s.is_folded()) return;
    order = 0;
    for (auto& k : s.title.keys) out.push_back(add(k.at, 0, 0, k.name, k.value));
    order = tabs + 1;
    for (auto& k : s.body.keys) out.push_back(add(k.at, pad, title_h + pad, k.name, k.value));
}

// ---- presses: the title bar drags, a tap acts ----

void TruthTablePanel::on_press_anywhere() {
    auto& in = input();
    if (!covers(in.x(), in.y())) return;
    auto& s = *s_;
    s.pressing = true;
    s.dragging = false;
    s.press_x = in.x();
    s.press_y = in.y();
    Rect r = s.rect();
    s.grab_dx = r.x + r.w - in.x(); // from the pointer to the top-right corner
    s.grab_dy = r.y - in.y();
    s.on_title = in.y() < r.y + title_h;
}

void TruthTablePanel::on_hold_anywhere() {
    auto& s = *s_;
    if (!s.pressing || !s.on_title) return;
    auto& in = input();
    if (!s.dragging && std::hypot(in.x() - s.press_x, in.y() - s.press_y) <= drag_slop) return;
    s.dragging = true;
    double w = s.width(), h = s.height();
    s.right = std::clamp(in.x() + s.grab_dx, room.x + w, room.x + room.w);
    s.top = std::clamp(in.y() + s.grab_dy, room.y, room.y + room.h - h);
}

void TruthTablePanel::on_release_anywhere() {
    auto& s = *s_;
    if (!s.pressing) return;
    s.pressing = false;
    if (s.dragging) {
        s.dragging = false;
        s.snap = true;
        return;
    }
    // a press that slid away is no tap
    auto& in = input();
    if (std::hypot(in.x() - s.press_x, in.y() - s.press_y) <= drag_slop) tap(s.press_x, s.press_y);
}

void TruthTablePanel::tap(double px, double py) {
    auto& s = *s_;
    Rect r = s.rect();
    double lx = px - r.x, ly = py - r.y;
    if (s.is_folded()) { // anywhere on the folded bar opens it, where there is room
        s.folded = s.auto_folded = false;
        s.snap = true;
        s.dirty = true;
        return;
    }
    if (ly < title_h && lx >= r.w - fold_w) {
        s.folded = true;
        s.dirty = true;
        return;
    }
    auto hit_in = [&](const std::vector<Hit>& hits, double dx, double dy) -> const Hit* {
        for (auto& h : hits)
            if (Rect{h.at.x + dx, h.at.y + dy, h.at.w, h.at.h}.contains(lx, ly)) return &h;
        return nullptr;
    };
    const Hit* h = hit_in(s.title.hits, 0, 0);
    if (!h) h = hit_in(s.body.hits, pad, title_h + pad);
    if (!h) return;
    switch (h->does) {
    case Hit::Does::tab:
        s.tab = static_cast<Tab>(h->arg);
        break;
    case Hit::Does::page_back:
        s.page = std::max(0, s.page - 1);
        break;
    case Hit::Does::page_on:
        s.page += 1;
        break;
    case Hit::Does::lamp:
        s.lamp = h->arg;
        break;
    }
    s.dirty = true;
}

// ---- the frame ----

void TruthTablePanel::keep_last() {
    // Elements draw in creation order: a part placed after the panel would cover it, so the panel makes way for a
    // new one of itself at the end, which takes over all it knows.
    auto& w = world();
    bool after = false;
    for (auto& e : w.elements()) {
        if (e.get() == this)
            after = true;
        else if (after && !e->removed() && dynamic_cast<const LogicObject*>(e.get())) {
            auto& next = w.create<TruthTablePanel>(x, y);
            next.s_ = std::move(s_);
            s_ = std::make_unique<State>();
            w.remove(*this);
            return;
        }
    }
}

void TruthTablePanel::step() {
    auto& w = world();
    if (!shell::working_on(w)) {
        // the diagram starts afresh when the working is shown again
        s_->recording = false;
        s_->pressing = s_->dragging = false;
        return;
    }
    keep_last();
    if (removed()) return;
    work_out();
    record_signals();
    bool content = s_->dirty || s_->timing_moved;
    if (content) build();
    arrange(content);
}

void TruthTablePanel::work_out() {
    auto& s = *s_;
    auto& g = globals(world());
    auto parts = parts_of(world());
    // What the table follows from: the parts, their wiring and the switches; and the state the rows start from.
    std::vector<double> circuit, state;
    for (auto& p : parts) {
        circuit.insert(circuit.end(), {static_cast<double>(p.kind - kinds().data()), static_cast<double>(p.slot),
                                       g.logicobjectinput1[p.slot], g.logicobjectinput2[p.slot]});
        if (!p.kind->rule) circuit.push_back(g.logicobjectvalue[p.slot]);
        state.insert(state.end(), {p.memory, g.logicobjectvalue[p.slot]});
    }
    // A circuit with memory is worked out again once it has come to rest in a new state; one that never comes to
    // rest (a loop that oscillates) only when the learner changes it.
    bool changed = !s.worked_out || circuit != s.circuit;
    bool rests_anew = s.analysis.stateful && state != s.state && state == s.state_before;
    s.state_before = state;
    if (!changed && !rests_anew) return;
    s.analysis = analyse(g, parts);
    ++s.analyses;
    s.circuit = std::move(circuit);
    s.state = std::move(state);
    s.worked_out = true;
    s.dirty = true;
    s.lamp = std::clamp(s.lamp, 0, std::max(0, static_cast<int>(s.analysis.lamps.size()) - 1));
    // the names the parts carry
    s.names.clear();
    int count[128] = {};
    for (auto& p : parts) {
        char c = name_letter(*p.kind);
        s.names.push_back(c ? c + std::to_string(++count[static_cast<int>(c)]) : "");
    }
}

void TruthTablePanel::record_signals() {
    auto& s = *s_;
    auto& g = globals(world());
    if (!s.recording) {
        s.recording = true;
        s.clock = 0;
        s.run_on = 0;
        s.pauses.clear();
        s.signals.clear();
    }
    auto parts = parts_of(world());
    std::vector<Signal> now;
    bool changed = false;
    // switches first, then lamps, then flip-flops, each in creation order
    for (char letter : {'S', 'L', 'Q'})
        for (std::size_t i = 0; i < parts.size() && i < s.names.size(); ++i) {
            auto& p = parts[i];
            if (name_letter(*p.kind) != letter) continue;
            double v = g.logicobjectvalue[p.slot];
            auto old = std::find_if(s.signals.begin(), s.signals.end(),
                                    [&](const Signal& sg) { return sg.slot == p.slot && sg.kind == p.kind; });
            Signal sg;
            if (old != s.signals.end()) {
                sg = std::move(*old);
            } else {
                sg = {p.slot, p.kind, "", {{s.clock, v}}};
                changed = true;
            }
            if (sg.name != s.names[i]) changed = true;
            sg.name = s.names[i];
            if (sg.changes.back().second != v) {
                sg.changes.push_back({s.clock, v});
                changed = true;
            }
            now.push_back(std::move(sg));
        }
    if (now.size() != s.signals.size()) changed = true;
    s.signals = std::move(now);
    s.timing_moved = false;
    if (changed) {
        if (s.run_on == 0 && s.clock > 0) s.pauses.push_back(s.clock);
        s.run_on = timing_run_on;
        s.timing_moved = s.tab == Tab::timing;
    }
    if (s.run_on > 0) {
        // time runs while something changes and a little after, so that the last change is seen moving away
        ++s.clock;
        --s.run_on;
        s.timing_moved = s.tab == Tab::timing;
    }
    const long start = s.clock - timing_window;
    for (auto& sg : s.signals) {
        // keep the last change before the window: it gives the level at the window's left edge
        auto first_in = std::find_if(sg.changes.begin(), sg.changes.end(),
                                     [&](const std::pair<long, double>& c) { return c.first > start; });
        if (first_in - sg.changes.begin() > 1) sg.changes.erase(sg.changes.begin(), first_in - 1);
    }
    std::erase_if(s.pauses, [&](long t) { return t <= start; });
}

// ---- what the tabs show ----

namespace {

// The truth table: the header as the parts are named, a column per switch and lamp, 32 rows a page.
// The table's notes, English and German.
const std::string memory_note[2] = {"Memory: each row starts from the present state",
                                    "Speicher: jede Zeile beginnt beim jetzigen Zustand"};
const std::string more_note[2] = {"Switches after S6 stay as they are", "Schalter nach S6 bleiben, wie sie sind"};
const std::string unsettled_note[2] = {"~: still changing after 64 frames", "~: nach 64 Bildern noch in Bewegung"};

Picture table_tab(const Analysis& a, int& page, double min_w, double max_h) {
    Picture p;
    auto& t = a.table;
    double y = 0;
    if (t.switches.empty() || t.lamps.empty()) {
        if (t.switches.empty())
            y = p.note(0, y, "Place a switch to see the table", "Schalter setzen, dann erscheint die Tafel", min_w);
        if (t.lamps.empty())
            y = p.note(0, y, "Place a lamp to see an output", "Lampe setzen, dann erscheint ein Ausgang", min_w);
        p.w = std::max(p.w, min_w);
        return p;
    }
    std::string header;
    std::vector<double> centres; // of each name in the header
    auto add_name = [&](const std::string& n) {
        if (!header.empty()) header += " ";
        double left = width_of(header);
        header += n;
        centres.push_back(left + width_of(n) / 2);
    };
    for (auto& n : a.switch_names) add_name(n);
    header += " |";
    const double bar = width_of(header) - width_of("|") / 2;
    for (auto& n : a.lamp_names) add_name(n);
    const double block = width_of(header) + (t.unsettled ? width_of(" ~") : 0);
    const double gap = 32;
    const int rows = static_cast<int>(t.rows.size());
    // two columns of rows side by side where they are narrow enough, else one, so that the panel stays beside the
    // circuit
    // As many rows a column as the room's height leaves beside the notes, at most 16.
    double notes_h = 0;
    auto note_lines = [&](const std::string& e, const std::string& d) {
        notes_h += line_step * static_cast<double>(shell::pack({e + "/", d}, Font::label, min_w).size());
    };
    if (a.stateful) note_lines(memory_note[0], memory_note[1]);
    if (t.more_switches) note_lines(more_note[0], more_note[1]);
    if (t.unsettled) note_lines(unsettled_note[0], unsettled_note[1]);
    const double pager_h = rows > rows_per_column ? 42 : 0;
    const int per_column =
        std::clamp(static_cast<int>((max_h - (text_h + 4) - 8 - pager_h - notes_h) / line_step), 4, rows_per_column);
    const int per_page = per_column * (2 * block + gap <= max_table_w ? 2 : 1);
    const int pages = (rows + per_page - 1) / per_page;
    page = std::clamp(page, 0, pages - 1);
    const int first = page * per_page, last = std::min(rows, first + per_page);
    const int columns = (last - first + per_column - 1) / per_column;
    const int shown_rows = std::min(per_column, last - first);
    const std::size_t n = t.switches.size();
    for (int col = 0; col < columns; ++col) {
        double x = col * (block + gap);
        p.text(x, y, header, engine::accent);
        p.line(x, y + text_h + 1, x + block, y + text_h + 1, 1, engine::faint_ink);
        p.line(x + bar, y + text_h + 3, x + bar, y + text_h + 4 + line_step * shown_rows, 1, engine::faint_ink);
        for (int r = first + col * per_column; r < std::min(last, first + (col + 1) * per_column); ++r) {
            double ry = y + text_h + 4 + line_step * (r - first - col * per_column);
            for (std::size_t k = 0; k < centres.size(); ++k) {
                bool one = k < n ? (r >> (n - 1 - k)) & 1 : (t.lamp_ones[k - n] >> r) & 1;
                p.text(x + centres[k], ry, one ? "1" : "0", k < n ? engine::ink : engine::accent,
                       engine::Align::centre);
            }
            if (t.rows[static_cast<std::size_t>(r)].ends_with(" ~")) p.text(x + width_of(header + " "), ry, "~");
        }
    }
    y += text_h + 4 + line_step * shown_rows + 8;
    const double width = std::max(min_w, columns * (block + gap) - gap);
    if (pages > 1) {
        // the page's rows and the buttons to turn it
        std::string what = "Rows " + std::to_string(first + 1) + "–" + std::to_string(last) + " of " +
                           std::to_string(rows) + "/Zeilen " + std::to_string(first + 1) + "–" + std::to_string(last) +
                           " von " + std::to_string(rows);
        const double bw = 52, bh = 34; // as pager_h
        p.text(0, y + 6, what, engine::soft_ink);
        double bx = std::max(width - 2 * bw - 8, width_of(what) + 12);
        for (int k = 0; k < 2; ++k) {
            bool can = k == 0 ? page > 0 : page < pages - 1;
            double x = bx + k * (bw + 8);
            p.rect(x, y, bw, bh, can ? engine::card : engine::background, 8);
            p.text(x + bw / 2, y + 6, k == 0 ? "◀" : "▶", can ? engine::accent : engine::faint_ink,
                   engine::Align::centre);
            if (can) p.hits.push_back({{x, y, bw, bh}, k == 0 ? Hit::Does::page_back : Hit::Does::page_on, 0});
            // a key stop even while it cannot turn, so that the focus keeps to its button as the pages turn; its
            // frame a little inside, so that the ring keeps clear of the other button
            p.keys.push_back({{x + 3, y + 3, bw - 6, bh - 6},
                              k == 0 ? "Previous rows/Vorige Zeilen" : "Next rows/Nächste Zeilen",
                              can ? "" : "none/keine"});
        }
        p.w = std::max(p.w, bx + 2 * bw + 8);
        y += bh + 8;
    }
    if (a.stateful) y = p.note(0, y, memory_note[0], memory_note[1], width);
    if (t.more_switches) y = p.note(0, y, more_note[0], more_note[1], width);
    if (t.unsettled) y = p.note(0, y, unsettled_note[0], unsettled_note[1], width);
    p.w = std::max(p.w, width);
    p.h = std::max(p.h, y - 8);
    return p;
}

// The Karnaugh map of one lamp: Gray-code rows and columns with their labels, the groups outlined.
Picture map_of(const Analysis& a, const LampExplained& lamp, double width) {
    Picture p;
    const int n = static_cast<int>(a.switch_names.size());
    const int row_vars = n / 2, col_vars = n - row_vars;
    const int rows = 1 << row_vars, cols = 1 << col_vars;
    auto names = [&](int from, int count) {
        std::string s;
        for (int k = from; k < from + count; ++k) s += (s.empty() ? "" : " ") + a.switch_names[k];
        return s;
    };
    auto code = [](unsigned v, int bits) {
        std::string s;
        for (int b = bits - 1; b >= 0; --b) s += ((v >> b) & 1) ? "1" : "0";
        return s;
    };
    const std::string row_names = names(0, row_vars), col_names = names(row_vars, col_vars);
    const double cell_w = 46, cell_h = 34;
    const double label_w = std::max(width_of(row_names), width_of("00")) + 14;
    const double gx = label_w, gy = 2 * line_step + 4; // the grid's top-left
    p.text(gx + cols * cell_w / 2, 0, col_names, engine::accent, engine::Align::centre);
    p.text(0, line_step, row_names, engine::accent);
    for (int c = 0; c < cols; ++c)
        p.text(gx + c * cell_w + cell_w / 2, line_step, code(gray_code[c], col_vars), engine::soft_ink,
               engine::Align::centre);
    for (int r = 0; r < rows; ++r)
        p.text(label_w - 10, gy + r * cell_h + 6, code(gray_code[r], row_vars), engine::soft_ink, engine::Align::right);
    for (int r = 0; r <= rows; ++r) p.line(gx, gy + r * cell_h, gx + cols * cell_w, gy + r * cell_h, 1, engine::ink);
    for (int c = 0; c <= cols; ++c) p.line(gx + c * cell_w, gy, gx + c * cell_w, gy + rows * cell_h, 1, engine::ink);
    auto row_of = [&](int r, int c) { return (gray_code[r] << col_vars) | gray_code[c]; };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            bool one = lamp.f.at(row_of(r, c));
            p.text(gx + c * cell_w + cell_w / 2, gy + r * cell_h + 6, one ? "1" : "0",
                   one ? engine::ink : engine::faint_ink, engine::Align::centre);
        }
    // Each group covers a set of map rows and a set of map columns; a set that wraps round the edge is drawn as
    // two pieces, open towards the edge.
    const double map_right = gx + cols * cell_w, map_bottom = gy + rows * cell_h;
    auto runs = [](const std::vector<bool>& in) {
        std::vector<std::pair<int, int>> out; // [first, last]
        int count = static_cast<int>(in.size());
        for (int i = 0; i < count; ++i)
            if (in[i] && (i == 0 || !in[i - 1])) {
                int j = i;
                while (j + 1 < count && in[j + 1]) ++j;
                out.push_back({i, j});
            }
        return out;
    };
    for (std::size_t gi = 0; gi < lamp.sum.size(); ++gi) {
        auto& prod = lamp.sum[gi];
        std::vector<bool> in_row(rows), in_col(cols);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                if (prod.covers(row_of(r, c))) in_row[r] = in_col[c] = true;
        auto row_runs = runs(in_row), col_runs = runs(in_col);
        const double inset = 4 + 3 * static_cast<double>(gi % 4);
        auto colour = group_colours[gi % group_colours.size()];
        for (auto [r0, r1] : row_runs)
            for (auto [c0, c1] : col_runs) {
                double x0 = gx + c0 * cell_w + inset, x1 = gx + (c1 + 1) * cell_w - inset;
                double y0 = gy + r0 * cell_h + inset, y1 = gy + (r1 + 1) * cell_h - inset;
                // open sides where the group goes on round the edge
                bool open_left = col_runs.size() > 1 && c0 == 0, open_right = col_runs.size() > 1 && c1 == cols - 1;
                bool open_top = row_runs.size() > 1 && r0 == 0, open_bottom = row_runs.size() > 1 && r1 == rows - 1;
                if (open_left) x0 = gx - 6;
                if (open_right) x1 = map_right + 6;
                if (open_top) y0 = gy - 6;
                if (open_bottom) y1 = map_bottom + 6;
                if (!open_top) p.line(x0, y0, x1, y0, 3, colour);
                if (!open_bottom) p.line(x0, y1, x1, y1, 3, colour);
                if (!open_left) p.line(x0, y0, x0, y1, 3, colour);
                if (!open_right) p.line(x1, y0, x1, y1, 3, colour);
            }
    }
    // the legend: each group's colour beside its term
    auto terms = product_texts(lamp.sum, n, a.switch_names);
    double lx = map_right + 24, ly = gy;
    if (lx + 140 > width) {
        lx = 0;
        ly = map_bottom + 10;
    }
    for (std::size_t gi = 0; gi < terms.size(); ++gi) {
        if (ly + text_h > gy + rows * cell_h && lx > 0) { // beside the map it is full: go on below it
            lx = 0;
            ly = std::max(ly, map_bottom + 10);
        }
        auto colour = group_colours[gi % group_colours.size()];
        p.line(lx, ly + 11, lx + 22, ly + 11, 3, colour);
        p.text(lx + 30, ly, terms[gi]);
        ly += line_step;
    }
    p.h = std::max(p.h, map_bottom + 6);
    return p;
}

// Each lamp's expression, one a line or a few, and the Karnaugh map of the picked lamp below; a tap on a lamp's
// line, or the arrows beside the map's heading, picks another. The lines that do not fit are left out, the picked
// one always shown.
Picture terms_tab(const Analysis& a, int picked, double min_w, double max_h) {
    Picture p;
    double y = 0;
    const double width = std::max(min_w, 420.0);
    if (a.lamps.empty()) {
        p.note(0, y, "Place a lamp to see its expression", "Lampe setzen, dann erscheint ihr Term", width);
        p.w = width;
        return p;
    }
    const int lamps = static_cast<int>(a.lamps.size());
    auto& lamp = a.lamps[static_cast<std::size_t>(picked)];
    const int n = static_cast<int>(a.switch_names.size());
    // the map first, to know the room left for the lines
    Picture below;
    double by = 0;
    const bool arrows = lamps > 1;
    const std::string heading = "KV map of " + lamp.name + "/KV-Diagramm von " + lamp.name;
    below.text(0, by + 6, heading, engine::accent);
    if (arrows) {
        const double bw = 44, bh = 34;
        double bx = std::max(width - 2 * bw - 6, width_of(heading) + 12);
        for (int k = 0; k < 2; ++k) {
            double x = bx + k * (bw + 6);
            below.rect(x, by, bw, bh, engine::card, 8);
            below.text(x + bw / 2, by + 6, k == 0 ? "◀" : "▶", engine::accent, engine::Align::centre);
            below.hits.push_back({{x, by, bw, bh}, Hit::Does::lamp, (picked + (k == 0 ? lamps - 1 : 1)) % lamps});
            below.keys.push_back( // the frame a little inside, so that the ring keeps clear of the other arrow
                {{x + 3, by + 3, bw - 6, bh - 6},
                 k == 0 ? "Previous lamp/Vorige Lampe" : "Next lamp/Nächste Lampe",
                 lamp.name});
        }
        by += bh + 6;
    } else {
        by += line_step + 12;
    }
    if (lamp.says != LampExplained::Says::expression)
        by = below.note(0, by, "Only for a lamp without memory", "Nur für eine Lampe ohne Speicher", width);
    else if (n < 2 || n > 4)
        by = below.note(0, by, "A KV map needs 2 to 4 switches; this circuit has " + std::to_string(n),
                        "Ein KV-Diagramm braucht 2 bis 4 Schalter; hier sind es " + std::to_string(n), width);
    else {
        auto m = map_of(a, lamp, width);
        below.add(m, 0, by);
        by += m.h;
    }
    below.h = std::max(below.h, by);

    // the lamps' lines, as many as fit above the map, from one that keeps the picked lamp in view
    std::vector<std::vector<std::string>> lines;
    for (auto& l : a.lamps) {
        auto ls = shell::pack(l.text, Font::label, width - 16);
        if (l.says == LampExplained::Says::expression && static_cast<int>(ls.size()) > max_expression_lines) {
            ls.resize(max_expression_lines - 1);
            ls.push_back("… (" + std::to_string(l.sum.size()) + " terms/Terme)");
        }
        lines.push_back(std::move(ls));
    }
    auto block = [&](int l) { return line_step * static_cast<double>(lines[static_cast<std::size_t>(l)].size()) + 6; };
    const double room_for_lines = max_h - below.h - 10;
    int first = 0, last = 0; // shown: [first, last)
    double used = 0;
    auto fits = [&](int l) { return used + block(l) + 2 <= room_for_lines; };
    // from the picked one downwards, then upwards, then downwards again
    first = last = picked;
    while (last < lamps && (last == picked || fits(last))) used += block(last++) + 2;
    while (first > 0 && fits(first - 1)) used += block(--first) + 2;
    while (last < lamps && fits(last)) used += block(last++) + 2;
    const bool all = first == 0 && last == lamps;
    for (int l = first; l < last; ++l) {
        auto& ex = a.lamps[static_cast<std::size_t>(l)];
        double h = block(l);
        if (l == picked && lamps > 1) p.rect(-6, y, width + 12, h, engine::card, 6);
        p.lines(8, y + 3, lines[static_cast<std::size_t>(l)],
                ex.says == LampExplained::Says::expression ? engine::ink : engine::soft_ink);
        if (lamps > 1) p.hits.push_back({{-6, y, width + 12, h}, Hit::Does::lamp, l});
        y += h + 2;
    }
    if (!all) {
        std::string more = std::to_string(lamps - (last - first));
        y = p.note(8, y, "+ " + more + " more lamps: ◀ ▶ below", "+ " + more + " weitere Lampen: ◀ ▶ unten", width);
    }
    p.add(below, 0, y + 8);
    p.w = std::max(p.w, width);
    p.h = std::max(p.h, y + 8 + below.h);
    return p;
}

// The strip chart: a row a signal, 1 up and in red, the newest at the right.
Picture timing_tab(const std::vector<Signal>& signals, const std::vector<long>& pauses, long clock, double min_w) {
    Picture p;
    const double width = std::max(min_w, 440.0);
    if (signals.empty()) {
        p.note(0, 0, "Place switches and lamps to see their signals",
               "Schalter und Lampen setzen, dann erscheinen "
               "ihre Signale",
               width);
        p.w = width;
        return p;
    }
    const double label_w = 44, row_h = 30, x0 = label_w, x1 = width;
    const double scale = (x1 - x0) / static_cast<double>(timing_window);
    const long start = clock - timing_window;
    auto x_at = [&](long t) { return x1 - static_cast<double>(clock - t) * scale; };
    const std::size_t shown = std::min(signals.size(), max_timing_rows);
    const double chart_h = row_h * static_cast<double>(shown);
    // a tick every second, and the pauses (time stood still there) dashed
    for (long t = clock - clock % 60; t > start; t -= 60)
        p.line(x_at(t), chart_h, x_at(t), chart_h + 5, 1, engine::faint_ink);
    p.line(x0, chart_h, x1, chart_h, 1, engine::faint_ink);
    for (long t : pauses)
        for (double y = 0; y < chart_h; y += 8)
            p.line(x_at(t), y, x_at(t), std::min(y + 4, chart_h), 1, engine::faint_ink);
    for (std::size_t i = 0; i < shown; ++i) {
        auto& sg = signals[i];
        const double top = row_h * static_cast<double>(i);
        const double high = top + 6, low = top + row_h - 6;
        p.text(0, top + 4, sg.name, engine::accent);
        p.line(x0, low, x1, low, 1, engine::card); // the row's lane, where nothing has been recorded yet
        auto& ch = sg.changes;
        for (std::size_t k = 0; k < ch.size(); ++k) {
            double from = std::max(x0, x_at(ch[k].first));
            double to = k + 1 < ch.size() ? x_at(ch[k + 1].first) : x1;
            bool one = ch[k].second == 1;
            // a pulse of one frame is less than a pixel wide: drawn 3 wide so that it is seen
            if (one && k + 1 < ch.size()) to = std::max(to, from + 3);
            to = std::min(to, x1);
            if (to <= from && k + 1 < ch.size()) continue;
            p.line(from, one ? high : low, std::max(from, to), one ? high : low, 2,
                   one ? engine::signal_red : engine::ink);
            if (k + 1 < ch.size() && to < x1) p.line(to, high, to, low, 1, engine::ink);
        }
    }
    double y = chart_h + 12;
    if (signals.size() > shown)
        y = p.note(0, y, std::to_string(signals.size() - shown) + " more signals not shown",
                   std::to_string(signals.size() - shown) + " weitere Signale nicht gezeigt", width);
    y = p.note(0, y, "The last 10 s; time stands still while nothing changes (dashed: a pause)",
               "Die letzten 10 s; ohne Änderung steht die Zeit (gestrichelt: Pause)", width);
    p.w = std::max(p.w, width);
    p.h = std::max(p.h, y);
    return p;
}

} // namespace

void TruthTablePanel::build() {
    auto& s = *s_;
    s.dirty = false;
    // the title bar: the tabs, then the fold button
    Picture title;
    double x = 6;
    for (std::size_t k = 0; k < tab_names.size(); ++k) {
        double w = width_of(tab_names[k]) + 2 * tab_pad;
        bool on = static_cast<std::size_t>(s.tab) == k;
        if (on) title.rect(x, 5, w, title_h - 5, engine::paper, 8);
        title.text(x + w / 2, 12, tab_names[k], on ? engine::accent : engine::soft_ink, engine::Align::centre);
        title.hits.push_back({{x, 0, w, title_h}, Hit::Does::tab, static_cast<int>(k)});
        title.keys.push_back({{x + ring_inset, ring_inset, w - 2 * ring_inset, title_h - 2 * ring_inset},
                              tab_names[k],
                              on ? "shown/gezeigt" : ""});
        x += w + 2;
    }
    const double title_w = x + 2 + fold_w;
    const double min_w = title_w - 2 * pad;
    Picture body;
    switch (s.tab) {
    case Tab::table:
        body = table_tab(s.analysis, s.page, min_w, room.h - title_h - 2 * pad);
        break;
    case Tab::terms:
        body = terms_tab(s.analysis, s.lamp, min_w, room.h - title_h - 2 * pad);
        break;
    case Tab::timing:
        body = timing_tab(s.signals, s.pauses, s.clock, min_w);
        break;
    }
    // whole pixels, so that the border stays sharp wherever the panel goes
    s.full_w = std::ceil(std::max(title_w, body.w + 2 * pad));
    s.full_h = std::ceil(title_h + pad + body.h + pad);
    // folded: the fold button and the open tab's name
    const std::string& open = tab_names[static_cast<std::size_t>(s.tab)];
    s.folded_w = std::ceil(6 + width_of(open) + 2 * tab_pad + 2 + fold_w);
    s.title = std::move(title);
    s.body = std::move(body);
}

void TruthTablePanel::arrange(bool content) {
    auto& s = *s_;
    auto& w = world();
    auto& g = globals(w);
    auto& in = w.input();
    // What the panel keeps clear of: every part with its name, and a thing being dragged at the pointer.
    std::vector<Rect> parts;
    std::vector<std::array<double, 4>> wires;
    bool held = g.connection > 0;
    for (auto& e : w.elements()) {
        if (e->removed()) continue;
        if (auto* o = dynamic_cast<const LogicObject*>(e.get())) {
            parts.push_back({o->x - 68, o->y - 80, 136, 146});
            if (o->press.status == 1) held = true;
            int self = static_cast<int>(o->selfindex);
            for (double src : {g.logicobjectinput1[self], g.logicobjectinput2[self]})
                if (int k = static_cast<int>(src); k >= 1 && k <= slots)
                    wires.push_back({o->x - 52, o->y, g.logicobjectx[k] + 50, g.logicobjecty[k] - 3});
        } else if (auto* item = dynamic_cast<const PaletteItem*>(e.get())) {
            if (item->status == 1) held = true;
        } else if (auto* cut = dynamic_cast<const CutTool*>(e.get())) {
            if (cut->status == 1) held = true;
        } else if (e->takes_focus() && e->visible && e.get() != this) {
            // a button of the screen, wherever a layout puts it
            auto size = e->picture_size();
            if (size.w > 0) parts.push_back({e->x - size.w / 2 - 4, e->y - size.h / 2 - 4, size.w + 8, size.h + 8});
        } else if (auto* note = dynamic_cast<const LimitNote*>(e.get()); note && note->frames_left > 0) {
            parts.push_back({note->x - 360, note->y - 20, 720, 40}); // the note on the limit of 36, while it shows
        }
    }
    if (held && in.y() > room.y - 64) parts.push_back({in.x() - 68, in.y() - 68, 136, 136});

    auto covered = [&](const Rect& r) {
        int n = 0;
        for (auto& p : parts) n += p.overlaps(r);
        return n;
    };
    auto inside_room = [&](const Rect& r) {
        return r.x >= room.x - 0.5 && r.y >= room.y - 0.5 && r.x + r.w <= room.x + room.w + 0.5 &&
               r.y + r.h <= room.y + room.h + 0.5;
    };
    // The place for a panel of pw x ph nearest to (right, top), its top-right corner: clear of parts, and of as
    // many wires as can be. With clear_only false, the one that covers the fewest parts.
    auto find = [&](double pw, double ph, double& right, double& top, bool clear_only) {
        double best = 1e18, best_r = right, best_t = top;
        auto consider = [&](double r, double t) {
            Rect c{r - pw, t, pw, ph};
            int on_parts = covered(c);
            if (clear_only && on_parts) return;
            int crossed = 0;
            for (auto& wi : wires) crossed += crosses(c, wi[0], wi[1], wi[2], wi[3]);
            double cost = on_parts * 1e6 + crossed * 4000.0 + std::hypot(r - right, t - top);
            if (cost < best) {
                best = cost;
                best_r = r;
                best_t = t;
            }
        };
        if (inside_room({right - pw, top, pw, ph})) consider(right, top);
        for (double r = room.x + pw; r <= room.x + room.w + 0.5; r += 16)
            for (double t = room.y; t + ph <= room.y + room.h + 0.5; t += 16) consider(r, t);
        if (inside_room({room.x + room.w - pw, room.y, pw, ph})) consider(room.x + room.w, room.y);
        if (best == 1e18) return false;
        right = best_r;
        top = best_t;
        return true;
    };

    if (!s.dragging) { // while dragged it follows the pointer; where it lands is settled on the release
        Rect now = s.rect();
        // A place that covers parts stays only when it was chosen among these same parts for want of a better one.
        bool clear = s.placed && (!covered(now) || parts == s.placed_among) && inside_room(now);
        double right = s.right, top = s.top;
        if (!clear || s.snap) {
            s.snap = false;
            s.placed = true;
            s.placed_among = parts;
            if (!s.folded && find(s.full_w, s.full_h, right, top, true)) {
                s.auto_folded = false;
            } else {
                s.auto_folded = !s.folded;
                right = s.right;
                top = s.top;
                if (!find(s.folded_w, title_h, right, top, true)) find(s.folded_w, title_h, right, top, false);
            }
        } else if (s.auto_folded && !held && parts != s.tried_among) {
            // folded for want of room: open again once there is room, as near as can be; looked for again only
            // when the parts have moved
            s.tried_among = parts;
            if (find(s.full_w, s.full_h, right, top, true)) s.auto_folded = false;
        }
        s.right = right;
        s.top = top;
    }
    Rect r = s.rect();
    if (!content && r == s.drawn_at && !s.ops.empty()) return;
    s.drawn_at = r;
    Picture whole;
    whole.rect(r.x - 2, r.y - 2, r.w + 4, r.h + 4, engine::track, 12);
    whole.rect(r.x, r.y, r.w, r.h, engine::paper, 10);
    whole.rect(r.x, r.y, r.w, title_h, engine::card, 10);
    if (s.is_folded()) {
        whole.text(r.x + 6 + tab_pad, r.y + 12, tab_names[static_cast<std::size_t>(s.tab)], engine::accent);
    } else {
        whole.add(s.title, r.x, r.y);
        whole.add(s.body, r.x + pad, r.y + title_h + pad);
    }
    // the fold button: "−" folds, "+" opens
    whole.text(r.x + r.w - fold_w / 2, r.y + 10, s.is_folded() ? "+" : "−", engine::accent, engine::Align::centre);
    s.ops = std::move(whole.canvas.ops());
}

void TruthTablePanel::draw(engine::Canvas& c) const {
    if (!shell::working_on(world())) return;
    for (auto& op : s_->ops) {
        switch (op.type) {
        case DrawOp::Type::rect:
            c.rect(op.x1, op.y1, op.x2, op.y2, op.colour, 1, op.width);
            break;
        case DrawOp::Type::text:
            c.text(op.x1, op.y1, op.name, {op.colour, op.font, op.align});
            break;
        case DrawOp::Type::line:
            c.line(op.x1, op.y1, op.x2, op.y2, op.width, op.colour);
            break;
        default:
            break;
        }
    }
}

} // namespace logic
