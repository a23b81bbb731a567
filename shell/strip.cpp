#include "shell/strip.h"

#include <algorithm>

#include "engine/house.h"
#include "engine/world.h"
#include "shell/shared.h"

namespace shell {

void Slidebar::on_create() {
    set_picture("slidebar_sprite");
    shared(world()).slidebar_pos = 0;
    old_x = 0;
    pressed = 0;
}

void Slidebar::on_press_anywhere() {
    auto& in = input();
    if (in_strip_area(in.x(), in.y())) {
        old_x = in.x();
        pressed = 1;
    }
}

void Slidebar::on_hold_anywhere() {
    if (pressed != 1) return;
    // Adds just the movement since the last call, so old_x has to follow the pointer or the same
    // distance would count again.
    shared(world()).slidebar_pos += input().x() - old_x;
    old_x = input().x();
}

void Slidebar::on_release_anywhere() { pressed = 0; }

void Slidebar::on_wheel(int steps) { shared(world()).slidebar_pos += 40.0 * steps; }

void Slidebar::step() {
    auto& in = input();
    // Leaving the strip ends the drag for good; coming back with the button still down does not
    // resume it.
    if (outside_strip(in.x(), in.y())) pressed = 0;
    double& pos = shared(world()).slidebar_pos;
    if (pos > 0) pos = 0;
    if (pos < lower_) pos = lower_;
}

void Slidebar::draw(engine::Canvas& c) const {
    draw_self(c);
    // the knob's track, below the strip
    c.line(knob_start, knob_y, shown_right, knob_y, 2, engine::track);
}

void Slidebar::fields(engine::FieldWriter& out) const {
    out.number("pressed", pressed);
    out.number("old_x", old_x);
}

void Knob::on_create() { set_picture("slider_sprite"); }

// The offset is 0 or negative, so subtracting moves the knob right: -980 at factor 0.65 gives 96 +
// 637 = 733.
void Knob::step() { x = knob_start - shared(world()).slidebar_pos * factor_; }

void ArrowButton::on_create() { set_picture(kind_.picture); }

void ArrowButton::draw(engine::Canvas& c) const {
    // from the strip's edge outward: a card's overhang is at most a card's width less a pixel
    double from = x < strip_x ? strip_left - card_size : strip_right;
    c.rect(std::max(0.0, from), strip_row_y - card_size / 2, card_size - std::max(0.0, -from), card_size,
           engine::background);
    draw_self(c);
}

void ArrowButton::on_hold() {
    if (pressed == 1) shared(world()).slidebar_pos += kind_.per_frame;
}

void place_on_strip(engine::Element& item, double strip_position) {
    item.x = shared(item.world()).slidebar_pos + strip_position;
    if (item.x >= shown_left && item.x <= shown_right) {
        item.y = strip_row_y;
    } else {
        item.y = hidden_y;
    }
}

std::optional<double> card_y(const engine::Element& item) {
    if (item.y != hidden_y) return item.y;
    if (item.x + card_size / 2 > strip_left && item.x - card_size / 2 < strip_right) return strip_row_y;
    return std::nullopt;
}

engine::FocusStop palette_stop(const engine::Element& item, double strip_position) {
    auto stop = engine::FocusStop::at(engine::FocusStop::Role::part, item.x, item.y, item.picture_size().w,
                                      item.picture_size().h);
    // off the strip it reads where the strip would show it, between the arrow buttons
    stop.order_x = std::clamp(shared(item.world()).slidebar_pos + strip_position, strip_left + 1, strip_right - 1);
    stop.order_y = strip_row_y;
    // The exact comparison works because place_on_strip assigns this very constant; the item must
    // have been placed before.
    stop.revealable = item.y == hidden_y;
    return stop;
}

void reveal_on_strip(engine::Element& item, double strip_position) {
    // at the first or last of the four places the strip shows at its start, so the cards stand as they do there
    constexpr double first_place = shown_left + 64, last_place = shown_right - 64;
    auto& pos = shared(item.world()).slidebar_pos;
    // With offset 0 and strip position 900 the item is beyond the right end: the offset becomes
    // 672 - 900 = -228. An item already shown also goes to the last place.
    pos = pos + strip_position < shown_left ? first_place - strip_position : last_place - strip_position;
    place_on_strip(item, strip_position);
}

} // namespace shell
