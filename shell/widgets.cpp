#include "shell/widgets.h"

#include <cmath>

#include "engine/house.h"
#include "engine/number_text.h"
#include "engine/sine.h"
#include "engine/world.h"
#include "shell/buttons.h"
#include "shell/units.h"

namespace shell {

namespace {

// Both fields: their picture, then their content at their position in the system's text style, which they set to
// black and fnt_input for everything drawn after them; the alignment stays as it is.
void draw_field(const engine::Element& e, engine::Canvas& c, const std::string& text) {
    e.draw_self(c);
    auto& style = e.world().text_style();
    style.colour = engine::black;
    style.font = engine::Font::fnt_input;
    c.text(e.x, e.y, text, style);
}

bool is_own_confirmed(const std::optional<int>& msg, const engine::AsyncAnswer& a) {
    return msg && a.id == *msg && a.confirmed;
}

// The edge of a region of the given size moved to e, kept on a screen of the given full size; on a screen smaller
// than the region the edge lies before the screen's start.
double keep_on_screen(double e, double size, double full) {
    if (e < 0) e = 0;
    if (e + size > full) e = full - size;
    return e;
}

} // namespace

void Inputbox::on_press() { msg = world().async_prompt(inputbox_caption, Nachricht, engine::AnswerKind::text); }

void Inputbox::on_async_answer(const engine::AsyncAnswer& a) {
    if (is_own_confirmed(msg, a) && !a.text.empty()) Nachricht = a.text;
}

void Inputbox::draw(engine::Canvas& c) const { draw_field(*this, c, Nachricht); }

void Inputbox::fields(engine::FieldWriter& out) const {
    out.text("Nachricht", Nachricht);
    out.number("msg", msg.value_or(0)); // prompt identities start at 1
}

void InputboxNumber::on_press() {
    msg = world().async_prompt(inputbox_caption, engine::default_number_text(Nachricht), engine::AnswerKind::number);
}

void InputboxNumber::on_async_answer(const engine::AsyncAnswer& a) {
    if (!is_own_confirmed(msg, a)) return;
    if (auto v = read_number(a.text)) Nachricht = *v;
}

void InputboxNumber::draw(engine::Canvas& c) const { draw_field(*this, c, engine::default_number_text(Nachricht)); }

void InputboxNumber::fields(engine::FieldWriter& out) const {
    out.number("Nachricht", Nachricht);
    out.number("msg", msg.value_or(0));
}

// The walk along the curve with the dumped fields as its variables; drawn when a canvas is given. The dump shows
// where the last walk ended, which is where every walk ends.
Funktiondraw::Walk Funktiondraw::walk(engine::Canvas* c) const {
    Walk w;
    w.functionx = functionstart;
    w.functionxpseudo = functionstart;
    while (w.functionx <= functionend) {
        w.function = 2 * engine::sine(0.6283185307179586 * w.functionx - 0.7);
        w.functiony = functionzoom * -w.function; // positive values go up the screen
        for (w.functionthick2 = 0; w.functionthick2 < functionthick; ++w.functionthick2)
            if (c) c->point(x + w.functionxpseudo, y + w.functiony - w.functionthick2, engine::black);
        w.functionx += 1 / functionzoom;
        w.functionxpseudo += 1;
    }
    return w;
}

void Funktiondraw::draw(engine::Canvas& c) const { walk(&c); }

void Funktiondraw::fields(engine::FieldWriter& out) const {
    Walk w = walk(nullptr);
    out.number("functionstart", functionstart);
    out.number("functionend", functionend);
    out.number("functionzoom", functionzoom);
    out.number("functionthick", functionthick);
    out.number("functionx", w.functionx);
    out.number("functionxpseudo", w.functionxpseudo);
    out.number("function", w.function);
    out.number("functiony", w.functiony);
    out.number("functionthick2", w.functionthick2);
}

void Slidetouch::step() {
    auto& in = input();
    if (scroll == 1) {
        // Released and pressed again within one frame: the new press starts where the finger now is.
        if (in.went_down() && in.held()) {
            prevx = in.raw_x();
            prevy = in.raw_y();
        }
        if (in.held()) drag();
        // Not only on a release: a modal dialog takes the release of its press, and a drag left running would make
        // the view jump by the distance to the next press.
        if (!in.held()) end_drag();
        return;
    }
    if (in.went_down()) {
        scroll = 1;
        prevx = in.raw_x();
        prevy = in.raw_y();
    }
    glide();
}

// Raw device coordinates: the view follows the finger one device pixel for one, whatever the view's position.
void Slidetouch::drag() {
    auto& in = input();
    auto& w = world();
    auto& v = w.view();
    double dx = in.raw_x() - prevx, dy = in.raw_y() - prevy;
    double nx = v.x - dx, ny = v.y - dy;
    if (usemomentum == 1) {
        // Halves round away from zero: a finger movement of one device pixel still leaves a glide of one.
        momentum = std::round(std::abs(dx / 2));
        momentum2 = std::round(std::abs(dy / 2));
        scrolldir = dx > 0 ? 0 : 1;
        scrolldir2 = dy > 0 ? 0 : 1;
    }
    v.x = keep_on_screen(nx, v.w, w.screen_width());
    v.y = keep_on_screen(ny, v.h, w.screen_height());
    prevx = in.raw_x();
    prevy = in.raw_y();
}

void Slidetouch::end_drag() {
    prevx = 0;
    prevy = 0;
    scroll = 0;
}

void Slidetouch::glide() {
    if (usemomentum != 1) return;
    auto& w = world();
    auto& v = w.view();
    // One axis: the edge moves by the speed toward its direction, stops at the screen's edge, and slows by 1.
    auto axis = [](double& edge, double& speed, double dir, double size, double full) {
        if (speed <= 0) return;
        double e;
        if (dir == 0) {
            e = edge - speed;
            if (e <= 0) {
                e = 0;
                speed = 0;
            }
        } else {
            e = edge + speed;
            if (e + size >= full) {
                e = full - size;
                speed = 0;
            }
        }
        // On a screen smaller than the view the edge stays where a drag puts it, rather than flicking to 0.
        edge = keep_on_screen(e, size, full);
        if (speed > 0) speed -= 1;
    };
    axis(v.x, momentum, scrolldir, v.w, w.screen_width());
    axis(v.y, momentum2, scrolldir2, v.h, w.screen_height());
}

void Slidetouch::fields(engine::FieldWriter& out) const {
    out.number("scroll", scroll);
    out.number("prevx", prevx);
    out.number("prevy", prevy);
    out.number("momentum", momentum);
    out.number("momentum2", momentum2);
    out.number("scrolldir", scrolldir);
    out.number("scrolldir2", scrolldir2);
    out.number("usemomentum", usemomentum);
}

void checkbox::on_press() {
    status = status == 0 ? 1 : 0;
    set_picture(status == 1 ? "checkboxsprite_1" : "checkboxsprite_0");
}

void checkbox::fields(engine::FieldWriter& out) const { out.number("status", status); }

namespace {

constexpr double widgets_w = 2 * engine::logical_width, widgets_h = 2 * engine::logical_height;

// Graph paper behind the widgets, with the view-sized quarters of the screen marked and labelled, so that a moved
// view shows where it is.
class WidgetsBackdrop : public engine::Element {
public:
    WidgetsBackdrop() : Element("widgets_backdrop") {}
    void draw(engine::Canvas& c) const override {
        const engine::Colour fine{0xe1, 0xe6, 0xec}, bold{0xc4, 0xce, 0xd8};
        for (double gx = 128; gx < widgets_w; gx += 128)
            c.line(gx, 0, gx, widgets_h, std::fmod(gx, engine::logical_width) == 0 ? 3 : 1,
                   std::fmod(gx, engine::logical_width) == 0 ? bold : fine);
        for (double gy = 128; gy < widgets_h; gy += 128)
            c.line(0, gy, widgets_w, gy, std::fmod(gy, engine::logical_height) == 0 ? 3 : 1,
                   std::fmod(gy, engine::logical_height) == 0 ? bold : fine);
        engine::TextStyle s{engine::Colour{0x6b, 0x7a, 0x89}, engine::Font::label, engine::Align::left};
        for (double qx = 0; qx < widgets_w; qx += engine::logical_width)
            for (double qy = 0; qy < widgets_h; qy += engine::logical_height)
                c.text(qx + 10, qy + 8,
                       "x " + engine::default_number_text(qx) + ", y " + engine::default_number_text(qy), s);
    }
};

void layout_widgets(engine::World& w) {
    w.create<WidgetsBackdrop>(0, 0);
    w.create<Heading>(640, 14, "Widgets/Bedienelemente");
    w.create<Heading>(260, 92, "Text field 1/Textfeld 1", engine::Font::label);
    w.create<Heading>(760, 92, "Text field 2/Textfeld 2", engine::Font::label);
    w.create<Heading>(1110, 92, "Check box/Kontrollkästchen", engine::Font::label);
    w.create<Heading>(260, 268, "Number field/Zahlenfeld", engine::Font::label);
    w.create<Heading>(640, 628, "Sine curve/Sinuskurve: 2 sin(πt/5 − 0.7)", engine::Font::label);
    w.create<Heading>(560, 700,
                      "Drag a free place to move the view/Eine freie Stelle ziehen, um die Ansicht zu verschieben",
                      engine::Font::label);
    // The other three view-sized quarters hold nothing but a pointer home.
    w.create<Heading>(1920, 384, "The widgets lie to the left/Die Bedienelemente liegen links", engine::Font::label);
    w.create<Heading>(640, 1152, "The widgets lie above/Die Bedienelemente liegen oben", engine::Font::label);
    w.create<Heading>(1920, 1152, "The widgets lie up and to the left/Die Bedienelemente liegen links oben",
                      engine::Font::label);
    w.create<Inputbox>(260, 184);
    w.create<Inputbox>(760, 184);
    w.create<checkbox>(1110, 184);
    w.create<InputboxNumber>(260, 360);
    w.create<Funktiondraw>(12, 528);
    w.create<Slidetouch>(0, 0);
}

} // namespace

void register_widgets(engine::Screens& screens) { screens.add({"widgets", layout_widgets, widgets_w, widgets_h}); }

} // namespace shell
