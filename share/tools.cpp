/*
 * Carries a tool's state from the running world into a plain Content and back. The elements know
 * which part stands where, while the tool's globals hold codes, values and wires under the same
 * cell or slot number, so reading has to join the two. Putting back removes the placed parts,
 * creates new ones and writes the globals last, because a creation writes defaults of its own.
 * put() expects the tool's screen to be shown already, which enter() sees to; it changes screens
 * itself just between the two star-delta ones.
 */
#include "share/tools.h"

#include <algorithm>

#include "circuit/grid.h"
#include "circuit/parts.h"
#include "dividers/elements.h"
#include "dividers/globals.h"
#include "logic/elements.h"
#include "logic/globals.h"
#include "shell/buttons.h"
#include "stardelta/globals.h"

namespace share {

namespace {

// The menu buttons that enter each tool, as the menus lay them out.
struct Entry {
    // The name the tool's reset is registered under, as run_reset() wants it; not a screen.
    const char* button;
    const char* screen;
    bool colour_only; // the logic button sets only the drawing colour
};

Entry entry_of(Tool t) {
    switch (t) {
    case Tool::circuit:
        return {"menu_eplan", "easycircuit", false};
    case Tool::logic:
        return {"menu_logic", "easylogic", true};
    case Tool::voltage:
        return {"voltagebutton", "spannungsteiler", false};
    case Tool::current:
        return {"currentbutton", "stromteiler", false};
    case Tool::stardelta:
        return {"menu_stardelta", "stardelta", false};
    }
    // Reached just by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new tool lacks its case.
    return {"", "", false};
}

// The index is the distance from the table's start, so k must be a row of component_kinds itself
// and not a copy: the third row gives 2. put_circuit() uses the number as a subscript again, so
// reordering the table changes what existing links mean.
int component_index(const circuit::ComponentKind& k) { return static_cast<int>(&k - circuit::component_kinds); }

// As above, k must be an element of the storage that kinds() refers to.
int logic_index(const logic::Kind& k) { return static_cast<int>(&k - logic::kinds().data()); }

void read_circuit(engine::World& w, Content& c) {
    auto& g = circuit::globals(w);
    for (auto& e : w.elements()) {
        // The list can still hold elements marked as removed; they no longer count as part of the
        // plan.
        if (e->removed()) continue;
        CircuitCell cell;
        if (auto* comp = dynamic_cast<circuit::Component*>(e.get())) {
            cell.cell = comp->selffeld;
            cell.kind = component_index(comp->row());
        } else if (auto* wire = dynamic_cast<circuit::Leiter*>(e.get())) {
            cell.cell = wire->selffeld;
            // The first number after the component kinds 0..9; put_circuit() tells wires apart by
            // it.
            cell.kind = 10;
        } else {
            continue;
        }
        // The cell is a subscript into the globals below, so a part that stands on no cell is left
        // out.
        if (cell.cell < 1 || cell.cell > circuit::cells) continue;
        cell.code = static_cast<int>(g.feld[cell.cell]);
        cell.value = g.widerstand[cell.cell];
        c.cells.push_back(cell);
    }
    // The world lists parts as they were made. Sorting keeps the promise of Content, and the same
    // plan gives the same cells whatever order it was built in.
    std::sort(c.cells.begin(), c.cells.end(), [](auto& a, auto& b) { return a.cell < b.cell; });
}

// Unlike the circuit's cells, the parts are not sorted: their order is the order of evaluation and
// belongs to the content.
void read_logic(engine::World& w, Content& c) {
    auto& g = logic::globals(w);
    for (auto& e : w.elements()) {
        auto* o = dynamic_cast<logic::LogicObject*>(e.get());
        if (!o || o->removed()) continue;
        int s = static_cast<int>(o->selfindex);
        if (s < 1 || s > logic::slots) continue;
        // Inputs and outputs are slot numbers, not pointers, so the wires still fit once
        // put_logic() has given each part its old slot.
        c.parts.push_back({logic_index(o->logic_kind()), s, o->x, o->y, static_cast<int>(g.logicobjectinput1[s]),
                           static_cast<int>(g.logicobjectinput2[s]), static_cast<int>(g.logicobjectoutput1[s]),
                           static_cast<int>(g.logicobjectvalue[s]), static_cast<int>(o->memory)});
    }
}

// The fixed resistances (entry 0 for the voltage divider, 0 and 1 for the current divider) are
// taken as they are. A slot's resistance is taken just where its flag is 1; otherwise the entry
// stays 0, so a leftover value in an empty slot does not reach the link. read() must have set
// c.tool before.
void read_divider(engine::World& w, Content& c) {
    auto& g = dividers::globals(w);
    c.spgt_voltage = g.spgt_voltage;
    const bool voltage = c.tool == Tool::voltage;
    for (int i = 0; i < (voltage ? 1 : 2); ++i) c.spgt_widerstand[i] = g.spgt_widerstand[i];
    for (auto& s : voltage ? std::span<const dividers::Slot>(dividers::spgt_slots)
                           : std::span<const dividers::Slot>(dividers::strt_slots))
        if (g.spgt_feld[s.number] == 1) {
            c.spgt_feld[s.number] = 1;
            c.spgt_widerstand[s.number] = g.spgt_widerstand[s.number];
        }
}

void read_stardelta(engine::World& w, Content& c) {
    auto& g = w.state<stardelta::Globals>();
    c.trans_ra = g.trans_ra;
    c.trans_rb = g.trans_rb;
    c.trans_rc = g.trans_rc;
    c.trans_rab = g.trans_rab;
    c.trans_rbc = g.trans_rbc;
    c.trans_rac = g.trans_rac;
    // No global says which of the two networks is shown; the screen name does.
    c.deltastar = w.screen() == "deltastar";
}

// The parts a learner placed, which put() makes anew.
bool placed(const engine::Element& e) {
    // A new kind of placeable element has to be added here, or put() leaves the old ones standing
    // beside the new.
    return dynamic_cast<const circuit::Component*>(&e) || dynamic_cast<const circuit::Leiter*>(&e) ||
           dynamic_cast<const logic::LogicObject*>(&e) || dynamic_cast<const dividers::PlacedResistor*>(&e);
}

// The content's entries in the order given, then the others in their own order.
template <class T, class Key>
std::vector<const T*> in_order(const std::vector<T>& items, const std::vector<int>& order, Key key) {
    // The result points into items, which must outlive it and not be resized. Items with the keys
    // 3, 7, 12 and the order 12, 5, 3 give 12, 3, 7: the unknown 5 is passed over and the unnamed
    // 7 comes last. The search through out keeps a number that is repeated in order from adding an
    // item twice.
    std::vector<const T*> out;
    for (int k : order)
        for (auto& item : items)
            if (key(item) == k && std::find(out.begin(), out.end(), &item) == out.end()) out.push_back(&item);
    for (auto& item : items)
        if (std::find(out.begin(), out.end(), &item) == out.end()) out.push_back(&item);
    return out;
}

void put_circuit(engine::World& w, const Content& c, const std::vector<int>& order) {
    auto& g = circuit::globals(w);
    for (auto* at : in_order(c.cells, order, [](const CircuitCell& cell) { return cell.cell; })) {
        auto& cell = *at;
        double x = circuit::centre_x(cell.cell), y = circuit::centre_y(cell.cell);
        // The kind is used as a subscript unchecked, so the content must already be within 0..10.
        if (cell.kind < 10) {
            auto& k = circuit::component_kinds[cell.kind];
            auto& e = w.create<circuit::Component>(x, y, k);
            e.selffeld = cell.cell;
            // a part without neighbours keeps the way it was turned
            e.set_picture(cell.code == k.horizontal_code ? k.horizontal : k.vertical);
        } else {
            auto& e = w.create<circuit::Leiter>(x, y);
            // read_circuit() and placed_order() find the part by this number, not by its position.
            e.selffeld = cell.cell;
            e.set_picture(circuit::leiter_picture(cell.code));
        }
    }
    // written after the creations, which put their defaults where the pointer happens to be
    g.feld = {};
    g.widerstand = {};
    for (auto& cell : c.cells) {
        g.feld[cell.cell] = cell.code;
        g.widerstand[cell.cell] = cell.value;
    }
}

void put_logic(engine::World& w, const Content& c) {
    auto& g = logic::globals(w);
    // every part claims a slot on creation; the recorded ones are written afterwards
    g.logicobject = {};
    // With slots and count cleared, the creations start from an empty board and not beside the
    // slots of the parts just removed.
    g.numberlogicobjects = 0;
    for (auto& p : c.parts) {
        auto& e = w.create<logic::LogicObject>(p.x, p.y, logic::kinds()[p.kind]);
        // Replaces the slot claimed on creation; it must be the subscript used for the globals
        // below.
        e.selfindex = p.slot;
        e.memory = p.memory;
    }
    // Cleared a second time, since the slots claimed during creation need not be the recorded
    // ones.
    g.logicobject = {};
    g.logicobjectinput1 = {};
    g.logicobjectinput2 = {};
    g.logicobjectoutput1 = {};
    g.logicobjectvalue = {};
    g.logicobjectx = {};
    g.logicobjecty = {};
    for (auto& p : c.parts) {
        g.logicobject[p.slot] = 1;
        g.logicobjectinput1[p.slot] = p.input1;
        g.logicobjectinput2[p.slot] = p.input2;
        g.logicobjectoutput1[p.slot] = p.output1;
        g.logicobjectvalue[p.slot] = p.value;
        g.logicobjectx[p.slot] = p.x;
        g.logicobjecty[p.slot] = p.y;
    }
    g.numberlogicobjects = static_cast<double>(c.parts.size());
    g.connection = 0;
    g.connection2 = 0;
}

void put_divider(engine::World& w, const Content& c, const std::vector<int>& order) {
    auto& g = dividers::globals(w);
    const bool voltage = c.tool == Tool::voltage;
    auto& d = voltage ? dividers::voltage_divider : dividers::current_divider;
    // A named copy, because in_order() takes a vector and returns pointers into it that the loop
    // below uses.
    std::vector<dividers::Slot> slots(d.slots.begin(), d.slots.end());
    for (auto* s : in_order(slots, order, [](const dividers::Slot& s) { return s.number; }))
        if (c.spgt_feld[s->number] == 1) w.create<dividers::PlacedResistor>(s->x, s->y, d).selffeld = s->number;
    g.spgt_voltage = c.spgt_voltage;
    for (int i = 0; i < (voltage ? 1 : 2); ++i) g.spgt_widerstand[i] = c.spgt_widerstand[i];
    for (auto& s : d.slots) {
        g.spgt_feld[s.number] = c.spgt_feld[s.number];
        // An empty slot gets 0 even if the content carries a resistance for it.
        g.spgt_widerstand[s.number] = c.spgt_feld[s.number] == 1 ? c.spgt_widerstand[s.number] : 0;
    }
}

void put_stardelta(engine::World& w, const Content& c) {
    auto& g = w.state<stardelta::Globals>();
    g.trans_ra = c.trans_ra;
    g.trans_rb = c.trans_rb;
    g.trans_rc = c.trans_rc;
    g.trans_rab = c.trans_rab;
    g.trans_rbc = c.trans_rbc;
    g.trans_rac = c.trans_rac;
    const char* screen = c.deltastar ? "deltastar" : "stardelta";
    // enter() leads to "stardelta", so a delta network needs this further change; where the right
    // screen is shown already, nothing is switched.
    if (w.screen() != screen) w.goto_screen(screen);
}

} // namespace

std::optional<Tool> tool_of_screen(const std::string& screen) {
    if (screen == "easycircuit") return Tool::circuit;
    if (screen == "easylogic") return Tool::logic;
    if (screen == "spannungsteiler") return Tool::voltage;
    if (screen == "stromteiler") return Tool::current;
    if (screen == "stardelta" || screen == "deltastar") return Tool::stardelta;
    return std::nullopt;
}

std::optional<Content> read(engine::World& w) {
    auto tool = tool_of_screen(w.screen());
    if (!tool) return std::nullopt;
    Content c;
    c.tool = *tool;
    switch (*tool) {
    case Tool::circuit:
        read_circuit(w, c);
        break;
    case Tool::logic:
        read_logic(w, c);
        break;
    case Tool::voltage:
    case Tool::current:
        read_divider(w, c);
        break;
    case Tool::stardelta:
        read_stardelta(w, c);
        break;
    }
    return c;
}

void enter(engine::World& w, Tool t) {
    auto e = entry_of(t);
    auto style = shell::style_black_input_left();
    // The logic tool keeps the font and alignment that were set before it, so just the colour may
    // be written here.
    if (e.colour_only)
        w.text_style().colour = style.colour;
    else
        w.text_style() = style;
    w.screens().run_reset(e.button, w);
    w.goto_screen(e.screen);
}

// Logic parts are not listed, as Content::parts keeps their order itself.
std::vector<int> placed_order(engine::World& w) {
    std::vector<int> order;
    for (auto& e : w.elements()) {
        if (e->removed()) continue;
        if (auto* comp = dynamic_cast<circuit::Component*>(e.get())) order.push_back(comp->selffeld);
        if (auto* wire = dynamic_cast<circuit::Leiter*>(e.get())) order.push_back(wire->selffeld);
        if (auto* r = dynamic_cast<dividers::PlacedResistor*>(e.get())) order.push_back(static_cast<int>(r->selffeld));
    }
    return order;
}

void put(engine::World& w, const Content& c, const std::vector<int>& order) {
    // Runs before the creations, or it would take the new parts away too. The list is walked while
    // remove() is called.
    for (auto& e : w.elements())
        if (!e->removed() && placed(*e)) w.remove(*e);
    switch (c.tool) {
    case Tool::circuit:
        put_circuit(w, c, order);
        break;
    case Tool::logic:
        put_logic(w, c);
        break;
    case Tool::voltage:
    case Tool::current:
        put_divider(w, c, order);
        break;
    case Tool::stardelta:
        put_stardelta(w, c);
        break;
    }
}

std::string bad_link_message(Error e) {
    if (e == Error::wrong_version)
        return "This link was made by another version of the toolbox and cannot be opened here./"
               "Dieser Link stammt aus einer anderen Version der Toolbox und kann hier nicht ge\u00f6ffnet werden.";
    return "This link cannot be opened: it is incomplete, changed or not a toolbox link./"
           "Dieser Link kann nicht ge\u00f6ffnet werden: Er ist unvollst\u00e4ndig, ver\u00e4ndert oder kein "
           "Toolbox-Link.";
}

std::optional<engine::World::LinkOffer> offer(engine::World& w) {
    auto c = read(w);
    if (!c) return std::nullopt;
    return w.offer_link(encode(*c));
}

} // namespace share
