#include "stardelta/descriptor.h"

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
    if (w.screen() != screen) w.goto_screen(screen);
}

void write(engine::LinkBits& b, const Content& c) {
    b.put(c.deltastar ? 1 : 0, 1);
    for (double v : {c.trans_ra, c.trans_rb, c.trans_rc, c.trans_rab, c.trans_rbc, c.trans_rac}) b.put_number(v);
}

Content read_link(LinkReader& in) {
    Content c;
    c.deltastar = in.bits(1) == 1;
    for (double* v : {&c.trans_ra, &c.trans_rb, &c.trans_rc, &c.trans_rab, &c.trans_rbc, &c.trans_rac}) {
        *v = in.number();
        // conversions may leave the prompt's range, never 0 or below
        LinkReader::require(*v > 0, LinkError::out_of_range);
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
    return t;
}

} // namespace

const engine::Tool& descriptor() {
    static engine::Tool t = make();
    static const bool filled =
        (engine::set_content<Content, Globals>(t, {read, put, placed_order, nullptr, write, read_link}), true);
    (void)filled;
    return t;
}

} // namespace stardelta
