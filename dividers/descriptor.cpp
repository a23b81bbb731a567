/*
 * Describes the voltage and the current divider as two tools that share one implementation. A
 * Shape holds what differs between them, and fill() binds it into the functions that read a
 * circuit from the world, put one back, and write it to or read it from a link. Content is the
 * common form between these steps, and the order of the placed resistors travels beside it.
 * Writing and reading a link must agree field by field, so a change to one needs the same change
 * in the other.
 */
#include "dividers/descriptor.h"

#include <algorithm>

#include "dividers/elements.h"
#include "dividers/globals.h"
#include "dividers/practice.h"
#include "shell/describe.h"
#include "shell/value_prompt.h"

namespace dividers {

namespace {

using engine::LinkError;
using engine::LinkReader;

// What tells the two dividers apart here.
struct Shape {
    // This is a reference, and the functions made in fill() refer to the Shape in turn, so both
    // must live as long as the tools.
    const Divider& divider;
    int fixed;     // resistances that are not in slots: entries 0..fixed-1
    bool positive; // the current divider's resistances stay above 0
};
const Shape voltage_shape{voltage_divider, 1, false};
const Shape current_shape{current_divider, 2, true};

Content read(engine::World& w, const Shape& s) {
    auto& g = globals(w);
    Content c;
    c.spgt_voltage = g.spgt_voltage;
    for (int i = 0; i < s.fixed; ++i) c.spgt_widerstand[i] = g.spgt_widerstand[i];
    // Just the filled slots are copied; an empty one keeps the values of a new Content, so a
    // resistance left behind in the globals does not get into the content.
    for (auto& slot : s.divider.slots)
        if (g.spgt_feld[slot.number] == 1) {
            c.spgt_feld[slot.number] = 1;
            c.spgt_widerstand[slot.number] = g.spgt_widerstand[slot.number];
        }
    return c;
}

// Gives the slot numbers in the order of the world's element list, leaving out resistors already
// removed. put() takes such a list to create them in the same order again.
std::vector<int> placed_order(engine::World& w) {
    std::vector<int> order;
    for (auto& e : w.elements())
        if (auto* r = dynamic_cast<PlacedResistor*>(e.get()); r && !r->removed())
            order.push_back(static_cast<int>(r->selffeld));
    return order;
}

void put(engine::World& w, const Content& c, const std::vector<int>& order, const Shape& s) {
    for (auto& e : w.elements())
        if (!e->removed() && dynamic_cast<PlacedResistor*>(e.get())) w.remove(*e);
    auto& d = s.divider;
    // the slots in the order given, then the others in the table's order
    std::vector<Slot> slots;
    // Keeps a slot from being listed twice. With slots 1, 2, 3 and the order 3, 1, 3 the result is
    // 3, 1, 2; numbers that match no slot are ignored.
    auto taken = [&](const Slot& slot) {
        return std::any_of(slots.begin(), slots.end(), [&](const Slot& t) { return t.number == slot.number; });
    };
    for (int at : order)
        for (auto& slot : d.slots)
            if (slot.number == at && !taken(slot)) slots.push_back(slot);
    for (auto& slot : d.slots)
        if (!taken(slot)) slots.push_back(slot);
    for (auto& slot : slots)
        if (c.spgt_feld[slot.number] == 1) w.create<PlacedResistor>(slot.x, slot.y, d).selffeld = slot.number;
    // The globals are written last, so they end up with the content's values whatever removing and
    // creating the resistors did to them. An empty slot gets resistance 0.
    auto& g = globals(w);
    g.spgt_voltage = c.spgt_voltage;
    for (int i = 0; i < s.fixed; ++i) g.spgt_widerstand[i] = c.spgt_widerstand[i];
    for (auto& slot : d.slots) {
        g.spgt_feld[slot.number] = c.spgt_feld[slot.number];
        g.spgt_widerstand[slot.number] = c.spgt_feld[slot.number] == 1 ? c.spgt_widerstand[slot.number] : 0;
    }
}

// The source, the fixed resistances, then how many slots hold a resistor and each one's slot and value.
void write(engine::LinkBits& b, const Content& c, const Shape& s) {
    b.put_number(c.spgt_voltage);
    for (int i = 0; i < s.fixed; ++i) b.put_number(c.spgt_widerstand[i]);
    int used = 0;
    for (auto& slot : s.divider.slots) used += c.spgt_feld[slot.number] == 1;
    // Three bits hold a count or slot number up to 7, so a larger divider would need wider fields
    // here and in read_link(). Slots 1 and 3 in use are written as 2, then 1 with its value, then
    // 3 with its value.
    b.put(used, 3);
    for (auto& slot : s.divider.slots)
        if (c.spgt_feld[slot.number] == 1) {
            b.put(slot.number, 3);
            b.put_number(c.spgt_widerstand[slot.number]);
        }
}

Content read_link(LinkReader& in, const Shape& s) {
    Content c;
    c.spgt_voltage = in.number();
    LinkReader::require(shell::storable(c.spgt_voltage), LinkError::out_of_range);
    for (int i = 0; i < s.fixed; ++i) {
        c.spgt_widerstand[i] = in.number();
        LinkReader::require(shell::storable(c.spgt_widerstand[i], s.positive), LinkError::out_of_range);
    }
    // Taking the first and last entry as the limits relies on the table being sorted by slot
    // number without gaps.
    const int first = s.divider.slots.front().number, last_slot = s.divider.slots.back().number;
    auto used = in.bits(3);
    LinkReader::require(used <= s.divider.slots.size(), LinkError::too_many_parts);
    int last = 0;
    for (std::uint64_t i = 0; i < used; ++i) {
        int k = static_cast<int>(in.bits(3));
        // The number is checked before it is used as an index. Requiring it to rise rules out
        // duplicates and gives a circuit one spelling: 1, 3 passes, while 3, 1 and 3, 3 are
        // refused as bad_slot.
        LinkReader::require(k >= first && k <= last_slot && k > last, LinkError::bad_slot);
        last = k;
        c.spgt_feld[k] = 1;
        c.spgt_widerstand[k] = in.number();
        LinkReader::require(shell::storable(c.spgt_widerstand[k], s.positive), LinkError::out_of_range);
    }
    return c;
}

// Capturing s by reference binds to the Shape passed in, not to the parameter, so it must be one
// of the constants above and not a temporary.
void fill(engine::Tool& t, const Shape& s) {
    engine::set_content<Content, Globals>(
        t, {[&s](engine::World& w) { return read(w, s); },
            [&s](engine::World& w, const Content& c, const std::vector<int>& order) { put(w, c, order, s); },
            placed_order, nullptr, [&s](engine::LinkBits& b, const Content& c) { write(b, c, s); },
            [&s](LinkReader& in) { return read_link(in, s); }});
}

engine::Tool make(const char* name, char letter, const char* screen, const char* entry) {
    engine::Tool t;
    t.name = name;
    t.letter = letter;
    // The letter also picks the variant: current_letter selects the current divider's practice
    // here and its title below, and another letter gives the voltage divider's.
    t.screens = {{screen, engine::HistoryPlaces::row_from(16, 34), &practice_screen(letter == current_letter)}};
    t.entry = entry;
    t.mirror.elements = {{"spgt_supply", "Source voltage/Quellenspannung"},
                         {"spgt_resistorsolid", "Fixed resistor/Fester Widerstand"},
                         {"strt_resistorsolid1", "Fixed branch 1/Fester Zweig 1"},
                         {"strt_resistorsolid2", "Fixed branch 2/Fester Zweig 2"}};
    t.mirror.screens = {{screen,
                         letter == current_letter ? "Current divider/Stromteiler" : "Voltage divider/Spannungsteiler",
                         shell::building_keys}};
    return t;
}

} // namespace

const engine::Tool& voltage_descriptor() {
    static engine::Tool t = make("voltage divider", voltage_letter, "spannungsteiler", "voltagebutton");
    // The static flag makes fill() run once, on the first call and before the tool is handed out.
    // The tool itself cannot be const, because make() leaves its content functions for fill() to
    // add.
    static const bool filled = (fill(t, voltage_shape), true);
    (void)filled;
    return t;
}

const engine::Tool& current_descriptor() {
    static engine::Tool t = make("current divider", current_letter, "stromteiler", "currentbutton");
    // Same two steps as for the voltage divider: the tool must exist before fill() can add to it,
    // so the order of the two statics matters.
    static const bool filled = (fill(t, current_shape), true);
    (void)filled;
    return t;
}

} // namespace dividers
