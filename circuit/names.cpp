/*
 * Names each part by its kind's letter and a running number, and joins that name to the English
 * and German words. Both counts run in cell order, and learner_name numbers the whole grid to name
 * one cell.
 */
#include "circuit/names.h"

#include "circuit/parts.h"

namespace circuit {

Names learner_names(const std::array<const ComponentKind*, cells + 1>& kinds) {
    Names out;
    std::array<int, 26> counted{};
    for (int c = 1; c <= cells; ++c) {
        if (!kinds[c]) continue;
        std::string_view letter = kinds[c]->letter;
        // The counter belongs to the letter, not the kind: Supply on cell 2 and Supply2 on cell 5
        // become G1 and G2. The index needs a capital A to Z.
        out[c] = std::string(letter) + std::to_string(++counted[letter[0] - 'A']);
    }
    return out;
}

Names learner_names(const Network& n) {
    Names out;
    std::array<int, 26> counted{};
    for (auto& p : n.parts) {
        if (!p.row || p.cell < 1 || p.cell > cells) continue;
        std::string_view letter = p.row->letter;
        out[p.cell] = std::string(letter) + std::to_string(++counted[letter[0] - 'A']);
    }
    return out;
}

std::string learner_name(engine::World& w, int cell) {
    if (cell < 1 || cell > cells) return "";
    std::array<const ComponentKind*, cells + 1> kinds{};
    for (auto& e : w.elements())
        if (auto* p = dynamic_cast<const Component*>(e.get());
            p && !p->removed() && p->selffeld >= 1 && p->selffeld <= cells)
            kinds[p->selffeld] = &p->row();
    if (!kinds[cell]) return "";
    return learner_names(kinds)[cell];
}

std::string named_kind(const ComponentKind& kind, const std::string& name) {
    return std::string(kind.english) + " " + name + "/" + kind.german + " " + name;
}

} // namespace circuit
