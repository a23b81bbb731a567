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
#include "logic/panel_place.h"
#include "logic/panel_table.h"
#include "logic/panel_terms.h"
#include "logic/panel_timing.h"
#include "logic/truth_table.h"
#include "shell/working.h"

namespace logic {

namespace {

using engine::DrawOp;

constexpr double wide_title_h = 44;   // the title bar: the tabs, the fold button, and the handle to drag it by
constexpr double narrow_title_h = 58; // with each tab's label on two lines, English over German
constexpr double tab_pad = 8;         // either side of a tab's label
constexpr double fold_w = 40;
// The keyboard's frame around a button of the title bar lies this far inside it, so that the focus ring (drawn
// clear of the frame) stays inside the bar and does not cover the panel's border.
constexpr double ring_inset = 7;
constexpr double drag_slop = 8; // a press that moves further drags the panel; less is a tap
constexpr double wide_table_w = 560, narrow_table_w = 400;
constexpr double narrow_body_w = 300;

enum class Tab { table, terms, timing };
constexpr std::array<const char*, 3> tab_names = {"Table/Tafel", "Terms/Terme", "Timing/Zeitverlauf"};

// The panel in one of its two forms, drawn relative to its top-left.
struct Built {
    PanelPicture title, body; // body relative to the top-left of the content, below the title bar
    double w = 0, h = 0, title_h = wide_title_h;
};

} // namespace

struct TruthTablePanel::State {
    Tab tab = Tab::table;
    bool folded = false; // to its title bar: only ever by the learner
    bool hidden = true;  // the working was hidden in the last frame
    bool narrow = false; // the form that fits
    bool placed = false;
    double right = panel_room.x + panel_room.w, top = panel_room.y; // its place: the top-right corner
    int lamp = 0, page = 0;

    // the circuit as it was last worked out
    bool worked_out = false;
    std::vector<double> circuit, wiring, state, state_before;
    Analysis analysis;
    long analyses = 0;
    std::vector<std::string> names; // of the parts in creation order, "" for unnamed kinds

    // the drawing
    bool dirty = true;
    Built wide, slim;
    double folded_w = 0;
    std::vector<DrawOp> ops; // the whole panel at its place
    Rect drawn_at;
    std::vector<Rect> veiled, drawn_veiled; // the parts it hides, drawn faint

    // a press on the panel
    bool pressing = false, dragging = false, on_title = false;
    double press_x = 0, press_y = 0, grab_dx = 0, grab_dy = 0;
    bool snap = false;      // dropped or opened by the learner: the nearest good place from there
    Obstacles placed_among; // when the place was chosen
    Rect placed_as;         // the place then
    Obstacles tried_among;  // when a better place was last looked for

    TimingRecord timing;
    bool timing_moved = false;

    const Built& built() const { return narrow ? slim : wide; }
    double title_h() const { return folded ? wide_title_h : built().title_h; }
    double width() const { return folded ? folded_w : built().w; }
    double height() const { return folded ? wide_title_h : built().h; }
    Rect rect() const { return {right - width(), top, width(), height()}; }
};

TruthTablePanel::TruthTablePanel() : Element("truthtable"), s_(std::make_unique<State>()) {}
TruthTablePanel::~TruthTablePanel() = default;

long TruthTablePanel::analyses() const { return s_->analyses; }

Rect TruthTablePanel::place() const {
    // hidden while a practice task would read its answer off it, when it takes no press either
    if (!visible || !shell::working_on(world()) || !s_->worked_out) return {};
    return s_->rect();
}

void TruthTablePanel::fields(engine::FieldWriter& out) const {
    if (!shell::working_on(world()) || !s_->worked_out) return;
    Rect r = place();
    out.text("tab", tab_names[static_cast<std::size_t>(s_->tab)]);
    out.number("folded", s_->folded ? 1 : 0);
    out.number("left", r.x);
    out.number("top", r.y);
    out.number("width", r.w);
    out.number("height", r.h);
    if (!s_->analysis.lamp_names.empty())
        out.text("maplamp", s_->analysis.lamp_names[static_cast<std::size_t>(s_->lamp)]);
    out.text("form", s_->narrow ? "narrow" : "wide");
    out.number("hides", static_cast<double>(s_->veiled.size()));
}

// ---- the keyboard: the fold button, the tabs and the body's buttons, pressed as a tap does ----

void TruthTablePanel::focus_stops(std::vector<engine::FocusStop>& out) const {
    Rect r = place();
    if (r.w <= 0 || removed()) return;
    auto& s = *s_;
    using R = engine::FocusStop::Role;
    const double th = s.title_h();
    // The panel reads as one, at its title bar: the tabs, the fold button, then the body's buttons.
    int order = 0;
    auto add = [&](const Rect& at, double dx, double dy, const std::string& name, const std::string& value) {
        auto st = engine::FocusStop::at(R::button, r.x + dx + at.x + at.w / 2, r.y + dy + at.y + at.h / 2, at.w, at.h);
        st.order_x = r.x + 0.01 * order++;
        st.order_y = r.y + th / 2;
        st.name = name;
        st.value = value;
        return st;
    };
    // The fold button is the first stop whether folded or open, so that the focus stays on it as it folds.
    const int tabs = static_cast<int>(tab_names.size());
    order = s.folded ? 0 : tabs;
    out.push_back(add({r.w - fold_w + ring_inset, ring_inset, fold_w - 2 * ring_inset, th - 2 * ring_inset}, 0, 0,
                      s.folded ? "Open the working panel/Rechenweg-Feld aufklappen"
                               : "Fold the working panel/Rechenweg-Feld einklappen",
                      tab_names[static_cast<std::size_t>(s.tab)]));
    if (s.folded) return;
    order = 0;
    for (auto& k : s.built().title.keys) out.push_back(add(k.at, 0, 0, k.name, k.value));
    order = tabs + 1;
    for (auto& k : s.built().body.keys) out.push_back(add(k.at, panel_pad, th + panel_pad, k.name, k.value));
}

void TruthTablePanel::text_tables(std::vector<engine::TextTable>& out) const {
    Rect r = place();
    if (r.w <= 0 || removed() || s_->folded) return;
    for (auto t : s_->built().body.tables) {
        t.x += r.x + panel_pad;
        t.y += r.y + s_->title_h() + panel_pad;
        out.push_back(std::move(t));
    }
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
    s.on_title = in.y() < r.y + s.title_h();
}

void TruthTablePanel::on_hold_anywhere() {
    auto& s = *s_;
    if (!s.pressing || !s.on_title) return;
    auto& in = input();
    if (!s.dragging && std::hypot(in.x() - s.press_x, in.y() - s.press_y) <= drag_slop) return;
    s.dragging = true;
    const Rect& m = panel_room;
    double w = s.width(), h = s.height();
    s.right = std::clamp(in.x() + s.grab_dx, m.x + w, m.x + m.w);
    s.top = std::clamp(in.y() + s.grab_dy, m.y, std::max(m.y, m.y + m.h - h));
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
    if (s.folded) { // anywhere on the folded bar opens it
        s.folded = false;
        s.snap = true;
        s.dirty = true;
        return;
    }
    if (ly < s.title_h() && lx >= r.w - fold_w) {
        s.folded = true;
        s.dirty = true;
        return;
    }
    auto hit_in = [&](const std::vector<PanelHit>& hits, double dx, double dy) -> const PanelHit* {
        for (auto& h : hits)
            if (Rect{h.at.x + dx, h.at.y + dy, h.at.w, h.at.h}.contains(lx, ly)) return &h;
        return nullptr;
    };
    const PanelHit* h = hit_in(s.built().title.hits, 0, 0);
    if (!h) h = hit_in(s.built().body.hits, panel_pad, s.title_h() + panel_pad);
    if (!h) return;
    switch (h->does) {
    case PanelHit::Does::tab:
        if (s.tab != static_cast<Tab>(h->arg)) s.snap = true; // the new view may want another place
        s.tab = static_cast<Tab>(h->arg);
        break;
    case PanelHit::Does::page_back:
        s.page = std::max(0, s.page - 1);
        break;
    case PanelHit::Does::page_on:
        s.page += 1;
        break;
    case PanelHit::Does::lamp:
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
        s_->hidden = true;
        s_->pressing = s_->dragging = false;
        return;
    }
    keep_last();
    if (removed()) return;
    auto& s = *s_;
    if (s.hidden) {
        // shown again by the working button: open, and the diagram starts afresh
        s.hidden = false;
        s.folded = false;
        s.timing.restart();
        s.dirty = true;
    }
    work_out();
    record_signals();
    bool content = s.dirty || s.timing_moved;
    if (content) build();
    arrange(content);
}

void TruthTablePanel::work_out() {
    auto& s = *s_;
    auto& g = globals(world());
    auto parts = parts_of(world());
    // What the table follows from: the parts, their wiring and the switches; and the state the rows start from.
    std::vector<double> circuit, wiring, state;
    for (auto& p : parts) {
        double part[] = {static_cast<double>(p.kind - kinds().data()), static_cast<double>(p.slot),
                         g.logicobjectinput1[p.slot], g.logicobjectinput2[p.slot]};
        circuit.insert(circuit.end(), std::begin(part), std::end(part));
        wiring.insert(wiring.end(), std::begin(part), std::end(part));
        if (!p.kind->rule) circuit.push_back(g.logicobjectvalue[p.slot]);
        state.insert(state.end(), {p.memory, g.logicobjectvalue[p.slot]});
    }
    // The diagram begins at the learner's last change of the circuit itself, not of a switch: what came before
    // showed another circuit.
    if (s.worked_out && wiring != s.wiring) s.timing.restart();
    // A circuit with memory is worked out again once it has come to rest in a new state; one that never comes to
    // rest (a loop that oscillates) only when the learner changes it.
    bool changed = !s.worked_out || circuit != s.circuit;
    bool rests_anew = s.analysis.stateful && state != s.state && state == s.state_before;
    s.state_before = state;
    if (!changed && !rests_anew) return;
    s.analysis = analyse(g, parts);
    ++s.analyses;
    s.circuit = std::move(circuit);
    s.wiring = std::move(wiring);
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
    auto parts = parts_of(world());
    std::vector<Traced> now;
    // switches first, then lamps, then flip-flops, each in creation order
    for (char letter : {'S', 'L', 'Q'})
        for (std::size_t i = 0; i < parts.size() && i < s.names.size(); ++i) {
            auto& p = parts[i];
            if (name_letter(*p.kind) == letter) now.push_back({p.slot, p.kind, s.names[i], g.logicobjectvalue[p.slot]});
        }
    s.timing_moved = s.timing.record(now) && s.tab == Tab::timing;
}

// ---- what the tabs show, in either form ----

void TruthTablePanel::build() {
    auto& s = *s_;
    s.dirty = false;
    for (bool narrow : {false, true}) {
        Built b;
        b.title_h = narrow ? narrow_title_h : wide_title_h;
        // the title bar: the tabs, then the fold button
        double tab_x = 6;
        for (std::size_t k = 0; k < tab_names.size(); ++k) {
            std::string name = tab_names[k];
            std::vector<std::string> label = {name};
            if (narrow) label = {name.substr(0, name.find('/') + 1), name.substr(name.find('/') + 1)};
            double lw = 0;
            for (auto& l : label) lw = std::max(lw, label_width(l));
            double w = lw + 2 * tab_pad;
            bool on = static_cast<std::size_t>(s.tab) == k;
            if (on) b.title.rect(tab_x, 5, w, b.title_h - 5, engine::paper, 8);
            double ty = narrow ? 9 : 12;
            for (auto& l : label) {
                b.title.text(tab_x + w / 2, ty, l, on ? engine::accent : engine::soft_ink, engine::Align::centre);
                ty += panel_line;
            }
            b.title.hits.push_back({{tab_x, 0, w, b.title_h}, PanelHit::Does::tab, static_cast<int>(k)});
            b.title.keys.push_back({{tab_x + ring_inset, ring_inset, w - 2 * ring_inset, b.title_h - 2 * ring_inset},
                                    tab_names[k],
                                    on ? "shown/gezeigt" : ""});
            tab_x += w + 2;
        }
        const double title_w = tab_x + 2 + fold_w;
        const double min_w = title_w - 2 * panel_pad;
        const double max_h = panel_room.h - b.title_h - 2 * panel_pad;
        switch (s.tab) {
        case Tab::table:
            b.body = table_view(s.analysis, s.page, min_w, narrow ? narrow_table_w : wide_table_w, max_h);
            break;
        case Tab::terms:
            b.body = terms_view(s.analysis, s.lamp, std::max(min_w, narrow ? narrow_body_w : 420.0), max_h);
            break;
        case Tab::timing:
            b.body = timing_view(s.timing, std::max(min_w, narrow ? narrow_body_w : 440.0), max_h);
            break;
        }
        // whole pixels, so that the border stays sharp wherever the panel goes
        b.w = std::ceil(std::max(title_w, b.body.w + 2 * panel_pad));
        b.h = std::ceil(b.title_h + panel_pad + b.body.h + panel_pad);
        (narrow ? s.slim : s.wide) = std::move(b);
    }
    // folded: the fold button and the open tab's name
    s.folded_w = std::ceil(6 + label_width(tab_names[static_cast<std::size_t>(s.tab)]) + 2 * tab_pad + 2 + fold_w);
}

// ---- its place ----

void TruthTablePanel::arrange(bool content) {
    auto& s = *s_;
    std::vector<Rect> part_boxes; // the placed parts alone, to be veiled where hidden
    bool held = false;
    const Obstacles o = panel_obstacles(world(), this, part_boxes, held);
    auto choose = [&](double& right, double& top, bool& narrow) {
        if (s.folded) {
            if (!find_place(o, s.folded_w, wide_title_h, right, top, true))
                find_place(o, s.folded_w, wide_title_h, right, top, false);
            return;
        }
        auto p = choose_place(o, {s.wide.w, s.wide.h}, {s.slim.w, s.slim.h}, right, top);
        right = p.right, top = p.top, narrow = p.narrow;
    };
    auto hides = [&](const Rect& r) { return hidden_share(o.parts, r) > 0; };

    if (!s.dragging) { // while dragged it follows the pointer; where it lands is settled on the release
        Rect now = s.rect();
        const Rect& m = panel_room;
        bool inside = now.x >= m.x - 0.5 && now.y >= m.y - 0.5 && now.x + now.w <= m.x + m.w + 0.5 &&
                      now.y + now.h <= m.y + m.h + 0.5;
        // A place that hides parts stays only while it is the one chosen among these same parts.
        bool stays = s.placed && inside && (!hides(now) || (o.parts == s.placed_among.parts && now == s.placed_as));
        double right = s.right, top = s.top;
        bool narrow = s.narrow, chosen = false;
        if (!stays || s.snap) {
            s.snap = false;
            s.placed = true;
            choose(right, top, narrow);
            s.placed_among = o;
            chosen = true;
        } else if ((s.narrow || hides(now)) && !held && o != s.tried_among) {
            // narrow or over parts for want of room: the full panel, or a free place, once there is room; looked
            // for again only when something has moved
            s.tried_among = o;
            double r = right, t = top;
            bool n = narrow;
            choose(r, t, n);
            const Built& b = n ? s.slim : s.wide;
            if (!hides({r - b.w, t, b.w, b.h}) && (!n || hides(now))) {
                right = r, top = t, narrow = n;
                s.placed_among = o;
                chosen = true;
            }
        }
        s.right = right;
        s.top = top;
        s.narrow = narrow;
        if (chosen) s.placed_as = s.rect();
    }
    Rect r = s.rect();
    s.veiled.clear();
    for (auto& b : part_boxes)
        if (b.overlaps(r)) s.veiled.push_back(b);
    if (!content && r == s.drawn_at && s.veiled == s.drawn_veiled && !s.ops.empty()) return;
    s.drawn_at = r;
    s.drawn_veiled = s.veiled;
    PanelPicture whole;
    // the parts it hides are drawn faint: they are out of reach until the panel is moved or folded
    for (auto& b : s.veiled) whole.rect(b.x, b.y, b.w, b.h, engine::background, 10, 0.7);
    whole.rect(r.x - 2, r.y - 2, r.w + 4, r.h + 4, engine::track, 12);
    whole.rect(r.x, r.y, r.w, r.h, engine::paper, 10);
    const double th = s.title_h();
    whole.rect(r.x, r.y, r.w, th, engine::card, 10);
    if (s.folded) {
        whole.text(r.x + 6 + tab_pad, r.y + 12, tab_names[static_cast<std::size_t>(s.tab)], engine::accent);
    } else {
        whole.add(s.built().title, r.x, r.y);
        whole.add(s.built().body, r.x + panel_pad, r.y + th + panel_pad);
    }
    // the fold button: "−" folds, "+" opens
    whole.text(r.x + r.w - fold_w / 2, r.y + th / 2 - 12, s.folded ? "+" : "−", engine::accent, engine::Align::centre);
    s.ops = std::move(whole.canvas.ops());
}

void TruthTablePanel::draw(engine::Canvas& c) const {
    if (!shell::working_on(world())) return;
    for (auto& op : s_->ops) {
        switch (op.type) {
        case DrawOp::Type::rect:
            c.rect(op.x1, op.y1, op.x2, op.y2, op.colour, op.alpha, op.width);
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
