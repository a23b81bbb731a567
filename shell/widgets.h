// Self-contained widgets any screen may hold: a text and a number field filled through asynchronous prompts, a sine
// curve, a controller that drags and glides the view of a large screen, and a check box; plus the screen `widgets`.
#pragma once

#include <optional>
#include <string>

#include "engine/element.h"
#include "engine/screens.h"

namespace shell {

// The caption of both fields' prompts.
inline constexpr const char* inputbox_caption = "What's your name?";

// A text field: a press opens an asynchronous text prompt; only the confirmed, non-empty answer to the prompt it
// opened last is taken.
class Inputbox : public engine::Element {
public:
    Inputbox() : Element("Inputbox") {}
    bool takes_focus() const override { return true; }
    void on_create() override { set_picture("inputbox_sprite"); }
    void on_press() override;
    void on_async_answer(const engine::AsyncAnswer& a) override;
    void draw(engine::Canvas& c) const override;
    void fields(engine::FieldWriter& out) const override;

    std::string Nachricht;
    std::optional<int> msg; // none until the first press
};

// A number field: as Inputbox, with a number prompt; an answer that is not a number changes nothing.
class InputboxNumber : public engine::Element {
public:
    InputboxNumber() : Element("InputboxNumber") {}
    bool takes_focus() const override { return true; }
    void on_create() override { set_picture("inputboxnumber_sprite"); }
    void on_press() override;
    void on_async_answer(const engine::AsyncAnswer& a) override;
    void draw(engine::Canvas& c) const override;
    void fields(engine::FieldWriter& out) const override;

    double Nachricht = 0;
    std::optional<int> msg;
};

// The curve 2 sin(pi/5 t - 0.7) for t from 0 to 10 pi, 40 pixels a unit, drawn as black points from the element's
// position rightward, four points thick; no picture of its own.
class Funktiondraw : public engine::Element {
public:
    Funktiondraw() : Element("Funktiondraw") {}
    void draw(engine::Canvas& c) const override;
    void fields(engine::FieldWriter& out) const override;

    double functionstart = 0;
    double functionend = 31.41592653589793;
    double functionzoom = 40;
    double functionthick = 4;

private:
    struct Walk {
        double functionx = 0, functionxpseudo = 0, function = 0, functiony = 0, functionthick2 = 0;
    };
    Walk walk(engine::Canvas* c) const;
};

// Drags the view by the raw pointer movement while the pointer is held anywhere, then lets it glide at half the
// last movement, one pixel a frame slower, until it stops or meets an edge of the screen.
class Slidetouch : public engine::Element {
public:
    Slidetouch() : Element("Slidetouch") {}
    void step() override;
    void fields(engine::FieldWriter& out) const override;

    double scroll = 0;
    double prevx = 0, prevy = 0;
    double momentum = 0, momentum2 = 0;
    double scrolldir = 0, scrolldir2 = 0;
    double usemomentum = 1;

private:
    void drag();
    void end_drag();
    void glide();
};

// A two-state check box; each press flips `status` and its picture.
class checkbox : public engine::Element {
public:
    checkbox() : Element("checkbox") {}
    bool takes_focus() const override { return true; }
    void on_create() override { set_picture("checkboxsprite_0"); }
    void on_press() override;
    void fields(engine::FieldWriter& out) const override;

    double status = 0;
};

// Adds the screen `widgets` (2560 x 1536), where each widget can be tried; no button leads to it.
void register_widgets(engine::Screens& screens);

} // namespace shell
