// What a screen shows, in words: for a screen reader, which cannot see the drawing. Each element that takes the
// keyboard focus, in the focus's reading order, with its role, its bilingual name ("English/Deutsch", as the
// captions are), the value it shows and its box on the display; then the screen's other texts, its results among
// them. The page mirrors this as elements over its canvas; nothing here knows a platform.
#pragma once

#include <string>
#include <vector>

#include "engine/tool.h"
#include "engine/world.h"

namespace shell {

// A text in both languages, each half apart so that a reader can speak each in its own.
struct Bilingual {
    std::string en, de;
    bool empty() const { return en.empty() && de.empty(); }
    bool operator==(const Bilingual&) const = default;
};

// "Resistor/Widerstand" -> {"Resistor", "Widerstand"}; "Total current/Gesamtstrom: 2 Ampere" -> both with ": 2
// Ampere"; a text without a slash is the same in both.
Bilingual halves(const std::string& text);

struct DescribedElement {
    std::string kind;
    std::string role; // "button", "slider", "checkbox"
    std::string name;
    std::string value;                 // what the element shows besides its name; may be empty
    double x = 0, y = 0, w = 0, h = 0; // its box on the display (the view's offset taken off)
    bool focused = false;
    std::string state;       // bilingual: a switch's or lamp's state, a band's colour; may be empty
    int pressed = -1;        // a toggle: 1 on, 0 off; -1 for any other element
    bool disabled = false;   // drawn faint: it does nothing now
    bool long_press = false; // Space holds it as the long press does
    bool part = false;       // a part placed on the work area, carried by the keys
    std::string place;       // bilingual, for a part: "row 3 column 2/Zeile 3 Spalte 2"
    std::string reading;     // a part's current and voltage while the Measure view is on: "0.6 A, 6 V"
    Bilingual label;         // all of it as a screen reader says it: name, value, place, state
};

struct DescribedText {
    enum class Kind { heading, result, note, table };
    Kind kind;
    std::string text; // a table's caption
    // A table's names over its columns and its rows of cells; its drawn digits are said here and nowhere else.
    std::vector<std::string> headers = {};
    std::vector<std::vector<std::string>> rows = {};
};

struct ScreenDescription {
    std::string screen; // its name in the program
    std::string title;  // bilingual
    std::vector<DescribedElement> elements;
    std::vector<DescribedText> texts;
};

// The screen as it stands after the last frame.
ScreenDescription describe(engine::World& w);

// What changed since the last call, said once and briefly: a new screen's title; a part taken up, where the keys
// carry it (its place and what stands there), where it was dropped; a toggle switched (Measure on with a summary of
// its readings); the new values of what changed and new results. Empty when nothing did.
Bilingual narrate(engine::World& w);
// A change is under way that the next call will say once it has settled.
bool narration_pending(engine::World& w);

// The note of a screen where parts are built with the keys, for the tools' descriptors.
inline constexpr const char* building_keys =
    "With the keys: Tab to a part, Enter takes it up, the arrow keys carry it, Enter drops it, Escape puts it back; "
    "on a placed part Space changes its value as a long press does, and Delete removes it./Mit der Tastatur: Tab zu "
    "einem Teil, Enter nimmt es auf, die Pfeiltasten tragen es, Enter legt es ab, Escape legt es zurück; auf einem "
    "gesetzten Teil ändert die Leertaste seinen Wert wie ein langes Drücken, Entf entfernt es.";

// The bilingual title of a screen; the screen's own name when it has none.
std::string screen_title(const engine::World& w, const std::string& screen);

// s as a JSON string, quotes included, appended to out.
void json_string(std::string& out, const std::string& s);

// {"en":...,"de":...}, appended to out.
void append_json(std::string& out, const Bilingual& b);

// The description as one JSON object, for the page.
std::string to_json(const ScreenDescription& d);

} // namespace shell
