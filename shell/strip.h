// The palette strip of both editors: the strip element that owns `slidebar_pos`, its knob, the two arrow buttons
// and the placement rule every palette item follows.
#pragma once

#include <string>

#include "engine/element.h"
#include "engine/input.h"

namespace shell {

// Where a strip drag may start: y < 192 and 96 < x < 768, all strict.
inline bool in_strip_area(double x, double y) { return y < 192 && x > 96 && x < 768; }
// Where a palette item's preview is drawn: y > 192, or x > 768, or x < 96.
inline bool outside_strip(double x, double y) { return y > 192 || x > 768 || x < 96; }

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
    void draw(engine::Canvas& c) override;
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

class Knob : public engine::Element {
public:
    explicit Knob(KnobKind k) : Element(k.kind), factor_(k.factor) {}
    void on_create() override;
    void step() override;

private:
    double factor_;
};

// change_object moves the strip on towards its end (-15 a frame), change2_object back towards its start (+15).
class ArrowButton : public engine::Element {
public:
    explicit ArrowButton(bool forward) : Element(forward ? "change_object" : "change2_object"), forward_(forward) {}
    void on_create() override;
    void on_press() override { pressed = 1; }
    void on_hold() override;
    void on_release_anywhere() override { pressed = 0; }
    void fields(engine::FieldWriter& out) const override { out.number("pressed", pressed); }

    double pressed = 0;

private:
    bool forward_;
};

// The placement rule: x = slidebar_pos + p; shown at y = 96 when 128 <= x <= 736, else moved to y = -300.
void place_on_strip(engine::Element& item, double strip_position);

} // namespace shell
