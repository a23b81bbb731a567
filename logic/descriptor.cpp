/*
 * Ties the logic gates to the engine: it takes the placed parts out of the world as a Content,
 * rebuilds the world from one, and packs a Content into the bits of a link and back. read and put
 * are opposites over the world, write and read_link over the bits, and the two pairs meet only in
 * Content, where wires are slot numbers and 0 is no wire. write and read_link share one set of
 * radices and one order of digits, so they can only change together. descriptor() hands these
 * functions to the engine on its first call, with the screen and the words for the parts.
 */
#include "logic/descriptor.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include "engine/house.h"
#include "logic/elements.h"
#include "logic/globals.h"
#include "logic/practice.h"
#include "shell/describe.h"

namespace logic {

namespace {

using engine::LinkError;
using engine::LinkReader;

// The index is the distance from the table's start, so k must be a reference into kinds() itself;
// a copy of a Kind would give a meaningless number.
int kind_index(const Kind& k) { return static_cast<int>(&k - kinds().data()); }

Content read(engine::World& w) {
    auto& g = globals(w);
    Content c;
    for (auto& e : w.elements()) {
        auto* o = dynamic_cast<LogicObject*>(e.get());
        if (!o || o->removed()) continue;
        int s = static_cast<int>(o->selfindex);
        // The slot indexes the arrays of Globals just below, so a part without a slot in 1 to
        // slots is left out before they are touched.
        if (s < 1 || s > slots) continue;
        c.parts.push_back({kind_index(o->logic_kind()), s, o->x, o->y, static_cast<int>(g.logicobjectinput1[s]),
                           static_cast<int>(g.logicobjectinput2[s]), static_cast<int>(g.logicobjectoutput1[s]),
                           static_cast<int>(g.logicobjectvalue[s]), static_cast<int>(o->memory)});
    }
    return c;
}

// The parts are made anew in the content's order, which is the order they were made in.
std::vector<int> placed_order(engine::World&) { return {}; }

void put(engine::World& w, const Content& c, const std::vector<int>&) {
    for (auto& e : w.elements())
        if (!e->removed() && dynamic_cast<LogicObject*>(e.get())) w.remove(*e);
    auto& g = globals(w);
    // every part claims a slot on creation; the recorded ones are written afterwards
    g.logicobject = {};
    g.numberlogicobjects = 0;
    for (auto& p : c.parts) {
        auto& e = w.create<LogicObject>(p.x, p.y, kinds()[p.kind]);
        // The recorded slot replaces the one claimed on creation, because the wires of the other
        // parts name this part by it. With parts recorded in slots 2 and 5, a wire holding 5 must
        // still find the second one.
        e.selfindex = p.slot;
        e.memory = p.memory;
    }
    // Cleared a second time: creation has marked slots of its own choosing, and they need not be
    // the recorded ones. Without this, a slot could stay taken with no part in it.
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
    // Content does not carry these two, so they go back to 0 rather than keep what they held for
    // the circuit just removed.
    g.connection = 0;
    g.connection2 = 0;
}

// What the learner changes: not a gate's value, an edge detector's or flip-flop's memory, which the parts work out
// every frame; only an input's value is the learner's.
Content learner_part(Content c) {
    for (auto& p : c.parts) {
        // c is a copy, so the circuit itself keeps its values. Two circuits that differ only in
        // what a gate gives out come out equal here, while a switch turned from 0 to 1 still makes
        // a difference.
        if (std::string(kinds()[p.kind].object) != "eingang_object") p.value = 0;
        p.memory = 0;
    }
    return c;
}

// ---- the link: one mixed-radix number a part; kinds with a memory of their own and the others have their own
// radices, so that both take 45 bits after the one bit that tells them apart ----

constexpr int count_bits = 6;
constexpr int max_parts = slots;
constexpr std::uint64_t x_radix = 1282, y_radix = 513; // x 0..1280 and y 256..768 in whole pixels; x 1281: exact
constexpr double work_top = 256;
// A part's slot is written as 0 to 35 for slots 1 to 36; a wire needs one more value, 0 for none
// and 1 to 36 for the slot at its other end.
constexpr int slot_radix = 36, wire_radix = 37;

bool memory_kind(int kind) { return kinds()[kind].memory != nullptr; }
// Kind indices in the table's order. A link stores a kind as its place in this list, so reordering
// kinds(), or adding a kind, changes what links already made say.
std::vector<int> kinds_of(bool memory) {
    std::vector<int> out;
    for (int k = 0; k < static_cast<int>(kinds().size()); ++k)
        if (memory_kind(k) == memory) out.push_back(k);
    return out;
}
// The highest memory a kind can hold. The last digit has room for 0 to 2 with every memory kind,
// so read_link needs this limit to refuse a 2 where only 0 and 1 exist.
int memory_limit(int kind) { return std::string(kinds()[kind].object) == "negflanke_object" ? 2 : 1; }

struct Radices {
    std::vector<std::uint64_t> r;
    std::uint64_t product() const {
        std::uint64_t p = 1;
        for (auto v : r) p *= v;
        return p;
    }
    // The fewest bits that hold every number below the product: a product of 1000 gives 10, since
    // 512 is too small and 1024 is enough. The product must not pass 2^63, or the shift would run
    // out of the 64 bits.
    int width() const {
        int w = 0;
        while ((std::uint64_t{1} << w) < product()) ++w;
        return w;
    }
};
// In the order of the digits in write and read_link: kind within its group, slot, x, y, the two
// inputs, the output, and the value together with the memory.
Radices part_radices(bool memory) {
    return {
        {kinds_of(memory).size(), slot_radix, x_radix, y_radix, wire_radix, wire_radix, wire_radix, memory ? 6u : 2u}};
}

// True where x and y fit their digits as they are: (640, 300) does, (640.5, 300) does not. Being
// in range also keeps the casts to unsigned in write valid.
bool whole_position(double x, double y) {
    return x >= 0 && x <= 1280 && y >= work_top && y <= work_top + 512 && x == std::floor(x) && y == std::floor(y);
}

void write(engine::LinkBits& b, const Content& c) {
    b.put(c.parts.size(), count_bits);
    for (auto& p : c.parts) {
        bool memory = memory_kind(p.kind);
        auto group = kinds_of(memory);
        auto rad = part_radices(memory);
        bool whole = whole_position(p.x, p.y);
        // Each digit must stay below its radix, or it would spill into the next one. At (640, 300)
        // the position gives 640 and 44; a position that is not whole gives 1281 and 0. A value of
        // 1 with a memory of 2 gives 5, the highest the last digit can be.
        std::uint64_t digits[8] = {
            static_cast<std::uint64_t>(std::find(group.begin(), group.end(), p.kind) - group.begin()),
            static_cast<std::uint64_t>(p.slot - 1),
            whole ? static_cast<std::uint64_t>(p.x) : x_radix - 1,
            whole ? static_cast<std::uint64_t>(p.y - work_top) : 0,
            static_cast<std::uint64_t>(p.input1),
            static_cast<std::uint64_t>(p.input2),
            static_cast<std::uint64_t>(p.output1),
            static_cast<std::uint64_t>(p.value + (memory ? 2 * p.memory : 0))};
        std::uint64_t n = 0;
        // From the last digit to the first, so that the first comes out first when read_link
        // divides. With radices 4 and 36 and digits 3 and 5, n is 5 * 4 + 3 = 23; then 23 % 4
        // gives 3 and 23 / 4 gives 5.
        for (int i = 7; i >= 0; --i) n = n * rad.r[i] + digits[i];
        b.put(memory ? 1 : 0, 1);
        b.put(n, rad.width());
        if (!whole) {
            // kept exactly
            for (double v : {p.x, p.y}) {
                std::uint64_t raw;
                std::memcpy(&raw, &v, sizeof v);
                b.put(raw, 64);
            }
        }
    }
}

Content read_link(LinkReader& in) {
    Content c;
    auto count = in.bits(count_bits);
    LinkReader::require(count <= max_parts, LinkError::too_many_parts);
    std::set<int> taken;
    for (std::uint64_t i = 0; i < count; ++i) {
        bool memory = in.bits(1) == 1;
        auto group = kinds_of(memory);
        auto rad = part_radices(memory);
        auto n = in.bits(rad.width());
        // The width is rounded up to whole bits, so some bit patterns lie beyond the last valid
        // number. Once they are refused, each remainder is below its radix and group[d[0]] stays
        // inside the list.
        LinkReader::require(n < rad.product(), LinkError::out_of_range);
        std::uint64_t d[8];
        for (int k = 0; k < 8; ++k) {
            d[k] = n % rad.r[k];
            n /= rad.r[k];
        }
        PlacedPart p;
        p.kind = group[d[0]];
        p.slot = static_cast<int>(d[1]) + 1;
        // insert reports false for a slot already seen, so two parts can't share one; the set then
        // serves the wire check at the end.
        LinkReader::require(taken.insert(p.slot).second, LinkError::bad_slot);
        if (d[2] == x_radix - 1) {
            // write puts 0 for y beside the mark for an exact position, so nothing else is
            // accepted there.
            LinkReader::require(d[3] == 0, LinkError::out_of_range);
            double xy[2];
            for (double& v : xy) {
                auto raw = in.bits(64);
                std::memcpy(&v, &raw, sizeof v);
                LinkReader::require(std::isfinite(v), LinkError::not_finite);
            }
            p.x = xy[0];
            p.y = xy[1];
            // on the work area, where a drop places a part
            LinkReader::require(p.x >= 0 && p.x <= engine::logical_width && p.y >= work_top &&
                                    p.y <= engine::logical_height,
                                LinkError::out_of_range);
        } else {
            p.x = static_cast<double>(d[2]);
            p.y = static_cast<double>(d[3]) + work_top;
        }
        p.input1 = static_cast<int>(d[4]);
        p.input2 = static_cast<int>(d[5]);
        p.output1 = static_cast<int>(d[6]);
        // wires only into the inputs the part has: none on a switch, one on a NOT, an edge detector or a lamp
        const Pins pins = kinds()[p.kind].pins;
        LinkReader::require(p.input1 == 0 || pins != Pins::source, LinkError::out_of_range);
        LinkReader::require(p.input2 == 0 || pins == Pins::two, LinkError::out_of_range);
        // Undoes value + 2 * memory: 5 is value 1 with memory 2. A kind without memory has radix 2
        // here, so its memory comes out as 0.
        p.value = static_cast<int>(d[7] % 2);
        p.memory = static_cast<int>(d[7] / 2);
        LinkReader::require(p.memory <= (memory ? memory_limit(p.kind) : 0), LinkError::out_of_range);
        c.parts.push_back(p);
    }
    // Only after all parts are read, since a wire may name a part that comes later in the link.
    // Each end must be a slot in use, and not the part's own.
    for (auto& p : c.parts)
        for (int w : {p.input1, p.input2, p.output1}) {
            LinkReader::require(w == 0 || taken.count(w), LinkError::missing_part);
            LinkReader::require(w != p.slot, LinkError::missing_part);
        }
    return c;
}

// The parts as a learner knows them, on the strip and placed, with their pins.
engine::MirrorWords mirror_words() {
    engine::MirrorWords m;
    const std::string in1 = "input 1/Eingang 1", in2 = "input 2/Eingang 2", in = "input/Eingang",
                      out = "output/Ausgang";
    struct Named {
        const char* kind;
        const char* name;
        std::vector<std::string> pins;
    };
    const Named parts[] = {
        {"and", "AND gate/UND-Gatter", {in1, in2, out}},
        {"or", "OR gate/ODER-Gatter", {in1, in2, out}},
        {"not", "NOT gate/NICHT-Gatter", {in, out}},
        {"xor", "XOR gate/XOR-Gatter", {in1, in2, out}},
        {"nand", "NAND gate/NAND-Gatter", {in1, in2, out}},
        {"nor", "NOR gate/NOR-Gatter", {in1, in2, out}},
        {"eingang", "Input switch/Eingangsschalter", {out}},
        {"ausgang", "Output lamp/Ausgangslampe", {in}},
        {"implikation", "Implication/Implikation", {in1, in2, out}},
        {"aquivalenz", "Equivalence/Äquivalenz", {in1, in2, out}},
        {"rs", "RS flip-flop, S wins/RS-Flipflop, S dominant", {in1, in2, out}},
        {"sr", "SR flip-flop, R wins/SR-Flipflop, R dominant", {in1, in2, out}},
        {"posflanke", "Rising edge/Steigende Flanke", {in, out}},
        {"negflanke", "Falling edge/Fallende Flanke", {in, out}},
    };
    for (auto& p : parts) {
        std::string item = p.name;
        // on the strip the switch and the lamp are named as what they give and take
        if (std::strcmp(p.kind, "eingang") == 0) item = "Input/Eingang";
        if (std::strcmp(p.kind, "ausgang") == 0) item = "Output/Ausgang";
        // Each kind gets two entries, one for the strip and one for the placed part; only the
        // placed one has pins. back() marks the entry just added, so it must follow its push_back
        // directly.
        m.elements.push_back({std::string(p.kind) + "_menu", item});
        m.elements.back().off_the_parts = true;
        m.elements.push_back({std::string(p.kind) + "_object", p.name, "button", p.pins});
    }
    m.elements.push_back({"cut_logic", "Scissors: cut a wire/Schere: Leitung trennen"});
    m.elements.back().off_the_parts = true;
    m.screens = {{"easylogic", "Logic gates/Logikgatter",
                  "With the keys: Tab to a part, Enter takes it up, the arrow keys carry it, Enter drops it, Escape "
                  "puts it back; Enter on a pin starts a wire and Enter on another pin ends it; Space switches an "
                  "input, Delete removes a part./Mit der Tastatur: Tab zu einem Teil, Enter nimmt es auf, die "
                  "Pfeiltasten tragen es, Enter legt es ab, Escape legt es zurück; Enter auf einem Anschluss beginnt "
                  "eine Leitung, Enter auf einem anderen beendet sie; die Leertaste schaltet einen Eingang, Entf "
                  "entfernt ein Teil."}};
    // a switch and a lamp say their signal
    m.state = [](const engine::Element& e) -> std::string {
        auto* o = dynamic_cast<const LogicObject*>(&e);
        if (!o) return {};
        const int slot = static_cast<int>(o->selfindex);
        // The slot is checked against the array's bounds before it is used as an index; a part
        // without a valid slot reads as 0, off or dark.
        const auto& value = globals(e.world()).logicobjectvalue;
        const bool one =
            slot > 0 && slot < static_cast<int>(value.size()) && value[static_cast<std::size_t>(slot)] == 1;
        if (e.kind() == "eingang_object") return one ? "on (1)/an (1)" : "off (0)/aus (0)";
        if (e.kind() == "ausgang_object") return one ? "lit (1)/leuchtet (1)" : "dark (0)/dunkel (0)";
        return {};
    };
    return m;
}

engine::Tool make() {
    engine::Tool t;
    t.name = "logic";
    t.mirror = mirror_words();
    t.letter = link_letter;
    // in the bottom left corner beside the hint, clear of the place the analysis panel takes at the right
    t.screens = {{"easylogic", engine::HistoryPlaces{34, 740, 100, 740, 58, 690}, &practice_screen()}};
    t.entry = "menu_logic";
    t.entry_sets_colour_only = true;
    return t;
}

} // namespace

const engine::Tool& descriptor() {
    static engine::Tool t = make();
    // A static's initialiser runs once, so the content functions are registered on the first call
    // only, after t is made and before anyone receives it. The comma expression drops the call's
    // result and gives the bool its value.
    static const bool filled =
        (engine::set_content<Content, Globals>(t, {read, put, placed_order, learner_part, write, read_link}), true);
    (void)filled;
    return t;
}

} // namespace logic
