/*
 * Puts the current screen into words by drawing its elements onto a scratch canvas and reading the
 * texts back, together with word lists from the tools and from the tables here. describe makes one
 * entry per focus stop, then gathers the remaining texts. narrate calls describe, compares the
 * result with the Narration state kept in the world and returns what changed. It depends on being
 * called again and again, since a change is said once two calls in a row agree. Texts travel as
 * "English/German" strings until halves splits them, and to_json writes a description out for the
 * page.
 */
#include "shell/describe.h"

#include "engine/focus.h"
#include "engine/screens.h"
#include "shell/units.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string_view>

namespace shell {

namespace {

// The shared rooms' own elements: the navigation, the strip, the bin, undo and redo, the widgets. Each tool names
// its own in its descriptor (engine/tool.h).
const std::vector<engine::ElementWords>& own_words() {
    // Built once, on the first call, and kept for the whole run, so the pointers words_for returns
    // into it stay valid.
    static const std::vector<engine::ElementWords> words = [] {
        std::vector<engine::ElementWords> w = {
            {"returnmenu", "Back to the main menu/Zurück zum Hauptmenü"},
            {"returnother", "Back to more tools/Zurück zu weiteren Werkzeugen"},
            {"delete", "Bin: drop a part here to remove it/Papierkorb: Teil hier ablegen zum Entfernen"},
            {"change_object", "Scroll the parts forward/Teile weiterblättern"},
            {"change2_object", "Scroll the parts back/Teile zurückblättern"},
            {"slider_slider", "Parts strip position/Position der Teileleiste", "slider"},
            {"slider_slider2", "Parts strip position/Position der Teileleiste", "slider"},
            {"slidebar_circuit", "Parts strip/Teileleiste", "slider"},
            {"slidebar_logic", "Parts strip/Teileleiste", "slider"},
            {"undobutton", "Undo/Rückgängig"},
            {"redobutton", "Redo/Wiederholen"},
            {"Inputbox", "Name/Name"},
            {"InputboxNumber", "Number/Zahl"},
            {"checkbox", "Check box/Kontrollkästchen", "checkbox"},
            {"workingbutton", ""},
        };
        // Marks whichever entry stands last in the list as a toggle. A row added below that one
        // would take the flag from it, so new rows belong above.
        w.back().toggle = true;
        return w;
    }();
    return words;
}

const engine::ScreenWords own_screens[] = {
    {"menu", "EE Toolbox: main menu/Hauptmenü", ""},
    {"menu_other", "More tools/Weitere Werkzeuge", ""},
};

// halves cuts at the first slash, so the English sentence must not contain one of its own.
constexpr const char* button_keys = "With the keys: Tab and the arrow keys move between the buttons, Enter presses "
                                    "one./Mit der Tastatur: Tab und die Pfeiltasten wechseln zwischen den Knöpfen, "
                                    "Enter drückt einen.";

// How the element kind is named: by the tool of the screen shown first, then by any tool, then by the shared
// rooms; nullptr for a kind that is named by the label it draws.
const engine::ElementWords* words_for(const engine::World& w, const std::string& kind) {
    // Linear search in which the first entry of a kind wins. The pointer refers into the list
    // itself, so the list must outlive its use.
    auto in = [&](const std::vector<engine::ElementWords>& list) -> const engine::ElementWords* {
        for (auto& wd : list)
            if (wd.kind == kind) return &wd;
        return nullptr;
    };
    // The shown screen's tool goes first because two tools may name the same kind differently. The
    // result is null on a screen that belongs to no tool, and the search then runs over all the
    // tools.
    const engine::Tool* shown = w.screens().tool_of_screen(w.screen());
    if (shown)
        if (auto* found = in(shown->mirror.elements)) return found;
    for (auto* t : w.screens().tools())
        if (t != shown)
            if (auto* found = in(t->mirror.elements)) return found;
    // The shared words come last, so a tool can override the name of a shared kind by listing it
    // itself.
    return in(own_words());
}

// Looks in the shared screens first, then in the tool that owns the screen. Returns nullptr for a
// screen neither of them names, which callers must check.
const engine::ScreenWords* screen_words(const engine::World& w, const std::string& screen) {
    for (auto& s : own_screens)
        if (screen == s.screen) return &s;
    if (auto* t = w.screens().tool_of_screen(screen))
        for (auto& s : t->mirror.screens)
            if (s.screen == screen) return &s;
    return nullptr;
}

const char* keys_note(const engine::World& w, const std::string& screen) {
    auto* s = screen_words(w, screen);
    // A screen without words, or with an empty keys text, gets the general note about moving
    // between buttons.
    return s && !s->keys.empty() ? s->keys.c_str() : button_keys;
}

// The lines of texts as read: a line that ends in "/" goes on with the next ("Circuit plan/" "Schaltplan").
void add_line(std::vector<std::string>& lines, const std::string& text, bool& open) {
    // An empty text leaves open as it was, so it does not break a pair of halves drawn around it.
    // It also keeps the back() below from being called on an empty string.
    if (text.empty()) return;
    if (open && !lines.empty())
        lines.back() += text;
    else
        lines.push_back(text);
    // The caller holds this flag between calls: after "Circuit plan/" it is true, so "Schaltplan"
    // is appended and one line "Circuit plan/Schaltplan" results.
    open = text.back() == '/';
}

// Puts a single space between lines, so "10" and "Ohm" drawn as two texts read "10 Ohm".
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (auto& l : lines) out += (out.empty() ? "" : " ") + l;
    return out;
}

// The pin's words, as the part's kind names them in the order of its pin stops; stop 0 is the body, pins count
// from 1.
std::string pin_name(const engine::ElementWords* words, int index) {
    // Kinds without words, or with fewer pin names than stops, fall back to a numbered name: index
    // 3 gives "pin 3/Anschluss 3".
    if (!words || index < 1 || index > static_cast<int>(words->pins.size()))
        return "pin " + std::to_string(index) + "/Anschluss " + std::to_string(index);
    // Stops count pins from 1 and the vector from 0, so stop 1 reads pins[0]; the check above has
    // already ruled out index 0.
    return words->pins[static_cast<std::size_t>(index - 1)];
}

// The size test must come first: the subtraction is unsigned and would wrap round for a string
// shorter than the ending.
bool ends_with(const std::string& s, std::string_view end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}


// The fields an element writes for the driver, of which the mirror wants one.
class FieldReader : public engine::FieldWriter {
public:
    // Keeps just the "enabled" number. An element that writes no such field counts as enabled,
    // because the member starts out true.
    void number(const std::string& name, double value) override {
        if (name == "enabled") enabled = value != 0;
    }
    void text(const std::string&, const std::string&) override {}
    bool enabled = true;
};

// Where on the work area a point lies, as the grid's rows and columns of 128 px count them (the circuit's cells;
// the logic area alike); empty above the work area.
std::string place_at(double x, double y) {
    // Takes world coordinates, before the view's offset is taken off. 192 is also the bound
    // describe uses for a part, so a part has a place.
    if (y < 192) return {};
    // Cells are centred on multiples of 128, so adding a half before floor picks the nearest one:
    // x from 320 up to but not including 448 is column 3. floor also rounds negative values down,
    // where a plain cast would go towards zero.
    int column = static_cast<int>(std::floor(x / 128 + 0.5));
    // The extra minus one makes the row that starts at y = 192 row 1: 192 / 128 + 0.5 is 2, less
    // 1. A point at y = 512 is in row 3.
    int row = static_cast<int>(std::floor(y / 128 + 0.5)) - 1;
    return "row " + std::to_string(row) + " column " + std::to_string(column) + "/Zeile " + std::to_string(row) +
           " Spalte " + std::to_string(column);
}

// "Resistor R1" -> "R1, resistor": the learner's name first, as a diagram's label reads; German nouns keep their
// capital.
std::string name_first(const std::string& kind_and_name, bool english) {
    // Splits at the last space, so a kind of several words stays whole and the final word is
    // tested as the name.
    auto space = kind_and_name.rfind(' ');
    // Without a space, or with one at the very end, there is no name to move and the text comes
    // back unchanged.
    if (space == std::string::npos || space + 2 > kind_and_name.size()) return kind_and_name;
    std::string name = kind_and_name.substr(space + 1), kind = kind_and_name.substr(0, space);
    // A learner's name is one capital letter followed by digits alone: "R1" and "R12" pass, "R"
    // and "AND2" do not.
    bool learner = name.size() >= 2 && name[0] >= 'A' && name[0] <= 'Z' &&
                   std::all_of(name.begin() + 1, name.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!learner) return kind_and_name;
    if (english && !kind.empty() && kind[0] >= 'A' && kind[0] <= 'Z') kind[0] = static_cast<char>(kind[0] - 'A' + 'a');
    return name + ", " + kind;
}

// Appends to both languages at once. The separator is left out where the target half is still
// empty, and an empty addition changes nothing, so callers can chain optional pieces without
// testing them.
void join_to(Bilingual& to, const Bilingual& more, const char* between) {
    if (more.empty()) return;
    to.en += (to.en.empty() ? "" : between) + more.en;
    to.de += (to.de.empty() ? "" : between) + more.de;
}

} // namespace

Bilingual halves(const std::string& text) {
    auto slash = text.find('/');
    // A slash at either end would leave one language empty, so such a text is used whole for both,
    // like a text with no slash.
    if (slash == std::string::npos || slash == 0 || slash + 1 == text.size()) return {text, text};
    std::string en = text.substr(0, slash), de = text.substr(slash + 1);
    // a tail after a colon belongs to both: "Total current/Gesamtstrom: 2 Ampere"
    auto colon = de.find(": ");
    // The tail is copied over only when the English half has no ": " of its own; "Measure:
    // on/Messen: an" keeps each half as written.
    if (colon != std::string::npos && en.find(": ") == std::string::npos) en += de.substr(colon);
    return {en, de};
}

void json_string(std::string& out, const std::string& s) {
    out += '"';
    // Unsigned, so that the bytes of UTF-8 letters such as "ü" are 128 or more and pass through
    // unchanged. As signed chars they could be negative and be taken for control characters.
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

// An empty list gives "[]", since the comma is written before every item but the first.
void json_strings(std::string& out, const std::vector<std::string>& list) {
    out += '[';
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i) out += ',';
        json_string(out, list[i]);
    }
    out += ']';
}

// Rounds to one decimal, so 1216 is written as 1216.0.
void json_number(std::string& out, double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    out += buf;
}

} // namespace

std::string screen_title(const engine::World& w, const std::string& screen) {
    auto* s = screen_words(w, screen);
    return s ? s->title : screen;
}

// The elements come out one per focus stop and in the order of the stops. narrate pairs the two
// lists by index, so a stop must not be skipped or reordered in the first loop.
ScreenDescription describe(engine::World& w) {
    ScreenDescription d;
    d.screen = w.screen();
    d.title = screen_title(w, d.screen);
    const auto stops = engine::Focus::stops(w);
    const engine::Element* focused = w.focus().focused();
    // Stops lie in world coordinates. The view's offset is taken off for the boxes, while the
    // tests for the work area below use the stop's own position.
    const double vx = w.view().x, vy = w.view().y;
    engine::Canvas scratch;
    const engine::Tool* tool = w.screens().tool_of_screen(d.screen);
    for (const auto& stop : stops) {
        engine::Element* e = stop.owner;
        // One canvas serves all the elements; without the clear, the texts of the element before
        // would be read as this one's.
        scratch.clear();
        e->draw(scratch);
        std::vector<std::string> label, value;
        // Each list has its own flag, so an English half in the label font waits for its German
        // half even if a value is drawn between them.
        bool label_open = false, value_open = false;
        for (auto& op : scratch.ops()) {
            if (op.type != engine::DrawOp::Type::text) continue;
            // The font decides the meaning: label font texts can become the name, texts in other
            // fonts are the value shown.
            if (op.font == engine::Font::label)
                add_line(label, op.name, label_open);
            else
                add_line(value, op.name, value_open);
        }
        DescribedElement out;
        out.kind = e->kind();
        // May be null, so each later use tests it first.
        const engine::ElementWords* known = words_for(w, out.kind);
        out.role = known ? known->role : "button";
        // The name comes from the word lists, then from the drawn label, and at last from the bare
        // kind, so it is not left empty by a silent element.
        out.name = known && !known->name.empty() ? known->name : joined(label);
        if (out.name.empty()) out.name = e->kind();
        out.value = joined(value);
        const bool pin = stop.s.role == engine::FocusStop::Role::pin;
        // A pin is a stop of its part of its own.
        if (pin) {
            // Both names are split and joined again language by language, so one slash remains:
            // "Resistor/Widerstand" at stop 1 without pin words gives "Resistor, pin 1/Widerstand,
            // Anschluss 1". The drawn value belongs to the body, so a pin drops it.
            Bilingual part = halves(out.name), which = halves(pin_name(known, stop.index));
            out.name = part.en + ", " + which.en + "/" + part.de + ", " + which.de;
            out.value.clear();
        }
        if (!stop.s.name.empty()) { // named by itself: one of several controls the element draws, a named part
            out.name = stop.s.name;
            // A named part keeps the value read from its drawing; other named stops bring their
            // own, as the element's drawn texts may belong to several controls.
            if (stop.s.role != engine::FocusStop::Role::part) out.value = stop.s.value;
        }
        // A stop gives its centre, the box its top left corner: centre 640 and width 100 with no
        // view offset give 590.
        out.x = stop.s.x - stop.s.w / 2 - vx;
        out.y = stop.s.y - stop.s.h / 2 - vy;
        out.w = stop.s.w;
        out.h = stop.s.h;
        // The body and the pins of a part share one owner, so the stop's index must match as well.
        out.focused = e == focused && stop.index == w.focus().focused_index();
        out.long_press = stop.s.long_press;
        const std::string& picture = e->picture();
        // The strip above the work area shows pieces that are not placed yet; the bound of 192
        // keeps them from counting as parts.
        out.part =
            stop.s.role == engine::FocusStop::Role::part && !pin && !(known && known->off_the_parts) && stop.s.y >= 192;
        if (out.part) out.place = place_at(stop.s.x, stop.s.y);
        // What it shows: a toggle's state; a switch or lamp, a band's colour, as its tool says.
        if (known && known->toggle)
            out.pressed = ends_with(picture, "_on_sprite") ? 1 : 0;
        else if (tool && tool->mirror.state && !pin)
            out.state = tool->mirror.state(*e);
        FieldReader fields;
        e->fields(fields);
        // Asked of the element through the fields it writes, not judged from how it is drawn.
        out.disabled = !fields.enabled;
        if (out.part && tool && tool->mirror.reading) out.reading = tool->mirror.reading(*e);
        // As it is said: "R1, resistor 10 Ohm, row 3 column 2", then its state and its readings.
        Bilingual n = halves(out.name);
        // Done on the split halves, because just the English kind loses its capital: "Resistor
        // R1/Widerstand R1" becomes "R1, resistor" and "R1, Widerstand".
        if (out.part) {
            n.en = name_first(n.en, true);
            n.de = name_first(n.de, false);
        }
        // Other elements keep their value out of the label, so narrate adds it itself when it
        // speaks of a change.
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
        // Stays true for an element without any stops, which is why the test below also looks at
        // whether own is empty.
        bool all_named = true;
        for (auto& st : stops)
            if (st.owner == e.get()) {
                own.push_back(&st.s);
                // a part named by itself says its texts in its own name
                all_named = all_named && !st.s.name.empty() && st.s.role != engine::FocusStop::Role::part;
            }
        // An element with an unnamed stop, or with a part among its stops, has had its texts read
        // in the first loop; taking them again would say them twice.
        if (!own.empty() && !all_named) continue;
        if (auto* known = words_for(w, e->kind()); known && known->texts_with_parts) continue;
        // A text counts as a button's label when its point lies strictly inside one of the
        // element's own stop boxes, measured from the centre.
        auto on_a_button = [&](const engine::DrawOp& op) {
            return std::any_of(own.begin(), own.end(), [&](const engine::FocusStop* st) {
                return std::abs(op.x1 - st->x) < st->w / 2 && std::abs(op.y1 - st->y) < st->h / 2;
            });
        };
        std::vector<engine::TextTable> tables;
        e->text_tables(tables);
        std::vector<bool> table_said(tables.size(), false);
        scratch.clear();
        e->draw(scratch);
        std::vector<std::string> lines;
        DescribedText::Kind kind = DescribedText::Kind::note;
        bool open = false;
        // Files the gathered lines under the current kind and forgets a half left open, so it
        // cannot join a text of the next group.
        auto flush = [&] {
            for (auto& l : lines) d.texts.push_back({kind, l});
            lines.clear();
            open = false;
        };
        auto in_table = [&](const engine::DrawOp& op) -> int {
            for (std::size_t i = 0; i < tables.size(); ++i) {
                auto& t = tables[i];
                // Allows one unit of slack at the left, right and top but none at the bottom: a
                // table at y = 50 with height 40 takes texts from 49 to just below 90.
                if (op.x1 >= t.x - 1 && op.x1 <= t.x + t.w + 1 && op.y1 >= t.y - 1 && op.y1 < t.y + t.h)
                    return static_cast<int>(i);
            }
            return -1;
        };
        for (auto& op : scratch.ops()) {
            if (op.type != engine::DrawOp::Type::text || on_a_button(op)) continue;
            // a table's texts are its cells: the table is said where its first text is drawn
            if (int i = in_table(op); i >= 0) {
                if (!table_said[static_cast<std::size_t>(i)]) {
                    // The lines gathered so far go out first, so that texts drawn before the table
                    // are also read before it.
                    flush();
                    auto& t = tables[static_cast<std::size_t>(i)];
                    d.texts.push_back({DescribedText::Kind::table, t.caption, t.headers, t.rows});
                    table_said[static_cast<std::size_t>(i)] = true;
                }
                // Reached for each text in a table, the first included, so no cell shows up again
                // as a loose line.
                continue;
            }
            auto k = op.font == engine::Font::title   ? DescribedText::Kind::heading
                     : op.font == engine::Font::label ? DescribedText::Kind::note
                                                      : DescribedText::Kind::result;
            // Must run before kind is updated, because flush files the waiting lines under the old
            // kind.
            if (k != kind) flush();
            kind = k;
            add_line(lines, op.name, open);
        }
        flush();
    }
    // The keys note comes last, after what the screen itself shows.
    d.texts.push_back({DescribedText::Kind::note, keys_note(w, d.screen)});
    return d;
}

namespace {

// What the last narration saw.
struct Narration : engine::State {
    // False until the first call has run; that call has nothing to compare with and stays silent.
    bool any = false;
    std::string screen;
    bool carrying = false;
    Bilingual taken; // what was taken up, as it was said
    // Kept for comparing identity and not followed, as the element may be gone by the next call.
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

// State, place and reading are part of the label and need no test of their own; the value does,
// because labels of elements other than parts leave it out. Focus and box are ignored, so moving
// the focus does not count as a change.
bool same_words(const std::map<std::pair<const void*, int>, DescribedElement>& a,
                const std::map<std::pair<const void*, int>, DescribedElement>& b) {
    // Equal sizes let the two iterators run side by side with just one end test.
    if (a.size() != b.size()) return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
        if (i->first != j->first || !(i->second.label == j->second.label) || i->second.value != j->second.value ||
            i->second.pressed != j->second.pressed)
            return false;
    return true;
}

// What stands at a point on the work area, but the carried element itself.
const DescribedElement* part_at(const ScreenDescription& d, double x, double y, const DescribedElement* carried) {
    // Expects display coordinates, like the boxes. The pointer refers into d, which must outlive
    // it, and a null carried excludes nothing.
    for (auto& e : d.elements)
        if (e.part && &e != carried && x > e.x && x < e.x + e.w && y > e.y && y < e.y + e.h) return &e;
    return nullptr;
}

Bilingual words_of(const char* text) { return halves(text); }

bool is_source(const engine::World& w, const std::string& kind) {
    auto* known = words_for(w, kind);
    return known && known->source;
}

// "Measure on": the results, then each part with its readings.
Bilingual measure_summary(const engine::World& w, const ScreenDescription& d) {
    Bilingual out;
    for (auto& t : d.texts)
        if (t.kind == DescribedText::Kind::result) join_to(out, halves(t.text), "; ");
    // Counts the sources that have a reading, because a total can be read off one supply only when
    // it is the sole one.
    const DescribedElement* supply = nullptr;
    int supplies = 0;
    for (auto& e : d.elements)
        if (e.part && !e.reading.empty() && is_source(w, e.kind)) {
            supply = &e;
            ++supplies;
        }
    if (supplies == 1) {
        // The current stands before the comma: "0.6 A, 6 V" gives "0.6 A". Without a comma the
        // whole reading is taken.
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
    // Fetched again to get owners and indices, which the description does not carry. Entry i
    // belongs to stop i, and the loops stop at the shorter list.
    const auto stops = engine::Focus::stops(w);
    Bilingual said;
    const bool carrying = w.focus().carrying();
    // Compared with the count of the call before when carrying ends: fewer elements means the
    // carried one was removed.
    std::size_t count = 0;
    for (auto& e : w.elements())
        if (!e->removed()) ++count;

    std::map<std::pair<const void*, int>, DescribedElement> seen;
    // An element alone is not a unique key, since one owner can have several stops, so the stop's
    // index goes with it.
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
        // A new screen is announced by its title alone; comparing its elements with those of the
        // old screen would report meaningless changes.
        if (n.any) said = halves(d.title);
    } else {
        if (carrying && !n.carrying) {
            // The label is stored as it was before the move. It includes the place, so the drop
            // below can tell a return to the old cell from a new one.
            n.taken = focused ? focused->label : Bilingual{};
            n.taken_owner = focused_owner;
            join_to(said, {"Taken up: " + n.taken.en, "Aufgenommen: " + n.taken.de}, ". ");
            // Preset for a piece from the strip, so its starting place is not said right after
            // "Taken up". The text must match the English half used below; for a placed part it is
            // empty and the place is said at once.
            n.carried_at = focused && !focused->part ? "on the parts strip" : "";
        }
        if (carrying) {
            const double vx = w.view().x, vy = w.view().y;
            // The pointer is in world coordinates. Taking the view off fits it to the boxes, and
            // place_at gets the offset added back.
            const double x = w.input().x() - vx, y = w.input().y() - vy;
            const DescribedElement* carried = nullptr;
            // Finds the body of the carried thing, so that part_at does not report it as standing
            // in its own way.
            for (std::size_t i = 0; i < d.elements.size() && i < stops.size(); ++i)
                if (stops[i].owner == n.taken_owner && stops[i].index == 0) carried = &d.elements[i];
            std::string place = place_at(x + vx, y + vy);
            Bilingual where;
            // The bin is tested before the place, so over it the bin is said and not the strip or
            // a cell.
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
                    // Uses the name and not the label, which keeps it short: "row 3 column 2: R1,
                    // resistor".
                    what = halves(there->name);
                    what.en = name_first(what.en, true);
                    what.de = name_first(what.de, false);
                }
                where.en += ": " + what.en;
                where.de += ": " + what.de;
            }
            // Said when the place or what stands there differs from the last time, so holding
            // still stays silent. The English half alone is enough to compare.
            if (where.en != n.carried_at) {
                n.carried_at = where.en;
                join_to(said, where, ". ");
            }
        } else if (n.carrying) {
            // The removal test comes first, because the focus may by then rest on another element,
            // which would otherwise be said as dropped.
            if (count < n.count)
                join_to(said, words_of("Removed/Entfernt"), ". ");
            else if (focused && !(focused->label == n.taken && focused_owner == n.taken_owner))
                join_to(said, {"Dropped: " + focused->label.en, "Abgelegt: " + focused->label.de}, ". ");
            else
                join_to(said, words_of("Put back/Zurückgelegt"), ". ");
        }
        // Settled means that this call and the one before saw the same words and results.
        const bool settled = same_words(seen, n.before) && results == n.results_before;
        n.pending = !carrying && !settled;
        // The call that ends a carry speaks of the drop alone; other changes wait until a later
        // call finds the screen settled.
        if (!carrying && !n.carrying && settled) {
            // Toggles, states and values of the same elements, said once with what they are now.
            Bilingual changed;
            bool measure_on = false;
            for (std::size_t i = 0; i < d.elements.size() && i < stops.size(); ++i) {
                const DescribedElement& now = d.elements[i];
                auto was = n.seen.find({stops[i].owner, stops[i].index});
                // Elements that were not there at the last saying are passed over. The kind is
                // compared too, since a new element can reuse the address of an old one.
                if (was == n.seen.end() || was->second.kind != now.kind) continue;
                // The branches exclude each other, so an element is said once even when its state
                // and its value changed together.
                if (now.pressed != was->second.pressed && now.pressed >= 0) {
                    Bilingual b = halves(now.name);
                    join_to(b, now.pressed ? words_of("on/an") : words_of("off/aus"), " ");
                    join_to(changed, b, ". ");
                    if (now.pressed == 1)
                        if (auto* known = words_for(w, now.kind); known && known->measures) measure_on = true;
                } else if (now.state != was->second.state && !now.state.empty()) {
                    join_to(changed, now.label, ". ");
                } else if ((now.value != was->second.value || now.reading != was->second.reading) &&
                           !now.value.empty() && !measure_on) {
                    // A part's label already holds its value. For others it is added here:
                    // "Number/Zahl" with 47 becomes "Number: 47" and "Zahl: 47".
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
                join_to(changed, measure_summary(w, d), ": ");
            } else {
                // Compares by text, so a result that vanished is not mentioned and one that was
                // there before is not repeated.
                for (auto& r : results)
                    if (std::find(n.results.begin(), n.results.end(), r) == n.results.end())
                        join_to(changed, halves(r), ". ");
            }
            join_to(said, changed, ". ");
        }
    }
    // Worked out before n.screen is overwritten below. If a value changes in one call and its
    // reading in the next, the old baseline lasts until both have settled, and they are then said
    // together.
    const bool keep = n.pending && n.any && n.screen == d.screen; // the last said stays the baseline
    n.any = true;
    n.screen = d.screen;
    n.carrying = carrying;
    n.count = count;
    // Copied before seen is moved from below. This record follows every call, while n.seen may lag
    // behind it.
    n.before = seen;
    n.results_before = results;
    if (!keep) {
        n.seen = std::move(seen);
        n.results = std::move(results);
    }
    return said;
}

// Reports the flag the last narrate left; it does not look at the screen itself.
bool narration_pending(engine::World& w) { return w.state<Narration>().pending; }

void append_json(std::string& out, const Bilingual& b) {
    out += "{\"en\":";
    json_string(out, b.en);
    out += ",\"de\":";
    json_string(out, b.de);
    out += '}';
}

// Built by hand in a fixed order, with names and texts passed through json_string for escaping. A
// part's place has no field of its own and reaches the page within the label.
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
        // The order is left, top, width, height, in display coordinates.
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
        // Three states: -1 becomes null for an element that is no toggle, 0 false and 1 true.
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
               : t.kind == DescribedText::Kind::table  ? "table"
                                                       : "note";
        out += "\",\"text\":";
        json_string(out, t.text);
        // Headers and rows are written for tables alone; for other texts the two keys are absent,
        // not empty.
        if (t.kind == DescribedText::Kind::table) {
            out += ",\"headers\":";
            json_strings(out, t.headers);
            out += ",\"rows\":[";
            for (std::size_t r = 0; r < t.rows.size(); ++r) {
                if (r) out += ',';
                json_strings(out, t.rows[r]);
            }
            out += ']';
        }
        out += '}';
    }
    out += "]}";
    return out;
}

} // namespace shell
