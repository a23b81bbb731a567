// The invariants every screen keeps, checked after every frame.
#include <cmath>
#include <regex>
#include <set>
#include <span>

#include "engine/number_text.h"
#include "soak/soak.h"

namespace soak {

namespace {

// Numbers in failure messages go through this one helper, so the same value reads alike in each
// report.
std::string num(double v) { return engine::shortest(v); }

// True for infinities too, since floor leaves them unchanged, and false for NaN. Callers that go
// on to cast to int therefore pair it with a range or membership test, and everywhere() has
// already turned away globals and fields that are not finite.
bool is_whole(double v) { return std::floor(v) == v; }

bool letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A word "nan" or "inf" (any case, "infinity" too) that is not part of a longer word: what printf makes of a
// number that is not finite.
bool shows_nonfinite(std::string_view t) {
    // Folds ASCII capitals only, so "NaN", "INF" and "Infinity" compare equal to the lower-case
    // words below.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i + 3 <= t.size(); ++i) {
        std::string w{lower(t[i]), lower(t[i + 1]), lower(t[i + 2])};
        if (w != "nan" && w != "inf") continue;
        // A letter just before the match means it sits inside a longer word, so the scan moves on.
        // A digit, sign or blank does not shield it: "-inf" and "5nan" are both reported.
        if (i > 0 && letter(t[i - 1])) continue;
        std::size_t end = i + 3;
        // "infinity" has to be taken as a whole. Otherwise the "i" after "inf" would count as a
        // following letter and the word would slip through as part of a longer one.
        if (w == "inf" && t.size() >= i + 8) {
            std::string rest;
            for (std::size_t k = i; k < i + 8; ++k) rest += lower(t[k]);
            if (rest == "infinity") end = i + 8;
        }
        // This lets ordinary words pass: in "Information" the match ends before "o", in "nano"
        // likewise.
        if (end < t.size() && letter(t[end])) continue;
        return true;
    }
    return false;
}

// A minus sign before a digit: no screen shows a negative number.
bool shows_negative(std::string_view t) {
    // Tests plain ASCII digits, so the result does not depend on the locale.
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
        // the power of ten of a tiny value, 1e-45, is no minus sign
        bool exponent = i >= 2 && t[i - 1] == 'e' && digit(t[i - 2]);
        // Both "-5" and "10-5" are reported, as only the character after the sign has to be a
        // digit. In "1e-45" the sign is at index 2 with "e" and a digit before it, so it passes.
        if (t[i] == '-' && digit(t[i + 1]) && !exponent) return true;
    }
    return false;
}

const std::set<std::string, std::less<>>& screen_set() {
    // Built once on first use. The transparent comparator allows lookups with other string types
    // without making a std::string first.
    static const std::set<std::string, std::less<>> s(twelve_screens.begin(), twelve_screens.end());
    return s;
}

// Fields that say an element is held by the pointer.
constexpr const char* held_fields[] = {"status", "pressed", "changevalue", "drawmode"};

bool is_logic_kind(std::string_view k);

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

// Ties an element kind to what the tables feld and widerstand must hold for its cell. A
// vertical_code of 10 allows 10 and 11; the value 100 is a marker that code_of_kind() turns into
// the whole wire range.
struct CircuitKind {
    const char* kind;
    double vertical_code; // the horizontal code is one higher; wire pieces take 100 to 110
    int value;            // -1: any value of at least 0; else exactly this
};
// Some kinds share codes, so code and value are checked together: coil and lamp both use 30 and
// 31, but a lamp's cell must hold the value 1 while a coil's may hold any value that is not
// negative.
constexpr CircuitKind circuit_kinds[] = {
    {"Supply", 10, -1}, {"Supply2", 10, -1}, {"Widerstand", 1, -1}, {"capacitor", 20, -1},
    {"coil", 30, -1},   {"fuseob", 40, -1},  {"lamp", 30, 1},       {"switchob", 40, 0},
    {"diod1", 40, 0},   {"diod2", 40, 0},    {"Leiter", 100, 0},
};

// Returns null for kinds that occupy no circuit cell; circuit() uses that to skip buttons, sliders
// and the like. The pointer refers to the static table and stays valid.
const CircuitKind* circuit_kind(std::string_view k) {
    for (auto& c : circuit_kinds)
        if (k == c.kind) return &c;
    return nullptr;
}

// Compares exactly, without a tolerance, because codes are whole numbers that a double holds
// exactly. A "Widerstand" accepts 1 or 2, a "Leiter" any whole number from 100 to 110.
bool code_of_kind(const CircuitKind& k, double code) {
    if (k.vertical_code == 100) return is_whole(code) && code >= 100 && code <= 110;
    return code == k.vertical_code || code == k.vertical_code + 1;
}

// Accepts 0, the code of an empty cell, besides the codes that circuit_kinds can produce. A new
// kind with new codes must be added here as well as there, or its cells fail "circuit-code".
bool known_code(double code) {
    static const std::set<double> codes{0, 1, 2, 10, 11, 20, 21, 30, 31, 40, 41};
    return codes.count(code) || (is_whole(code) && code >= 100 && code <= 110);
}

// Membership here decides which elements must own a slot in the logicobject tables. A kind left
// out is not counted by logic(), so numberlogicobjects would no longer match.
constexpr const char* logic_kinds[] = {"and_object",         "or_object",         "not_object",     "xor_object",
                                       "nand_object",        "nor_object",        "eingang_object", "ausgang_object",
                                       "implikation_object", "aquivalenz_object", "rs_object",      "sr_object",
                                       "posflanke_object",   "negflanke_object"};

// Exact, case-sensitive comparison with the list above.
bool is_logic_kind(std::string_view k) {
    for (auto* n : logic_kinds)
        if (k == n) return true;
    return false;
}

// A place where a divider resistor may stand. The number is both the selffeld of the resistor and
// its index into spgt_feld and spgt_widerstand; x and y must match the element exactly.
struct DividerSlot {
    int number;
    double x, y;
};
// Numbering starts at 1, as entry 0 of spgt_widerstand is a resistance without a slot that still
// counts towards the series total.
constexpr DividerSlot spgt_slots[] = {{1, 576, 320}, {2, 832, 320}, {3, 320, 576}, {4, 576, 576}, {5, 832, 576}};
// Numbering starts at 2, because entries 0 and 1 of spgt_widerstand are the fixed branches, which
// dividers() checks on their own.
constexpr DividerSlot strt_slots[] = {{2, 896, 448}, {3, 1152, 448}};

// Colour numbers each band offers: brown 2, red 8, orange 7, yellow 12, green 6, blue 3,
// violet 10, gray 4, white 11, black 1, gold 5, silver 9.
const std::set<int>& band_offers(int band) {
    // Bands 2 and 3 share one set, and a number above 4 gets the set of band 5. Black (1) is
    // missing from the first band's set, so band1_color = 1 fails where band2_color = 1 passes.
    static const std::set<int> b1{2, 8, 7, 12, 6, 3, 10, 4, 11};
    static const std::set<int> b23{1, 2, 8, 7, 12, 6, 3, 10, 4, 11};
    static const std::set<int> b4{1, 2, 8, 7, 12, 6, 3, 10, 5, 9};
    static const std::set<int> b5{2, 8, 6, 3, 10, 4, 5, 9};
    return band == 1 ? b1 : band <= 3 ? b23 : band == 4 ? b4 : b5;
}

// The colour code's value text: number, unit word, tolerance ("4700 Ohm +/- 5%", "0.47 Ohm +/- 10%").
const std::regex& value_text_form() {
    // The decimals are either absent or exactly two, so "4.70 kOhm +/- 5%" fits and "4.7 kOhm +/-
    // 5%" does not. The regex is static so that it is compiled once and not for each frame.
    static const std::regex form(R"(\d+(\.\d\d)? (Ohm|kOhm|MOhm) \+/- \d+(\.\d+)?%)");
    return form;
}

// Names an element in a failure message by its kind and position, since several elements of one
// kind can be on a screen.
std::string where(const engine::Element& e) { return e.kind() + " at (" + num(e.x) + ", " + num(e.y) + ")"; }

} // namespace

// Takes a snapshot and runs the checks on it until one reports a failure. The helpers write the
// name of the current test into "check" before each test, so on failure it still names the one
// that broke. The general checks come first, which lets the later ones compare and cast numbers
// already known to be finite.
std::optional<Failure> Checker::check(engine::World& w, const FrameInfo& info) {
    snap_.take(w);
    // Must be worked out before last_screen_ is overwritten. dividers() uses it to skip the totals
    // on the first frame of a screen.
    fresh_screen_ = snap_.screen != last_screen_;
    last_screen_ = snap_.screen;
    std::string check;
    std::optional<std::string> m = everywhere(info, check);
    if (!m && snap_.screen == "easycircuit") m = circuit(check);
    if (!m && snap_.screen == "easylogic") m = logic(info, check);
    if (!m && (snap_.screen == "spannungsteiler" || snap_.screen == "stromteiler")) m = dividers(check);
    // Runs on whatever screen is shown, because globals can outlive the screen that set them.
    if (!m) m = tool_globals(check);
    // The caller's own check comes last, so it sees only snapshots that passed all the built-in
    // ones.
    if (!m && extra_) {
        check = "extra";
        m = extra_(snap_);
    }
    if (m) return Failure{check, *m, w.frame_count()};

    // Done after the checks, so that logic() still compares against the previous frame. Clearing
    // first drops slots whose element has gone, and leaves the map empty on other screens. A
    // failing frame returns earlier and does not touch the map.
    previous_slot_positions_.clear();
    if (snap_.screen == "easylogic")
        for (auto& v : snap_.elements)
            if (auto* si = v.number("selfindex"); si && is_logic_kind(v.element->kind()))
                previous_slot_positions_[static_cast<int>(*si)] = {v.element->x, v.element->y};
    return std::nullopt;
}

// Checks that hold on all screens: known screen, finite numbers, readable texts, slider positions,
// unused table entries and nothing held after a release.
std::optional<std::string> Checker::everywhere(const FrameInfo& info, std::string& check) {
    check = "screen";
    // Tested first, as the later checks choose their rules by the screen's name.
    if (!screen_set().count(snap_.screen)) return "the screen shown is '" + snap_.screen + "'";

    check = "finite-global";
    // The index is added to the message only for tables with more than one value; a single global
    // is named plainly.
    for (auto& [name, values, table] : snap_.globals.all())
        for (std::size_t i = 0; i < values.size(); ++i)
            if (!std::isfinite(values[i]))
                return "global " + name + (values.size() > 1 ? "[" + std::to_string(i) + "]" : "") + " is " +
                       num(values[i]);

    for (auto& v : snap_.elements) {
        auto& e = *v.element;
        check = "finite-field";
        if (!std::isfinite(e.x) || !std::isfinite(e.y)) return where(e) + " stands at no finite place";
        // Text fields are left to the two loops below, which look for a bad number already turned
        // into words.
        for (auto& f : v.fields.all())
            if (!f.text && !std::isfinite(f.number)) return where(e) + " has " + f.name + " = " + num(f.number);
        check = "text-number";
        for (auto& f : v.fields.all())
            if (f.text && shows_nonfinite(*f.text)) return where(e) + " has " + f.name + " = \"" + *f.text + "\"";
        check = "text-negative";
        for (auto& f : v.fields.all())
            if (f.text && shows_negative(*f.text)) return where(e) + " has " + f.name + " = \"" + *f.text + "\"";
    }

    using Op = engine::DrawOp::Type;
    // Looks at the drawing itself, which catches a bad number computed while drawing and never
    // kept in a field. For a text operation, op.name holds the words drawn.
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
        // The slide bar runs from 0 down to a limit that is shorter on easycircuit than on other
        // screens.
        double lower = snap_.screen == "easycircuit" ? -980 : -1620;
        if (*pos > 0 || *pos < lower) return "slidebar_pos = " + num(*pos) + " on " + snap_.screen;
        for (auto& v : snap_.elements) {
            auto& k = v.element->kind();
            double factor = k == "slider_slider2" ? 0.65 : k == "slider_slider" ? 0.395 : 0;
            // The slider moves right as slidebar_pos falls. With slidebar_pos = -100 a
            // slider_slider2 belongs at 96 + 65 = 161 and a slider_slider at 96 + 39.5 = 135.5.
            // The small tolerance absorbs rounding in the product; factor 0 marks other kinds.
            if (factor != 0 && std::abs(v.element->x - (96 - *pos * factor)) > 1e-9)
                return k + " stands at x = " + num(v.element->x) + " for slidebar_pos = " + num(*pos);
        }
    }

    check = "entry0";
    // A value here means some code wrote through index 0, for instance by using the "no slot"
    // number as an index. Tables that do not exist yet are skipped.
    for (auto* name : one_based_tables)
        if (auto* z = snap_.global(name, 0); z && *z != 0) return std::string(name) + "[0] = " + num(*z);

    // While the pointer is down these fields may rightly be non-zero, so they are tested only in
    // the frame of a release.
    if (info.released) {
        check = "held";
        for (auto& v : snap_.elements)
            for (auto* f : held_fields)
                if (auto* value = v.number(f); value && *value != 0)
                    return where(*v.element) + " keeps " + f + " = " + num(*value) + " after the release";
        // The two wire globals are tested on easylogic alone; a value seen on another screen is
        // ignored.
        for (auto* g : {"connection", "connection2"})
            if (auto* value = snap_.global(g); value && *value != 0 && snap_.screen == "easylogic")
                return std::string(g) + " = " + num(*value) + " after the release";
    }
    return std::nullopt;
}

// Compares the elements on the board with the tables feld and widerstand in both directions: the
// first loop gives each element its cell, the second walks the 36 cells and demands that code,
// value and occupant agree.
std::optional<std::string> Checker::circuit(std::string& check) {
    auto* feld = snap_.table("feld");
    auto* widerstand = snap_.table("widerstand");
    // Index 36 is read below, so 37 entries are needed. Without the tables there is nothing to
    // compare and the check passes.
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
        // Cells are numbered from 1 row by row, nine to a row and 128 apart. Cell 11 has column 10
        // % 9 = 1 and row 10 / 9 = 1, which gives (256, 384); cell 36 lies at (1152, 640).
        double cx = 128 + 128 * ((c - 1) % 9), cy = 256 + 128 * ((c - 1) / 9);
        if (e.x != cx || e.y != cy) return where(e) + " names cell " + std::to_string(c) + " as its own";
        check = "circuit-cell";
        // One occupant per cell. The pointer kept in "on" is also what the second loop uses to
        // find the element of a cell.
        if (on[c]) return where(e) + " and " + where(*on[c]->element) + " both name cell " + std::to_string(c);
        on[c] = &v;
    }
    for (int c = 1; c <= 36; ++c) {
        double code = (*feld)[c], value = (*widerstand)[c];
        std::string cell = "cell " + std::to_string(c);
        check = "circuit-code";
        if (!known_code(code)) return "feld of " + cell + " = " + num(code);
        check = "circuit-cell";
        // Reports both mismatches: a code left behind on an empty cell, and an element whose cell
        // reads 0.
        if ((code == 0) != (on[c] == nullptr))
            return cell + " has feld = " + num(code) + (on[c] ? " under " + where(*on[c]->element) : " and is empty");
        check = "circuit-free-value";
        if (!on[c] && value != 0) return "free " + cell + " has widerstand = " + num(value);
        check = "circuit-value";
        if (value < 0) return cell + " has widerstand = " + num(value);
        if (!on[c]) continue;
        // The lookup cannot give null here, as only elements with a circuit kind were put into
        // "on".
        auto& k = *circuit_kind(on[c]->element->kind());
        check = "circuit-code";
        if (!code_of_kind(k, code)) return where(*on[c]->element) + " stands on a cell of code " + num(code);
        check = "circuit-value";
        // A fixed value is compared exactly; kinds marked -1 were already held to values of at
        // least 0 above.
        if (k.value >= 0 && value != k.value)
            return where(*on[c]->element) + " stands on a cell of value " + num(value);
    }
    check = "circuit-total";
    if (auto* t = snap_.global("gesamtwiderstand"); t && *t < 0) return "gesamtwiderstand = " + num(*t);
    if (auto* a = snap_.global("schaltungsart"); a && *a != 1 && *a != 2) return "schaltungsart = " + num(*a);
    return std::nullopt;
}

// First matches elements to slots one to one, then checks each slot's wiring, value and position,
// and last the distances and the wire being drawn. Later steps rely on earlier ones, so the order
// matters.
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
    // All of these are needed together; if one is absent the whole check is skipped.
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
        // Together with the search for taken slots without an element further down, this makes
        // taken slots and elements match exactly.
        if ((*taken)[k] != 1) return where(e) + " owns slot " + std::to_string(k) + ", which reads free";
        check = "logic-work-area";
        if (e.y < 256) return where(e) + " stands above the work area";
        check = "logic-memory";
        if (auto* f = v.number("flanke"); f && *f != 0 && *f != 1 && *f != 2) return where(e) + " flanke = " + num(*f);
        if (auto* s = v.number("setzen"); s && *s != 0 && *s != 1) return where(e) + " setzen = " + num(*s);
        check = "logic-drag";
        if (auto* d = v.number("drawmode")) {
            if (*d != 0 && *d != 1 && *d != 2 && *d != 3) return where(e) + " drawmode = " + num(*d);
            // A gate that is drawing a wire must be the one that connection names, so at most one
            // slot can have a non-zero drawmode.
            if (*d != 0 && *connection != k)
                return where(e) + " draws a wire from pin " + num(*d) + " while connection = " + num(*connection);
        }
    }

    int slots_taken = 0;
    for (int k = 1; k <= 36; ++k) {
        check = "logic-count";
        if ((*taken)[k] != 0 && (*taken)[k] != 1) return "logicobject[" + std::to_string(k) + "] = " + num((*taken)[k]);
        slots_taken += (*taken)[k] == 1;
        // Also guarantees that in_slot[k] is not null for taken slots, which the position check
        // below relies on when it dereferences it.
        if ((*taken)[k] == 1 && !in_slot[k]) return "slot " + std::to_string(k) + " is taken by no element";
    }
    check = "logic-count";
    // Three counts made in different ways must agree: the global, the table and the elements on
    // the screen.
    if (*count != slots_taken || *count != elements || *count > 36)
        return "numberlogicobjects = " + num(*count) + " with " + std::to_string(slots_taken) + " slots taken and " +
               std::to_string(elements) + " elements";

    // A link is either 0, meaning not connected, or the number of a taken slot. The whole-number
    // and range tests stand before the cast and the table access, so a value such as 2.5 or 40
    // never becomes an index.
    auto names_taken = [&](double s) {
        return s == 0 || (is_whole(s) && s >= 1 && s <= 36 && (*taken)[static_cast<int>(s)] == 1);
    };
    for (int k = 1; k <= 36; ++k) {
        std::string slot = "slot " + std::to_string(k);
        if ((*taken)[k] == 0) {
            check = "logic-free";
            // A freed slot must be wiped in each of these tables, or the next element to take it
            // would start with old wires, value or place.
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
            // Only a direct loop is refused. Two gates that feed each other pass, which is how a
            // latch is wired.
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
            // The old place is accepted only if both coordinates equal those of the last frame and
            // a release has just happened. If an element goes from x = 256 to 320, a table still
            // at 256 passes in that frame and fails in the next.
            bool lagging = info.released && prev != previous_slot_positions_.end() && prev->second.first == (*tx)[k] &&
                           prev->second.second == (*ty)[k];
            if (!lagging)
                return slot + " stands at (" + num((*tx)[k]) + ", " + num((*ty)[k]) + ") but its element is " +
                       where(e);
        }
    }

    check = "logic-spacing";
    // Starting b at a + 1 compares each pair once and never an element with itself. Free slots
    // have no element and are skipped.
    for (int a = 1; a <= 36; ++a)
        for (int b = a + 1; b <= 36; ++b) {
            if (!in_slot[a] || !in_slot[b]) continue;
            auto &ea = *in_slot[a]->element, &eb = *in_slot[b]->element;
            // Both distances must be below 64 to fail. Elements at (256, 320) and (320, 320) are
            // exactly 64 apart and pass; (256, 320) and (300, 350) do not.
            if (std::abs(ea.x - eb.x) < 64 && std::abs(ea.y - eb.y) < 64)
                return where(ea) + " and " + where(eb) + " stand within each other's box";
        }

    check = "logic-drag";
    double c = *connection, c2 = *connection2;
    if (!names_taken(c)) return "connection = " + num(c) + ", a free slot";
    if (c2 != 0 && c2 != 1 && c2 != 2 && c2 != 3) return "connection2 = " + num(c2);
    // The two are set and cleared together: a slot without a pin, or a pin without a slot, is half
    // a connection.
    if ((c == 0) != (c2 == 0)) return "connection = " + num(c) + " with connection2 = " + num(c2);
    return std::nullopt;
}

// Serves both divider screens, which share the tables spgt_widerstand and spgt_feld. It checks
// slots against resistors first, then compares the currents and voltages shown with the
// resistances.
std::optional<std::string> Checker::dividers(std::string& check) {
    auto* r = snap_.table("spgt_widerstand");
    auto* feld = snap_.table("spgt_feld");
    if (!r || !feld || r->size() < 6 || feld->size() < 6) return std::nullopt;
    bool series = snap_.screen == "spannungsteiler";
    // The two arrays differ in length and so in type; naming the span on one side gives both
    // branches a common type.
    std::span<const DividerSlot> slots = series ? std::span<const DividerSlot>(spgt_slots) : strt_slots;
    const char* kind = series ? "spgt_resistor" : "strt_resistor";
    std::array<const ElementView*, 6> on{};
    for (auto& v : snap_.elements) {
        auto& e = *v.element;
        if (e.kind() != kind) continue;
        check = "divider-slot";
        auto* sf = v.number("selffeld");
        const DividerSlot* slot = nullptr;
        // A missing selffeld or one that matches no slot leaves the pointer null, and both are
        // reported by the next test.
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
        // As on the circuit board, a slot is marked taken exactly when a resistor stands on it.
        if ((f == 1) != (on[s.number] != nullptr))
            return slot + " has spgt_feld = " + num(f) + (on[s.number] ? " under a resistor" : " and is empty");
        check = "divider-free-value";
        if (f == 0 && value != 0) return "free " + slot + " has spgt_widerstand = " + num(value);
        check = "divider-floor";
        // In parallel, a branch of 0 ohm would have no finite current. In series 0 is allowed, and
        // only negative values are refused, by tool_globals().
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
        // The total resistance is read from the field of the element that shows the current, not
        // from a global.
        if (k == (series ? "spgt_current" : "strt_current")) total = v.number("gesamtwiderstand");
        // The slotted resistors and the fixed ones all add their readout to the sum, as the fixed
        // ones carry part of the voltage or current too.
        if (k != kind && k != "spgt_resistorsolid" && k != "strt_resistorsolid1" && k != "strt_resistorsolid2")
            continue;
        if (auto* st = v.number("status"); st && *st != 0) held = true;
        if (auto* part = v.number(series ? "spannungsfall" : "selfstrom")) shown += *part;
    }
    // on a screen just built nothing has stepped or drawn yet
    if (!voltage || !current || !total || fresh_screen_) return std::nullopt;
    check = "divider-total";
    if (series) {
        // Entry 0 has no slot and always counts. With 100 ohm there and 200 ohm in one slot the
        // sum is 300; at 12 V the current must be 0.04, and the parts 4 V and 8 V must add up to
        // 12.
        double sum = (*r)[0];
        for (auto& s : slots)
            if ((*feld)[s.number] == 1) sum += (*r)[s.number];
        // The tolerance grows with the sum but does not shrink below 1e-12, so small totals are
        // not held to less than rounding allows.
        if (std::abs(*total - sum) > 1e-12 * std::max(1.0, sum))
            return "the total resistance is " + num(*total) + " for resistances adding up to " + num(sum);
        // With no resistance at all the expected current is 0, which avoids a division by zero.
        double expected = sum != 0 ? *voltage / sum : 0;
        if (std::abs(*current - expected) > 1e-12 * std::max(1.0, expected))
            return "spgt_strom = " + num(*current) + " for " + num(*voltage) + " V over " + num(sum) + " ohm";
        // Looser than the tests above, since the shown parts each bring their own rounding into
        // the sum.
        if (!held && sum != 0 && std::abs(shown - *voltage) > 1e-9 * std::max(1.0, *voltage))
            return "the partial voltages add up to " + num(shown) + ", not to the source's " + num(*voltage);
    } else if (!held && *total != 0 && std::abs(shown - *current) > 1e-9 * std::max(1.0, *current)) {
        return "the branch currents add up to " + num(shown) + ", not to the total current " + num(*current);
    }
    return std::nullopt;
}

// Checks the globals of the calculators on each screen, skipping those that do not exist yet.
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
        // The whole-number test comes before the cast; otherwise 2.5 would be cut to 2 and taken
        // for an offered colour.
        if (auto* c = snap_.global(name); c && (!is_whole(*c) || !band_offers(b).count(static_cast<int>(*c))))
            return name + " = " + num(*c) + ", a colour band " + std::to_string(b) + " does not offer";
    }
    if (auto* s = snap_.global("band_selected"); s && (!is_whole(*s) || *s < 0 || *s > 5))
        return "band_selected = " + num(*s);
    check = "colour-text";
    for (auto& v : snap_.elements) {
        auto& k = v.element->kind();
        if (k != "resistorcode4bandc" && k != "resistorcode5bandc") continue;
        // regex_match must cover the whole text, so extra words before or after the value fail
        // too.
        if (auto* text = v.fields.text("anzeige"); text && !std::regex_match(*text, value_text_form()))
            return k + " shows \"" + *text + "\", not a number, a unit word and a tolerance";
    }
    check = "colour-setting";
    for (int n = 1; n <= 5; ++n) {
        auto name = "reschange" + std::to_string(n);
        // The fifth setting has only eight choices, 0 to 7; the other four go from 0 to 9.
        double top = n == 5 ? 7 : 9;
        if (auto* v = snap_.global(name); v && (!is_whole(*v) || *v < 0 || *v > top)) return name + " = " + num(*v);
    }
    check = "stardelta-positive";
    // Unlike the divider values, 0 is refused here as well. Written as a negated comparison, the
    // test would also refuse NaN.
    for (auto* name : {"trans_ra", "trans_rb", "trans_rc", "trans_rab", "trans_rbc", "trans_rac"})
        if (auto* v = snap_.global(name); v && !(*v > 0)) return std::string(name) + " = " + num(*v);
    check = "ip-range";
    // Both settings may go down to -1, one below the first digit, but their upper ends differ: 6
    // here and 9 for ipchange2.
    if (auto* v = snap_.global("ipchange1"); v && (!is_whole(*v) || *v < -1 || *v > 6)) return "ipchange1 = " + num(*v);
    if (auto* v = snap_.global("ipchange2"); v && (!is_whole(*v) || *v < -1 || *v > 9)) return "ipchange2 = " + num(*v);
    return std::nullopt;
}

} // namespace soak
