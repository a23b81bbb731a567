// The elements of the two network screens: the network picture `star`, the six value elements over its resistors
// and the card that shows the conversion formulas.
#pragma once

#include <string>
#include <vector>

#include "engine/element.h"
#include "shell/units.h"
#include "stardelta/globals.h"

namespace stardelta {

// Terminals a, b, c at the same screen points on both screens, so the two forms can be compared at a glance.
struct Point {
    double x, y;
};
inline constexpr Point terminal_a{560, 150}, terminal_b{343.5, 525}, terminal_c{776.5, 525};

// The name of a resistor, written beside it on the network picture.
struct ResistorName {
    const char* text;
    Point at;
    engine::Align align;
};

// The network picture with its terminal letters and resistor names; on creation it sets the text style the value
// texts are drawn in.
class Star : public engine::Element {
public:
    Star(std::string picture, std::vector<ResistorName> names)
        : Element("star"), picture_(std::move(picture)), names_(std::move(names)) {}
    void on_create() override;
    void draw(engine::Canvas& c) const override;

private:
    std::string picture_;
    std::vector<ResistorName> names_;
};

const std::vector<ResistorName>& star_names();
const std::vector<ResistorName>& delta_names();

// One value element: the resistor it stands over (its global), where its text goes, the area it answers in.
struct ValueRow {
    const char* kind;
    double Globals::*value;
    double text_dx, text_dy; // value text at (x + dx, y + dy), "Ohm" 15 below
    const char* area;        // the picture that gives the touch area; never drawn
    Point resistor;          // centre of the resistor it stands over, on screen
    Point at;                // the element's own position
};

const std::vector<ValueRow>& star_values();
const std::vector<ValueRow>& delta_values();

// A pressable area over one resistor: shows its global with the unit rule and asks for a new value when pressed.
class ResistorValue : public engine::Element {
public:
    explicit ResistorValue(const ValueRow& row) : Element(row.kind), row_(row) {}
    bool takes_focus() const override { return true; }
    void on_create() override { set_picture(row_.area); }
    void on_press() override;
    void draw(engine::Canvas& c) const override;
    void fields(engine::FieldWriter& out) const override;
    // Its value by the unit display rule: einheitenrechnung and einheitenanzeige.
    shell::UnitText shown() const;

private:
    const ValueRow& row_;
};

// A card with a caption and a few lines, such as the formulas of a conversion; no behaviour.
class Formulas : public engine::Element {
public:
    Formulas(std::string caption, std::vector<std::string> lines)
        : Element("formulas"), caption_(std::move(caption)), lines_(std::move(lines)) {}
    void on_create() override { set_picture("formula_card"); }
    void draw(engine::Canvas& c) const override;

private:
    std::string caption_;
    std::vector<std::string> lines_;
};

} // namespace stardelta
