// What a screen shows, in words: for a screen reader, which cannot see the drawing. Each element that takes the
// keyboard focus, in the focus's reading order, with its role, its bilingual name ("English/Deutsch", as the
// captions are), the value it shows and its box on the display; then the screen's other texts, its results among
// them. The page mirrors this as elements over its canvas; nothing here knows a platform.
#pragma once

#include <string>
#include <vector>

#include "engine/world.h"

namespace shell {

struct DescribedElement {
    std::string kind;
    std::string role; // "button", "slider"
    std::string name;
    std::string value;                 // what the element shows besides its name; may be empty
    double x = 0, y = 0, w = 0, h = 0; // its box on the display (the view's offset taken off)
    bool focused = false;
};

struct DescribedText {
    enum class Kind { heading, result, note };
    Kind kind;
    std::string text;
};

struct ScreenDescription {
    std::string screen; // its name in the program
    std::string title;  // bilingual
    std::vector<DescribedElement> elements;
    std::vector<DescribedText> texts;
};

// The screen as it stands after the last frame.
ScreenDescription describe(engine::World& w);

// The bilingual title of a screen; the screen's own name when it has none.
std::string screen_title(const std::string& screen);

// s as a JSON string, quotes included, appended to out.
void json_string(std::string& out, const std::string& s);

// The description as one JSON object, for the page.
std::string to_json(const ScreenDescription& d);

} // namespace shell
