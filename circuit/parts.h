// What stands on the circuit grid: the ten component kinds (one class, one row each of circuit/models.h), the wire
// piece `Leiter`, and the palette items that create them.
#pragma once

#include <string>
#include <string_view>

#include "circuit/models.h"
#include "engine/element.h"
#include "shell/long_press.h"

namespace circuit {

class Component : public engine::Element {
public:
    explicit Component(const ComponentKind& k) : Element(k.kind), k_(k) {}
    void on_create() override;
    void step() override;
    void draw(engine::Canvas& c) const override;
    void fields(engine::FieldWriter& out) const override;
    void focus_stops(std::vector<engine::FocusStop>& out) const override;
    const ComponentKind& row() const { return k_; }

    int selffeld = 0;
    int kontrollfeld = 0;
    shell::LongPress press; // status and changevalue
    double einheitenrechnung = 0;
    std::string einheitenanzeige;

    // The Measure view's reading: magnitudes, 0 while it is off or where no number is shown.
    double strom = 0, spannung = 0, hell = 0;
    double durchgebrannt = 0; // a fuse: 1 once blown; whole again when its value is edited
    double geschlossen = 0;   // a switch: 1 closed; drawn open, so it starts open
    double carried = 0;       // a capacitor's voltage or a coil's current, from lead a to lead b
    // The signed reading from lead a to lead b and the sides of the two leads, for the arrows.
    double current = 0, voltage = 0;
    int a_side = 0, b_side = 2;
    bool shown = false; // a number stands beside it

private:
    void orient();
    void drop();
    void show();
    const ComponentKind& k_;
    double displayed_ = 0; // the value einheitenanzeige was made from
};

// A wire piece: one of eleven shapes from the set of occupied neighbours; no value.
class Leiter : public engine::Element {
public:
    Leiter() : Element("Leiter") {}
    void on_create() override;
    void step() override;
    void draw(engine::Canvas& c) const override;
    void fields(engine::FieldWriter& out) const override;
    void focus_stops(std::vector<engine::FocusStop>& out) const override;

    int selffeld = 0;
    int kontrollfeld = 0;
    double status = 0;

private:
    void shape();
    void drop();
};

// The picture of a wire shape code 100..110.
const char* leiter_picture(double code);
// The wire piece's code (100 to 110) for the neighbours it joins; 0 for none.
int wire_code(bool left, bool right, bool up, bool down);

struct PaletteRow {
    const char* kind;
    double strip_position;        // 0 for leiter_menu, which keeps the place the layout gives it
    const char* picture;          // the card on the strip
    const char* label;            // bilingual, drawn on the card
    const char* preview;          // the vertical picture of what it creates
    double code;                  // written to the cell after the creation
    const ComponentKind* creates; // nullptr: a Leiter
};

// The ten strip items in palette order, then leiter_menu.
extern const PaletteRow palette[11];

class PaletteItem : public engine::Element {
public:
    explicit PaletteItem(const PaletteRow& row) : Element(row.kind), row_(row) {}
    void on_create() override;
    void step() override;
    void draw(engine::Canvas& c) const override;
    void fields(engine::FieldWriter& out) const override { out.number("status", status); }
    void focus_stops(std::vector<engine::FocusStop>& out) const override;
    void reveal() override;

    double status = 0;

private:
    const PaletteRow& row_;
};

} // namespace circuit
