/*
 * Puts the current screen into words: the focus stops with role, name, value and box, then the
 * remaining texts, which to_json() can write out as JSON. Most of it is learned by drawing each
 * element onto a scratch canvas and reading the text operations back, with the font telling
 * labels, values and headings apart. Tables supply names and titles where they have an entry, and
 * the bare kind or screen name serves as the last resort. A draw() method that changes its fonts
 * or texts therefore changes the description too.
 */
#include "shell/describe.h"

#include "engine/focus.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace shell {

namespace {

// The kind is compared letter for letter with the element's. An entry replaces the drawn label
// altogether, while the value still comes from the drawing.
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

// The lines of texts as read: a line that ends in "/" goes on with the next ("Circuit plan/" "Schaltplan").
void add_line(std::vector<std::string>& lines, const std::string& text, bool& open) {
    // An empty text leaves open as it was, so a line ending in "/" still joins the next text that
    // says something.
    if (text.empty()) return;
    // The flag belongs to the caller and lasts from call to call: "Red/" sets it, then "Rot" is
    // appended, giving the one line "Red/Rot", and clears it.
    if (open && !lines.empty())
        lines.back() += text;
    else
        lines.push_back(text);
    // Needs a text that is not empty, which the first line has made sure of.
    open = text.back() == '/';
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (auto& l : lines) out += (out.empty() ? "" : " ") + l;
    return out;
}

} // namespace

void json_string(std::string& out, const std::string& s) {
    out += '"';
    // The bytes are taken as unsigned: where char is signed, the UTF-8 bytes of an "ü" would be
    // negative and fall under the control characters below. As it is, they pass through unchanged.
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            // An escape has six characters (a newline becomes a backslash and u000a), so 8 bytes
            // hold it with its final zero.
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

// One decimal place is kept: 12.34 is written as 12.3.
void json_number(std::string& out, double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    out += buf;
}

} // namespace

std::string screen_title(const std::string& screen) {
    for (auto& t : titles)
        if (screen == t.screen) return t.title;
    // A screen without an entry goes by its own name, so the title is empty just for an empty
    // screen name.
    return screen;
}

// Works in two passes: the focus stops first, then the texts of elements whose drawing the first
// pass has not already used up as name and value.
ScreenDescription describe(engine::World& w) {
    ScreenDescription d;
    d.screen = w.screen();
    d.title = screen_title(d.screen);
    // Kept for the whole function, since the second pass looks up owners here and holds pointers
    // into it.
    const auto stops = engine::Focus::stops(w);
    const engine::Element* focused = w.focus().focused();
    const double vx = w.view().x, vy = w.view().y;
    engine::Canvas scratch;
    for (const auto& stop : stops) {
        engine::Element* e = stop.owner;
        // One canvas serves all elements; without clearing it, the texts of the elements before
        // would be read again as this one's.
        scratch.clear();
        e->draw(scratch);
        std::vector<std::string> label, value;
        // Labels and values may alternate in the drawing, so each list has its own flag; a shared
        // one could join a value to the wrong line.
        bool label_open = false, value_open = false;
        for (auto& op : scratch.ops()) {
            if (op.type != engine::DrawOp::Type::text) continue;
            // The label font makes a text part of the name, and any other font makes it part of
            // the value.
            if (op.font == engine::Font::label)
                add_line(label, op.name, label_open);
            else
                add_line(value, op.name, value_open);
        }
        DescribedElement out;
        out.kind = e->kind();
        const Words* known = nullptr;
        // The search goes on after a match, so of two entries for one kind the later would win.
        for (auto& wd : words)
            if (e->kind() == wd.kind) known = &wd;
        out.role = known ? known->role : "button";
        out.name = known ? known->name : joined(label);
        // The name is never left empty as long as the element has a kind: first the table, then
        // the drawn label, then this.
        if (out.name.empty()) out.name = e->kind();
        // A pin is a stop of its part of its own.
        if (stop.s.role == engine::FocusStop::Role::pin)
            out.name += " pin " + std::to_string(stop.index) + "/Anschluss " + std::to_string(stop.index);
        out.value = joined(value);
        // The value is replaced along with the name, even by an empty one; otherwise each control
        // of a panel would carry the texts of the whole panel.
        if (!stop.s.name.empty()) { // one of several controls the element draws, named by itself
            out.name = stop.s.name;
            out.value = stop.s.value;
        }
        // A stop gives its centre in the world, the box its top left corner in the view: centre
        // 600, width 100 and a view starting at 50 give 600 - 50 - 50 = 500.
        out.x = stop.s.x - stop.s.w / 2 - vx;
        out.y = stop.s.y - stop.s.h / 2 - vy;
        out.w = stop.s.w;
        out.h = stop.s.h;
        // Several stops can share one owner, so the index is compared as well; by the owner alone,
        // all pins of a focused part would count as focused.
        out.focused = e == focused && stop.index == w.focus().focused_index();
        d.elements.push_back(std::move(out));
    }
    // The other elements' texts, in the order they are drawn: headings, results in the tools' own fonts, and notes
    // in the label font (hints, captions). An element whose stops are all named by themselves (a panel of buttons
    // and texts) gives its texts too, but for its buttons' own labels.
    for (auto& e : w.elements()) {
        if (e->removed() || !e->visible) continue;
        std::vector<const engine::FocusStop*> own;
        // Stays true for an element without stops, whose texts are then all taken.
        bool all_named = true;
        for (auto& st : stops)
            if (st.owner == e.get()) {
                own.push_back(&st.s);
                all_named = all_named && !st.s.name.empty();
            }
        // One unnamed stop is enough to skip the element: the first pass has put its texts into
        // that stop's name and value, and they would be said twice.
        if (!own.empty() && !all_named) continue;
        // Tests the text's anchor point, not its whole width. A stop at x 600 that is 100 wide
        // covers a text at 640 but not one at 650, and the height is tested likewise. Both sides
        // are world coordinates, so the view is not subtracted. Without stops nothing is covered.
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
        // Files the gathered lines under the current kind, so it has to run before kind changes.
        // Clearing open keeps a text that ends in "/" from joining one of another kind.
        auto flush = [&] {
            for (auto& l : lines) d.texts.push_back({kind, l});
            lines.clear();
            open = false;
        };
        for (auto& op : scratch.ops()) {
            if (op.type != engine::DrawOp::Type::text || on_a_button(op)) continue;
            // The same font test as in the first pass, with headings split off: the title font
            // gives a heading, the label font a note, the rest a result.
            auto k = op.font == engine::Font::title   ? DescribedText::Kind::heading
                     : op.font == engine::Font::label ? DescribedText::Kind::note
                                                      : DescribedText::Kind::result;
            // A change of font ends the run. A heading, two results and a note are filed in three
            // steps, which keeps the order in which they are drawn.
            if (k != kind) flush();
            kind = k;
            add_line(lines, op.name, open);
        }
        // No change of font follows the last run, so it is filed here or lost; with no lines
        // gathered this does nothing.
        flush();
    }
    return d;
}

// The JSON is put together by hand, so whatever comes from the screen has to pass through
// json_string(). Keys and the fixed words for a text's kind hold nothing to escape and are
// appended directly.
std::string to_json(const ScreenDescription& d) {
    std::string out = "{\"screen\":";
    json_string(out, d.screen);
    out += ",\"title\":";
    json_string(out, d.title);
    out += ",\"elements\":[";
    for (std::size_t i = 0; i < d.elements.size(); ++i) {
        auto& e = d.elements[i];
        // The comma goes before each entry but the first, so an empty list gives a plain pair of
        // brackets.
        if (i) out += ',';
        out += "{\"kind\":";
        json_string(out, e.kind);
        out += ",\"role\":";
        json_string(out, e.role);
        out += ",\"name\":";
        json_string(out, e.name);
        out += ",\"value\":";
        json_string(out, e.value);
        // Four numbers in the order left, top, width, height, relative to the view as describe()
        // worked them out.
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
