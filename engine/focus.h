// The keyboard focus, for learners who cannot use a pointer: Tab and Shift+Tab move it over the elements that take
// it in reading order, the arrow keys to the nearest one in their direction, and Enter or Space presses the focused
// one as a tap at its centre would. It is shown, as a frame around the element, once a focus key is used; a press
// of the pointer hides it again.
#pragma once

#include <vector>

#include "engine/canvas.h"

namespace engine {

class Element;
class World;

class Focus {
public:
    // At the start of a frame, before the pointer callbacks: this frame's keys; may start or end a tap.
    void begin_frame(World& w);
    // After the elements' drawing: the frame around the focused element, while the focus is shown.
    void draw(Canvas& c) const;
    // The elements are gone; the next screen starts without a focused element.
    void screen_changed();

    const Element* focused() const { return shown_ ? focused_ : nullptr; }
    // The elements that take the focus now, in the order Tab visits them (what a screen reader reads).
    std::vector<Element*> order(World& w) const { return candidates(w); }

private:
    // The elements that take the focus now, in reading order.
    std::vector<Element*> candidates(World& w) const;

    Element* focused_ = nullptr;
    bool shown_ = false;
    bool release_next_ = false; // the second half of a tap made by Enter or Space
};

} // namespace engine
