#include "circuit/descriptor.h"

#include <algorithm>
#include <iterator>

#include "circuit/grid.h"
#include "circuit/measure.h"
#include "circuit/parts.h"
#include "circuit/practice.h"
#include "shell/describe.h"
#include "shell/units.h"
#include "shell/value_prompt.h"
#include "shell/working.h"

namespace circuit {

namespace {

constexpr int count_bits = 6;
constexpr int max_cells = cells;
constexpr int leiter_kind = 10;
// the row of the switch, whose position a link keeps
const int switch_kind =
    static_cast<int>(std::find_if(std::begin(component_kinds), std::end(component_kinds),
                                  [](const ComponentKind& k) { return k.model == Model::switch_part; }) -
                     component_kinds);

int component_index(const ComponentKind& k) { return static_cast<int>(&k - component_kinds); }

bool has_value(int kind) { return component_kinds[kind].caption != nullptr; }

Content read(engine::World& w) {
    auto& g = globals(w);
    Content c;
    for (auto& e : w.elements()) {
        if (e->removed()) continue;
        PlacedCell cell;
        if (auto* comp = dynamic_cast<Component*>(e.get())) {
            cell.cell = comp->selffeld;
            cell.kind = component_index(comp->row());
        } else if (auto* wire = dynamic_cast<Leiter*>(e.get())) {
            cell.cell = wire->selffeld;
            cell.kind = leiter_kind;
        } else {
            continue;
        }
        if (cell.cell < 1 || cell.cell > cells) continue;
        cell.code = static_cast<int>(g.feld[cell.cell]);
        cell.value = g.widerstand[cell.cell];
        if (auto* comp = dynamic_cast<Component*>(e.get())) cell.closed = comp->geschlossen == 1;
        c.cells.push_back(cell);
    }
    std::sort(c.cells.begin(), c.cells.end(), [](auto& a, auto& b) { return a.cell < b.cell; });
    c.messen = measure_on(w);
    c.working = shell::working_on(w);
    return c;
}

std::vector<int> placed_order(engine::World& w) {
    std::vector<int> order;
    for (auto& e : w.elements()) {
        if (e->removed()) continue;
        if (auto* comp = dynamic_cast<Component*>(e.get())) order.push_back(comp->selffeld);
        if (auto* wire = dynamic_cast<Leiter*>(e.get())) order.push_back(wire->selffeld);
    }
    return order;
}

void put(engine::World& w, const Content& c, const std::vector<int>& order) {
    for (auto& e : w.elements())
        if (!e->removed() && (dynamic_cast<Component*>(e.get()) || dynamic_cast<Leiter*>(e.get()))) w.remove(*e);
    // the cells in the order given, then the others by cell
    std::vector<const PlacedCell*> ordered;
    auto taken = [&](const PlacedCell& cell) {
        return std::find(ordered.begin(), ordered.end(), &cell) != ordered.end();
    };
    for (int at : order)
        for (auto& cell : c.cells)
            if (cell.cell == at && !taken(cell)) ordered.push_back(&cell);
    for (auto& cell : c.cells)
        if (!taken(cell)) ordered.push_back(&cell);
    for (auto* at : ordered) {
        auto& cell = *at;
        double x = centre_x(cell.cell), y = centre_y(cell.cell);
        if (cell.kind < leiter_kind) {
            auto& k = component_kinds[cell.kind];
            auto& e = w.create<Component>(x, y, k);
            e.selffeld = cell.cell;
            e.geschlossen = cell.closed ? 1 : 0;
            // a part without neighbours keeps the way it was turned
            e.set_picture(cell.code == k.horizontal_code ? k.horizontal : k.vertical);
        } else {
            auto& e = w.create<Leiter>(x, y);
            e.selffeld = cell.cell;
            e.set_picture(leiter_picture(cell.code));
        }
    }
    // written after the creations, which put their defaults where the pointer happens to be
    auto& g = globals(w);
    g.feld = {};
    g.widerstand = {};
    for (auto& cell : c.cells) {
        g.feld[cell.cell] = cell.code;
        g.widerstand[cell.cell] = cell.value;
    }
    if (c.views_from_link) {
        w.state<Measure>().messen = c.messen ? 1 : 0;
        w.state<shell::Working>().working = c.working ? 1 : 0;
    }
}

// Per cell: its number, its kind; a wire's shape, or a component's turn and, for kinds with a prompt, its value.
void write(engine::LinkBits& b, const Content& c) {
    b.put(c.cells.size(), count_bits);
    for (auto& cell : c.cells) {
        b.put(cell.cell, 6);
        b.put(cell.kind, 4);
        if (cell.kind == leiter_kind) {
            b.put(cell.code - 100, 4);
            continue;
        }
        b.put(cell.code == component_kinds[cell.kind].horizontal_code ? 1 : 0, 1);
        if (has_value(cell.kind)) b.put_number(cell.value);
    }
    // At the end, where links made before have at most their padding, and only when any of it is on, so that such
    // a content's link is the one it always was: each switch closed or open, in the order of the cells, then
    // whether the Measure view and the working were on. Zero padding reads as all of it off, as those links meant.
    bool any = c.messen || c.working;
    for (auto& cell : c.cells) any = any || cell.closed;
    if (!any) return;
    for (auto& cell : c.cells)
        if (cell.kind == switch_kind) b.put(cell.closed ? 1 : 0, 1);
    b.put(c.messen ? 1 : 0, 1);
    b.put(c.working ? 1 : 0, 1);
}

Content read_link(engine::LinkReader& in) {
    using engine::LinkError;
    using engine::LinkReader;
    Content c;
    auto count = in.bits(count_bits);
    LinkReader::require(count <= max_cells, LinkError::too_many_parts);
    int last = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        PlacedCell cell;
        cell.cell = static_cast<int>(in.bits(6));
        LinkReader::require(cell.cell >= 1 && cell.cell <= cells && cell.cell > last, LinkError::bad_cell);
        last = cell.cell;
        cell.kind = static_cast<int>(in.bits(4));
        LinkReader::require(cell.kind <= leiter_kind, LinkError::out_of_range);
        if (cell.kind == leiter_kind) {
            cell.code = 100 + static_cast<int>(in.bits(4));
            LinkReader::require(cell.code <= 110, LinkError::out_of_range);
        } else {
            auto& k = component_kinds[cell.kind];
            cell.code = static_cast<int>(in.bits(1) ? k.horizontal_code : k.vertical_code);
            cell.value = k.value;
            if (has_value(cell.kind)) {
                cell.value = in.number();
                LinkReader::require(shell::storable(cell.value), LinkError::out_of_range);
            }
        }
        c.cells.push_back(cell);
    }
    std::size_t switches = 0;
    for (auto& cell : c.cells) switches += cell.kind == switch_kind;
    if (in.bits_left() >= switches + 2) {
        for (auto& cell : c.cells)
            if (cell.kind == switch_kind) cell.closed = in.bits(1) == 1;
        c.messen = in.bits(1) == 1;
        c.working = in.bits(1) == 1;
        // all of it 0: an older link's padding, which leaves the views as they are, as such links did
        bool any = c.messen || c.working;
        for (auto& cell : c.cells) any = any || cell.closed;
        c.views_from_link = any;
    }
    return c;
}

// The parts as a learner knows them, on the strip and placed; the palette items off the strip draw no label.
engine::MirrorWords mirror_words() {
    engine::MirrorWords m;
    auto part = [&](const char* kind, const char* name) { m.elements.push_back({kind, name}); };
    auto item = [&](const char* kind, const char* name) {
        m.elements.push_back({kind, name});
        m.elements.back().off_the_parts = true;
    };
    item("supply_menu", "Battery/Batterie");
    item("supply2_menu", "Source/Quelle");
    item("Widerstand_menu", "Resistor/Widerstand");
    item("capacitor_menu", "Capacitor/Kondensator");
    item("coil_menu", "Coil/Spule");
    item("diode1_menu", "Diode, forward/Diode, Durchlassrichtung");
    item("diode2_menu", "Diode, reverse/Diode, Sperrrichtung");
    item("switch_menu", "Switch/Schalter");
    item("fuse_menu", "Fuse/Sicherung");
    item("lamp_menu", "Lamp/Lampe");
    item("leiter_menu", "Wire/Leiter");
    part("Supply", "Battery/Batterie");
    part("Supply2", "Source/Quelle");
    m.elements[m.elements.size() - 2].source = m.elements.back().source = true;
    part("Widerstand", "Resistor/Widerstand");
    part("capacitor", "Capacitor/Kondensator");
    part("coil", "Coil/Spule");
    part("fuseob", "Fuse/Sicherung");
    part("lamp", "Lamp/Lampe");
    part("switchob", "Switch/Schalter");
    part("diod1", "Diode, forward/Diode, Durchlassrichtung");
    part("diod2", "Diode, reverse/Diode, Sperrrichtung");
    part("Leiter", "Wire/Leiter");
    part("measurebutton", "Measure/Messen");
    m.elements.back().toggle = m.elements.back().measures = true;
    part("measureview", "");
    m.elements.back().texts_with_parts = true;
    m.screens = {{"easycircuit", "Circuit plan/Schaltplan", shell::building_keys}};
    // while the Measure button shows it on, each part's current and voltage as the view solves them
    m.reading = [](const engine::Element& e) -> std::string {
        auto* c = dynamic_cast<const Component*>(&e);
        if (!c) return {};
        bool measuring = false;
        for (auto& b : e.world().elements())
            if (!b->removed() && dynamic_cast<const MeasureButton*>(b.get()) && b->picture().ends_with("_on_sprite"))
                measuring = true;
        if (!measuring) return {};
        return shell::spoken_reading(c->strom, "A") + ", " + shell::spoken_reading(c->spannung, "V");
    };
    return m;
}

engine::Tool make() {
    engine::Tool t;
    t.name = "circuit";
    t.mirror = mirror_words();
    t.letter = link_letter;
    // in the free column left of the grid, where no part's value text reaches
    t.screens = {{"easycircuit", engine::HistoryPlaces{32, 238, 32, 290, 32, 342, true}, &practice_screen()}};
    t.entry = "menu_eplan";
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

} // namespace circuit
