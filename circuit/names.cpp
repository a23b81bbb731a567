#include "circuit/names.h"

#include "circuit/parts.h"

namespace circuit {

namespace {

struct NameRow {
    const char* kind;
    const char* letter;
    const char* english;
    const char* german;
};

// Both supplies are sources (G), both diodes D; the battery is "Battery/Batterie" as on the strip's card.
constexpr NameRow name_rows[] = {
    {"Supply", "G", "Battery", "Batterie"},
    {"Supply2", "G", "Source", "Quelle"},
    {"Widerstand", "R", "Resistor", "Widerstand"},
    {"capacitor", "C", "Capacitor", "Kondensator"},
    {"coil", "L", "Coil", "Spule"},
    {"diod1", "D", "Diode", "Diode"},
    {"diod2", "D", "Diode", "Diode"},
    {"switchob", "S", "Switch", "Schalter"},
    {"fuseob", "F", "Fuse", "Sicherung"},
    {"lamp", "E", "Lamp", "Lampe"},
};

const NameRow* row_of(std::string_view kind) {
    for (auto& r : name_rows)
        if (kind == r.kind) return &r;
    return nullptr;
}

} // namespace

std::string_view name_letter(std::string_view kind) {
    auto* r = row_of(kind);
    return r ? r->letter : "";
}

Names learner_names(const std::array<const ComponentKind*, cells + 1>& kinds) {
    Names out;
    std::array<int, 26> counted{};
    for (int c = 1; c <= cells; ++c) {
        if (!kinds[c]) continue;
        auto letter = name_letter(kinds[c]->kind);
        if (letter.empty()) continue;
        out[c] = std::string(letter) + std::to_string(++counted[letter[0] - 'A']);
    }
    return out;
}

Names learner_names(const Network& n) {
    Names out;
    std::array<int, 26> counted{};
    for (auto& p : n.parts) {
        auto letter = p.row && p.cell >= 1 && p.cell <= cells ? name_letter(p.row->kind) : std::string_view{};
        if (letter.empty()) continue;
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

std::string named_kind(std::string_view kind, const std::string& name) {
    auto* r = row_of(kind);
    if (!r) return name;
    return std::string(r->english) + " " + name + "/" + r->german + " " + name;
}

} // namespace circuit
