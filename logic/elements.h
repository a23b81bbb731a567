// The elements of the logic simulator: the fourteen element kinds (one class driven by a row of the kind table),
// their palette items and the cut tool.
#pragma once

#include <span>
#include <string>

#include "engine/element.h"
#include "logic/globals.h"
#include "shell/long_press.h"

namespace logic {

// Which pins a kind has; this decides its pin zones, pin points, drawn wires and tidy.
enum class Pins {
    two,    // inputs 1 and 2 and an output
    one,    // one input (a wire on input 2 is moved to it) and an output
    lamp,   // `ausgang_object`: one input over the whole input side, no output
    source, // `eingang_object`: an output only
};

// The inputs as an element sees them in its evaluation.
struct Inputs {
    double a = 0, b = 0;     // values of input 1 and input 2, 0 when unconnected
    bool connected1 = false; // input 1 names a slot
};

// A kind's value rule: reads its inputs and its own memory and writes its value (or leaves it).
using Rule = void (*)(const Inputs& in, double& memory, double& value);

struct Kind {
    const char* menu;         // palette item kind
    double strip;             // the palette item's strip position
    const char* object;       // element kind
    const char* picture;      // element picture, also drawn at the pointer while it is dragged
    const char* menu_picture; // the palette item's own picture
    const char* label;        // drawn on the palette item
    Pins pins;
    const char* memory; // name of the kind's own field ("flanke", "setzen"), nullptr when it keeps none
    Rule rule;          // nullptr for `eingang_object`, which a long press toggles instead
};

// The fourteen kinds in palette order.
std::span<const Kind> kinds();
// The row of an element kind or of a palette item kind; nullptr when there is none.
const Kind* find_kind(const std::string& name);

// A placed element of any kind.
class LogicObject : public engine::Element {
public:
    explicit LogicObject(const Kind& k) : Element(k.object), kind_(k) {}
    void on_create() override;
    void on_press() override;
    void on_release_anywhere() override;
    void step() override;
    void draw(engine::Canvas& c) const override;
    void fields(engine::FieldWriter& out) const override;
    // The body, then the pins: input 1 (or the one input), input 2, the output.
    void focus_stops(std::vector<engine::FocusStop>& out) const override;
    const Kind& logic_kind() const { return kind_; }

    double selfindex = 0;
    double drawmode = 0;    // pin where a wire drag from this element started: 1, 2, 3; 0 none
    shell::LongPress press; // status (body held or dragged) and changevalue (own long-press flag)
    double memory = 0;      // `flanke` or `setzen`

    // Pin zone of a point: 0 none, 1 input 1, 2 input 2, 3 output, 4 body.
    int zone(double px, double py) const;

private:
    void evaluate();
    void toggle_by_long_press();
    void complete_wire(double px, double py);
    void remove_through_trash();
    bool in_other_box(double px, double py) const;
    void tidy();
    void draw_line_from(engine::Canvas& c, int pin, double px, double py) const;
    void draw_wire(engine::Canvas& c, double from_x, double from_y, int source) const;
    const char* lit_picture() const;
    void draw_name(engine::Canvas& c) const;

    const Kind& kind_;
    Globals* g_ = nullptr;
};

// A palette item: dragged from the strip into the work area, it creates its element there.
class PaletteItem : public engine::Element {
public:
    explicit PaletteItem(const Kind& k) : Element(k.menu), kind_(k) {}
    void on_create() override;
    void step() override;
    void draw(engine::Canvas& c) const override;
    void fields(engine::FieldWriter& out) const override { out.number("status", status); }
    void focus_stops(std::vector<engine::FocusStop>& out) const override;
    void reveal() override;

    double status = 0; // 1 while picked

private:
    const Kind& kind_;
};

// A short bilingual note, shown for a few seconds when a part is refused because 36 are already placed.
class LimitNote : public engine::Element {
public:
    LimitNote() : Element("limitnote") {}
    void show() { frames_left = shown_frames; }
    void step() override {
        if (frames_left > 0) --frames_left;
    }
    void draw(engine::Canvas& c) const override;
    void fields(engine::FieldWriter& out) const override { out.number("frames_left", frames_left); }

    static constexpr int shown_frames = 180;
    int frames_left = 0;
};

// `cut_logic`: dropped on elements, it removes every wire into and out of them.
class CutTool : public engine::Element {
public:
    CutTool() : Element("cut_logic") {}
    void on_create() override { set_picture("cut_logic_sprite"); }
    void step() override;
    void draw(engine::Canvas& c) const override;
    void fields(engine::FieldWriter& out) const override { out.number("status", status); }
    void focus_stops(std::vector<engine::FocusStop>& out) const override;

    double status = 0; // 1 while picked
};

// True when (px, py) lies strictly inside the 128 x 128 box around slot k's published position.
bool in_slot_box(const Globals& g, int k, double px, double py);

} // namespace logic
