// The palette strip of both editors: the strip element that owns `slidebar_pos`, its knob, the two arrow buttons
// and the placement rule every palette item follows.
#pragma once

#include <optional>
#include <string>

#include "engine/element.h"
#include "engine/input.h"

namespace shell {

// The strip's geometry, the same in both editors.
inline constexpr double strip_row_y = 96;                    // the strip, its items, its arrows and the tools beside it
inline constexpr double strip_x = 432;                       // the strip element's centre
inline constexpr double strip_bottom = 192;                  // the strip area lies above this line
inline constexpr double strip_left = 96, strip_right = 768;  // and strictly between these
inline constexpr double shown_left = 128, shown_right = 736; // palette items are shown from x 128 to 736
inline constexpr double hidden_y = -300;                     // where an item off the strip goes
inline constexpr double knob_y = 178, knob_start = 96;       // the knob's row; its x at offset 0
inline constexpr double arrow_back_x = 48, arrow_forward_x = 816; // change2_object, change_object
inline constexpr double card_size = 128;                          // a palette item's card, square

// Where a strip drag may start: y < 192 and 96 < x < 768, all strict.
inline bool in_strip_area(double x, double y) { return y < strip_bottom && x > strip_left && x < strip_right; }
// Where a strip drag ends and a palette item's preview is drawn: y > 192, or x > 768, or x < 96.
inline bool outside_strip(double x, double y) { return y > strip_bottom || x > strip_right || x < strip_left; }

struct StripKind {
    const char* kind; // slidebar_circuit, slidebar_logic
    double lower;     // lower bound of slidebar_pos
};
inline constexpr StripKind slidebar_circuit{"slidebar_circuit", -980};
inline constexpr StripKind slidebar_logic{"slidebar_logic", -1620};

class Slidebar : public engine::Element {
public:
    explicit Slidebar(StripKind k) : Element(k.kind), lower_(k.lower) {}
    void on_create() override;
    void on_press_anywhere() override;
    void on_hold_anywhere() override;
    void on_release_anywhere() override;
    void on_wheel(int steps) override;
    void step() override;
    void draw(engine::Canvas& c) const override;
    void fields(engine::FieldWriter& out) const override;

    double pressed = 0;
    double old_x = 0;

private:
    double lower_;
};

struct KnobKind {
    const char* kind; // slider_slider2, slider_slider
    double factor;    // x = 96 - slidebar_pos * factor
};
inline constexpr KnobKind slider_slider2{"slider_slider2", 0.65};
inline constexpr KnobKind slider_slider{"slider_slider", 0.395};

// The knob only shows the offset: a press on it is a press on the strip, so the strip's own drag is all it starts.
class Knob : public engine::Element {
public:
    explicit Knob(KnobKind k) : Element(k.kind), factor_(k.factor) {}
    void on_create() override;
    void step() override;

private:
    double factor_;
};

struct ArrowKind {
    const char* kind;    // change_object, change2_object
    const char* picture; // change_sprite, change2_sprite
    double x;            // its place on the strip row
    double per_frame;    // added to slidebar_pos each frame it is held
};
// change_object moves the strip on towards its end, change2_object back towards its start.
inline constexpr ArrowKind change_object{"change_object", "change_sprite", arrow_forward_x, -15};
inline constexpr ArrowKind change2_object{"change2_object", "change2_sprite", arrow_back_x, 15};

class ArrowButton : public engine::Element {
public:
    explicit ArrowButton(const ArrowKind& k) : Element(k.kind), kind_(k) {}
    bool takes_focus() const override { return true; }
    void on_create() override;
    void on_press() override { pressed = 1; }
    void on_hold() override;
    void on_release_anywhere() override { pressed = 0; }
    // Over the strip's end on its side, as wide as a card, so that a card sliding off the strip is cut at its edge.
    void draw(engine::Canvas& c) const override;
    void fields(engine::FieldWriter& out) const override { out.number("pressed", pressed); }

    double pressed = 0;

private:
    ArrowKind kind_;
};

// The placement rule: x = slidebar_pos + p; shown at y = 96 when 128 <= x <= 736, else moved to y = -300.
void place_on_strip(engine::Element& item, double strip_position);

// Where a palette item's card is drawn: on the strip's row while any part of it lies on the strip, so that a card
// moved off the placement rule's range still shows its part inside the strip (the arrow buttons cover the rest);
// nullopt once it is wholly beyond the strip's ends.
std::optional<double> card_y(const engine::Element& item);
// The keyboard's stop on a palette item at strip position p: a part, read in strip order; off the strip it is
// brought into view by reveal_on_strip when Tab reaches it.
engine::FocusStop palette_stop(const engine::Element& item, double strip_position);
// Scrolls the strip so that the item is shown at the end of the strip it was beyond, in the first or last of the
// places the items take at the strip's start.
void reveal_on_strip(engine::Element& item, double strip_position);

} // namespace shell
