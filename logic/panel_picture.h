// The working panel's drawings: each view records its texts, lines and cards once, with the places a tap or the
// keyboard acts on, and the panel replays the recording every frame until something changes.
#pragma once

#include <string>
#include <vector>

#include "engine/canvas.h"
#include "engine/element.h"
#include "engine/house.h"
#include "shell/working.h"

namespace logic {

struct Rect {
    double x = 0, y = 0, w = 0, h = 0;
    bool contains(double px, double py) const { return px >= x && px < x + w && py >= y && py < y + h; }
    bool overlaps(const Rect& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
    bool operator==(const Rect&) const = default;
};

inline constexpr double panel_pad = 14; // from the panel's border to every text
inline constexpr double panel_line = shell::working_line;
inline constexpr double panel_text_h = 22; // an 18 px line from its top to below its descenders

// The width of a text of the panel (the label font).
double label_width(const std::string& s);

// A tap target of a drawing.
struct PanelHit {
    enum class Does { tab, page_back, page_on, lamp };
    Rect at; // relative to the drawing's origin
    Does does;
    int arg = 0;
};

// A button of a drawing that takes the keyboard focus, named for a screen reader.
struct PanelKey {
    Rect at; // as a hit's
    std::string name, value;
};

struct PanelPicture {
    engine::Canvas canvas;
    std::vector<PanelHit> hits;
    std::vector<PanelKey> keys;
    std::vector<engine::TextTable> tables; // at places relative to its origin, as the hits
    double w = 0, h = 0;                   // its extent

    void text(double x, double y, const std::string& s, engine::Colour c = engine::ink,
              engine::Align a = engine::Align::left);
    void line(double x1, double y1, double x2, double y2, double width, engine::Colour c) {
        canvas.line(x1, y1, x2, y2, width, c);
    }
    void rect(double x, double y, double rw, double rh, engine::Colour c, double radius = 0, double alpha = 1) {
        canvas.rect(x, y, rw, rh, c, alpha, radius);
    }
    // Lines of text from y down; returns the y below them.
    double lines(double x, double y, const std::vector<std::string>& ls, engine::Colour c = engine::ink);
    // A bilingual note no wider than width, broken between its halves first; returns the y below it.
    double note(double x, double y, const std::string& english, const std::string& german, double width,
                engine::Colour c = engine::soft_ink);
    // Another drawing placed at (dx, dy) of this one, with its hits and keys.
    void add(const PanelPicture& p, double dx, double dy);
};

} // namespace logic
