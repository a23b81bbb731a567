// An element: one thing on a screen, with a picture, a position and callbacks.
//
// The frame contract, which every element kind relies on:
//  1. Pointer callbacks run first, for all elements in creation order and from the input gathered since the last
//     frame: asynchronous answers, wheel, Back key, then pressed (on the element, then anywhere), held (on, anywhere)
//     and released (on, anywhere). "On the element" means inside its collision area, the rectangle of its picture.
//  2. Then every element's timeline runs advance, then every element steps, in creation order.
//  3. Then every visible element draws, in creation order. A draw changes nothing but the canvas: no field of its
//     own (draw is const), no global, no picture, no text style. What it shows is worked out from the state as it
//     stands after the steps; what the driver dumps (fields) is worked out the same way.
//  An element created during a frame gets its creation callback at once and takes part in the rest of the frame.
//  A removed element gets no further callback; it is dropped at the end of the frame.
//  A screen change asked for during a frame takes effect at the end of that frame.
//  A modal dialog (World::prompt, World::message) stops the frame until it is answered; afterwards the pointer counts
//  as up until it goes down again.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/canvas.h"
#include "engine/dialogs.h"
#include "engine/pictures.h"
#include "engine/timeline.h"

namespace engine {

class World;
class Input;

// A place on an element that takes the keyboard focus (engine/focus.h): the whole element, or a part of it such as
// a pin. The focus presses the pointer at (x, y), as a finger would there.
struct FocusStop {
    enum class Role {
        button, // Enter or Space taps it
        part,   // a palette item, tool or placed part: Enter takes it up, the arrows carry it, Enter drops it
        bin,    // a held part dropped here is removed
        pin,    // a wire starts here on Enter, and a wire being drawn ends here on Enter
    };
    Role role = Role::button;
    double x = 0, y = 0; // where the press lands, the centre of the frame
    double w = 0, h = 0; // the frame
    // Where it stands in the reading order of Tab; by default its place.
    double order_x = 0, order_y = 0;
    // Off the window but brought into view by reveal() when Tab reaches it (a palette item off the strip).
    bool revealable = false;
    bool long_press = false; // part: Space holds it as the long press does (its value edit or switching)
    bool removable = false;  // part: Delete drops it on the bin
    // part, pin: how far an arrow key carries it, and the area the carried pointer stays in.
    double step = 16;
    double left = 0, top = 0, right = 0, bottom = 0; // all 0: the window
    bool snap = false; // the carried pointer keeps to the lattice of step from (left, top): a grid's cell centres
    // part: taken up, the pointer first goes straight down to lift_y (so the strip is not scrolled), then across
    // to lift_x; without lift it stays where it was pressed.
    bool lift = false;
    double lift_x = 0, lift_y = 0;
    // For a screen reader, a stop that is one of several controls drawn by one element: its own bilingual name and
    // the value it shows. Empty: the element's drawn label names it.
    std::string name, value;

    static FocusStop at(Role role, double x, double y, double w, double h) {
        FocusStop s;
        s.role = role;
        s.x = s.order_x = x;
        s.y = s.order_y = y;
        s.w = w;
        s.h = h;
        return s;
    }
};

// Receives an element's fields for the driver's dump, under the names the tools use.
class FieldWriter {
public:
    virtual ~FieldWriter() = default;
    virtual void number(const std::string& name, double value) = 0;
    virtual void text(const std::string& name, const std::string& value) = 0;
};

// A table an element draws (a truth table), for a reader that cannot see its grid: the names over its columns, its
// rows of cells, and the box its texts are drawn in, which then say nothing apart from it.
struct TextTable {
    std::string caption; // bilingual
    std::vector<std::string> headers;
    std::vector<std::vector<std::string>> rows;
    double x = 0, y = 0, w = 0, h = 0; // top-left and size, as the element draws
};

class Element {
public:
    explicit Element(std::string kind) : kind_(std::move(kind)) {}
    virtual ~Element() = default;
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    const std::string& kind() const { return kind_; }

    virtual void on_create() {}
    virtual void on_press() {}
    virtual void on_hold() {}
    virtual void on_release() {}
    virtual void on_press_anywhere() {}
    virtual void on_hold_anywhere() {}
    virtual void on_release_anywhere() {}
    virtual void on_wheel(int /*steps: + up, - down*/) {}
    virtual void on_back() {}
    virtual void on_async_answer(const AsyncAnswer&) {}
    virtual void step() {}
    virtual void draw(Canvas& c) const { draw_self(c); }
    virtual void fields(FieldWriter&) const {}
    // Buttons and other things a press acts on take the keyboard focus (engine/focus.h) while visible.
    virtual bool takes_focus() const { return false; }
    // The places on it that take the focus; by default, when it takes the focus, one button over its picture.
    virtual void focus_stops(std::vector<FocusStop>& out) const;
    // Brings a revealable stop into view when Tab reaches it.
    virtual void reveal() {}
    // The tables it draws now, where the drawing is one.
    virtual void text_tables(std::vector<TextTable>&) const {}

    // The element's own picture at its place.
    void draw_self(Canvas& c) const;

    double x = 0, y = 0;
    bool visible = true;
    double alpha = 1;

    const std::string& picture() const { return picture_; }
    void set_picture(const std::string& name);
    Size picture_size() const { return size_; }
    // Inside the picture's rectangle centred on the element (the collision area and bounding box).
    bool contains(double px, double py) const;

    World& world() const { return *world_; }
    Input& input() const;
    bool removed() const { return removed_; }

    // This element's own run of a timeline, made on first use.
    TimelineRun& timeline(const Timeline& t);

private:
    friend class World;
    std::string kind_;
    std::string picture_;
    Size size_;
    World* world_ = nullptr;
    bool removed_ = false;
    std::vector<std::unique_ptr<TimelineRun>> runs_;
};

} // namespace engine
