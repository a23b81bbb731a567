// What the working says of the learner's circuit: the truth table, each lamp's minimal expression, and the names the
// parts carry with the working shown (S1, L1, Q1). Worked out on a copy, once for each change of the circuit.
#pragma once

#include <string>
#include <vector>

#include "logic/elements.h"
#include "logic/expression.h"
#include "logic/globals.h"
#include "logic/truth_table.h"

namespace logic {

struct LampExplained {
    enum class Says { expression, memory, beyond_switches };
    std::string name; // "L1"
    Says says = Says::expression;
    Function f;                    // over the table's switches, S1 the highest bit
    std::vector<Product> sum;      // its minimal sum of products
    std::vector<std::string> text; // pieces of its line: "L1 = S1 ∧ ¬S2", "∨ S3"; or the sentence in its place
};

struct Analysis {
    TruthTable table;
    std::vector<std::string> switch_names, lamp_names; // of the table's switches and lamps
    std::vector<LampExplained> lamps;
    bool stateful = false; // memory or feedback somewhere: the rows depend on the present state
};

Analysis analyse(const Globals& g, const std::vector<Part>& parts);

// The letter of a kind's name with the working shown: 'S' a switch, 'L' a lamp, 'Q' a flip-flop; 0 for the rest.
char name_letter(const Kind& k);

} // namespace logic
