#include "logic/elements.h"

#include <array>
#include <cmath>

#include "engine/house.h"
#include "engine/practice.h"
#include "engine/world.h"
#include "logic/analysis.h"
#include "logic/panel.h"
#include "shell/press.h"
#include "shell/shared.h"
#include "shell/strip.h"
#include "shell/value_text.h"
#include "shell/working.h"

namespace logic {

namespace {

constexpr double work_top = 256; // elements are created and moved only to y >= 256
constexpr double wire_width = 3;
constexpr double pin_frame = 28;        // the keyboard's frame around a pin
constexpr double keyboard_drop_y = 320; // where a part taken up from the top row by the keyboard comes down to

// Parts stand on whole pixels. A finger or a scaled window puts the pointer between pixels, which nobody sees, but
// such a place takes two full numbers in a shared link instead of a few bits.
double whole_pixel(double v) { return std::round(v); }

// Value rules, as in the kind table below.
void and_rule(const Inputs& in, double&, double& v) { v = in.a == 1 && in.b == 1; }
void or_rule(const Inputs& in, double&, double& v) { v = in.a == 1 || in.b == 1; }
void not_rule(const Inputs& in, double&, double& v) { v = in.a != 1; }
void xor_rule(const Inputs& in, double&, double& v) { v = (in.a == 1) != (in.b == 1); }
void nand_rule(const Inputs& in, double&, double& v) { v = !(in.a == 1 && in.b == 1); }
void nor_rule(const Inputs& in, double&, double& v) { v = in.a != 1 && in.b != 1; }
void implikation_rule(const Inputs& in, double&, double& v) { v = !(in.a == 1 && in.b != 1); }
void aquivalenz_rule(const Inputs& in, double&, double& v) { v = (in.a == 1) == (in.b == 1); }

// flanke: 1 while the input was found at 1 at the last evaluation.
void posflanke_rule(const Inputs& in, double& flanke, double& v) {
    if (!in.connected1 || in.a != 1) {
        v = 0;
        flanke = 0;
    } else if (flanke == 1) {
        v = 0;
    } else {
        v = 1;
        flanke = 1;
    }
}

// flanke: 0 no 1 seen yet, 1 input was 1, 2 the pulse after a 1 has been given.
void negflanke_rule(const Inputs& in, double& flanke, double& v) {
    if (!in.connected1) {
        v = 0;
        flanke = 0;
    } else if (in.a == 1) {
        flanke = 1;
        v = 0;
    } else if (flanke == 2) {
        v = 0;
    } else if (flanke == 1) {
        v = 1;
        flanke = 2;
    }
    // flanke 0 and input 0: the value is already 0 in this state
}

// The lower input is tested last and so wins.
void rs_rule(const Inputs& in, double& setzen, double& v) {
    if (in.a == 1) setzen = 0;
    if (in.b == 1) setzen = 1;
    v = setzen;
}
void sr_rule(const Inputs& in, double& setzen, double& v) {
    if (in.a == 1) setzen = 1;
    if (in.b == 1) setzen = 0;
    v = setzen;
}

// clang-format off
constexpr std::array<Kind, 14> kind_table{{
    {"and_menu",         192, "and_object",         "andsprite1",         "and_menu_sprite",         "AND",          Pins::two,    nullptr,  and_rule},
    {"or_menu",          352, "or_object",          "orsprite1",          "or_menu_sprite",          "OR",           Pins::two,    nullptr,  or_rule},
    {"not_menu",         512, "not_object",         "notsprite1",         "not_menu_sprite",         "NOT",          Pins::one,    nullptr,  not_rule},
    {"xor_menu",         672, "xor_object",         "xorsprite",          "xor_menu_sprite",         "XOR",          Pins::two,    nullptr,  xor_rule},
    {"nand_menu",        832, "nand_object",        "nandsprite1",        "nand_menu_sprite",        "NAND",         Pins::two,    nullptr,  nand_rule},
    {"nor_menu",         992, "nor_object",         "norsprite1",         "nor_menu_sprite",         "NOR",          Pins::two,    nullptr,  nor_rule},
    {"eingang_menu",    1152, "eingang_object",     "eingangsprite1",     "eingang_menu_sprite",     "Input",        Pins::source, nullptr,  nullptr},
    {"ausgang_menu",    1312, "ausgang_object",     "ausgangsprite1",     "ausgang_menu_sprite",     "Output",       Pins::lamp,   nullptr,  or_rule},
    {"implikation_menu",1472, "implikation_object", "implikationsprite1", "implikation_menu_sprite", "Implication",  Pins::two,    nullptr,  implikation_rule},
    {"aquivalenz_menu", 1632, "aquivalenz_object",  "aquivalenzsprite1",  "aquivalenz_menu_sprite",  "Equivalence",  Pins::two,    nullptr,  aquivalenz_rule},
    {"rs_menu",         1792, "rs_object",          "rssprite1",          "rs_menu_sprite",          "RS: S wins",   Pins::two,    "setzen", rs_rule},
    {"sr_menu",         1952, "sr_object",          "srsprite1",          "sr_menu_sprite",          "SR: R wins",   Pins::two,    "setzen", sr_rule},
    {"posflanke_menu",  2112, "posflanke_object",   "posflankesprite1",   "posflanke_menu_sprite",   "Rising edge",  Pins::one,    "flanke", posflanke_rule},
    {"negflanke_menu",  2272, "negflanke_object",   "negflankesprite1",   "negflanke_menu_sprite",   "Falling edge", Pins::one,    "flanke", negflanke_rule},
}};
// clang-format on

// Pin points relative to the centre.
struct Point {
    double x, y;
};
constexpr Point pin_in1{-55, -35}, pin_in2{-55, 35}, pin_single{-50, -2}, pin_out{50, -3};

bool single_input(Pins p) { return p == Pins::one || p == Pins::lamp; }

int slot_of(double v) { return static_cast<int>(v); }

// A press or a release on the working's panel is the panel's, whatever part lies under it.
bool on_panel(engine::World& w, double px, double py) {
    auto* panel = w.find_first<TruthTablePanel>();
    return panel && panel->covers(px, py);
}

} // namespace

std::span<const Kind> kinds() { return kind_table; }

const Kind* find_kind(const std::string& name) {
    for (auto& k : kind_table)
        if (name == k.object || name == k.menu) return &k;
    return nullptr;
}

bool in_slot_box(const Globals& g, int k, double px, double py) {
    return shell::in_press_square(g.logicobjectx[k], g.logicobjecty[k], px, py);
}

// ---- placed elements ----

void LogicObject::on_create() {
    set_picture(kind_.picture);
    g_ = &globals(world());
    // Claim the lowest free slot. The palette never creates a 37th element; should one be made anyway it takes no
    // slot and goes at once, so no table entry outside 1..36 is ever written.
    for (int k = 1; k <= slots; ++k)
        if (g_->logicobject[k] == 0) {
            g_->logicobject[k] = 1;
            selfindex = k;
            break;
        }
    if (selfindex == 0) {
        world().remove(*this);
        return;
    }
    g_->numberlogicobjects += 1;
    press.status = 0;
    press.changevalue = 0;
    drawmode = 0;
    memory = 0;
}

int LogicObject::zone(double px, double py) const {
    if (px < x - 40) {
        switch (kind_.pins) {
        case Pins::source:
            return 0;
        case Pins::lamp:
            return 1;
        default:
            return py < y ? 1 : py > y ? 2 : 0;
        }
    }
    if (px > x - 40 && px < x + 35) return 4;
    if (px > x + 35) return kind_.pins == Pins::lamp ? 0 : 3;
    return 0;
}

void LogicObject::on_press() {
    auto& in = input();
    if (on_panel(world(), in.x(), in.y())) return;
    int z = zone(in.x(), in.y());
    if (z == 4) {
        press.arm(*this); // status = 1, changevalue = 1 and the long-press timing
        return;
    }
    if (g_->connection == 0 && z != 0) {
        drawmode = z;
        g_->connection = selfindex;
        g_->connection2 = z;
    }
    timeline(shell::Wert_andern()).start(); // started by every press; only an input element acts on it
}

// Every press starts this element's timing, a wire drag from a pin too; the press ends with any release.
void LogicObject::on_release_anywhere() { press.end(*this); }

void LogicObject::evaluate() {
    auto& g = *g_;
    int self = slot_of(selfindex);
    if (!kind_.rule) {
        toggle_by_long_press();
        return;
    }
    int s1 = slot_of(g.logicobjectinput1[self]), s2 = slot_of(g.logicobjectinput2[self]);
    Inputs in{g.logicobjectvalue[s1], g.logicobjectvalue[s2], s1 != 0};
    kind_.rule(in, memory, g.logicobjectvalue[self]);
}

void LogicObject::toggle_by_long_press() {
    // watch() cancels when the pointer has left the picture and ends the drag (status 0) when the edit fires
    if (press.watch(*this)) {
        double& v = g_->logicobjectvalue[slot_of(selfindex)];
        v = v == 0 ? 1 : 0;
    }
}

void LogicObject::step() {
    auto& g = *g_;
    auto& in = input();
    int self = slot_of(selfindex);
    evaluate();
    g.logicobjectx[self] = x;
    g.logicobjecty[self] = y;
    if (in.went_up()) {
        // The first element to run in the frame of the release completes the drag; the others find none pending.
        if (g.connection > 0) complete_wire(in.x(), in.y());
        drawmode = 0;
        g.connection = 0;
        g.connection2 = 0;
        if (press.status == 1) {
            press.status = 0;
            if (shell::pointer_on_trash(world())) {
                remove_through_trash();
                return;
            }
            if (in.y() >= work_top && !in_other_box(in.x(), in.y())) {
                x = whole_pixel(in.x());
                y = whole_pixel(in.y());
            }
        }
    }
    tidy();
}

void LogicObject::complete_wire(double px, double py) {
    auto& g = *g_;
    if (on_panel(world(), px, py)) return; // the wire ends as on empty space, not on a part the panel hides
    int from = slot_of(g.connection);
    int pin = slot_of(g.connection2);
    // A wire goes only into an input the part has, as a link takes it: none on a switch, and on a part of one
    // input its one, wherever on the input side it ends.
    auto pins_of = [&](int slot) {
        for (auto& e : world().elements())
            if (auto* o = dynamic_cast<const LogicObject*>(e.get()); o && !o->removed() && o->selfindex == slot)
                return o->logic_kind().pins;
        return Pins::two;
    };
    for (int b = 1; b <= slots; ++b) {
        if (g.logicobject[b] != 1 || b == from || !in_slot_box(g, b, px, py)) continue;
        switch (pin) {
        case 1:
            g.logicobjectinput1[from] = b;
            g.logicobjectoutput1[b] = from;
            break;
        case 2:
            (pins_of(from) == Pins::two ? g.logicobjectinput2 : g.logicobjectinput1)[from] = b;
            g.logicobjectoutput1[b] = from;
            break;
        case 3:
            if (pins_of(b) == Pins::source) break;
            if (py < g.logicobjecty[b] || (py > g.logicobjecty[b] && single_input(pins_of(b)))) {
                g.logicobjectinput1[b] = from;
                g.logicobjectoutput1[from] = b;
            } else if (py > g.logicobjecty[b]) {
                g.logicobjectinput2[b] = from;
                g.logicobjectoutput1[from] = b;
            }
            break;
        }
    }
}

void LogicObject::remove_through_trash() {
    auto& g = *g_;
    int self = slot_of(selfindex);
    for (int k = 1; k <= slots; ++k) {
        if (g.logicobjectinput1[k] == self) g.logicobjectinput1[k] = 0;
        if (g.logicobjectinput2[k] == self) g.logicobjectinput2[k] = 0;
        if (g.logicobjectoutput1[k] == self) g.logicobjectoutput1[k] = 0;
    }
    g.numberlogicobjects -= 1;
    for (SlotTable* t : {&g.logicobject, &g.logicobjectinput1, &g.logicobjectinput2, &g.logicobjectoutput1,
                         &g.logicobjectvalue, &g.logicobjectx, &g.logicobjecty})
        (*t)[self] = 0;
    world().remove(*this);
}

bool LogicObject::in_other_box(double px, double py) const {
    // every slot counts, free ones too: a free slot stands at (0, 0), far above the work area
    for (int k = 1; k <= slots; ++k)
        if (k != selfindex && in_slot_box(*g_, k, px, py)) return true;
    // An element that moved earlier in this frame publishes its new place only in its next step. One press where
    // two pictures overlap drags both, and the second must not land on the first.
    for (auto& e : world().elements())
        if (e.get() != this && !e->removed())
            if (auto* o = dynamic_cast<const LogicObject*>(e.get()); o && shell::in_press_square(*o, px, py))
                return true;
    return false;
}

void LogicObject::tidy() {
    if (!single_input(kind_.pins)) return;
    auto& g = *g_;
    int self = slot_of(selfindex);
    if (kind_.pins == Pins::lamp) // an output element has no output pin: drop every wire taken from it
        for (int k = 1; k <= slots; ++k) {
            if (g.logicobjectinput1[k] == self) g.logicobjectinput1[k] = 0;
            if (g.logicobjectinput2[k] == self) g.logicobjectinput2[k] = 0;
        }
    if (g.logicobjectinput2[self] != 0 && g.logicobjectinput2[self] != g.logicobjectinput1[self]) {
        g.logicobjectinput1[self] = g.logicobjectinput2[self];
        g.logicobjectinput2[self] = 0;
    }
}

void LogicObject::draw_line_from(engine::Canvas& c, int pin, double px, double py) const {
    Point p = pin == 3 ? pin_out : single_input(kind_.pins) ? pin_single : pin == 1 ? pin_in1 : pin_in2;
    c.line(x + p.x, y + p.y, px, py, wire_width, engine::black);
}

void LogicObject::draw_wire(engine::Canvas& c, double from_x, double from_y, int source) const {
    auto& g = *g_;
    engine::Colour colour = g.logicobjectvalue[source] == 1 ? engine::signal_red : engine::black;
    c.line(from_x, from_y, g.logicobjectx[source] + pin_out.x, g.logicobjecty[source] + pin_out.y, wire_width, colour);
}

namespace {
// With the working shown or in practice, whose tasks name the switches and lamps as the working does.
bool names_shown(engine::World& w) { return shell::working_on(w) || engine::practice::practising(w); }
} // namespace

// With the names shown, a lamp fed 1 is drawn lit and a switch that is on closed; nullptr for the own picture.
const char* LogicObject::lit_picture() const {
    if (!names_shown(world()) || g_->logicobjectvalue[slot_of(selfindex)] != 1) return nullptr;
    if (kind_.pins == Pins::lamp) return "ausgangsprite1_lit";
    if (kind_.pins == Pins::source) return "eingangsprite1_on";
    return nullptr;
}

// With the names shown, a switch, lamp or flip-flop carries the name the truth table and the timing diagram call
// it by: S1, S2, ..., L1, L2, ... and Q1, Q2, ... in creation order.
void LogicObject::draw_name(engine::Canvas& c) const {
    const char letter = name_letter(kind_);
    if (!letter || !names_shown(world())) return;
    int n = 0;
    for (auto& e : world().elements()) {
        auto* o = dynamic_cast<const LogicObject*>(e.get());
        if (o && !o->removed() && name_letter(o->kind_) == letter) ++n;
        if (o == this) break;
    }
    // a flip-flop's body is taller than a switch's or a lamp's
    c.text(x, y - (letter == 'Q' ? 76 : 68), letter + std::to_string(n),
           {engine::accent, engine::Font::label, engine::Align::centre});
}

void LogicObject::draw(engine::Canvas& c) const {
    auto& in = input();
    if (press.status == 1)
        shell::draw_drag_preview(c, kind_.picture, in.x(), in.y());
    else if (const char* lit = lit_picture())
        c.sprite(lit, x, y, alpha);
    else
        draw_self(c);
    if (press.status == 0) draw_name(c);
    if (drawmode != 0) draw_line_from(c, slot_of(drawmode), in.x(), in.y());
    auto& g = *g_;
    int self = slot_of(selfindex);
    int s1 = slot_of(g.logicobjectinput1[self]), s2 = slot_of(g.logicobjectinput2[self]);
    switch (kind_.pins) {
    case Pins::two:
        if (s1) draw_wire(c, x + pin_in1.x, y + pin_in1.y, s1);
        if (s2) draw_wire(c, x + pin_in2.x, y + pin_in2.y, s2);
        break;
    case Pins::one:
    case Pins::lamp:
        if (s1) draw_wire(c, x + pin_single.x, y + pin_single.y, s1);
        break;
    case Pins::source:
        break; // a wire into an input element is recorded, never drawn
    }
}

void LogicObject::focus_stops(std::vector<engine::FocusStop>& out) const {
    using R = engine::FocusStop::Role;
    auto body = engine::FocusStop::at(R::part, x, y, picture_size().w, picture_size().h);
    body.removable = true;
    body.long_press = kind_.pins == Pins::source; // an input element is switched by the long press
    out.push_back(body);
    auto pin = [&](Point p) {
        auto s = engine::FocusStop::at(R::pin, x + p.x, y + p.y, pin_frame, pin_frame);
        s.order_x = x; // read with the element
        s.order_y = y;
        out.push_back(s);
    };
    switch (kind_.pins) {
    case Pins::two:
        pin(pin_in1);
        pin(pin_in2);
        pin(pin_out);
        break;
    case Pins::one:
        pin(pin_single);
        pin(pin_out);
        break;
    case Pins::lamp:
        pin(pin_single);
        break;
    case Pins::source:
        pin(pin_out);
        break;
    }
}

void LogicObject::fields(engine::FieldWriter& out) const {
    out.number("selfindex", selfindex);
    out.number("status", press.status);
    out.number("drawmode", drawmode);
    out.number("changevalue", press.changevalue);
    if (kind_.memory) out.number(kind_.memory, memory);
}

// ---- the note on the limit ----

void LimitNote::draw(engine::Canvas& c) const {
    if (frames_left <= 0) return;
    static const std::string text = "At most 36 parts: remove one first/H\u00f6chstens 36 Teile: erst eines entfernen";
    const double w = shell::estimated_text_width(text, engine::Font::label) + 32, h = 36;
    c.rect(x - w / 2, y - h / 2, w, h, engine::card, 1, 10);
    c.text(x, y - 11, text, {engine::ink, engine::Font::label, engine::Align::centre});
}

// ---- palette items ----

void PaletteItem::on_create() {
    set_picture(kind_.menu_picture);
    shell::place_on_strip(*this, kind_.strip);
}

void PaletteItem::step() {
    auto& in = input();
    if (shell::picked_up(*this)) status = 1;
    if (shell::put_down(*this, status)) {
        auto& g = globals(world());
        bool free = true;
        for (int k = 1; k <= slots && free; ++k)
            if (in_slot_box(g, k, in.x(), in.y())) free = false;
        if (in.y() >= work_top && g.numberlogicobjects < slots && free)
            world().create<LogicObject>(whole_pixel(in.x()), whole_pixel(in.y()), kind_);
        else if (in.y() >= work_top && free)
            if (auto* note = world().find_first<LimitNote>()) note->show(); // refused only for the count
        status = 0;
    }
    shell::place_on_strip(*this, kind_.strip);
}

void PaletteItem::draw(engine::Canvas& c) const {
    if (auto card = shell::card_y(*this)) {
        c.sprite(picture(), x, *card, alpha);
        c.text(x, *card + 30, kind_.label, {engine::ink, engine::Font::label, engine::Align::centre});
    }
    auto& in = input();
    if (status == 1 && shell::outside_strip(in.x(), in.y())) shell::draw_drag_preview(c, kind_.picture, in.x(), in.y());
}

void PaletteItem::focus_stops(std::vector<engine::FocusStop>& out) const {
    auto s = shell::palette_stop(*this, kind_.strip);
    s.lift = true; // taken up, it comes straight down into the work area
    s.lift_x = x;
    s.lift_y = keyboard_drop_y;
    out.push_back(s);
}

void PaletteItem::reveal() { shell::reveal_on_strip(*this, kind_.strip); }

// ---- cut tool ----

void CutTool::step() {
    auto& in = input();
    if (shell::picked_up(*this)) status = 1;
    if (shell::put_down(*this, status)) {
        auto& g = globals(world());
        for (int k = 1; k <= slots && !on_panel(world(), in.x(), in.y()); ++k) {
            if (g.logicobject[k] != 1 || !in_slot_box(g, k, in.x(), in.y())) continue;
            g.logicobjectinput1[k] = g.logicobjectinput2[k] = g.logicobjectoutput1[k] = 0;
            for (int j = 1; j <= slots; ++j) {
                if (g.logicobjectinput1[j] == k) g.logicobjectinput1[j] = 0;
                if (g.logicobjectinput2[j] == k) g.logicobjectinput2[j] = 0;
                if (g.logicobjectoutput1[j] == k) g.logicobjectoutput1[j] = 0;
            }
        }
        status = 0;
    }
}

void CutTool::focus_stops(std::vector<engine::FocusStop>& out) const {
    auto s = engine::FocusStop::at(engine::FocusStop::Role::part, x, y, picture_size().w, picture_size().h);
    s.lift = true;
    s.lift_x = x;
    s.lift_y = keyboard_drop_y;
    out.push_back(s);
}

void CutTool::draw(engine::Canvas& c) const {
    draw_self(c);
    if (status == 1) shell::draw_drag_preview(c, "cut_logicsprite", input().x(), input().y());
}

} // namespace logic
