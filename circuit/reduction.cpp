/*
 * Writes out, as lines of text, how the resistance seen by the first supply is worked out from a
 * network that is already solved. Parts that conduct without resistance merge their nodes, and
 * resistors and lamps become edges between the merged nodes. The edges are then dropped or joined
 * until one is left between the supply's terminals. That edge carries a tree of terms, which is
 * read upwards for the total and downwards for each part's voltage and current. Where the edges do
 * not come down to one, the solver's own current supplies the totals.
 */
#include "circuit/reduction.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>

#include "circuit/measure.h"

namespace circuit {

namespace {

// A resistance of the network: one part, or parts in series or side by side.
struct Term {
    enum class Kind { part, series, parallel } kind = Kind::part;
    // set for a single part only; a group is named by its formula
    std::string name;
    double ohms = 0;
    // empty for a single part; a group never holds a group of its own kind, see joined
    std::vector<std::shared_ptr<Term>> parts;
};
using TermPtr = std::shared_ptr<Term>;

// Members of a group of the same kind are taken over one by one: R1 + R2 joined with R3 becomes
// one sum of three, so the formula needs no inner brackets and the value is reckoned in one line.
// The order of a and b is the order in print.
TermPtr joined(Term::Kind kind, TermPtr a, TermPtr b) {
    auto t = std::make_shared<Term>();
    t->kind = kind;
    for (auto& x : {a, b}) {
        if (x->kind == kind)
            t->parts.insert(t->parts.end(), x->parts.begin(), x->parts.end());
        else
            t->parts.push_back(x);
    }
    if (kind == Term::Kind::series) {
        for (auto& x : t->parts) t->ohms += x->ohms;
    } else {
        // conductances add; parts of r_on or less never become terms, which keeps zero out of the
        // division
        double g = 0;
        for (auto& x : t->parts) g += 1 / x->ohms;
        t->ohms = 1 / g;
    }
    return t;
}

// "R1 + R2 || R3": || binds before +, as it is written in class; a sum side by side stands in brackets.
std::string formula(const Term& t, bool in_parallel = false) {
    if (t.kind == Term::Kind::part) return t.name;
    std::string out;
    const char* sign = t.kind == Term::Kind::series ? " + " : " || ";
    for (std::size_t i = 0; i < t.parts.size(); ++i)
        out += (i ? sign : "") + formula(*t.parts[i], t.kind == Term::Kind::parallel);
    return t.kind == Term::Kind::series && in_parallel ? "(" + out + ")" : out;
}

std::string number(double v) { return reading_text(v); }
std::string ohms(double v) { return reading_text(v) + " Ohm"; }
std::string volts(double v) { return reading_text(v) + " Volt"; }
std::string amperes(double v) { return reading_text(v) + " Ampere"; }

// How a group's value is reckoned: "10 + 20 = 30 Ohm", "10 x 10 / (10 + 10) = 5 Ohm", "1 / (1/10 + ...) = ...".
std::string reckoned(const Term& t) {
    // Expects a group: a single part has no members to reckon with, so the callers sort it out
    // first.
    std::string out;
    if (t.kind == Term::Kind::series) {
        for (std::size_t i = 0; i < t.parts.size(); ++i) out += (i ? " + " : "") + number(t.parts[i]->ohms);
    } else if (t.parts.size() == 2) {
        auto a = number(t.parts[0]->ohms), b = number(t.parts[1]->ohms);
        out = a + " x " + b + " / (" + a + " + " + b + ")";
    } else {
        out = "1 / (";
        for (std::size_t i = 0; i < t.parts.size(); ++i) out += (i ? " + 1/" : "1/") + number(t.parts[i]->ohms);
        out += ")";
    }
    return out + " = " + ohms(t.ohms);
}

// The groups inside the total, innermost first, each reckoned on its own line.
void group_lines(const Term& t, bool root, std::vector<std::string>& out) {
    if (t.kind == Term::Kind::part) return;
    // members first, so that each line uses only values already worked out; the root is left to
    // the R_total line
    for (auto& p : t.parts) group_lines(*p, false, out);
    if (!root) out.push_back(formula(t) + " = " + reckoned(t));
}

// Back from the total to each part: a series group shares its current, a parallel one its voltage.
void back_lines(const Term& t, double u, double i, std::vector<std::string>& out) {
    // u and i belong to the group t. With 12 Volt across 10 + 20 || 20 the total is 20 Ohm and i
    // is 0.6: the first part gets 6 Volt, the pair 0.6 x 10 = 6 Volt, and within the pair each
    // part carries 6 / 20 = 0.3 Ampere.
    for (auto& p : t.parts) {
        double pu = t.kind == Term::Kind::series ? i * p->ohms : u;
        double pi = t.kind == Term::Kind::series ? i : u / p->ohms;
        std::string who = p->kind == Term::Kind::part ? p->name : formula(*p);
        if (t.kind == Term::Kind::series)
            out.push_back(who + ": U = I x R = " + amperes(pi) + " x " + ohms(p->ohms) + " = " + volts(pu));
        else
            out.push_back(who + ": I = U / R = " + volts(pu) + " / " + ohms(p->ohms) + " = " + amperes(pi));
        if (p->kind != Term::Kind::part) back_lines(*p, pu, pi, out);
    }
}

// The node that stands for all nodes merged with x; the path is shortened on the way.
int find(std::vector<int>& up, int x) {
    while (up[x] != x) x = up[x] = up[up[x]];
    return x;
}

} // namespace

CircuitWorking circuit_working(const Network& n, const Solution& s, const Names& names) {
    CircuitWorking w;
    std::size_t supply = n.parts.size();
    for (std::size_t i = 0; i < n.parts.size() && supply == n.parts.size(); ++i)
        if (n.parts[i].row->model == Model::supply) supply = i;
    // the currents are read by part index, so a solution of another size gives no lines at all
    if (supply == n.parts.size() || s.current.size() != n.parts.size()) return w;
    const Part& g = n.parts[supply];
    const std::string& gname = names[g.cell];
    // the solver counts a current from a to b, which is negative in a supply that delivers
    const double u = g.value, i_total = std::abs(s.current[supply]);

    // what keeps it from reducing: another supply, a diode, a bridge
    std::string why_en, why_de;
    std::vector<int> up(static_cast<std::size_t>(std::max(n.nodes, 1)));
    std::iota(up.begin(), up.end(), 0);
    struct Edge {
        int a, b;
        TermPtr term;
    };
    std::vector<Edge> edges;
    for (std::size_t k = 0; k < n.parts.size(); ++k) {
        auto& p = n.parts[k];
        // the supply itself stays out, since the resistance is sought between its terminals
        if (k == supply || p.group != g.group || p.a < 0 || p.b < 0) continue;
        switch (p.row->model) {
        case Model::supply:
            // overwrites a diode found earlier, while a diode never overwrites this, so the reason
            // does not depend on the order of the parts
            why_en = "two supplies", why_de = "zwei Quellen";
            break;
        case Model::diode:
            if (why_en.empty()) why_en = "a diode", why_de = "eine Diode";
            break;
        case Model::capacitor: // open at rest
            break;
        case Model::fuse:
        case Model::switch_part:
            // an open one adds neither a merge nor an edge, which leaves its path broken
            if (p.closed) up[find(up, p.a)] = find(up, p.b);
            break;
        case Model::coil: // conducts at rest
            up[find(up, p.a)] = find(up, p.b);
            break;
        case Model::resistor:
        case Model::lamp:
            if (p.value <= r_on) {
                up[find(up, p.a)] = find(up, p.b);
            } else {
                auto t = std::make_shared<Term>();
                t->name = names[p.cell];
                t->ohms = p.value;
                edges.push_back({p.a, p.b, t});
            }
            break;
        }
    }
    // two different negatives, so that two unconnected terminals do not pass for a short circuit
    const int ta = g.a >= 0 ? find(up, g.a) : -1, tb = g.b >= 0 ? find(up, g.b) : -2;
    // only now, as a part late in the list may still merge the nodes of an earlier edge
    for (auto& e : edges) e.a = find(up, e.a), e.b = find(up, e.b);

    if (why_en.empty() && ta != tb) {
        // a learner's steps: drop what carries nothing, join what stands side by side, then what stands in a row
        for (bool changed = true; changed;) {
            // One change per pass, because each makes the degrees and indices stale; each also
            // removes an edge, so the loop ends. For 10 + 20 || 20 the first pass joins the pair
            // to 10 Ohm, the second the row to 20 Ohm, and the third finds nothing.
            changed = false;
            std::vector<int> degree(up.size(), 0);
            for (auto& e : edges) ++degree[e.a], ++degree[e.b];
            for (std::size_t k = 0; k < edges.size() && !changed; ++k) {
                auto& e = edges[k];
                bool dead_end =
                    (e.a != ta && e.a != tb && degree[e.a] == 1) || (e.b != ta && e.b != tb && degree[e.b] == 1);
                // both ends on one node means the part is bridged by a conductor and has no
                // voltage across it
                if (e.a == e.b || dead_end) {
                    edges.erase(edges.begin() + static_cast<long>(k));
                    changed = true;
                }
            }
            for (std::size_t k = 0; k < edges.size() && !changed; ++k)
                for (std::size_t m = k + 1; m < edges.size() && !changed; ++m)
                    if (std::minmax(edges[k].a, edges[k].b) == std::minmax(edges[m].a, edges[m].b)) {
                        edges[k].term = joined(Term::Kind::parallel, edges[k].term, edges[m].term);
                        edges.erase(edges.begin() + static_cast<long>(m));
                        changed = true;
                    }
            for (int node = 0; node < static_cast<int>(up.size()) && !changed; ++node) {
                // at a terminal the supply's current joins in, so two edges meeting there need not
                // carry the same current
                if (node == ta || node == tb || degree[node] != 2) continue;
                std::vector<std::size_t> at;
                for (std::size_t k = 0; k < edges.size(); ++k)
                    if (edges[k].a == node || edges[k].b == node) at.push_back(k);
                if (at.size() != 2) continue;
                auto& e1 = edges[at[0]];
                auto& e2 = edges[at[1]];
                int far1 = e1.a == node ? e1.b : e1.a, far2 = e2.a == node ? e2.b : e2.a;
                // in the order the current meets them, from the + terminal
                bool first_is_first = far1 == ta || far2 == tb;
                // the order only changes how the formula reads, not the sum
                e1.term = first_is_first ? joined(Term::Kind::series, e1.term, e2.term)
                                         : joined(Term::Kind::series, e2.term, e1.term);
                e1.a = far1;
                e1.b = far2;
                // at[1] is the larger index, so erasing it leaves e1 in its place
                edges.erase(edges.begin() + static_cast<long>(at[1]));
                changed = true;
            }
        }
        if (edges.size() == 1 && std::minmax(edges[0].a, edges[0].b) == std::minmax(ta, tb)) {
            const Term& root = *edges[0].term;
            w.reduced = true;
            w.total = root.ohms;
            group_lines(root, true, w.lines);
            std::string values;
            if (root.kind == Term::Kind::part)
                values = ohms(root.ohms);
            else
                values = reckoned(root);
            w.lines.push_back("R_total = " + formula(root) + " = " + values);
            // from the reduced resistance, not the solver's current, so that the printed division
            // holds
            const double i = u / root.ohms;
            w.lines.push_back("I = U / R_total = " + volts(u) + " / " + ohms(root.ohms) + " = " + amperes(i));
            if (root.kind != Term::Kind::part) back_lines(root, u, i, w.lines);
            return w;
        }
        // every edge was a dead end or bridged, as when an open switch interrupts the only loop
        if (edges.empty()) {
            w.lines.push_back(gname + ": no closed path, no current/kein geschlossener Weg, kein Strom");
            return w;
        }
        why_en = "a bridge", why_de = "eine Br\u00fccke";
    }
    if (ta == tb) return w; // a short circuit: its fault line says so
    w.lines.push_back("not series-parallel (" + why_en + "): solved as a whole/keine Reihen-Parallel-Schaltung (" +
                      why_de + "): als Ganzes gel\u00f6st");
    std::string totals = gname + ": I = " + amperes(i_total);
    // without current there is no quotient, and the total stays 0
    if (i_total > 0) {
        w.total = u / i_total;
        totals += ", U / I = " + volts(u) + " / " + amperes(i_total) + " = " + ohms(w.total);
    }
    w.lines.push_back(totals);
    return w;
}

} // namespace circuit
