// The element kinds of both divider screens. The voltage divider's kinds and their current-divider counterparts
// differ only in a row of `Divider`: slots, pictures, the prompt's floor and what the second readout shows.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "dividers/globals.h"
#include "engine/element.h"
#include "shell/long_press.h"
#include "shell/value_prompt.h"

namespace dividers {

// A 128 x 128 drop square; a position on its border belongs to no slot.
struct Slot {
    int number;
    double x, y; // centre
};

inline constexpr Slot spgt_slots[] = {{1, 576, 320}, {2, 832, 320}, {3, 320, 576}, {4, 576, 576}, {5, 832, 576}};
inline constexpr Slot strt_slots[] = {{2, 896, 448}, {3, 1152, 448}};

struct Divider {
    const char* resistor_kind;    // spgt_resistor, strt_resistor
    const char* menu_kind;        // spgt_resistormenu, strt_resistormenu
    const char* resistor_picture; // a placed resistor
    const char* menu_picture;
    const char* preview; // drawn at the pointer while a resistor is dragged
    std::span<const Slot> slots;
    shell::Floor floor;
    // Readout offsets from the element: the resistance at (dx, value_dy), "Ohm" 15 below; the second value at
    // (dx, second_dy), its unit 15 below.
    double dx, value_dy, second_dy;
    const char* second_field; // spannungsfall, selfstrom
    const char* second_unit;  // Volt, Ampere
    double (*second)(const Globals&, double resistance);
};

extern const Divider voltage_divider;
extern const Divider current_divider;

// The slot of d that strictly contains the point, tested in the table's order.
std::optional<Slot> slot_at(const Divider& d, double x, double y);

// The four readout lines of a resistor in the text style, and the fields the driver dumps, from its resistance.
void draw_readout(engine::Canvas& c, const engine::Element& e, const Divider& d, double resistance);
void readout_fields(engine::FieldWriter& out, const engine::Element& e, const Divider& d, double resistance);

// The voltage source; shows and edits spgt_voltage (a plain press opens the prompt).
class spgt_supply : public engine::Element {
public:
    spgt_supply() : Element("spgt_supply") {}
    bool takes_focus() const override { return true; }
    void on_create() override;
    void on_press() override;
    void draw(engine::Canvas& c) const override;
    void fields(engine::FieldWriter& out) const override;
};

// A fixed resistor (spgt_resistorsolid, strt_resistorsolid1/2): shows and edits spgt_widerstand[index] on a
// plain press; it cannot be moved or removed.
class FixedResistor : public engine::Element {
public:
    FixedResistor(const Divider& d, const char* kind, const char* picture, int index)
        : Element(kind), d_(d), picture_name_(picture), index_(index) {}
    bool takes_focus() const override { return true; }
    void on_create() override { set_picture(picture_name_); }
    void on_press() override;
    void draw(engine::Canvas& c) const override;
    void fields(engine::FieldWriter& out) const override;

private:
    const Divider& d_;
    const char* picture_name_;
    int index_;
};

// A resistor in a slot: dragged to another free slot or onto the trash, edited by a long press. Its value lives
// in spgt_widerstand[selffeld].
class PlacedResistor : public engine::Element {
public:
    explicit PlacedResistor(const Divider& d) : Element(d.resistor_kind), d_(d) {}
    void on_create() override;
    void on_release() override { lp.end(*this); }
    void step() override;
    void draw(engine::Canvas& c) const override;
    void fields(engine::FieldWriter& out) const override;

    double selffeld = 0;
    shell::LongPress lp; // status and changevalue

private:
    const Divider& d_;
};

// The palette item: a drag from it into a free slot places a new resistor of 10 ohms.
class ResistorMenu : public engine::Element {
public:
    explicit ResistorMenu(const Divider& d) : Element(d.menu_kind), d_(d) {}
    void on_create() override { set_picture(d_.menu_picture); }
    void step() override;
    void draw(engine::Canvas& c) const override;
    void fields(engine::FieldWriter& out) const override { out.number("status", status); }

    double status = 0;

private:
    const Divider& d_;
};

// The series chain's results: total resistance and the chain current spgt_strom.
class spgt_current : public engine::Element {
public:
    spgt_current() : Element("spgt_current") {}
    void step() override { compute(); }
    void draw(engine::Canvas& c) const override;
    void fields(engine::FieldWriter& out) const override { out.number("gesamtwiderstand", gesamtwiderstand); }

    double gesamtwiderstand = 0;

private:
    void compute();
};

// The parallel circuit's results: total resistance and the total current spgt_strom.
class strt_current : public engine::Element {
public:
    strt_current() : Element("strt_current") {}
    void step() override { compute(); }
    void draw(engine::Canvas& c) const override;
    void fields(engine::FieldWriter& out) const override { out.number("gesamtwiderstand", gesamtwiderstand); }

    double gesamtwiderstand = 0;

private:
    void compute();
};

} // namespace dividers
