#include "circuit/solver.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <deque>
#include <numeric>

namespace circuit {

namespace {

// Shockley's diode with the conductance across it. Below -3 UT the reverse current goes smoothly to -Is (the usual
// circuit simulators' form, equal in value and slope at -3 UT), where the exponential has nothing left to say.
double diode_current(double v) {
    if (v >= -3 * diode_vt) return diode_is * (std::exp(v / diode_vt) - 1) + diode_gmin * v;
    double arg = 3 * diode_vt / (v * std::exp(1.0));
    return -diode_is * (1 + arg * arg * arg) + diode_gmin * v;
}
double diode_conductance(double v) {
    if (v >= -3 * diode_vt) return diode_is / diode_vt * std::exp(v / diode_vt) + diode_gmin;
    double arg = 3 * diode_vt / (v * std::exp(1.0));
    return diode_is * 3 * arg * arg * arg / v + diode_gmin;
}

// The junction voltage of the next Newton step, kept from running away where the exponential is steep.
double limit_junction(double v_new, double v_old) {
    static const double v_crit = diode_vt * std::log(diode_vt / (std::sqrt(2.0) * diode_is));
    if (v_new > v_crit && std::abs(v_new - v_old) > 2 * diode_vt) {
        if (v_old > 0) {
            double arg = 1 + (v_new - v_old) / diode_vt;
            return arg > 0 ? v_old + diode_vt * std::log(arg) : v_crit;
        }
        return diode_vt * std::log(v_new / diode_vt);
    }
    return v_new;
}

bool conducts_ideally(const Part& p) {
    switch (p.row->model) {
    case Model::fuse:
    case Model::switch_part:
        return p.closed;
    case Model::coil:
        return true;
    case Model::resistor:
        return p.value == 0;
    default:
        return false;
    }
}

// A part the solver takes for an ideal conductor: its leads become one node, and its current follows from the
// currents around it. Millions of Siemens in the matrix beside a diode's millionths would leave the voltages of
// weakly held nodes to rounding.
bool conductor(const Part& p, double dt) {
    switch (p.row->model) {
    case Model::fuse:
    case Model::switch_part:
        return p.closed;
    case Model::coil:
        return dt == 0 || p.value <= 0;
    case Model::resistor:
    case Model::lamp:
        return p.value <= r_on;
    default:
        return false;
    }
}

struct Layout {
    std::vector<int> index;  // of each node's voltage among the unknowns, -1 for a reference node
    std::vector<int> branch; // of each supply's current, -1 for other parts
    int size = 0;
};

Layout layout_of(const Network& n, double dt) {
    Layout l;
    auto reference = reference_nodes(n, dt);
    l.index.assign(n.nodes, -1);
    for (int node = 0; node < n.nodes; ++node)
        if (!reference[node]) l.index[node] = l.size++;
    for (auto& p : n.parts) l.branch.push_back(p.row->model == Model::supply ? l.size++ : -1);
    return l;
}

// One solve of the network as it stands, with the states left as they are; false when Newton did not settle.
bool solve_once(const Network& n, const Layout& l, const std::vector<bool>& live, double dt, double source_scale,
                std::vector<double>& junction, Eigen::VectorXd& x, int& iterations) {
    Eigen::MatrixXd a(l.size, l.size);
    Eigen::VectorXd z(l.size);
    const int max_iterations = 200;
    for (int it = 0; it < max_iterations; ++it) {
        ++iterations;
        a.setZero();
        z.setZero();
        // a conductance g from a to b with a current source s beside it: i(a to b) = g (Va - Vb) + s
        auto stamp = [&](const Part& p, double g, double s) {
            int ia = l.index[p.a], ib = l.index[p.b];
            if (ia >= 0) {
                a(ia, ia) += g;
                z(ia) -= s;
            }
            if (ib >= 0) {
                a(ib, ib) += g;
                z(ib) += s;
            }
            if (ia >= 0 && ib >= 0) {
                a(ia, ib) -= g;
                a(ib, ia) -= g;
            }
        };
        int d = 0;
        for (std::size_t i = 0; i < n.parts.size(); ++i) {
            auto& p = n.parts[i];
            if (conductor(p, dt)) continue;
            switch (p.row->model) {
            case Model::supply: {
                int m = l.branch[i], ia = l.index[p.a], ib = l.index[p.b];
                if (ia >= 0) a(ia, m) += 1, a(m, ia) += 1;
                if (ib >= 0) a(ib, m) -= 1, a(m, ib) -= 1;
                a(m, m) -= r_on;
                z(m) = p.value * source_scale;
                break;
            }
            case Model::resistor:
            case Model::lamp:
                stamp(p, 1 / std::max(p.value, r_on), 0);
                break;
            case Model::fuse:
            case Model::switch_part:
                if (p.closed) stamp(p, 1 / r_on, 0);
                break;
            case Model::diode: {
                // on no closed path it carries nothing but leakage: its conductance alone keeps the system linear
                // where only leakage would decide the voltages
                double v = junction[d++];
                double g = live[i] ? diode_conductance(v) : diode_gmin;
                stamp(p, g, live[i] ? diode_current(v) - g * v : 0);
                break;
            }
            case Model::capacitor:
                if (dt > 0 && p.value > 0) stamp(p, p.value / dt, -p.value / dt * p.state);
                break;
            case Model::coil:
                if (dt > 0 && p.value > 0)
                    stamp(p, dt / p.value, p.state);
                else
                    stamp(p, 1 / r_on, 0);
                break;
            }
        }
        x = a.partialPivLu().solve(z);
        if (!x.allFinite()) return false;
        if (junction.empty()) return true;

        bool settled = it > 0, close_enough = it > 0;
        d = 0;
        for (std::size_t i = 0; i < n.parts.size(); ++i) {
            auto& p = n.parts[i];
            if (p.row->model != Model::diode) continue;
            if (!live[i]) {
                ++d;
                continue;
            }
            double va = l.index[p.a] >= 0 ? x(l.index[p.a]) : 0, vb = l.index[p.b] >= 0 ? x(l.index[p.b]) : 0;
            double v = va - vb, old = junction[d];
            // settled when the linear model the step used gives the diode's own current at the new voltage (the
            // current test of circuit simulators): a node held by nothing but leakage may still move by rounding,
            // but no current that shows moves with it
            double linear = diode_current(old) + diode_conductance(old) * (v - old), own = diode_current(v);
            double miss = std::abs(own - linear), size = std::max(std::abs(own), std::abs(linear));
            if (miss > 1e-9 * size + 1e-15) settled = false;
            if (miss > 1e-6 * size + 1e-12) close_enough = false;
            junction[d++] = limit_junction(v, old);
        }
        if (settled) return true;
        // a network whose voltages rounding keeps moving (a node held by leakage alone, against conductors a
        // billion billion times stronger) is taken as it stands once no current that shows still moves
        if (close_enough && it + 1 == max_iterations) return true;
    }
    return false;
}

} // namespace

// Which parts lie on a closed path of parts that conduct: a part reached only through a lead that ends (an open end,
// an open switch, a blown fuse, a capacitor in the steady state) carries no current.
std::vector<bool> on_closed_path(const Network& n, double dt) {
    std::vector<bool> in(n.parts.size());
    std::vector<int> degree(n.nodes, 0);
    for (std::size_t i = 0; i < n.parts.size(); ++i) {
        auto& p = n.parts[i];
        in[i] = p.closed && !(p.row->model == Model::capacitor && dt == 0);
        if (in[i]) ++degree[p.a], ++degree[p.b];
    }
    for (bool again = true; again;) {
        again = false;
        for (std::size_t i = 0; i < n.parts.size(); ++i) {
            auto& p = n.parts[i];
            if (in[i] && p.a != p.b && (degree[p.a] < 2 || degree[p.b] < 2)) {
                in[i] = false;
                --degree[p.a];
                --degree[p.b];
                again = true;
            }
        }
    }
    return in;
}

namespace {

// The currents of the conductors, from what the other parts carry into each lead: within one joined node they
// share it as equal small resistances would (a tree of them by Kirchhoff's current law alone).
void conductor_currents(const Network& n, double dt, const std::vector<int>& of, int joined,
                        std::vector<double>& current) {
    std::vector<double> leaving(n.nodes, 0); // through the other parts
    for (std::size_t i = 0; i < n.parts.size(); ++i) {
        auto& p = n.parts[i];
        if (conductor(p, dt)) continue;
        leaving[p.a] += current[i];
        leaving[p.b] -= current[i];
    }
    for (int set = 0; set < joined; ++set) {
        std::vector<int> nodes, index(n.nodes, -1);
        for (int node = 0; node < n.nodes; ++node)
            if (of[node] == set) index[node] = static_cast<int>(nodes.size()), nodes.push_back(node);
        std::vector<std::size_t> edges;
        for (std::size_t i = 0; i < n.parts.size(); ++i)
            if (conductor(n.parts[i], dt) && of[n.parts[i].a] == set && n.parts[i].a != n.parts[i].b)
                edges.push_back(i);
        if (edges.empty()) continue;
        // potentials of the set's nodes with each conductor as a unit conductance, the first node held at 0
        const int k = static_cast<int>(nodes.size());
        Eigen::MatrixXd lap = Eigen::MatrixXd::Zero(k, k);
        Eigen::VectorXd in(k);
        for (int j = 0; j < k; ++j) in(j) = -leaving[nodes[j]];
        for (auto i : edges) {
            int a = index[n.parts[i].a], b = index[n.parts[i].b];
            lap(a, a) += 1, lap(b, b) += 1, lap(a, b) -= 1, lap(b, a) -= 1;
        }
        lap.row(0).setZero();
        lap(0, 0) = 1;
        in(0) = 0;
        Eigen::VectorXd phi = lap.partialPivLu().solve(in);
        for (auto i : edges) current[i] = phi(index[n.parts[i].a]) - phi(index[n.parts[i].b]);
    }
}

} // namespace

// One node of each set of nodes joined through parts that conduct (at rest a capacitor does not, nor an open switch
// or a blown fuse), the first in the order of the parts; a node no part touches counts as one too. Each set's
// voltages are taken against its own node, so none floats and none needs a path to a common ground.
std::vector<bool> reference_nodes(const Network& n, double dt) {
    std::vector<int> root(n.nodes);
    std::iota(root.begin(), root.end(), 0);
    auto find = [&](int i) {
        while (root[i] != i) i = root[i] = root[root[i]];
        return i;
    };
    for (auto& p : n.parts) {
        bool conducts = p.closed && (p.row->model != Model::capacitor || (dt > 0 && p.value > 0));
        if (conducts) root[find(p.a)] = find(p.b);
    }
    std::vector<bool> reference(n.nodes, false), seen(n.nodes, false), has(n.nodes, false);
    for (auto& p : n.parts)
        for (int node : {p.a, p.b}) {
            if (seen[node]) continue;
            seen[node] = true;
            if (!has[find(node)]) reference[node] = has[find(node)] = true;
        }
    for (int node = 0; node < n.nodes; ++node)
        if (!seen[node]) reference[node] = true;
    return reference;
}

Solution solve(Network& n, double dt) {
    Solution s;
    for (;;) {
        // the conductors' leads joined: the network the matrix sees
        std::vector<int> root(n.nodes);
        std::iota(root.begin(), root.end(), 0);
        auto find = [&](int i) {
            while (root[i] != i) i = root[i] = root[root[i]];
            return i;
        };
        for (auto& p : n.parts)
            if (conductor(p, dt)) root[find(p.a)] = find(p.b);
        Network r = n;
        std::vector<int> joined(n.nodes, -1), of(n.nodes);
        r.nodes = 0;
        for (int node = 0; node < n.nodes; ++node) {
            int top = find(node);
            if (joined[top] < 0) joined[top] = r.nodes++;
            of[node] = joined[top];
        }
        for (auto& p : r.parts) p.a = of[p.a], p.b = of[p.b];
        Layout l = layout_of(r, dt);

        std::vector<double> junction;
        for (auto& p : n.parts)
            if (p.row->model == Model::diode) junction.push_back(std::clamp(p.state, -1e3, 0.9));
        std::vector<double> start = junction;
        Eigen::VectorXd x;
        auto live = on_closed_path(n, dt);
        bool ok = solve_once(r, l, live, dt, 1, junction, x, s.iterations);
        // Raise the sources in steps when Newton does not settle at once, each step starting where the last ended.
        for (int k = 1; !ok && k <= 20; ++k) {
            junction = start;
            ok = true;
            for (int step = 1; step <= 10 * k && ok; ++step)
                ok = solve_once(r, l, live, dt, static_cast<double>(step) / (10 * k), junction, x, s.iterations);
        }
        s.converged = ok;
        if (!ok) x = Eigen::VectorXd::Zero(l.size);

        s.v.assign(n.nodes, 0);
        for (int node = 0; node < n.nodes; ++node)
            if (l.index[of[node]] >= 0) s.v[node] = x(l.index[of[node]]);
        s.current.assign(n.parts.size(), 0);
        s.voltage.assign(n.parts.size(), 0);
        for (std::size_t i = 0; i < n.parts.size(); ++i) {
            auto& p = n.parts[i];
            double u = s.v[p.a] - s.v[p.b], c = 0;
            if (conductor(p, dt)) continue;
            switch (p.row->model) {
            case Model::supply:
                c = x(l.branch[i]);
                break;
            case Model::resistor:
            case Model::lamp:
                c = u / p.value;
                break;
            case Model::fuse:
            case Model::switch_part:
                c = 0;
                break; // open
            case Model::diode:
                c = live[i] ? diode_current(u) : diode_gmin * u;
                break;
            case Model::capacitor:
                c = dt > 0 && p.value > 0 ? p.value / dt * (u - p.state) : 0;
                break;
            case Model::coil:
                c = p.state + dt / p.value * u;
                break;
            }
            s.voltage[i] = u;
            s.current[i] = c;
        }
        conductor_currents(n, dt, of, r.nodes, s.current);

        int worst = -1;
        double worst_ratio = 1;
        for (std::size_t i = 0; i < n.parts.size(); ++i) {
            auto& p = n.parts[i];
            double c = s.current[i];
            if (conductor(p, dt)) s.voltage[i] = 0;
            if (p.row->model == Model::fuse && p.closed && std::abs(c) > 1e-9 && std::abs(c) > p.value * worst_ratio) {
                worst = static_cast<int>(i);
                worst_ratio = p.value > 0 ? std::abs(c) / p.value : 1e300;
            }
        }
        if (worst < 0) {
            // what stands on no closed path carries nothing: the leakage of diodes is left out
            for (std::size_t i = 0; i < n.parts.size(); ++i) {
                if (live[i]) continue;
                s.current[i] = 0;
                auto m = n.parts[i].row->model;
                if (m == Model::resistor || m == Model::lamp || m == Model::coil) s.voltage[i] = 0;
            }
            break;
        }
        n.parts[worst].closed = false;
        s.blown.push_back(worst);
    }
    // the new states: capacitors keep their voltage, coils their current; diodes start from here next time
    for (std::size_t i = 0; i < n.parts.size(); ++i) {
        auto& p = n.parts[i];
        if (p.row->model == Model::diode) p.state = s.voltage[i];
        if (dt > 0 && p.row->model == Model::capacitor) p.state = s.voltage[i];
        if (p.row->model == Model::coil) p.state = s.current[i];
    }
    return s;
}

Solution advance(Network& n, double seconds) {
    Solution last;
    std::vector<int> blown;
    for (int k = 0; k < transient_substeps; ++k) {
        last = solve(n, seconds / transient_substeps);
        blown.insert(blown.end(), last.blown.begin(), last.blown.end());
    }
    last.blown = blown;
    return last;
}

namespace {

std::string cell_list(const std::vector<int>& cells, const char* one, const char* many) {
    std::string out = cells.size() == 1 ? one : many;
    for (std::size_t i = 0; i < cells.size() && i < 6; ++i) out += (i ? ", " : " ") + std::to_string(cells[i]);
    if (cells.size() > 6) out += ", \u2026";
    return out;
}

} // namespace

std::vector<Fault> find_faults(const Network& n, std::vector<bool>& hidden) {
    std::vector<Fault> faults;
    hidden.assign(n.parts.size(), false);
    std::vector<bool> bad_group(n.groups, false), has_supply(n.groups, false);
    for (auto& p : n.parts)
        if (p.row->model == Model::supply) has_supply[p.group] = true;

    // From one node to another through ideal conductors and, when asked, other supplies: the voltage of the
    // target against the start, or NaN where none joins them.
    auto reach = [&](std::size_t skip, int from, int to, bool through_supplies, int& supply_met) {
        std::vector<double> potential(n.nodes, NAN);
        std::vector<int> via(n.nodes, -1);
        std::deque<int> queue{from};
        potential[from] = 0;
        while (!queue.empty()) {
            int node = queue.front();
            queue.pop_front();
            for (std::size_t i = 0; i < n.parts.size(); ++i) {
                auto& p = n.parts[i];
                bool supply = p.row->model == Model::supply;
                if (i == skip || !(conducts_ideally(p) || (supply && through_supplies))) continue;
                double drop = supply ? p.value : 0;
                int other = -1;
                double pot = 0;
                if (p.a == node)
                    other = p.b, pot = potential[node] - drop;
                else if (p.b == node)
                    other = p.a, pot = potential[node] + drop;
                if (other < 0 || !std::isnan(potential[other])) continue;
                potential[other] = pot;
                via[other] = supply ? static_cast<int>(i) : via[node];
                queue.push_back(other);
            }
        }
        supply_met = via[to];
        return potential[to];
    };

    for (std::size_t i = 0; i < n.parts.size(); ++i) {
        auto& p = n.parts[i];
        if (p.row->model != Model::supply) continue;
        int met = -1;
        std::string name = std::string(p.row->english) + " in cell " + std::to_string(p.cell);
        std::string german = std::string(p.row->german) + " in Feld " + std::to_string(p.cell);
        if (p.a == p.b || !std::isnan(reach(i, p.a, p.b, false, met))) {
            faults.push_back(
                {Fault::Type::short_circuit, {p.cell}, "short circuit: " + name + "/Kurzschluss: " + german});
            bad_group[p.group] = true;
            continue;
        }
        double across = reach(i, p.a, p.b, true, met);
        if (!std::isnan(across) && met >= 0 && std::abs(-across - p.value) > 1e-9 * std::max(1.0, p.value)) {
            const int other = n.parts[met].cell;
            if (other < p.cell) continue; // said once, for the first of the two
            const std::string one = std::to_string(p.cell), two = std::to_string(other);
            faults.push_back({Fault::Type::parallel_supplies,
                              {p.cell, other},
                              "supplies of different values in parallel: cells " + one + " and " + two +
                                  "/verschiedene Spannungen parallel: Felder " + one + " und " + two});
            bad_group[p.group] = true;
        }
    }

    // groups with no supply: a loop, all 0, or a floating island
    for (int g = 0; g < n.groups; ++g) {
        if (has_supply[g]) continue;
        std::vector<int> cells, nodes;
        for (auto& p : n.parts)
            if (p.group == g) {
                cells.push_back(p.cell);
                for (int node : {p.a, p.b})
                    if (std::find(nodes.begin(), nodes.end(), node) == nodes.end()) nodes.push_back(node);
            }
        if (cells.size() >= nodes.size())
            faults.push_back({Fault::Type::no_supply_loop, cells,
                              cell_list(cells, "loop with no supply: cell", "loop with no supply: cells") + ", all 0/" +
                                  cell_list(cells, "Ring ohne Quelle: Feld", "Ring ohne Quelle: Felder") +
                                  ", alles 0"});
        else
            faults.push_back({Fault::Type::floating_island, cells,
                              cell_list(cells, "floating island: cell", "floating island: cells") +
                                  " joined to no supply/" + cell_list(cells, "lose Insel: Feld", "lose Insel: Felder") +
                                  " ohne Quelle"});
    }
    for (auto& p : n.parts)
        if (p.open_end && has_supply[p.group])
            faults.push_back({Fault::Type::open_end,
                              {p.cell},
                              std::string("open end: ") + p.row->english + " in cell " + std::to_string(p.cell) +
                                  ", no current/offenes Ende: " + p.row->german + " in Feld " + std::to_string(p.cell) +
                                  ", kein Strom"});
    for (std::size_t i = 0; i < n.parts.size(); ++i) hidden[i] = bad_group[n.parts[i].group];
    return faults;
}

} // namespace circuit
