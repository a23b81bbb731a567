/*
 * Explains a circuit: it takes the truth table, then decides for each lamp whether an expression
 * can be given. cone_of walks back through the wires from a slot and reports memory, loops and
 * switches outside the table. A lamp free of all three gets its minimal sum of products; the
 * others get a sentence in English and German saying why not. The circuit itself is only read.
 */
#include "logic/analysis.h"

#include <algorithm>
#include <functional>

namespace logic {

namespace {

// Slots count from 1, so 0 can mean no wire; NaN and values out of range also give 0.
int slot_index(double v) { return v >= 1 && v <= slots ? static_cast<int>(v) : 0; }

// The inputs a kind's rule reads: a one-input kind only the first (its tidy moves a second wire onto it).
std::vector<int> read_inputs(const Globals& g, const Part& p) {
    std::vector<int> out;
    if (!p.kind->rule) return out; // a switch reads nothing; a wire into it is recorded only
    if (int s = slot_index(g.logicobjectinput1[p.slot])) out.push_back(s);
    if (p.kind->pins != Pins::one)
        if (int s = slot_index(g.logicobjectinput2[p.slot])) out.push_back(s);
    return out;
}

struct Cone {
    bool memory = false, feedback = false, beyond = false;
};

// What the value of slot `from` depends on: a part with memory, a loop, a switch the table does not vary.
Cone cone_of(const Globals& g, const std::vector<Part>& parts, const std::vector<int>& switches, int from) {
    // One entry more than there are slots, so slot numbers index directly and entry 0 stays
    // unused.
    std::vector<int> part_at(slots + 1, -1);
    for (std::size_t i = 0; i < parts.size(); ++i) part_at[parts[i].slot] = static_cast<int>(i);
    std::vector<int> state(slots + 1, 0); // 0 unseen, 1 on the path, 2 done
    Cone c;
    std::function<void(int)> visit = [&](int s) {
        int i = part_at[s];
        // Such a slot adds nothing to the cone.
        if (i < 0) return; // a free slot reads 0
        state[s] = 1;
        auto& p = parts[static_cast<std::size_t>(i)];
        if (p.kind->memory) c.memory = true;
        if (!p.kind->rule && std::find(switches.begin(), switches.end(), s) == switches.end()) c.beyond = true;
        for (int in : read_inputs(g, p)) {
            // Meeting a slot still on the path closes a loop: if slot 3 reads 5 and 5 reads 3, the
            // walk from 3 comes back to a slot in state 1. A slot in state 2 was merely reached by
            // two routes, which is no feedback. Since finished slots are not visited again, the
            // recursion ends.
            if (state[in] == 1)
                c.feedback = true;
            else if (state[in] == 0)
                visit(in);
        }
        state[s] = 2;
    };
    visit(from);
    return c;
}

// Two pieces, the English one ending in a slash, so the line reads as both languages.
std::vector<std::string> sentence(const std::string& english, const std::string& german) {
    return {english + "/", german};
}

} // namespace

char name_letter(const Kind& k) {
    if (k.pins == Pins::source) return 'S';
    if (k.pins == Pins::lamp) return 'L';
    // The null test comes first because a std::string must not be built from a null pointer; other
    // kinds with memory get no letter.
    if (k.memory && std::string(k.memory) == "setzen") return 'Q';
    return 0;
}

Analysis analyse(const Globals& g, const std::vector<Part>& parts) {
    Analysis a;
    a.table = truth_table(g, parts);
    auto& t = a.table;
    for (std::size_t k = 0; k < t.switches.size(); ++k) a.switch_names.push_back("S" + std::to_string(k + 1));
    for (std::size_t k = 0; k < t.lamps.size(); ++k) a.lamp_names.push_back("L" + std::to_string(k + 1));
    // Looks at every part, not just the lamps, so a loop that feeds no lamp still marks the
    // circuit as stateful.
    for (auto& p : parts) {
        Cone c = cone_of(g, parts, t.switches, p.slot);
        if (c.memory || c.feedback) a.stateful = true;
    }
    const int n = static_cast<int>(t.switches.size());
    for (std::size_t l = 0; l < t.lamps.size(); ++l) {
        LampExplained e;
        e.name = a.lamp_names[l];
        Cone c = cone_of(g, parts, t.switches, t.lamps[l]);
        // Memory is tested before switches outside the table, so a lamp with both gets the memory
        // sentence.
        if (c.memory || c.feedback) {
            e.says = LampExplained::Says::memory;
            e.text = sentence(e.name + " depends on memory (" +
                                  std::string(c.memory ? "a flip-flop or an edge detector" : "a feedback loop") +
                                  "): no expression",
                              e.name + " hängt von einem Speicher ab (" +
                                  std::string(c.memory ? "Flipflop oder Flanke" : "Rückkopplung") + "): kein Term");
        } else if (c.beyond) {
            e.says = LampExplained::Says::beyond_switches;
            e.text = sentence(e.name + " depends on a switch after S6: no expression",
                              e.name + " hängt von einem Schalter nach S6 ab: kein Term");
        } else {
            e.f = {n, t.lamp_ones[l]};
            e.sum = minimal_sum(e.f);
            auto terms = product_texts(e.sum, n, a.switch_names);
            // With no products left the line becomes "L1 = 0".
            if (terms.empty()) terms = {"0"};
            // Terms S1 and S2 become the pieces "L1 = S1" and "∨ S2", so each piece carries its
            // own operator.
            for (std::size_t k = 0; k < terms.size(); ++k)
                e.text.push_back(k == 0 ? e.name + " = " + terms[k] : "∨ " + terms[k]);
        }
        a.lamps.push_back(std::move(e));
    }
    return a;
}

} // namespace logic
