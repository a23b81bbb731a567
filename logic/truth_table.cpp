/*
 * Runs a copy of the circuit once per switch combination and records each result as a text row and
 * as one bit per lamp. parts_of gathers the placed elements from the world; truth_table takes that
 * list with the globals, reading wiring and present values from them without writing back. For
 * each row it sets the switches and repeats run_frame until a whole frame changes nothing or
 * max_frames is reached.
 */
#include "logic/truth_table.h"

#include <algorithm>
#include <string_view>

#include "engine/world.h"

namespace logic {

namespace {

bool is_switch(const Part& p) { return p.kind->pins == Pins::source; }
bool is_lamp(const Part& p) { return p.kind->pins == Pins::lamp; }

// Anything outside 1 to slots becomes 0, meaning no slot; the range is tested first because
// casting an out-of-range double is undefined.
int slot_index(double v) { return v >= 1 && v <= slots ? static_cast<int>(v) : 0; }

// One frame of the copy: every element but the switches evaluates, in creation order, on the one table of values.
void run_frame(const Globals& g, const std::vector<Part>& parts, SlotTable& value, std::vector<double>& memory) {
    // Values change in place: a part sees this frame's output of earlier parts but last frame's of
    // later ones, so creation order affects how many frames settling takes.
    for (std::size_t i = 0; i < parts.size(); ++i) {
        auto& p = parts[i];
        if (!p.kind->rule) continue;
        int s1 = slot_index(g.logicobjectinput1[p.slot]), s2 = slot_index(g.logicobjectinput2[p.slot]);
        Inputs in{value[s1], value[s2], s1 != 0};
        p.kind->rule(in, memory[i], value[p.slot]);
    }
}

std::string digits(const SlotTable& value, const std::vector<int>& slots_) {
    std::string out;
    for (int s : slots_) out += (out.empty() ? "" : " ") + std::string(value[s] == 1 ? "1" : "0");
    return out;
}

} // namespace

TruthTable truth_table(const Globals& g, const std::vector<Part>& parts) {
    TruthTable t;
    for (auto& p : parts) {
        if (is_switch(p)) {
            if (static_cast<int>(t.switches.size()) < max_switches)
                t.switches.push_back(p.slot);
            else
                t.more_switches = true;
        }
        if (is_lamp(p)) t.lamps.push_back(p.slot);
        if (p.kind->memory) t.memory = true;
    }
    const int n = static_cast<int>(t.switches.size());
    t.lamp_ones.assign(t.lamps.size(), 0);
    // Six switches give at most 64 rows, so each row number fits a bit of lamp_ones; without
    // switches one row remains.
    for (int combination = 0; combination < (1 << n); ++combination) {
        // each row from the present state
        SlotTable value = g.logicobjectvalue;
        std::vector<double> memory;
        for (auto& p : parts) memory.push_back(p.memory);
        // With n = 3, combination 4 (binary 100) sets the first switch to 1 and the others to 0.
        for (int k = 0; k < n; ++k) value[t.switches[k]] = (combination >> (n - 1 - k)) & 1; // S1 the highest bit
        bool settled = false;
        for (int frame = 0; frame < max_frames && !settled; ++frame) {
            SlotTable before = value;
            auto memory_before = memory;
            run_frame(g, parts, value, memory);
            // Memory is compared too, since a change there can alter the next frame while the
            // values still look steady.
            settled = value == before && memory == memory_before;
        }
        for (std::size_t l = 0; l < t.lamps.size(); ++l)
            if (value[t.lamps[l]] == 1) t.lamp_ones[l] |= std::uint64_t{1} << combination;
        std::string row = digits(value, t.switches) + " | " + digits(value, t.lamps);
        if (!settled) {
            row += " ~";
            t.unsettled = true;
        }
        t.rows.push_back(row);
    }
    return t;
}

std::vector<Part> parts_of(engine::World& w) {
    std::vector<Part> out;
    // Elements without a valid slot are left out, so p.slot can index the tables unchecked.
    for (auto& e : w.elements())
        if (auto* o = dynamic_cast<const LogicObject*>(e.get()); o && !o->removed())
            if (int s = slot_index(o->selfindex)) out.push_back({&o->logic_kind(), s, o->memory});
    return out;
}

} // namespace logic
