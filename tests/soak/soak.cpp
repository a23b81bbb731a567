// The soak's checks, its checked driver runner, the shrinking of a failing script and the random stream.
#include "soak/soak.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <random>
#include <regex>
#include <set>
#include <span>
#include <sstream>

#include "app/all_screens.h"
#include "driver/runner.h"
#include "driver/script.h"
#include "engine/number_text.h"
#include "engine/pictures.h"

namespace soak {

const std::array<const char*, 12> twelve_screens{"menu",
                                                 "menu_other",
                                                 "easycircuit",
                                                 "easylogic",
                                                 "resistorcolorcode4",
                                                 "resistorcolorcode5",
                                                 "resistorcolorcodere",
                                                 "spannungsteiler",
                                                 "stromteiler",
                                                 "stardelta",
                                                 "deltastar",
                                                 "iprotection"};

// ---------------------------------------------------------------------------------------------- snapshot

const double* ElementView::number(std::string_view name) const {
    for (auto& [n, v] : numbers)
        if (n == name) return &v;
    return nullptr;
}

const std::vector<double>* Snapshot::table(std::string_view name) const {
    auto it = globals.find(name);
    return it == globals.end() || it->second.empty() ? nullptr : &it->second;
}

const double* Snapshot::global(std::string_view name, std::size_t i) const {
    auto* t = table(name);
    return t && i < t->size() ? &(*t)[i] : nullptr;
}

namespace {

class GlobalCollector : public engine::GlobalWriter {
public:
    explicit GlobalCollector(Snapshot& s) : s_(s) {}
    void scalar(const std::string& name, double v) override { s_.globals[name].assign(1, v); }
    void table(const std::string& name, const double* v, std::size_t n) override { s_.globals[name].assign(v, v + n); }

private:
    Snapshot& s_;
};

class FieldCollector : public engine::FieldWriter {
public:
    explicit FieldCollector(ElementView& v) : v_(v) {}
    void number(const std::string& name, double value) override { v_.numbers.emplace_back(name, value); }
    void text(const std::string& name, const std::string& value) override { v_.texts.emplace_back(name, value); }

private:
    ElementView& v_;
};

} // namespace

void Snapshot::take(engine::World& w) {
    screen = w.screen();
    for (auto& [name, values] : globals) values.clear();
    GlobalCollector gc(*this);
    w.for_each_state([&](const engine::State& s) { s.dump(gc); });
    used_ = 0;
    for (auto& e : w.elements()) {
        if (e->removed()) continue;
        if (used_ == elements.size()) elements.emplace_back();
        ElementView& v = elements[used_++];
        v.element = e.get();
        v.numbers.clear();
        v.texts.clear();
        FieldCollector fc(v);
        e->fields(fc);
    }
    elements.resize(used_);
    canvas = &w.canvas();
}

// ---------------------------------------------------------------------------------------------- checks

namespace {

std::string num(double v) { return engine::shortest(v); }

bool is_whole(double v) { return std::floor(v) == v; }

bool letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A word "nan" or "inf" (any case, "infinity" too) that is not part of a longer word: what printf makes of a
// number that is not finite.
bool shows_nonfinite(std::string_view t) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i + 3 <= t.size(); ++i) {
        std::string w{lower(t[i]), lower(t[i + 1]), lower(t[i + 2])};
        if (w != "nan" && w != "inf") continue;
        if (i > 0 && letter(t[i - 1])) continue;
        std::size_t end = i + 3;
        if (w == "inf" && t.size() >= i + 8) {
            std::string rest;
            for (std::size_t k = i; k < i + 8; ++k) rest += lower(t[k]);
            if (rest == "infinity") end = i + 8;
        }
        if (end < t.size() && letter(t[end])) continue;
        return true;
    }
    return false;
}

// A minus sign before a digit: no screen shows a negative number.
bool shows_negative(std::string_view t) {
    for (std::size_t i = 0; i + 1 < t.size(); ++i)
        if (t[i] == '-' && t[i + 1] >= '0' && t[i + 1] <= '9') return true;
    return false;
}

const std::set<std::string, std::less<>>& screen_set() {
    static const std::set<std::string, std::less<>> s(twelve_screens.begin(), twelve_screens.end());
    return s;
}

// Fields that say an element is held by the pointer.
constexpr const char* held_fields[] = {"status", "pressed", "changevalue", "drawmode"};

bool is_logic_kind(std::string_view k);

// A logic element's own long-press flag is cleared only by a release on the element; only the input element acts
// on it, so a gate keeps it at 1 after a release elsewhere.
bool long_press_flag_unused(std::string_view kind, std::string_view field) {
    return field == "changevalue" && kind != "eingang_object" && is_logic_kind(kind);
}

// Tables indexed from 1 whose entry 0 is never written.
constexpr const char* one_based_tables[] = {"feld",
                                            "widerstand",
                                            "logicobject",
                                            "logicobjectinput1",
                                            "logicobjectinput2",
                                            "logicobjectoutput1",
                                            "logicobjectvalue",
                                            "logicobjectx",
                                            "logicobjecty"};

struct CircuitKind {
    const char* kind;
    double vertical_code; // the horizontal code is one higher; wire pieces take 100 to 110
    int value;            // -1: any value of at least 0; else exactly this
};
constexpr CircuitKind circuit_kinds[] = {
    {"Supply", 10, -1}, {"Supply2", 10, -1}, {"Widerstand", 1, -1}, {"capacitor", 20, -1},
    {"coil", 30, -1},   {"fuseob", 40, -1},  {"lamp", 30, 1},       {"switchob", 40, 0},
    {"diod1", 40, 0},   {"diod2", 40, 0},    {"Leiter", 100, 0},
};

const CircuitKind* circuit_kind(std::string_view k) {
    for (auto& c : circuit_kinds)
        if (k == c.kind) return &c;
    return nullptr;
}

bool code_of_kind(const CircuitKind& k, double code) {
    if (k.vertical_code == 100) return is_whole(code) && code >= 100 && code <= 110;
    return code == k.vertical_code || code == k.vertical_code + 1;
}

bool known_code(double code) {
    static const std::set<double> codes{0, 1, 2, 10, 11, 20, 21, 30, 31, 40, 41};
    return codes.count(code) || (is_whole(code) && code >= 100 && code <= 110);
}

constexpr const char* logic_kinds[] = {"and_object",         "or_object",         "not_object",     "xor_object",
                                       "nand_object",        "nor_object",        "eingang_object", "ausgang_object",
                                       "implikation_object", "aquivalenz_object", "rs_object",      "sr_object",
                                       "posflanke_object",   "negflanke_object"};

bool is_logic_kind(std::string_view k) {
    for (auto* n : logic_kinds)
        if (k == n) return true;
    return false;
}

struct DividerSlot {
    int number;
    double x, y;
};
constexpr DividerSlot spgt_slots[] = {{1, 576, 320}, {2, 832, 320}, {3, 320, 576}, {4, 576, 576}, {5, 832, 576}};
constexpr DividerSlot strt_slots[] = {{2, 896, 448}, {3, 1152, 448}};

// Colour numbers each band offers: brown 2, red 8, orange 7, yellow 12, green 6, blue 3,
// violet 10, gray 4, white 11, black 1, gold 5, silver 9.
const std::set<int>& band_offers(int band) {
    static const std::set<int> b1{2, 8, 7, 12, 6, 3, 10, 4, 11};
    static const std::set<int> b23{1, 2, 8, 7, 12, 6, 3, 10, 4, 11};
    static const std::set<int> b4{1, 2, 8, 7, 12, 6, 3, 10, 5, 9};
    static const std::set<int> b5{2, 8, 6, 3, 10, 4, 5, 9};
    return band == 1 ? b1 : band <= 3 ? b23 : band == 4 ? b4 : b5;
}

// The colour code's value text: number, unit word, tolerance ("4700 Ohm +/- 5%", "0.47 Ohm +/- 10%").
const std::regex& value_text_form() {
    static const std::regex form(R"(\d+(\.\d\d)? (Ohm|kOhm|MOhm) \+/- \d+(\.\d+)?%)");
    return form;
}

std::string where(const engine::Element& e) { return e.kind() + " at (" + num(e.x) + ", " + num(e.y) + ")"; }

} // namespace

std::optional<Failure> Checker::check(engine::World& w, const FrameInfo& info) {
    snap_.take(w);
    fresh_screen_ = snap_.screen != last_screen_;
    last_screen_ = snap_.screen;
    std::string check;
    std::optional<std::string> m = everywhere(info, check);
    if (!m && snap_.screen == "easycircuit") m = circuit(check);
    if (!m && snap_.screen == "easylogic") m = logic(info, check);
    if (!m && (snap_.screen == "spannungsteiler" || snap_.screen == "stromteiler")) m = dividers(check);
    if (!m) m = tool_globals(check);
    if (!m && extra_) {
        check = "extra";
        m = extra_(snap_);
    }
    if (m) return Failure{check, *m, w.frame_count()};

    previous_slot_positions_.clear();
    if (snap_.screen == "easylogic")
        for (auto& v : snap_.elements)
            if (auto* si = v.number("selfindex"); si && is_logic_kind(v.element->kind()))
                previous_slot_positions_[static_cast<int>(*si)] = {v.element->x, v.element->y};
    return std::nullopt;
}

std::optional<std::string> Checker::everywhere(const FrameInfo& info, std::string& check) {
    check = "screen";
    if (!screen_set().count(snap_.screen)) return "the screen shown is '" + snap_.screen + "'";

    check = "finite-global";
    for (auto& [name, values] : snap_.globals)
        for (std::size_t i = 0; i < values.size(); ++i)
            if (!std::isfinite(values[i]))
                return "global " + name + (values.size() > 1 ? "[" + std::to_string(i) + "]" : "") + " is " +
                       num(values[i]);

    for (auto& v : snap_.elements) {
        auto& e = *v.element;
        check = "finite-field";
        if (!std::isfinite(e.x) || !std::isfinite(e.y)) return where(e) + " stands at no finite place";
        for (auto& [name, value] : v.numbers)
            if (!std::isfinite(value)) return where(e) + " has " + name + " = " + num(value);
        check = "text-number";
        for (auto& [name, value] : v.texts)
            if (shows_nonfinite(value)) return where(e) + " has " + name + " = \"" + value + "\"";
        check = "text-negative";
        for (auto& [name, value] : v.texts)
            if (shows_negative(value)) return where(e) + " has " + name + " = \"" + value + "\"";
    }

    using Op = engine::DrawOp::Type;
    for (auto& op : snap_.canvas->ops()) {
        check = "finite-draw";
        if (!std::isfinite(op.x1) || !std::isfinite(op.y1) || !std::isfinite(op.x2) || !std::isfinite(op.y2) ||
            !std::isfinite(op.alpha) || !std::isfinite(op.angle) || !std::isfinite(op.xscale) ||
            !std::isfinite(op.yscale) || !std::isfinite(op.width))
            return "a drawing of '" + op.name + "' at (" + num(op.x1) + ", " + num(op.y1) + ") is not finite";
        check = "text-number";
        if (op.type == Op::text && shows_nonfinite(op.name)) return "the text \"" + op.name + "\" is drawn";
        check = "text-negative";
        if (op.type == Op::text && shows_negative(op.name)) return "the text \"" + op.name + "\" is drawn";
    }

    check = "slidebar";
    if (auto* pos = snap_.global("slidebar_pos")) {
        double lower = snap_.screen == "easycircuit" ? -980 : -1620;
        if (*pos > 0 || *pos < lower) return "slidebar_pos = " + num(*pos) + " on " + snap_.screen;
        for (auto& v : snap_.elements) {
            auto& k = v.element->kind();
            double factor = k == "slider_slider2" ? 0.65 : k == "slider_slider" ? 0.395 : 0;
            if (factor != 0 && std::abs(v.element->x - (96 - *pos * factor)) > 1e-9)
                return k + " stands at x = " + num(v.element->x) + " for slidebar_pos = " + num(*pos);
        }
    }

    check = "entry0";
    for (auto* name : one_based_tables)
        if (auto* z = snap_.global(name, 0); z && *z != 0) return std::string(name) + "[0] = " + num(*z);

    if (info.released) {
        check = "held";
        for (auto& v : snap_.elements)
            for (auto* f : held_fields)
                if (auto* value = v.number(f); value && *value != 0 && !long_press_flag_unused(v.element->kind(), f))
                    return where(*v.element) + " keeps " + f + " = " + num(*value) + " after the release";
        for (auto* g : {"connection", "connection2"})
            if (auto* value = snap_.global(g); value && *value != 0 && snap_.screen == "easylogic")
                return std::string(g) + " = " + num(*value) + " after the release";
    }
    return std::nullopt;
}

std::optional<std::string> Checker::circuit(std::string& check) {
    auto* feld = snap_.table("feld");
    auto* widerstand = snap_.table("widerstand");
    if (!feld || !widerstand || feld->size() < 37 || widerstand->size() < 37) return std::nullopt;
    std::array<const ElementView*, 37> on{};
    for (auto& v : snap_.elements) {
        auto& e = *v.element;
        auto* k = circuit_kind(e.kind());
        if (!k) continue;
        check = "circuit-selffeld";
        auto* sf = v.number("selffeld");
        if (!sf) return where(e) + " has no selffeld";
        if (!is_whole(*sf) || *sf < 1 || *sf > 36) return where(e) + " has selffeld = " + num(*sf);
        int c = static_cast<int>(*sf);
        double cx = 128 + 128 * ((c - 1) % 9), cy = 256 + 128 * ((c - 1) / 9);
        if (e.x != cx || e.y != cy) return where(e) + " names cell " + std::to_string(c) + " as its own";
        check = "circuit-cell";
        if (on[c]) return where(e) + " and " + where(*on[c]->element) + " both name cell " + std::to_string(c);
        on[c] = &v;
    }
    for (int c = 1; c <= 36; ++c) {
        double code = (*feld)[c], value = (*widerstand)[c];
        std::string cell = "cell " + std::to_string(c);
        check = "circuit-code";
        if (!known_code(code)) return "feld of " + cell + " = " + num(code);
        check = "circuit-cell";
        if ((code == 0) != (on[c] == nullptr))
            return cell + " has feld = " + num(code) + (on[c] ? " under " + where(*on[c]->element) : " and is empty");
        check = "circuit-free-value";
        if (!on[c] && value != 0) return "free " + cell + " has widerstand = " + num(value);
        check = "circuit-value";
        if (value < 0) return cell + " has widerstand = " + num(value);
        if (!on[c]) continue;
        auto& k = *circuit_kind(on[c]->element->kind());
        check = "circuit-code";
        if (!code_of_kind(k, code)) return where(*on[c]->element) + " stands on a cell of code " + num(code);
        check = "circuit-value";
        if (k.value >= 0 && value != k.value)
            return where(*on[c]->element) + " stands on a cell of value " + num(value);
    }
    check = "circuit-total";
    if (auto* t = snap_.global("gesamtwiderstand"); t && *t < 0) return "gesamtwiderstand = " + num(*t);
    if (auto* a = snap_.global("schaltungsart"); a && *a != 1 && *a != 2) return "schaltungsart = " + num(*a);
    return std::nullopt;
}

std::optional<std::string> Checker::logic(const FrameInfo& info, std::string& check) {
    auto* taken = snap_.table("logicobject");
    auto* in1 = snap_.table("logicobjectinput1");
    auto* in2 = snap_.table("logicobjectinput2");
    auto* out1 = snap_.table("logicobjectoutput1");
    auto* value = snap_.table("logicobjectvalue");
    auto* tx = snap_.table("logicobjectx");
    auto* ty = snap_.table("logicobjecty");
    auto* count = snap_.global("numberlogicobjects");
    auto* connection = snap_.global("connection");
    auto* connection2 = snap_.global("connection2");
    if (!taken || !in1 || !in2 || !out1 || !value || !tx || !ty || !count || !connection || !connection2)
        return std::nullopt;
    for (auto* t : {taken, in1, in2, out1, value, tx, ty})
        if (t->size() < 37) return std::nullopt;

    std::array<const ElementView*, 37> in_slot{};
    int elements = 0;
    for (auto& v : snap_.elements) {
        auto& e = *v.element;
        if (!is_logic_kind(e.kind())) continue;
        ++elements;
        check = "logic-slot";
        auto* si = v.number("selfindex");
        if (!si || !is_whole(*si) || *si < 1 || *si > 36)
            return where(e) + " has selfindex = " + (si ? num(*si) : std::string("none"));
        int k = static_cast<int>(*si);
        if (in_slot[k]) return where(e) + " and " + where(*in_slot[k]->element) + " share slot " + std::to_string(k);
        in_slot[k] = &v;
        if ((*taken)[k] != 1) return where(e) + " owns slot " + std::to_string(k) + ", which reads free";
        check = "logic-work-area";
        if (e.y < 256) return where(e) + " stands above the work area";
        check = "logic-memory";
        if (auto* f = v.number("flanke"); f && *f != 0 && *f != 1 && *f != 2) return where(e) + " flanke = " + num(*f);
        if (auto* s = v.number("setzen"); s && *s != 0 && *s != 1) return where(e) + " setzen = " + num(*s);
        check = "logic-drag";
        if (auto* d = v.number("drawmode")) {
            if (*d != 0 && *d != 1 && *d != 2 && *d != 3) return where(e) + " drawmode = " + num(*d);
            if (*d != 0 && *connection != k)
                return where(e) + " draws a wire from pin " + num(*d) + " while connection = " + num(*connection);
        }
    }

    int slots_taken = 0;
    for (int k = 1; k <= 36; ++k) {
        check = "logic-count";
        if ((*taken)[k] != 0 && (*taken)[k] != 1) return "logicobject[" + std::to_string(k) + "] = " + num((*taken)[k]);
        slots_taken += (*taken)[k] == 1;
        if ((*taken)[k] == 1 && !in_slot[k]) return "slot " + std::to_string(k) + " is taken by no element";
    }
    check = "logic-count";
    if (*count != slots_taken || *count != elements || *count > 36)
        return "numberlogicobjects = " + num(*count) + " with " + std::to_string(slots_taken) + " slots taken and " +
               std::to_string(elements) + " elements";

    auto names_taken = [&](double s) {
        return s == 0 || (is_whole(s) && s >= 1 && s <= 36 && (*taken)[static_cast<int>(s)] == 1);
    };
    for (int k = 1; k <= 36; ++k) {
        std::string slot = "slot " + std::to_string(k);
        if ((*taken)[k] == 0) {
            check = "logic-free";
            for (auto [t, name] : {std::pair{in1, "logicobjectinput1"},
                                   {in2, "logicobjectinput2"},
                                   {out1, "logicobjectoutput1"},
                                   {value, "logicobjectvalue"},
                                   {tx, "logicobjectx"},
                                   {ty, "logicobjecty"}})
                if ((*t)[k] != 0) return "free " + slot + " has " + name + " = " + num((*t)[k]);
            continue;
        }
        check = "logic-input";
        for (auto [t, name] : {std::pair{in1, "logicobjectinput1"}, {in2, "logicobjectinput2"}}) {
            if (!names_taken((*t)[k])) return slot + " has " + name + " = " + num((*t)[k]) + ", a free slot";
            if ((*t)[k] == k) return slot + " has " + name + " naming itself";
        }
        check = "logic-output";
        if (!names_taken((*out1)[k])) return slot + " has logicobjectoutput1 = " + num((*out1)[k]) + ", a free slot";
        if ((*out1)[k] == k) return slot + " has logicobjectoutput1 naming itself";
        check = "logic-value";
        if ((*value)[k] != 0 && (*value)[k] != 1) return slot + " has logicobjectvalue = " + num((*value)[k]);
        check = "logic-position";
        auto& e = *in_slot[k]->element;
        if ((*tx)[k] != e.x || (*ty)[k] != e.y) {
            // in the frame of a release a moved element's new place reaches the tables in its next step
            auto prev = previous_slot_positions_.find(k);
            bool lagging = info.released && prev != previous_slot_positions_.end() && prev->second.first == (*tx)[k] &&
                           prev->second.second == (*ty)[k];
            if (!lagging)
                return slot + " stands at (" + num((*tx)[k]) + ", " + num((*ty)[k]) + ") but its element is " +
                       where(e);
        }
    }

    check = "logic-spacing";
    for (int a = 1; a <= 36; ++a)
        for (int b = a + 1; b <= 36; ++b) {
            if (!in_slot[a] || !in_slot[b]) continue;
            auto &ea = *in_slot[a]->element, &eb = *in_slot[b]->element;
            if (std::abs(ea.x - eb.x) < 64 && std::abs(ea.y - eb.y) < 64)
                return where(ea) + " and " + where(eb) + " stand within each other's box";
        }

    check = "logic-drag";
    double c = *connection, c2 = *connection2;
    if (!names_taken(c)) return "connection = " + num(c) + ", a free slot";
    if (c2 != 0 && c2 != 1 && c2 != 2 && c2 != 3) return "connection2 = " + num(c2);
    if ((c == 0) != (c2 == 0)) return "connection = " + num(c) + " with connection2 = " + num(c2);
    return std::nullopt;
}

std::optional<std::string> Checker::dividers(std::string& check) {
    auto* r = snap_.table("spgt_widerstand");
    auto* feld = snap_.table("spgt_feld");
    if (!r || !feld || r->size() < 6 || feld->size() < 6) return std::nullopt;
    bool series = snap_.screen == "spannungsteiler";
    std::span<const DividerSlot> slots = series ? std::span<const DividerSlot>(spgt_slots) : strt_slots;
    const char* kind = series ? "spgt_resistor" : "strt_resistor";
    std::array<const ElementView*, 6> on{};
    for (auto& v : snap_.elements) {
        auto& e = *v.element;
        if (e.kind() != kind) continue;
        check = "divider-slot";
        auto* sf = v.number("selffeld");
        const DividerSlot* slot = nullptr;
        for (auto& s : slots)
            if (sf && *sf == s.number) slot = &s;
        if (!slot) return where(e) + " has selffeld = " + (sf ? num(*sf) : std::string("none"));
        if (e.x != slot->x || e.y != slot->y) return where(e) + " names slot " + std::to_string(slot->number);
        if (on[slot->number]) return where(e) + " and " + where(*on[slot->number]->element) + " share a slot";
        on[slot->number] = &v;
    }
    for (auto& s : slots) {
        std::string slot = "slot " + std::to_string(s.number);
        double f = (*feld)[s.number], value = (*r)[s.number];
        check = "divider-slot";
        if (f != 0 && f != 1) return "spgt_feld of " + slot + " = " + num(f);
        if ((f == 1) != (on[s.number] != nullptr))
            return slot + " has spgt_feld = " + num(f) + (on[s.number] ? " under a resistor" : " and is empty");
        check = "divider-free-value";
        if (f == 0 && value != 0) return "free " + slot + " has spgt_widerstand = " + num(value);
        check = "divider-floor";
        if (f == 1 && !series && value <= 0) return slot + " has spgt_widerstand = " + num(value);
    }
    check = "divider-floor";
    if (!series)
        for (int i : {0, 1})
            if ((*r)[i] <= 0) return "fixed branch " + std::to_string(i) + " has spgt_widerstand = " + num((*r)[i]);

    // What the screen shows belongs to one current: the partial voltages add up to the source voltage, the branch
    // currents to the total current. A held resistor draws no readout, so its field is of an earlier frame.
    auto* voltage = snap_.global("spgt_voltage");
    auto* current = snap_.global("spgt_strom");
    const double* total = nullptr;
    bool held = false;
    double shown = 0;
    for (auto& v : snap_.elements) {
        auto& k = v.element->kind();
        if (k == (series ? "spgt_current" : "strt_current")) total = v.number("gesamtwiderstand");
        if (k != kind && k != "spgt_resistorsolid" && k != "strt_resistorsolid1" && k != "strt_resistorsolid2")
            continue;
        if (auto* st = v.number("status"); st && *st != 0) held = true;
        if (auto* part = v.number(series ? "spannungsfall" : "selfstrom")) shown += *part;
    }
    // on a screen just built nothing has stepped or drawn yet
    if (!voltage || !current || !total || fresh_screen_) return std::nullopt;
    check = "divider-total";
    if (series) {
        double sum = (*r)[0];
        for (auto& s : slots)
            if ((*feld)[s.number] == 1) sum += (*r)[s.number];
        if (std::abs(*total - sum) > 1e-12 * std::max(1.0, sum))
            return "the total resistance is " + num(*total) + " for resistances adding up to " + num(sum);
        double expected = sum != 0 ? *voltage / sum : 0;
        if (std::abs(*current - expected) > 1e-12 * std::max(1.0, expected))
            return "spgt_strom = " + num(*current) + " for " + num(*voltage) + " V over " + num(sum) + " ohm";
        if (!held && sum != 0 && std::abs(shown - *voltage) > 1e-9 * std::max(1.0, *voltage))
            return "the partial voltages add up to " + num(shown) + ", not to the source's " + num(*voltage);
    } else if (!held && *total != 0 && std::abs(shown - *current) > 1e-9 * std::max(1.0, *current)) {
        return "the branch currents add up to " + num(shown) + ", not to the total current " + num(*current);
    }
    return std::nullopt;
}

std::optional<std::string> Checker::tool_globals(std::string& check) {
    check = "divider-floor";
    if (auto* r = snap_.table("spgt_widerstand"))
        for (std::size_t i = 0; i < r->size(); ++i)
            if ((*r)[i] < 0) return "spgt_widerstand[" + std::to_string(i) + "] = " + num((*r)[i]);
    if (auto* v = snap_.global("spgt_voltage"); v && *v < 0) return "spgt_voltage = " + num(*v);
    if (auto* s = snap_.global("spgt_strom"); s && *s < 0) return "spgt_strom = " + num(*s);

    check = "colour-band";
    for (int b = 1; b <= 5; ++b) {
        auto name = "band" + std::to_string(b) + "_color";
        if (auto* c = snap_.global(name); c && (!is_whole(*c) || !band_offers(b).count(static_cast<int>(*c))))
            return name + " = " + num(*c) + ", a colour band " + std::to_string(b) + " does not offer";
    }
    if (auto* s = snap_.global("band_selected"); s && (!is_whole(*s) || *s < 0 || *s > 5))
        return "band_selected = " + num(*s);
    check = "colour-text";
    for (auto& v : snap_.elements) {
        auto& k = v.element->kind();
        if (k != "resistorcode4bandc" && k != "resistorcode5bandc") continue;
        for (auto& [name, text] : v.texts)
            if (name == "anzeige" && !std::regex_match(text, value_text_form()))
                return k + " shows \"" + text + "\", not a number, a unit word and a tolerance";
    }
    check = "colour-setting";
    for (int n = 1; n <= 5; ++n) {
        auto name = "reschange" + std::to_string(n);
        double top = n == 5 ? 7 : 9;
        if (auto* v = snap_.global(name); v && (!is_whole(*v) || *v < 0 || *v > top)) return name + " = " + num(*v);
    }
    check = "stardelta-positive";
    for (auto* name : {"trans_ra", "trans_rb", "trans_rc", "trans_rab", "trans_rbc", "trans_rac"})
        if (auto* v = snap_.global(name); v && !(*v > 0)) return std::string(name) + " = " + num(*v);
    check = "ip-range";
    if (auto* v = snap_.global("ipchange1"); v && (!is_whole(*v) || *v < -1 || *v > 6)) return "ipchange1 = " + num(*v);
    if (auto* v = snap_.global("ipchange2"); v && (!is_whole(*v) || *v < -1 || *v > 9)) return "ipchange2 = " + num(*v);
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------- checked runner

CheckedRunner::CheckedRunner(ExtraCheck extra)
    : null_(std::make_unique<std::ostream>(nullptr)), err_(std::make_unique<std::ostringstream>()),
      runner_(std::make_unique<driver::Runner>(*null_, *err_)), checker_(std::move(extra)) {}

CheckedRunner::~CheckedRunner() = default;

engine::World& CheckedRunner::world() { return runner_->world(); }

engine::ScriptedDialogs& CheckedRunner::dialogs() { return static_cast<engine::ScriptedDialogs&>(world().dialogs()); }

long long CheckedRunner::frames_on(const std::string& screen) const {
    auto it = frames_on_.find(screen);
    return it == frames_on_.end() ? 0 : it->second;
}

bool CheckedRunner::run(const std::string& line) {
    if (failure_) return false;
    auto script = driver::parse_script(line);
    if (!script.errors.empty()) {
        failure_ = Failure{"script", "the line '" + line + "' does not parse: " + script.errors[0].message, 0};
        return false;
    }
    if (script.commands.empty()) return true;
    using T = driver::Command::Type;
    auto& c = script.commands.front();
    switch (c.type) {
    case T::frames:
    case T::hold:
        for (long long i = 0; i < c.n; ++i)
            if (!frame_command("frames 1", false)) return false;
        return true;
    case T::answer:
    case T::cancel:
    case T::ok:
    case T::async_answer:
    case T::async_cancel:
        runner_->run(script);
        return true;
    case T::release:
        return frame_command(line, world().input().held());
    case T::click:
    case T::press:
        // one pointer: the backend never sees a second press before the release
        if (world().input().held()) {
            failure_ = Failure{"unrealistic", "a press while the pointer is down: '" + line + "'", 0};
            return false;
        }
        return frame_command(line, c.type == T::click);
    case T::move:
    case T::wheel:
    case T::key_back:
        return frame_command(line, false);
    default:
        failure_ = Failure{"script", "the soak runs no '" + line + "'", 0};
        return false;
    }
}

bool CheckedRunner::frame_command(const std::string& line, bool released) {
    std::size_t dialogs_before = dialogs().log.size();
    std::string screen = world().screen();
    runner_->run(line);
    ++frames_;
    ++frames_on_[screen];
    if (!err_->str().empty()) {
        failure_ = Failure{"driver", err_->str(), world().frame_count()};
        return false;
    }
    using R = engine::ScriptedDialogs::Record;
    bool dialog = false;
    for (std::size_t i = dialogs_before; i < dialogs().log.size(); ++i)
        dialog = dialog || dialogs().log[i].type == R::Type::prompt || dialogs().log[i].type == R::Type::message;
    if (auto f = checker_.check(world(), FrameInfo{released || dialog})) {
        failure_ = f;
        return false;
    }
    return true;
}

std::optional<Failure> replay(const std::vector<std::string>& lines, const ExtraCheck& extra) {
    CheckedRunner s(extra);
    for (auto& l : lines)
        if (!s.run(l)) return s.failure();
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------- shrinking

std::vector<std::string> shrink(std::vector<std::string> lines,
                                const std::function<bool(const std::vector<std::string>&)>& fails, double seconds) {
    using clock = std::chrono::steady_clock;
    auto deadline = clock::now() + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(seconds));
    auto time_left = [&] { return clock::now() < deadline; };

    // ddmin over the complements: drop one of n chunks while the failure stays
    std::size_t n = 2;
    while (lines.size() >= 2 && time_left()) {
        std::size_t chunk = (lines.size() + n - 1) / n;
        bool reduced = false;
        for (std::size_t start = 0; start < lines.size() && time_left(); start += chunk) {
            std::vector<std::string> candidate(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(start));
            std::size_t end = std::min(lines.size(), start + chunk);
            candidate.insert(candidate.end(), lines.begin() + static_cast<std::ptrdiff_t>(end), lines.end());
            if (!candidate.empty() && fails(candidate)) {
                lines = std::move(candidate);
                n = std::max<std::size_t>(n - 1, 2);
                reduced = true;
                break;
            }
        }
        if (reduced) continue;
        if (n >= lines.size()) break;
        n = std::min(lines.size(), n * 2);
    }

    // shorter waits: halve every frame count while the failure stays
    for (auto& l : lines) {
        if (!time_left()) break;
        if (l.rfind("frames ", 0) != 0) continue;
        long long f = std::atoll(l.c_str() + 7);
        while (f > 1 && time_left()) {
            std::string old = l;
            l = "frames " + std::to_string(f / 2);
            if (!fails(lines)) {
                l = old;
                break;
            }
            f /= 2;
        }
    }
    return lines;
}

// ---------------------------------------------------------------------------------------------- navigation

namespace {

// Buttons that change the screen, and where each leads (the screen-change table; changerescalc_object decides
// between two readers and so takes no part in finding a way).
const std::map<std::string, std::string, std::less<>>& nav_targets() {
    static const std::map<std::string, std::string, std::less<>> t{
        {"menu_eplan", "easycircuit"},
        {"menu_logic", "easylogic"},
        {"menu_colorcode", "resistorcolorcode4"},
        {"menuother", "menu_other"},
        {"voltagebutton", "spannungsteiler"},
        {"currentbutton", "stromteiler"},
        {"menu_stardelta", "stardelta"},
        {"menu_ip", "iprotection"},
        {"returnmenu", "menu"},
        {"returnother", "menu_other"},
        {"returncolorcode", "resistorcolorcode4"},
        {"band4selector", "resistorcolorcode4"},
        {"band5selector", "resistorcolorcode5"},
        {"generateselector", "resistorcolorcodere"},
        {"starbutton", "stardelta"},
        {"deltabutton", "deltastar"},
        {"transformbutton", "stardelta"},
        {"transformbutton2", "deltastar"},
    };
    return t;
}

// The screen-changing buttons laid out on each screen, found by building every screen once.
const std::map<std::string, std::vector<std::string>>& nav_graph() {
    static const std::map<std::string, std::vector<std::string>> graph = [] {
        std::map<std::string, std::vector<std::string>> g;
        engine::Screens screens = app::all_screens();
        engine::PictureCatalog pictures(EE_PICTURE_DIR);
        engine::ScriptedDialogs dialogs;
        engine::World w(screens, pictures, dialogs);
        for (auto* s : twelve_screens) {
            if (!screens.find(s)) continue;
            w.goto_screen(s);
            auto& kinds = g[s];
            for (auto& e : w.elements())
                if (nav_targets().count(e->kind()) && std::find(kinds.begin(), kinds.end(), e->kind()) == kinds.end())
                    kinds.push_back(e->kind());
        }
        return g;
    }();
    return graph;
}

// The buttons to press, in order, on a shortest way from one screen to another; empty when there is none.
std::vector<std::string> route(const std::string& from, const std::string& to, std::mt19937_64* rng) {
    if (from == to) return {};
    std::map<std::string, std::pair<std::string, std::string>> came; // screen -> (previous screen, button)
    std::deque<std::string> todo{from};
    came[from] = {"", ""};
    while (!todo.empty()) {
        std::string s = todo.front();
        todo.pop_front();
        auto it = nav_graph().find(s);
        if (it == nav_graph().end()) continue;
        auto kinds = it->second;
        if (rng) std::shuffle(kinds.begin(), kinds.end(), *rng);
        for (auto& k : kinds) {
            auto& next = nav_targets().find(k)->second;
            if (came.count(next)) continue;
            came[next] = {s, k};
            if (next == to) {
                std::vector<std::string> path;
                for (std::string at = to; at != from; at = came[at].first) path.push_back(came[at].second);
                std::reverse(path.begin(), path.end());
                return path;
            }
            todo.push_back(next);
        }
    }
    return {};
}

// ---------------------------------------------------------------------------------------------- the stream

// Answers a learner gives to a value prompt.
constexpr const char* answer_texts[] = {"470",
                                        "10",
                                        "0",
                                        "-5",
                                        "-0",
                                        "1",
                                        "4.7k",
                                        "4k7",
                                        "2.2M",
                                        "470m",
                                        "10u",
                                        "10\xC2\xB5",
                                        "100n",
                                        "22p",
                                        "1e15",
                                        "1e16",
                                        "9.99e14",
                                        "1e-15",
                                        "1e-16",
                                        "1e300",
                                        "-1e300",
                                        "1e-300",
                                        "5e-324",
                                        "1.7976931348623157e308",
                                        "1e99999",
                                        "-1e99999",
                                        "",
                                        "abc",
                                        "nan",
                                        "NaN",
                                        "inf",
                                        "-inf",
                                        "Infinity",
                                        "1,5",
                                        "12.5.3",
                                        "0x1F",
                                        "1/3",
                                        "--5",
                                        "+7",
                                        "1e",
                                        "e5",
                                        ".",
                                        "-.5",
                                        "4.7k\xCE\xA9",
                                        "\xD9\xA3",
                                        "\xC2\xBD",
                                        "12 Ohm",
                                        "99999999999999999999999999",
                                        "0.000000000000000000001",
                                        "1e-5",
                                        "3.3333333333",
                                        "7",
                                        "+",
                                        "-",
                                        "1k2k",
                                        "0.5",
                                        "1000000",
                                        "0.001",
                                        "0.0005",
                                        "999999",
                                        "33",
                                        "1e-3m",
                                        " 8",
                                        "5\t",
                                        "  -12.5k"};

class Stream {
public:
    explicit Stream(std::uint64_t seed) : rng_(seed) {}

    std::mt19937_64& rng() { return rng_; }

    std::string answer_line() {
        if (chance(0.12)) return "cancel";
        if (chance(0.7)) return std::string("answer ") + answer_texts[between(0, std::size(answer_texts) - 1)];
        return "answer " + made_up_answer();
    }

    // The lines of one gesture on the screen as it stands.
    std::vector<std::string> gesture(engine::World& w) {
        std::vector<std::string> out;
        bool held = w.input().held();
        int g = weighted({56, 40, 48, 104, 20, 24, 1, 20, 24, 16, 40});
        if (held && g != 8) out.push_back("release");
        switch (g) {
        case 0: { // tap
            out.push_back("press " + point(near_element(w)));
            if (chance(0.5)) out.push_back("frames " + std::to_string(between(1, 4)));
            out.push_back("release");
            break;
        }
        case 1: // click: down and up in one frame
            out.push_back("click " + point(near_element(w)));
            break;
        case 2: { // long hold, sometimes sliding off
            P p = chance(0.7) ? exact_element(w) : near_element(w);
            out.push_back("press " + point(p));
            int total = chance(0.75) ? between(35, 90) : between(5, 30);
            while (total > 0) {
                int f = std::min(total, between(3, 25));
                out.push_back("frames " + std::to_string(f));
                total -= f;
                if (chance(0.25)) out.push_back("move " + point(clamp({p.x + between(-8, 8), p.y + between(-8, 8)})));
                if (chance(0.05)) out.push_back("move " + point(any_point()));
            }
            if (chance(0.9)) out.push_back("release");
            break;
        }
        case 3: { // drag from an element to a place
            P a = chance(0.6) ? exact_element(w) : near_element(w);
            P b = drop_target(w);
            out.push_back("press " + point(a));
            int steps = between(1, 12);
            for (int i = 1; i <= steps; ++i) {
                double t = static_cast<double>(i) / steps;
                out.push_back("move " + point(clamp({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t})));
                if (chance(0.08)) out.push_back("frames " + std::to_string(between(1, 40)));
                if (chance(0.03)) out.push_back(chance(0.5) ? "wheel up" : "wheel down");
                if (chance(0.002)) out.push_back("key back");
            }
            if (chance(0.3)) out.push_back("frames " + std::to_string(between(1, 5)));
            out.push_back("release");
            break;
        }
        case 4: { // swipe along the strip
            P a{static_cast<double>(between(60, 800)), static_cast<double>(between(20, 200))};
            out.push_back("press " + point(a));
            int steps = between(2, 15);
            double dx = between(-60, 60);
            for (int i = 1; i <= steps; ++i)
                out.push_back("move " + point(clamp({a.x + dx * i, a.y + between(-6, 6) * i})));
            out.push_back("release");
            break;
        }
        case 5: // wheel
            for (int i = between(1, 6); i > 0; --i) out.push_back(chance(0.5) ? "wheel up" : "wheel down");
            break;
        case 6:
            out.push_back("key back");
            break;
        case 7:
            out.push_back("frames " + std::to_string(between(1, 20)));
            break;
        case 8: { // anything in any order
            bool down = held;
            for (int i = between(3, 10); i > 0; --i) {
                if (down) {
                    int c = weighted({50, 30, 10, 5, 2});
                    if (c == 0) out.push_back("move " + point(chance(0.5) ? near_element(w) : any_point()));
                    if (c == 1) out.push_back("release"), down = false;
                    if (c == 2) out.push_back("frames " + std::to_string(between(1, 40)));
                    if (c == 3) out.push_back(chance(0.5) ? "wheel up" : "wheel down");
                    if (c == 4) out.push_back("key back");
                } else {
                    int c = weighted({35, 20, 25, 10, 10});
                    if (c == 0)
                        out.push_back("press " + point(chance(0.7) ? near_element(w) : any_point())), down = true;
                    if (c == 1) out.push_back("click " + point(chance(0.7) ? near_element(w) : any_point()));
                    if (c == 2) out.push_back("move " + point(any_point()));
                    if (c == 3) out.push_back("frames " + std::to_string(between(1, 10)));
                    if (c == 4) out.push_back(chance(0.5) ? "wheel up" : "wheel down");
                }
            }
            break;
        }
        case 9: // the pointer moves without a press
            for (int i = between(1, 5); i > 0; --i)
                out.push_back("move " + point(chance(0.5) ? near_element(w) : any_point()));
            break;
        default: { // take a new part from the palette to a place that takes it
            auto* item = palette_item(w);
            auto to = place(w);
            if (!item || !to) break;
            P a{item->x + between(-20, 20), item->y + between(-20, 20)};
            out.push_back("press " + point(a));
            int steps = between(2, 8);
            for (int i = 1; i <= steps; ++i) {
                double t = static_cast<double>(i) / steps;
                out.push_back("move " + point({a.x + (to->x - a.x) * t, a.y + (to->y - a.y) * t}));
            }
            out.push_back("release");
            break;
        }
        }
        return out;
    }

private:
    struct P {
        double x, y;
    };

    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
    int between(long long a, long long b) {
        return static_cast<int>(std::uniform_int_distribution<long long>(a, b)(rng_));
    }
    int weighted(std::initializer_list<int> w) {
        int total = 0;
        for (int x : w) total += x;
        int r = between(0, total - 1), i = 0;
        for (int x : w) {
            if (r < x) return i;
            r -= x;
            ++i;
        }
        return i - 1;
    }

    // The pointer stays on the screen, as the backend keeps it.
    static P clamp(P p) { return {std::clamp(p.x, 0.0, 1280.0), std::clamp(p.y, 0.0, 768.0)}; }

    std::string point(P p) {
        auto text = [](double v) { return engine::shortest(std::round(v * 2) / 2); };
        p = clamp(p);
        return text(p.x) + " " + text(p.y);
    }

    P any_point() { return {static_cast<double>(between(0, 1280)), static_cast<double>(between(0, 768))}; }

    // An element on the screen, more often one with a picture.
    const engine::Element* some_element(engine::World& w) {
        std::vector<const engine::Element*> picked;
        for (auto& e : w.elements()) {
            if (e->removed() || !e->visible || e->y < -64 || e->y > 832 || e->x < -64 || e->x > 1344) continue;
            // the ways off the screen are pressed now and then, the rest far more often, so that what the
            // learner builds on a screen has time to grow before the next entry starts it afresh
            int weight = nav_targets().count(e->kind()) ? 1 : e->picture().empty() ? 2 : 12;
            for (int i = 0; i < weight; ++i) picked.push_back(e.get());
        }
        if (picked.empty()) return nullptr;
        return picked[static_cast<std::size_t>(between(0, static_cast<long long>(picked.size()) - 1))];
    }

    // A palette item shown on the screen: a kind named ..menu that leads to no other screen.
    const engine::Element* palette_item(engine::World& w) {
        std::vector<const engine::Element*> items;
        for (auto& e : w.elements()) {
            auto& k = e->kind();
            if (e->removed() || !e->visible || e->y < 0 || e->y > 768 || nav_targets().count(k)) continue;
            if (k.size() >= 4 && k.compare(k.size() - 4, 4, "menu") == 0) items.push_back(e.get());
        }
        if (items.empty()) return nullptr;
        return items[static_cast<std::size_t>(between(0, static_cast<long long>(items.size()) - 1))];
    }

    P exact_element(engine::World& w) {
        auto* e = some_element(w);
        return e ? P{e->x, e->y} : any_point();
    }

    // Near an element: its centre, inside its square, on the border of its 128 x 128 press square, or around it.
    P near_element(engine::World& w) {
        auto* e = some_element(w);
        if (!e) return any_point();
        P p{e->x, e->y};
        switch (weighted({30, 30, 15, 25, 15})) {
        case 0:
            return p;
        case 4: { // where the logic elements have their pins
            static constexpr P pins[] = {{-55, -35}, {-55, 35}, {-50, -2}, {50, -3}, {45, 0}, {-45, -20}, {-45, 20}};
            auto& pin = pins[between(0, std::size(pins) - 1)];
            return {p.x + pin.x + between(-5, 5), p.y + pin.y + between(-5, 5)};
        }
        case 1:
            return {p.x + between(-45, 45), p.y + between(-45, 45)};
        case 2: {
            double edge = (chance(0.5) ? 1 : -1) * (63 + between(0, 2));
            return chance(0.5) ? P{p.x + edge, p.y + between(-30, 30)} : P{p.x + between(-30, 30), p.y + edge};
        }
        default:
            return {p.x + between(-100, 100), p.y + between(-100, 100)};
        }
    }

    // Where a drag ends: on another element (the trash, a placed part), on the 64-pixel raster of cell centres and
    // borders, or anywhere.
    P drop_target(engine::World& w) {
        switch (weighted({20, 15, 20, 45})) {
        case 3:
            if (auto p = place(w)) return *p;
            return any_point();
        case 0: {
            P p = exact_element(w);
            return chance(0.5) ? p : P{p.x + between(-20, 20), p.y + between(-20, 20)};
        }
        case 1: {
            double off[] = {0, 0, 0, 1, -1, 0.5};
            return {64.0 * between(0, 20) + off[between(0, 5)], 64.0 * between(0, 12) + off[between(0, 5)]};
        }
        default:
            return any_point();
        }
    }

    // A place where the screen takes what is dropped: a grid cell, a divider slot, a free spot of the logic work
    // area (a raster that holds 36 elements).
    std::optional<P> place(engine::World& w) {
        const std::string& s = w.screen();
        P p;
        if (s == "easycircuit") {
            p = {128.0 + 128 * between(0, 8), 256.0 + 128 * between(0, 3)};
        } else if (s == "easylogic") {
            p = {96.0 + 128 * between(0, 8), 320.0 + 128 * between(0, 3)};
        } else if (s == "spannungsteiler") {
            static constexpr P slots[] = {{576, 320}, {832, 320}, {320, 576}, {576, 576}, {832, 576}};
            p = slots[between(0, 4)];
        } else if (s == "stromteiler") {
            p = chance(0.5) ? P{896, 448} : P{1152, 448};
        } else {
            return std::nullopt;
        }
        if (chance(0.3)) p = {p.x + between(-60, 60), p.y + between(-60, 60)};
        return p;
    }

    std::string made_up_answer() {
        std::string s;
        if (chance(0.5)) {
            if (chance(0.3)) s += chance(0.5) ? "-" : "+";
            for (int i = between(0, 8); i > 0; --i) s += static_cast<char>('0' + between(0, 9));
            if (chance(0.5)) {
                s += chance(0.8) ? '.' : ',';
                for (int i = between(0, 6); i > 0; --i) s += static_cast<char>('0' + between(0, 9));
            }
            if (chance(0.4)) s += (chance(0.5) ? "e" : "E") + std::to_string(between(-400, 400));
            if (chance(0.3)) s += "pnumkKMG"[between(0, 7)];
            if (chance(0.1)) s += "\xC2\xB5";
        } else {
            static const char garbage[] = "0123456789.,-+eEkKmMuµpnG xyz#@!%&*()[]{}/\\|\"'=~^<>?:;";
            for (int i = between(0, 14); i > 0; --i) s += garbage[between(0, sizeof garbage - 2)];
        }
        return s;
    }

    std::mt19937_64 rng_;
};

bool is_event(const std::string& line) { return line.rfind("frames ", 0) != 0; }

} // namespace

// ---------------------------------------------------------------------------------------------- the soak

Report run(const Options& o) {
    auto started = std::chrono::steady_clock::now();
    Report r;
    r.screen = o.screen;
    r.seed = o.seed;
    CheckedRunner s(o.extra);
    Stream stream(o.seed);
    std::vector<std::string> lines;
    std::vector<std::size_t> entries; // first line after each way in to the screen
    bool failed = false;

    auto exec = [&](const std::string& line) {
        lines.push_back(line);
        if (is_event(line)) ++r.events;
        if (!s.run(line)) failed = true;
        return !failed;
    };
    auto top_up = [&] {
        while (!failed && s.dialogs().answers.size() < 2) exec(stream.answer_line());
    };
    // Back into the screen under test through its buttons, now and then by way of the main menu.
    auto enter = [&] {
        if (s.world().input().held() && !exec("release")) return false;
        bool home = o.screen != "menu" && stream.rng()() % 4 == 0;
        for (int tries = 0; tries < 40 && s.world().screen() != o.screen; ++tries) {
            std::string from = s.world().screen();
            auto path =
                home && from != "menu" ? route(from, "menu", &stream.rng()) : route(from, o.screen, &stream.rng());
            if (from == "menu") home = false;
            if (path.empty()) {
                failed = true;
                r.failure = Failure{"navigation", "no way from " + from + " to " + o.screen, s.world().frame_count()};
                return false;
            }
            top_up();
            if (failed || !exec("click @" + path.front())) return false;
        }
        if (s.world().screen() != o.screen) {
            failed = true;
            r.failure = Failure{"navigation", "the buttons do not lead to " + o.screen, s.world().frame_count()};
            return false;
        }
        ++r.entries;
        entries.push_back(lines.size());
        return true;
    };

    if (enter())
        while (!failed && s.frames_on(o.screen) < o.frames) {
            if (s.world().screen() != o.screen) {
                if (!enter()) break;
                continue;
            }
            for (auto& line : stream.gesture(s.world())) {
                top_up();
                if (failed || !exec(line) || s.world().screen() != o.screen) break;
            }
        }

    using Record = engine::ScriptedDialogs::Record;
    for (auto& d : s.dialogs().log) {
        r.prompts += d.type == Record::Type::prompt;
        r.messages += d.type == Record::Type::message;
    }
    r.frames_on_screen = s.frames_on(o.screen);
    r.frames_total = s.frames();
    if (failed && !r.failure) r.failure = s.failure();
    if (failed && r.failure && r.failure->check != "navigation") {
        std::string check = r.failure->check;
        auto fails = [&](const std::vector<std::string>& candidate) {
            auto f = replay(candidate, o.extra);
            return f && f->check == check;
        };
        std::vector<std::string> base = lines;
        // most failures need only what followed one of the last ways in
        auto from_menu = route("menu", o.screen, nullptr);
        for (std::size_t i = entries.size(); i > 0 && i + 3 > entries.size(); --i) {
            std::vector<std::string> cut;
            for (auto& k : from_menu) cut.push_back("click @" + k);
            cut.insert(cut.end(), lines.begin() + static_cast<std::ptrdiff_t>(entries[i - 1]), lines.end());
            if (fails(cut)) {
                base = std::move(cut);
                break;
            }
        }
        r.script = shrink(base, fails, o.shrink_seconds);
        if (auto f = replay(r.script, o.extra)) r.failure = f;
    } else if (failed) {
        r.script = lines;
    }
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return r;
}

std::string describe(const Report& r) {
    char figures[256];
    std::snprintf(figures, sizeof figures,
                  "soak %s seed %llu: %lld frames on the screen, %lld in all, %lld events, %lld entries, %lld prompts, "
                  "%lld messages, %.1f s",
                  r.screen.c_str(), static_cast<unsigned long long>(r.seed), r.frames_on_screen, r.frames_total,
                  r.events, r.entries, r.prompts, r.messages, r.seconds);
    std::string out = figures;
    if (r.failure) {
        out += "\nFAILED " + r.failure->check + ": " + r.failure->message + " (frame " +
               std::to_string(r.failure->frame) + ")\nscript that shows it (eetoolbox-driver):\n";
        for (auto& l : r.script) out += l + "\n";
    }
    return out;
}

} // namespace soak
