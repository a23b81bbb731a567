/*
 * Turns the grid's codes into nodes, parts and groups. build_network first joins the lead ends
 * that touch, in a union-find over the cells' sides, then counts the leads in each set and numbers
 * as nodes the sets that parts use. Counts and numbers are kept on set roots, so every join must
 * come before them. A second union-find over the nodes gives the groups.
 */
#include "circuit/network.h"

#include <numeric>

namespace circuit {

namespace {

// The sides each wire shape 100..110 reaches: top, right, bottom, left.
constexpr bool wire_sides[11][4] = {
    {1, 0, 1, 0}, {0, 1, 0, 1}, {1, 0, 0, 1}, {1, 1, 0, 0}, {0, 0, 1, 1}, {0, 1, 1, 0},
    {1, 1, 0, 1}, {0, 1, 1, 1}, {1, 0, 1, 1}, {1, 1, 1, 0}, {1, 1, 1, 1},
};

bool horizontal(double code, const ComponentKind* kind) { return kind && code == kind->horizontal_code; }

struct Sets {
    std::vector<int> parent;
    explicit Sets(int n) : parent(n) { std::iota(parent.begin(), parent.end(), 0); }
    // Each step hangs i on its grandparent and moves there, which shortens the chain for later
    // searches.
    int find(int i) {
        while (parent[i] != i) i = parent[i] = parent[parent[i]];
        return i;
    }
    void join(int a, int b) { parent[find(a)] = find(b); }
};

// Four consecutive numbers a cell, so port(5, left) is 23; port(cells + 1, 0) is one past the last
// port and serves as the array size.
constexpr int port(int cell, int side) { return cell * 4 + side; }

int neighbour(int cell, int side) {
    switch (side) {
    case top:
        return above(cell);
    case right:
        return right_of(cell);
    case bottom:
        return below(cell);
    default:
        return left_of(cell);
    }
}

} // namespace

bool has_lead(double code, const ComponentKind* kind, int side) {
    if (code <= 0) return false;
    if (code >= 100 && code <= 110) return wire_sides[static_cast<int>(code) - 100][side];
    if (!kind) return false;
    // Any code of a part other than its horizontal one counts as vertical here.
    return horizontal(code, kind) ? side == left || side == right : side == top || side == bottom;
}

Network build_network(const Table& feld, const Table& widerstand,
                      const std::array<const ComponentKind*, cells + 1>& kinds) {
    Network n;
    Sets ports(port(cells + 1, 0));
    std::array<int, port(cells + 1, 0)> meets{};    // leads meeting at each port's set, counted on the roots
    std::array<bool, port(cells + 1, 0)> outside{}; // the lead meets a lead of another cell
    // The flag is set on the two ports, not on their set, so that one loose lead of a wire still
    // shows when its other leads are connected.
    auto meet = [&](int p, int q) {
        ports.join(p, q);
        outside[p] = outside[q] = true;
    };
    auto lead = [&](int c, int side) {
        if (c < 1 || c > cells) return false;
        bool wire = feld[c] >= 100 && feld[c] <= 110;
        return (wire || kinds[c]) && has_lead(feld[c], kinds[c], side);
    };

    for (int c = 1; c <= cells; ++c) {
        if (feld[c] >= 100 && feld[c] <= 110) { // a wire piece joins all the sides it reaches
            // The first side reached is the anchor for the rest: code 105 reaches right and
            // bottom, so first becomes 1 and bottom is joined to it.
            int first = -1;
            for (int s = 0; s < 4; ++s)
                if (lead(c, s)) {
                    if (first < 0)
                        first = s;
                    else
                        ports.join(port(c, first), port(c, s));
                }
        }
        // neighbours meet on the shared side where both have a lead there
        if (int r = right_of(c); r && lead(c, right) && lead(r, left)) meet(port(c, right), port(r, left));
        // Looking only right and down meets each neighbouring pair once.
        if (int d = below(c); d && lead(c, bottom) && lead(d, top)) meet(port(c, bottom), port(d, top));
        // the corner lead the editor draws from a vertical part's free end to a lead beside it
        if (kinds[c] && !horizontal(feld[c], kinds[c]) && feld[c] == kinds[c]->vertical_code) {
            for (int end : {top, bottom}) {
                int e = neighbour(c, end);
                // An occupied cell at this end rules out the corner lead, even if that cell has no
                // lead facing the part.
                if (e && feld[e] > 0) continue;
                for (int side : {left, right}) {
                    int beside = neighbour(c, side);
                    int facing = side == left ? right : left;
                    if (beside && lead(beside, facing)) meet(port(c, end), port(beside, facing));
                }
            }
        }
    }

    // a lead meets something when its set holds another lead
    for (int c = 1; c <= cells; ++c)
        for (int s = 0; s < 4; ++s)
            if (lead(c, s)) ++meets[ports.find(port(c, s))];

    std::vector<int> node_of(port(cells + 1, 0), -1);
    auto node = [&](int c, int s) {
        int root = ports.find(port(c, s));
        // Nodes are numbered at first use, and only parts ask for them; a set made of wires alone
        // keeps -1.
        if (node_of[root] < 0) node_of[root] = n.nodes++;
        return node_of[root];
    };
    for (auto& row : n.side_node) row.fill(-1);
    for (int c = 1; c <= cells; ++c) {
        const ComponentKind* k = kinds[c];
        if (!k || feld[c] <= 0 || feld[c] >= 100) continue;
        Part p;
        p.cell = c;
        p.row = k;
        p.value = widerstand[c];
        bool h = horizontal(feld[c], k);
        p.a_side = h ? left : top;
        p.b_side = h ? right : bottom;
        // For a reversed vertical part a becomes the bottom lead and b the top one, so a stays the
        // + or anode.
        if (p.row->reversed) std::swap(p.a_side, p.b_side);
        p.a = node(c, p.a_side);
        p.b = node(c, p.b_side);
        // The count includes the part's own lead, so 1 means that nothing else is there.
        p.open_end = meets[ports.find(port(c, p.a_side))] < 2 || meets[ports.find(port(c, p.b_side))] < 2;
        n.parts.push_back(p);
    }
    // each lead's node, for the wires' and the parts' drawing
    for (int c = 1; c <= cells; ++c)
        for (int s = 0; s < 4; ++s)
            if (lead(c, s)) {
                int root = ports.find(port(c, s));
                n.side_node[c][s] = node_of[root];
                bool wire = feld[c] >= 100;
                // Cells come in ascending order, so comparing with the last entry is enough to
                // list a wire with several loose leads once.
                if (wire && !outside[port(c, s)] && (n.open_wire_cells.empty() || n.open_wire_cells.back() != c))
                    n.open_wire_cells.push_back(c);
            }

    // groups: parts joined through shared nodes
    Sets nodes(n.nodes);
    // A part links its two nodes even when it is an open switch, so groups follow the wiring and
    // not the current.
    for (auto& p : n.parts) nodes.join(p.a, p.b);
    std::vector<int> group_of(n.nodes, -1);
    for (auto& p : n.parts) {
        int root = nodes.find(p.a);
        if (group_of[root] < 0) group_of[root] = n.groups++;
        p.group = group_of[root];
    }
    return n;
}

} // namespace circuit
