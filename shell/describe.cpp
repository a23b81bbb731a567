#include "shell/describe.h"

#include "engine/focus.h"
#include "shell/units.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string_view>

namespace shell {

namespace {

struct Words {
    const char* kind;
    const char* role;
    const char* name;
};

// The elements that draw no bilingual label of their own, or whose drawing says too little without the picture.
constexpr Words words[] = {
    {"returnmenu", "button", "Back to the main menu/Zurück zum Hauptmenü"},
    {"returnother", "button", "Back to more tools/Zurück zu weiteren Werkzeugen"},
    {"returncolorcode", "button", "Back to the colour code/Zurück zum Farbcode"},
    {"delete", "button", "Bin: drop a part here to remove it/Papierkorb: Teil hier ablegen zum Entfernen"},
    {"change_object", "button", "Scroll the parts forward/Teile weiterblättern"},
    {"change2_object", "button", "Scroll the parts back/Teile zurückblättern"},
    {"slider_slider", "slider", "Parts strip position/Position der Teileleiste"},
    {"slider_slider2", "slider", "Parts strip position/Position der Teileleiste"},
    {"slidebar_circuit", "slider", "Parts strip/Teileleiste"},
    {"slidebar_logic", "slider", "Parts strip/Teileleiste"},
    {"cut_logic", "button", "Scissors: cut a wire/Schere: Leitung trennen"},
    {"and_menu", "button", "AND gate/UND-Gatter"},
    {"or_menu", "button", "OR gate/ODER-Gatter"},
    {"not_menu", "button", "NOT gate/NICHT-Gatter"},
    {"xor_menu", "button", "XOR gate/XOR-Gatter"},
    {"nand_menu", "button", "NAND gate/NAND-Gatter"},
    {"nor_menu", "button", "NOR gate/NOR-Gatter"},
    {"eingang_menu", "button", "Input/Eingang"},
    {"ausgang_menu", "button", "Output/Ausgang"},
    {"implikation_menu", "button", "Implication/Implikation"},
    {"aquivalenz_menu", "button", "Equivalence/Äquivalenz"},
    {"rs_menu", "button", "RS flip-flop, S wins/RS-Flipflop, S dominant"},
    {"sr_menu", "button", "SR flip-flop, R wins/SR-Flipflop, R dominant"},
    {"posflanke_menu", "button", "Rising edge/Steigende Flanke"},
    {"negflanke_menu", "button", "Falling edge/Fallende Flanke"},
    {"color_band1", "button", "1st band/1. Ring"},
    {"color_band2", "button", "2nd band/2. Ring"},
    {"color_band3", "button", "3rd band/3. Ring"},
    {"color_band4", "button", "Multiplier band/Multiplikatorring"},
    {"color_band5", "button", "Tolerance band/Toleranzring"},
    {"color_black", "button", "Black/Schwarz"},
    {"color_brown", "button", "Brown/Braun"},
    {"color_red", "button", "Red/Rot"},
    {"color_orange", "button", "Orange/Orange"},
    {"color_yellow", "button", "Yellow/Gelb"},
    {"color_green", "button", "Green/Grün"},
    {"color_blue", "button", "Blue/Blau"},
    {"color_violet", "button", "Violet/Violett"},
    {"color_gray", "button", "Grey/Grau"},
    {"color_white", "button", "White/Weiß"},
    {"color_gold", "button", "Gold/Gold"},
    {"color_silver", "button", "Silver/Silber"},
    {"changeres1_object", "button", "Hundreds up/Hunderter höher"},
    {"changeres2_object", "button", "Hundreds down/Hunderter niedriger"},
    {"changeres3_object", "button", "Tens up/Zehner höher"},
    {"changeres4_object", "button", "Tens down/Zehner niedriger"},
    {"cahngeres5_object", "button", "Ones up/Einer höher"},
    {"changeres6_object", "button", "Ones down/Einer niedriger"},
    {"changeres7_object", "button", "Multiplier up/Multiplikator höher"},
    {"changeres8_object", "button", "Multiplier down/Multiplikator niedriger"},
    {"changeres9_object", "button", "Tolerance up/Toleranz höher"},
    {"changeres10_object", "button", "Tolerance down/Toleranz niedriger"},
    {"changeip1", "button", "First digit up/Erste Ziffer höher"},
    {"changeip2", "button", "First digit down/Erste Ziffer niedriger"},
    {"changeip3", "button", "Second digit up/Zweite Ziffer höher"},
    {"changeip4", "button", "Second digit down/Zweite Ziffer niedriger"},
    {"spgt_supply", "button", "Source voltage/Quellenspannung"},
    {"spgt_resistorsolid", "button", "Fixed resistor/Fester Widerstand"},
    {"strt_resistorsolid1", "button", "Fixed branch 1/Fester Zweig 1"},
    {"strt_resistorsolid2", "button", "Fixed branch 2/Fester Zweig 2"},
    {"widerstandRa", "button", "Resistor Ra/Widerstand Ra"},
    {"widerstandRb", "button", "Resistor Rb/Widerstand Rb"},
    {"widerstandRc", "button", "Resistor Rc/Widerstand Rc"},
    {"widerstandRab", "button", "Resistor Rab/Widerstand Rab"},
    {"widerstandRbc", "button", "Resistor Rbc/Widerstand Rbc"},
    {"widerstandRac", "button", "Resistor Rac/Widerstand Rac"},
    {"changerescalc_object", "button", "Generate bands/Ringe erzeugen"},
    {"measurebutton", "button", "Measure/Messen"},
    {"undobutton", "button", "Undo/Rückgängig"},
    {"redobutton", "button", "Redo/Wiederholen"},
    // The circuit palette's items off the strip draw no label.
    {"coil_menu", "button", "Coil/Spule"},
    {"diode1_menu", "button", "Diode, forward/Diode, Durchlassrichtung"},
    {"diode2_menu", "button", "Diode, reverse/Diode, Sperrrichtung"},
    {"switch_menu", "button", "Switch/Schalter"},
    {"fuse_menu", "button", "Fuse/Sicherung"},
    {"lamp_menu", "button", "Lamp/Lampe"},
    // Parts placed on the work area, named as a learner knows them.
    {"Supply", "button", "Battery/Batterie"},
    {"Supply2", "button", "Source/Quelle"},
    {"Widerstand", "button", "Resistor/Widerstand"},
    {"capacitor", "button", "Capacitor/Kondensator"},
    {"coil", "button", "Coil/Spule"},
    {"fuseob", "button", "Fuse/Sicherung"},
    {"lamp", "button", "Lamp/Lampe"},
    {"switchob", "button", "Switch/Schalter"},
    {"diod1", "button", "Diode, forward/Diode, Durchlassrichtung"},
    {"diod2", "button", "Diode, reverse/Diode, Sperrrichtung"},
    {"Leiter", "button", "Wire/Leiter"},
    {"supply_menu", "button", "Battery/Batterie"},
    {"supply2_menu", "button", "Source/Quelle"},
    {"Widerstand_menu", "button", "Resistor/Widerstand"},
    {"capacitor_menu", "button", "Capacitor/Kondensator"},
    {"leiter_menu", "button", "Wire/Leiter"},
    {"and_object", "button", "AND gate/UND-Gatter"},
    {"or_object", "button", "OR gate/ODER-Gatter"},
    {"not_object", "button", "NOT gate/NICHT-Gatter"},
    {"xor_object", "button", "XOR gate/XOR-Gatter"},
    {"nand_object", "button", "NAND gate/NAND-Gatter"},
    {"nor_object", "button", "NOR gate/NOR-Gatter"},
    {"eingang_object", "button", "Input switch/Eingangsschalter"},
    {"ausgang_object", "button", "Output lamp/Ausgangslampe"},
    {"implikation_object", "button", "Implication/Implikation"},
    {"aquivalenz_object", "button", "Equivalence/Äquivalenz"},
    {"rs_object", "button", "RS flip-flop, S wins/RS-Flipflop, S dominant"},
    {"sr_object", "button", "SR flip-flop, R wins/SR-Flipflop, R dominant"},
    {"posflanke_object", "button", "Rising edge/Steigende Flanke"},
    {"negflanke_object", "button", "Falling edge/Fallende Flanke"},
    {"Inputbox", "button", "Name/Name"},
    {"InputboxNumber", "button", "Number/Zahl"},
    {"checkbox", "checkbox", "Check box/Kontrollkästchen"},
};

struct Title {
    const char* screen;
    const char* title;
};

constexpr Title titles[] = {
    {"menu", "EE Toolbox: main menu/Hauptmenü"},
    {"menu_other", "More tools/Weitere Werkzeuge"},
    {"easycircuit", "Circuit plan/Schaltplan"},
    {"easylogic", "Logic gates/Logikgatter"},
    {"resistorcolorcode4", "Colour code, 4 bands/Farbcode, 4 Ringe"},
    {"resistorcolorcode5", "Colour code, 5 bands/Farbcode, 5 Ringe"},
    {"resistorcolorcodere", "Value to bands/Wert zu Ringen"},
    {"spannungsteiler", "Voltage divider/Spannungsteiler"},
    {"stromteiler", "Current divider/Stromteiler"},
    {"stardelta", "Star network/Sternschaltung"},
    {"deltastar", "Delta network/Dreieckschaltung"},
    {"iprotection", "IP codes/IP-Schutzarten"},
};

// How each screen is used with the keys, for a learner who cannot see where to drag.
constexpr const char* build_keys =
    "With the keys: Tab to a part, Enter takes it up, the arrow keys carry it, Enter drops it, Escape puts it back; "
    "on a placed part Space changes its value as a long press does, and Delete removes it./Mit der Tastatur: Tab zu "
    "einem Teil, Enter nimmt es auf, die Pfeiltasten tragen es, Enter legt es ab, Escape legt es zurück; auf einem "
    "gesetzten Teil ändert die Leertaste seinen Wert wie ein langes Drücken, Entf entfernt es.";
constexpr const char* logic_keys =
    "With the keys: Tab to a part, Enter takes it up, the arrow keys carry it, Enter drops it, Escape puts it back; "
    "Enter on a pin starts a wire and Enter on another pin ends it; Space switches an input, Delete removes a part."
    "/Mit der Tastatur: Tab zu einem Teil, Enter nimmt es auf, die Pfeiltasten tragen es, Enter legt es ab, Escape "
    "legt es zurück; Enter auf einem Anschluss beginnt eine Leitung, Enter auf einem anderen beendet sie; die "
    "Leertaste schaltet einen Eingang, Entf entfernt ein Teil.";
constexpr const char* button_keys = "With the keys: Tab and the arrow keys move between the buttons, Enter presses "
                                    "one./Mit der Tastatur: Tab und die Pfeiltasten wechseln zwischen den Knöpfen, "
                                    "Enter drückt einen.";

const char* keys_note(const std::string& screen) {
    if (screen == "easycircuit" || screen == "spannungsteiler" || screen == "stromteiler") return build_keys;
    if (screen == "easylogic") return logic_keys;
    return button_keys;
}

// The lines of texts as read: a line that ends in "/" goes on with the next ("Circuit plan/" "Schaltplan").
void add_line(std::vector<std::string>& lines, const std::string& text, bool& open) {
    if (text.empty()) return;
    if (open && !lines.empty())
        lines.back() += text;
    else
        lines.push_back(text);
    open = text.back() == '/';
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (auto& l : lines) out += (out.empty() ? "" : " ") + l;
    return out;
}

struct PinWords {
    const char* kind;
    const char* pins[3]; // bilingual, in the order of the part's pin stops
};

constexpr const char* in1 = "input 1/Eingang 1";
constexpr const char* in2 = "input 2/Eingang 2";
constexpr const char* in = "input/Eingang";
constexpr const char* out = "output/Ausgang";
constexpr PinWords pin_words[] = {
    {"not_object", {in, out, nullptr}},          {"posflanke_object", {in, out, nullptr}},
    {"negflanke_object", {in, out, nullptr}},    {"ausgang_object", {in, nullptr, nullptr}},
    {"eingang_object", {out, nullptr, nullptr}},
};

// The pin's words: a part of two inputs unless the table says otherwise. Stop 0 is the body, pins count from 1.
std::string pin_name(const std::string& kind, int index) {
    const char* const two[3] = {in1, in2, out};
    const char* const* pins = two;
    for (auto& p : pin_words)
        if (kind == p.kind) pins = p.pins;
    if (index < 1 || index > 3 || !pins[index - 1])
        return "pin " + std::to_string(index) + "/Anschluss " + std::to_string(index);
    return pins[index - 1];
}

// The colours a band's picture shows, by the word in its name.
struct ColourWord {
    const char* word;
    const char* name;
};
constexpr ColourWord colour_words[] = {
    {"black", "black/schwarz"},  {"brown", "brown/braun"}, {"red", "red/rot"},      {"orange", "orange/orange"},
    {"yellow", "yellow/gelb"},   {"green", "green/grün"},  {"blue", "blue/blau"},   {"violet", "violet/violett"},
    {"gray", "grey/grau"},       {"grey", "grey/grau"},    {"white", "white/weiß"}, {"gold", "gold/gold"},
    {"silver", "silver/silber"}, {"none", "none/keiner"},
};

bool ends_with(const std::string& s, std::string_view end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

bool starts_with(const std::string& s, std::string_view start) { return s.rfind(start, 0) == 0; }

// The fields an element writes for the driver, of which the mirror wants one or two.
class FieldReader : public engine::FieldWriter {
public:
    void number(const std::string& name, double value) override {
        if (name == "enabled") enabled = value != 0;
        if (name == "strom") current = value;
        if (name == "selfindex") slot = static_cast<int>(value);
        if (name == "spannung") voltage = value;
    }
    void text(const std::string&, const std::string&) override {}
    bool enabled = true;
    std::optional<double> current, voltage; // a circuit part's, as the Measure view solves them
    int slot = 0;                           // a logic part's
};

// The signals of the logic parts by slot, read from the tool's globals as the driver lists them.
class SignalReader : public engine::GlobalWriter {
public:
    void scalar(const std::string&, double) override {}
    void table(const std::string& name, const double* values, std::size_t count) override {
        if (name == "logicobjectvalue") signals.assign(values, values + count);
    }
    std::vector<double> signals;
};

// A reading as a learner says it: three digits, "0.6 A"; far from 1 with the prefix the values are shown with.
std::string reading(double v, const char* unit) {
    v = std::abs(v);
    char buf[32];
    if (v == 0 || (v >= 0.001 && v < 10000))
        std::snprintf(buf, sizeof buf, "%.3g", v);
    else
        std::snprintf(buf, sizeof buf, "%s", unit_display(v).text.c_str());
    return std::string(buf) + " " + unit;
}

// Elements whose texts the mirror says with the parts they belong to.
constexpr const char* said_with_parts[] = {"measureview"};

// Where on the work area a point lies, as the grid's rows and columns of 128 px count them (the circuit's cells;
// the logic area alike); empty above the work area.
std::string place_at(double x, double y) {
    if (y < 192) return {};
    int column = static_cast<int>(std::floor(x / 128 + 0.5));
    int row = static_cast<int>(std::floor(y / 128 + 0.5)) - 1;
    return "row " + std::to_string(row) + " column " + std::to_string(column) + "/Zeile " + std::to_string(row) +
           " Spalte " + std::to_string(column);
}

// "Resistor R1" -> "R1, resistor": the learner's name first, as a diagram's label reads; German nouns keep their
// capital.
std::string name_first(const std::string& kind_and_name, bool english) {
    auto space = kind_and_name.rfind(' ');
    if (space == std::string::npos || space + 2 > kind_and_name.size()) return kind_and_name;
    std::string name = kind_and_name.substr(space + 1), kind = kind_and_name.substr(0, space);
    bool learner = name.size() >= 2 && name[0] >= 'A' && name[0] <= 'Z' &&
                   std::all_of(name.begin() + 1, name.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!learner) return kind_and_name;
    if (english && !kind.empty() && kind[0] >= 'A' && kind[0] <= 'Z') kind[0] = static_cast<char>(kind[0] - 'A' + 'a');
    return name + ", " + kind;
}

void join_to(Bilingual& to, const Bilingual& more, const char* between) {
    if (more.empty()) return;
    to.en += (to.en.empty() ? "" : between) + more.en;
    to.de += (to.de.empty() ? "" : between) + more.de;
}

} // namespace

Bilingual halves(const std::string& text) {
    auto slash = text.find('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 == text.size()) return {text, text};
    std::string en = text.substr(0, slash), de = text.substr(slash + 1);
    // a tail after a colon belongs to both: "Total current/Gesamtstrom: 2 Ampere"
    auto colon = de.find(": ");
    if (colon != std::string::npos && en.find(": ") == std::string::npos) en += de.substr(colon);
    return {en, de};
}

void json_string(std::string& out, const std::string& s) {
    out += '"';
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

namespace {

void json_number(std::string& out, double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    out += buf;
}

} // namespace

std::string screen_title(const std::string& screen) {
    for (auto& t : titles)
        if (screen == t.screen) return t.title;
    return screen;
}

ScreenDescription describe(engine::World& w) {
    ScreenDescription d;
    d.screen = w.screen();
    d.title = screen_title(d.screen);
    const auto stops = engine::Focus::stops(w);
    const engine::Element* focused = w.focus().focused();
    const double vx = w.view().x, vy = w.view().y;
    engine::Canvas scratch;
    SignalReader signals;
    w.for_each_state([&](const engine::State& st) { st.dump(signals); });
    auto signal = [&](int slot) {
        return slot > 0 && slot < static_cast<int>(signals.signals.size()) && signals.signals[slot] == 1;
    };
    bool measuring = false;
    for (auto& e : w.elements())
        if (!e->removed() && e->kind() == "measurebutton" && ends_with(e->picture(), "_on_sprite")) measuring = true;
    for (const auto& stop : stops) {
        engine::Element* e = stop.owner;
        scratch.clear();
        e->draw(scratch);
        std::vector<std::string> label, value;
        bool label_open = false, value_open = false;
        for (auto& op : scratch.ops()) {
            if (op.type != engine::DrawOp::Type::text) continue;
            if (op.font == engine::Font::label)
                add_line(label, op.name, label_open);
            else
                add_line(value, op.name, value_open);
        }
        DescribedElement out;
        out.kind = e->kind();
        const Words* known = nullptr;
        for (auto& wd : words)
            if (e->kind() == wd.kind) known = &wd;
        out.role = known ? known->role : "button";
        out.name = known ? known->name : joined(label);
        if (out.name.empty()) out.name = e->kind();
        out.value = joined(value);
        const bool pin = stop.s.role == engine::FocusStop::Role::pin;
        // A pin is a stop of its part of its own.
        if (pin) {
            Bilingual part = halves(out.name), which = halves(pin_name(out.kind, stop.index));
            out.name = part.en + ", " + which.en + "/" + part.de + ", " + which.de;
            out.value.clear();
        }
        if (!stop.s.name.empty()) { // named by itself: one of several controls the element draws, a named part
            out.name = stop.s.name;
            if (stop.s.role != engine::FocusStop::Role::part) out.value = stop.s.value;
        }
        out.x = stop.s.x - stop.s.w / 2 - vx;
        out.y = stop.s.y - stop.s.h / 2 - vy;
        out.w = stop.s.w;
        out.h = stop.s.h;
        out.focused = e == focused && stop.index == w.focus().focused_index();
        out.long_press = stop.s.long_press;
        const std::string& picture = e->picture();
        out.part = stop.s.role == engine::FocusStop::Role::part && !pin && !ends_with(out.kind, "_menu") &&
                   out.kind != "cut_logic" && stop.s.y >= 192;
        if (out.part) out.place = place_at(stop.s.x, stop.s.y);
        // What the picture shows: a toggle's state, a switch or lamp, a band's colour.
        if (out.kind == "measurebutton" || out.kind == "workingbutton" || starts_with(out.kind, "band"))
            out.pressed = ends_with(picture, "_on_sprite") ? 1 : 0;
        else if (starts_with(out.kind, "color_band"))
            for (auto& c : colour_words)
                if (picture.find(c.word) != std::string::npos) out.state = c.name;
        FieldReader fields;
        e->fields(fields);
        out.disabled = !fields.enabled;
        if (out.kind == "eingang_object" && !pin)
            out.state = signal(fields.slot) ? "on (1)/an (1)" : "off (0)/aus (0)";
        else if (out.kind == "ausgang_object" && !pin)
            out.state = signal(fields.slot) ? "lit (1)/leuchtet (1)" : "dark (0)/dunkel (0)";
        if (measuring && out.part && fields.current && fields.voltage)
            out.reading = reading(*fields.current, "A") + ", " + reading(*fields.voltage, "V");
        // As it is said: "R1, resistor 10 Ohm, row 3 column 2", then its state and its readings.
        Bilingual n = halves(out.name);
        if (out.part) {
            n.en = name_first(n.en, true);
            n.de = name_first(n.de, false);
        }
        if (out.part && !out.value.empty()) {
            n.en += " " + out.value;
            n.de += " " + out.value;
        }
        join_to(n, halves(out.place), ", ");
        join_to(n, halves(out.state), ": ");
        join_to(n, {out.reading, out.reading}, ": ");
        out.label = n;
        d.elements.push_back(std::move(out));
    }
    // The other elements' texts, in the order they are drawn: headings, results in the tools' own fonts, and notes
    // in the label font (hints, captions). An element whose stops are all named by themselves (a panel of buttons
    // and texts) gives its texts too, but for its buttons' own labels.
    for (auto& e : w.elements()) {
        if (e->removed() || !e->visible) continue;
        std::vector<const engine::FocusStop*> own;
        bool all_named = true;
        for (auto& st : stops)
            if (st.owner == e.get()) {
                own.push_back(&st.s);
                // a part named by itself says its texts in its own name
                all_named = all_named && !st.s.name.empty() && st.s.role != engine::FocusStop::Role::part;
            }
        if (!own.empty() && !all_named) continue;
        if (std::find(std::begin(said_with_parts), std::end(said_with_parts), e->kind()) != std::end(said_with_parts))
            continue;
        auto on_a_button = [&](const engine::DrawOp& op) {
            return std::any_of(own.begin(), own.end(), [&](const engine::FocusStop* st) {
                return std::abs(op.x1 - st->x) < st->w / 2 && std::abs(op.y1 - st->y) < st->h / 2;
            });
        };
        scratch.clear();
        e->draw(scratch);
        std::vector<std::string> lines;
        DescribedText::Kind kind = DescribedText::Kind::note;
        bool open = false;
        auto flush = [&] {
            for (auto& l : lines) d.texts.push_back({kind, l});
            lines.clear();
            open = false;
        };
        for (auto& op : scratch.ops()) {
            if (op.type != engine::DrawOp::Type::text || on_a_button(op)) continue;
            auto k = op.font == engine::Font::title   ? DescribedText::Kind::heading
                     : op.font == engine::Font::label ? DescribedText::Kind::note
                                                      : DescribedText::Kind::result;
            if (k != kind) flush();
            kind = k;
            add_line(lines, op.name, open);
        }
        flush();
    }
    d.texts.push_back({DescribedText::Kind::note, keys_note(d.screen)});
    return d;
}

namespace {

// What the last narration saw.
struct Narration : engine::State {
    bool any = false;
    std::string screen;
    bool carrying = false;
    Bilingual taken; // what was taken up, as it was said
    const void* taken_owner = nullptr;
    std::string carried_at;                                       // the place the carried thing was last said to be at
    std::size_t count = 0;                                        // elements on the screen
    std::map<std::pair<const void*, int>, DescribedElement> seen; // as last said
    std::vector<std::string> results;
    // The call before: a change is said once it has settled, so that a new value and the readings it brings a
    // frame later are said together.
    std::map<std::pair<const void*, int>, DescribedElement> before;
    std::vector<std::string> results_before;
    bool pending = false;
};

bool same_words(const std::map<std::pair<const void*, int>, DescribedElement>& a,
                const std::map<std::pair<const void*, int>, DescribedElement>& b) {
    if (a.size() != b.size()) return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
        if (i->first != j->first || !(i->second.label == j->second.label) || i->second.value != j->second.value ||
            i->second.pressed != j->second.pressed)
            return false;
    return true;
}

// What stands at a point on the work area, but the carried element itself.
const DescribedElement* part_at(const ScreenDescription& d, double x, double y, const DescribedElement* carried) {
    for (auto& e : d.elements)
        if (e.part && &e != carried && x > e.x && x < e.x + e.w && y > e.y && y < e.y + e.h) return &e;
    return nullptr;
}

Bilingual words_of(const char* text) { return halves(text); }

// "Measure on": the results, then each part with its readings.
Bilingual measure_summary(const ScreenDescription& d) {
    Bilingual out;
    for (auto& t : d.texts)
        if (t.kind == DescribedText::Kind::result) join_to(out, halves(t.text), "; ");
    const DescribedElement* supply = nullptr;
    int supplies = 0;
    for (auto& e : d.elements)
        if (e.part && !e.reading.empty() && (e.kind == "Supply" || e.kind == "Supply2")) {
            supply = &e;
            ++supplies;
        }
    if (supplies == 1) {
        std::string amps = supply->reading.substr(0, supply->reading.find(','));
        join_to(out, {"Total current " + amps, "Gesamtstrom " + amps}, "; ");
    }
    for (auto& e : d.elements)
        if (e.part && !e.reading.empty()) join_to(out, e.label, "; ");
    return out;
}

} // namespace

Bilingual narrate(engine::World& w) {
    auto& n = w.state<Narration>();
    const ScreenDescription d = describe(w);
    const auto stops = engine::Focus::stops(w);
    Bilingual said;
    const bool carrying = w.focus().carrying();
    std::size_t count = 0;
    for (auto& e : w.elements())
        if (!e->removed()) ++count;

    std::map<std::pair<const void*, int>, DescribedElement> seen;
    for (std::size_t i = 0; i < d.elements.size() && i < stops.size(); ++i)
        seen.emplace(std::pair<const void*, int>{stops[i].owner, stops[i].index}, d.elements[i]);
    std::vector<std::string> results;
    for (auto& t : d.texts)
        if (t.kind == DescribedText::Kind::result) results.push_back(t.text);

    const DescribedElement* focused = nullptr;
    const void* focused_owner = nullptr;
    for (std::size_t i = 0; i < d.elements.size() && i < stops.size(); ++i)
        if (d.elements[i].focused) {
            focused = &d.elements[i];
            focused_owner = stops[i].owner;
        }

    if (!n.any || n.screen != d.screen) {
        if (n.any) said = halves(d.title);
    } else {
        if (carrying && !n.carrying) {
            n.taken = focused ? focused->label : Bilingual{};
            n.taken_owner = focused_owner;
            join_to(said, {"Taken up: " + n.taken.en, "Aufgenommen: " + n.taken.de}, ". ");
            n.carried_at = focused && !focused->part ? "on the parts strip" : "";
        }
        if (carrying) {
            const double vx = w.view().x, vy = w.view().y;
            const double x = w.input().x() - vx, y = w.input().y() - vy;
            const DescribedElement* carried = nullptr;
            for (std::size_t i = 0; i < d.elements.size() && i < stops.size(); ++i)
                if (stops[i].owner == n.taken_owner && stops[i].index == 0) carried = &d.elements[i];
            std::string place = place_at(x + vx, y + vy);
            Bilingual where;
            bool on_bin = false;
            for (auto& e : d.elements)
                if (e.kind == "delete" && x > e.x && x < e.x + e.w && y > e.y && y < e.y + e.h) on_bin = true;
            if (on_bin)
                where = words_of("on the bin/auf dem Papierkorb");
            else if (place.empty())
                where = words_of("on the parts strip/auf der Teileleiste");
            else {
                where = halves(place);
                const DescribedElement* there = part_at(d, x, y, carried);
                Bilingual what = words_of("free/frei");
                if (there) {
                    what = halves(there->name);
                    what.en = name_first(what.en, true);
                    what.de = name_first(what.de, false);
                }
                where.en += ": " + what.en;
                where.de += ": " + what.de;
            }
            if (where.en != n.carried_at) {
                n.carried_at = where.en;
                join_to(said, where, ". ");
            }
        } else if (n.carrying) {
            if (count < n.count)
                join_to(said, words_of("Removed/Entfernt"), ". ");
            else if (focused && !(focused->label == n.taken && focused_owner == n.taken_owner))
                join_to(said, {"Dropped: " + focused->label.en, "Abgelegt: " + focused->label.de}, ". ");
            else
                join_to(said, words_of("Put back/Zurückgelegt"), ". ");
        }
        const bool settled = same_words(seen, n.before) && results == n.results_before;
        n.pending = !carrying && !settled;
        if (!carrying && !n.carrying && settled) {
            // Toggles, states and values of the same elements, said once with what they are now.
            Bilingual changed;
            bool measure_on = false;
            for (std::size_t i = 0; i < d.elements.size() && i < stops.size(); ++i) {
                const DescribedElement& now = d.elements[i];
                auto was = n.seen.find({stops[i].owner, stops[i].index});
                if (was == n.seen.end() || was->second.kind != now.kind) continue;
                if (now.pressed != was->second.pressed && now.pressed >= 0) {
                    Bilingual b = halves(now.name);
                    join_to(b, now.pressed ? words_of("on/an") : words_of("off/aus"), " ");
                    join_to(changed, b, ". ");
                    if (now.kind == "measurebutton" && now.pressed == 1) measure_on = true;
                } else if (now.state != was->second.state && !now.state.empty()) {
                    join_to(changed, now.label, ". ");
                } else if ((now.value != was->second.value || now.reading != was->second.reading) &&
                           !now.value.empty() && !measure_on) {
                    Bilingual b = now.part ? now.label : halves(now.name);
                    if (!now.part) {
                        b.en += ": " + now.value;
                        b.de += ": " + now.value;
                    }
                    join_to(changed, b, "; ");
                }
            }
            if (measure_on) {
                // the summary says every reading once; the values that came with it are not said again
                changed = words_of("Measure on/Messen an");
                join_to(changed, measure_summary(d), ": ");
            } else {
                for (auto& r : results)
                    if (std::find(n.results.begin(), n.results.end(), r) == n.results.end())
                        join_to(changed, halves(r), ". ");
            }
            join_to(said, changed, ". ");
        }
    }
    const bool keep = n.pending && n.any && n.screen == d.screen; // the last said stays the baseline
    n.any = true;
    n.screen = d.screen;
    n.carrying = carrying;
    n.count = count;
    n.before = seen;
    n.results_before = results;
    if (!keep) {
        n.seen = std::move(seen);
        n.results = std::move(results);
    }
    return said;
}

bool narration_pending(engine::World& w) { return w.state<Narration>().pending; }

void append_json(std::string& out, const Bilingual& b) {
    out += "{\"en\":";
    json_string(out, b.en);
    out += ",\"de\":";
    json_string(out, b.de);
    out += '}';
}

std::string to_json(const ScreenDescription& d) {
    std::string out = "{\"screen\":";
    json_string(out, d.screen);
    out += ",\"title\":";
    json_string(out, d.title);
    out += ",\"elements\":[";
    for (std::size_t i = 0; i < d.elements.size(); ++i) {
        auto& e = d.elements[i];
        if (i) out += ',';
        out += "{\"kind\":";
        json_string(out, e.kind);
        out += ",\"role\":";
        json_string(out, e.role);
        out += ",\"name\":";
        json_string(out, e.name);
        out += ",\"value\":";
        json_string(out, e.value);
        out += ",\"box\":[";
        json_number(out, e.x);
        out += ',';
        json_number(out, e.y);
        out += ',';
        json_number(out, e.w);
        out += ',';
        json_number(out, e.h);
        out += "],\"focused\":";
        out += e.focused ? "true" : "false";
        out += ",\"state\":";
        json_string(out, e.state);
        out += ",\"pressed\":";
        out += e.pressed < 0 ? "null" : e.pressed ? "true" : "false";
        out += e.disabled ? ",\"disabled\":true" : ",\"disabled\":false";
        out += e.long_press ? ",\"longPress\":true" : ",\"longPress\":false";
        out += e.part ? ",\"part\":true" : ",\"part\":false";
        out += ",\"reading\":";
        json_string(out, e.reading);
        out += ",\"label\":";
        append_json(out, e.label);
        out += '}';
    }
    out += "],\"texts\":[";
    for (std::size_t i = 0; i < d.texts.size(); ++i) {
        auto& t = d.texts[i];
        if (i) out += ',';
        out += "{\"kind\":\"";
        out += t.kind == DescribedText::Kind::heading  ? "heading"
               : t.kind == DescribedText::Kind::result ? "result"
                                                       : "note";
        out += "\",\"text\":";
        json_string(out, t.text);
        out += '}';
    }
    out += "]}";
    return out;
}

} // namespace shell
