/*
 * Moves the converter's state into a Content and back, and hands the engine these conversions as
 * part of one tool record. read and put exchange the six resistances and the shown form with the
 * world, while write and read_link carry the same Content through a link's bits. The values keep
 * one order throughout, Ra, Rb, Rc, Rab, Rbc, Rac, because fields and bits are matched by position
 * alone.
 */
#include "stardelta/descriptor.h"

#include "shell/value_prompt.h"
#include "stardelta/globals.h"
#include "stardelta/practice.h"

namespace stardelta {

namespace {

using engine::LinkError;
using engine::LinkReader;

Content read(engine::World& w) {
    auto& g = w.state<Globals>();
    return {g.trans_ra, g.trans_rb, g.trans_rc, g.trans_rab, g.trans_rbc, g.trans_rac, w.screen() == "deltastar"};
}

// The content is six values and a flag, so there is no order to record, and put ignores the
// argument.
std::vector<int> placed_order(engine::World&) { return {}; }

void put(engine::World& w, const Content& c, const std::vector<int>&) {
    auto& g = w.state<Globals>();
    g.trans_ra = c.trans_ra;
    g.trans_rb = c.trans_rb;
    g.trans_rc = c.trans_rc;
    g.trans_rab = c.trans_rab;
    g.trans_rbc = c.trans_rbc;
    g.trans_rac = c.trans_rac;
    const char* screen = c.deltastar ? "deltastar" : "stardelta";
    // Content of the form already shown only rewrites the values and does not enter the screen
    // again.
    if (w.screen() != screen) w.goto_screen(screen);
}

void write(engine::LinkBits& b, const Content& c) {
    b.put(c.deltastar ? 1 : 0, 1);
    for (double v : {c.trans_ra, c.trans_rb, c.trans_rc, c.trans_rab, c.trans_rbc, c.trans_rac}) b.put_number(v);
}

Content read_link(LinkReader& in) {
    Content c;
    c.deltastar = in.bits(1) == 1;
    // Conversions leave the prompt's range, never 0 or below, and no further than one conversion of values the
    // prompts take: a star of 1e15, 1e15 and 1e-15 gives a delta side of 1e45, a delta of 1e-15, 1e-15 and 1e15 a
    // star leg of a third of 1e-45.
    constexpr double smallest = shell::value_min * shell::value_min / (3 * shell::value_max);
    constexpr double largest = 2 * shell::value_max + shell::value_max * shell::value_max / shell::value_min;
    for (double* v : {&c.trans_ra, &c.trans_rb, &c.trans_rc, &c.trans_rab, &c.trans_rbc, &c.trans_rac}) {
        *v = in.number();
        // A NaN fails these comparisons and is refused too. The relative slack of 1e-9 admits a
        // converted value that rounding left just past a limit.
        LinkReader::require(*v > 0 && *v >= smallest * (1 - 1e-9) && *v <= largest * (1 + 1e-9),
                            LinkError::out_of_range);
    }
    return c;
}

engine::Tool make() {
    engine::Tool t;
    t.name = "star-delta";
    t.letter = link_letter;
    t.screens = {{"stardelta", engine::HistoryPlaces::row_from(16, 34), &practice_screen(true)},
                 {"deltastar", engine::HistoryPlaces::row_from(16, 34), &practice_screen(false)}};
    t.entry = "menu_stardelta";
    t.mirror.elements = {
        {"widerstandRa", "Resistor Ra/Widerstand Ra"},    {"widerstandRb", "Resistor Rb/Widerstand Rb"},
        {"widerstandRc", "Resistor Rc/Widerstand Rc"},    {"widerstandRab", "Resistor Rab/Widerstand Rab"},
        {"widerstandRbc", "Resistor Rbc/Widerstand Rbc"}, {"widerstandRac", "Resistor Rac/Widerstand Rac"}};
    t.mirror.screens = {{"stardelta", "Star network/Sternschaltung", ""},
                        {"deltastar", "Delta network/Dreieckschaltung", ""}};
    return t;
}

} // namespace

const engine::Tool& descriptor() {
    static engine::Tool t = make();
    // Makes set_content run once, after t exists: the comma expression turns the call into the
    // initialiser of a static, which later calls skip.
    static const bool filled =
        (engine::set_content<Content, Globals>(t, {read, put, placed_order, nullptr, write, read_link}), true);
    (void)filled;
    return t;
}

} // namespace stardelta
