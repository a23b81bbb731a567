// The circuit editor's solver against a real circuit simulator: each grid is written as a netlist for ngspice with
// the same models, run in batch mode, and every node voltage and part current must agree.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <unistd.h>

#include "circuit/solver.h"
#include "circuit_grid.h"

namespace {

using circuit::Model;

std::string number(double v) {
    std::ostringstream o;
    o.precision(17);
    o << v;
    return o.str();
}

struct Netlist {
    std::string text;
    std::vector<std::string> node_names; // "0" for a reference node
};

// Whether the solver takes the part for a conductor of r_on.
bool conductor(const circuit::Part& p, bool transient) {
    switch (p.row->model) {
    case Model::resistor:
        return p.value <= circuit::r_on;
    case Model::fuse:
    case Model::switch_part:
        return p.closed;
    case Model::coil:
        return !transient || p.value <= 0;
    default:
        return false;
    }
}

// Whether supplies and conductors close a loop among themselves: ngspice's ideal ones cannot share its current.
bool ideal_loop(const circuit::Network& n) {
    std::vector<int> parent(n.nodes);
    for (int i = 0; i < n.nodes; ++i) parent[i] = i;
    auto find = [&](int i) {
        while (parent[i] != i) i = parent[i] = parent[parent[i]];
        return i;
    };
    for (auto& p : n.parts) {
        if (p.row->model != Model::supply && !conductor(p, false)) continue;
        int a = find(p.a), b = find(p.b);
        if (a == b) return true;
        parent[a] = b;
    }
    return false;
}

// The network in ngspice's words: the same models part for part, but supplies and conductors
// ideal (ngspice does not settle on some networks with a micro-ohm in them; the comparison allows for the
// difference). The currents of conductors are those of their 0 V sources. dt > 0 writes capacitors and
// coils for a transient from rest; else the steady state, coils as the solver's conductors.
Netlist netlist(const circuit::Network& n, bool transient) {
    Netlist out;
    auto reference = circuit::reference_nodes(n, 0);
    for (int node = 0; node < n.nodes; ++node)
        out.node_names.push_back(reference[node] ? "0" : "n" + std::to_string(node));
    std::ostringstream o;
    o << "grid\n.model dsi D(IS=" << number(circuit::diode_is) << ")\n";
    for (std::size_t i = 0; i < n.parts.size(); ++i) {
        auto& p = n.parts[i];
        const std::string a = out.node_names[p.a], b = out.node_names[p.b], id = std::to_string(i);
        switch (p.row->model) {
        case Model::supply:
            o << "v" << id << ' ' << a << ' ' << b << " dc " << number(p.value) << '\n';
            break;
        case Model::resistor:
        case Model::lamp:
            if (conductor(p, transient))
                o << "vc" << id << ' ' << a << ' ' << b << " dc 0\n";
            else
                o << "r" << id << ' ' << a << ' ' << b << ' ' << number(p.value) << '\n';
            break;
        case Model::fuse:
        case Model::switch_part:
            if (p.closed) o << "vc" << id << ' ' << a << ' ' << b << " dc 0\n";
            break;
        case Model::diode:
            o << "d" << id << ' ' << a << ' ' << b << " dsi\n";
            break;
        case Model::capacitor: // open in the steady state: left out, so that no start-up of ngspice's charges it
            if (transient && p.value > 0) o << "c" << id << ' ' << a << ' ' << b << ' ' << number(p.value) << '\n';
            break;
        case Model::coil:
            if (transient && p.value > 0)
                o << "l" << id << ' ' << a << ' ' << b << ' ' << number(p.value) << '\n';
            else
                o << "vc" << id << ' ' << a << ' ' << b << " dc 0\n";
            break;
        }
    }
    out.text = o.str();
    return out;
}

std::filesystem::path scratch() {
    auto dir = std::filesystem::temp_directory_path() / ("eetoolbox_spice_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

std::string run_ngspice(const std::string& deck) {
    auto dir = scratch();
    auto cir = dir / "grid.cir", log = dir / "grid.log";
    std::ofstream(cir) << deck;
    std::string command = "ngspice -b " + cir.string() + " > " + log.string() + " 2>&1";
    // in batch mode with a control block ngspice ends with 1 even when it ran; its output tells
    (void)std::system(command.c_str());
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// "name = value" lines of a print in the operating point.
std::map<std::string, double> printed(const std::string& log) {
    std::map<std::string, double> values;
    std::istringstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        auto eq = line.find(" = ");
        if (eq == std::string::npos) continue;
        std::string name = line.substr(0, eq);
        try {
            values[name] = std::stod(line.substr(eq + 3));
        } catch (...) {
        }
    }
    return values;
}

// The current of part i from ngspice's node voltages, or its own current where the part is a source or a diode.
double spice_current(const circuit::Network& n, std::size_t i, const Netlist& nl, std::map<std::string, double>& v) {
    auto& p = n.parts[i];
    auto volt = [&](int node) { return nl.node_names[node] == "0" ? 0.0 : v["v(" + nl.node_names[node] + ")"]; };
    double u = volt(p.a) - volt(p.b);
    switch (p.row->model) {
    case Model::supply:
        return v["i(v" + std::to_string(i) + ")"];
    case Model::diode:
        return v["@d" + std::to_string(i) + "[id]"];
    case Model::resistor:
    case Model::lamp:
    case Model::fuse:
    case Model::switch_part:
    case Model::coil:
        if (conductor(p, false)) return v["i(vc" + std::to_string(i) + ")"];
        return p.row->model == Model::resistor || p.row->model == Model::lamp ? u / p.value : 0;
    case Model::capacitor:
        return 0;
    }
    return 0;
}

// The steady state of the grid's network by the solver and by ngspice; every node voltage and part current agree
// within 1e-6 of the larger, with a floor of 1e-7 of the circuit's largest voltage or current for what only
// leakages decide, and allowing for what the solver's micro-ohm supplies drop and the diodes' gmin leaks.
// The nodes tied to their reference through conductances of at least 1 nS (supplies and conductors count as
// ties, a diode by its conductance where it stands). A node held by nothing but the leakage of
// diodes has a voltage that rounding decides, in both programs.
std::vector<bool> held_nodes(const circuit::Network& n, const circuit::Solution& s) {
    std::vector<int> parent(n.nodes);
    for (int i = 0; i < n.nodes; ++i) parent[i] = i;
    auto find = [&](int i) {
        while (parent[i] != i) i = parent[i] = parent[parent[i]];
        return i;
    };
    auto live = circuit::on_closed_path(n, 0);
    for (std::size_t i = 0; i < n.parts.size(); ++i) {
        auto& p = n.parts[i];
        bool tie = false;
        switch (p.row->model) {
        case Model::supply:
            tie = true;
            break;
        case Model::resistor:
        case Model::lamp:
            tie = p.value <= 1e9;
            break;
        case Model::fuse:
        case Model::switch_part:
            tie = p.closed;
            break;
        case Model::coil:
            tie = true;
            break;
        case Model::diode:
            tie = live[i] && s.voltage[i] > 0.21;
            break; // else its leakage alone
        case Model::capacitor:
            break;
        }
        if (tie) parent[find(p.a)] = find(p.b);
    }
    auto reference = circuit::reference_nodes(n, 0);
    std::vector<bool> held(n.nodes, false);
    for (int node = 0; node < n.nodes; ++node)
        for (int r = 0; r < n.nodes && !held[node]; ++r) held[node] = reference[r] && find(r) == find(node);
    return held;
}

// Returns false for a network ngspice cannot solve with ideal supplies: a supply shorted or two unequal ones in
// parallel (the editor names those and shows no numbers for them).
bool expect_same_steady_state(circuit::Network n, const std::string& what) {
    SCOPED_TRACE(what);
    auto s = circuit::solve(n, 0); // fuses over their rating blow here; ngspice is given the network after that
    EXPECT_TRUE(s.converged);
    for (double x : s.v) EXPECT_TRUE(std::isfinite(x));
    std::vector<bool> hidden;
    for (auto& f : circuit::find_faults(n, hidden))
        if (f.type == circuit::Fault::Type::short_circuit || f.type == circuit::Fault::Type::parallel_supplies)
            return false;
    if (ideal_loop(n)) return false;
    auto nl = netlist(n, false);
    std::ostringstream deck;
    deck << nl.text << ".options reltol=1e-9 abstol=1e-14 vntol=1e-11\n.control\nset numdgt=13\nop\nprint";
    bool any = false;
    for (int node = 0; node < n.nodes; ++node)
        if (nl.node_names[node] != "0") deck << " v(" << nl.node_names[node] << ")", any = true;
    for (std::size_t i = 0; i < n.parts.size(); ++i) {
        auto m = n.parts[i].row->model;
        if (m == Model::supply) deck << " i(v" << i << ")", any = true;
        if (conductor(n.parts[i], false)) deck << " i(vc" << i << ")", any = true;
        if (m == Model::diode) deck << " @d" << i << "[id]", any = true;
    }
    if (!any) return true; // nothing but reference nodes: nothing to compare
    deck << "\n.endc\n.end\n";
    auto log = run_ngspice(deck.str());
    if (log.find("DC solution failed") != std::string::npos) return false; // ngspice did not settle: nothing to compare
    auto v = printed(log);

    // what the supplies' inside resistance drops, at most
    double inside = 0;
    for (std::size_t i = 0; i < n.parts.size(); ++i)
        if (n.parts[i].row->model == Model::supply || conductor(n.parts[i], false))
            inside += circuit::r_on * std::abs(s.current[i]);
    double vmax = 0;
    for (double x : s.v) vmax = std::max(vmax, std::abs(x));
    double imax = 0;
    for (double x : s.current) imax = std::max(imax, std::abs(x));
    const double leakage = 2 * n.nodes * circuit::diode_gmin * vmax;
    // and what it changes in a current, against the smallest resistance it drives
    double rmin = 1e300;
    for (auto& p : n.parts)
        if ((p.row->model == Model::resistor || p.row->model == Model::lamp) && p.value > circuit::r_on)
            rmin = std::min(rmin, p.value);
    const double slack = 2 * circuit::r_on / rmin;
    auto close = [&](double mine, double theirs, double floor) {
        return std::abs(mine - theirs) <= (1e-6 + slack) * std::max(std::abs(mine), std::abs(theirs)) + floor;
    };
    auto held = held_nodes(n, s);
    for (int node = 0; node < n.nodes; ++node) {
        if (nl.node_names[node] == "0" || !held[node]) continue;
        auto it = v.find("v(" + nl.node_names[node] + ")");
        if (it == v.end()) {
            ADD_FAILURE() << log << deck.str();
            return true;
        }
        EXPECT_TRUE(close(s.v[node], it->second, 1e-9 + 1e-7 * vmax + inside))
            << "node " << node << ": " << s.v[node] << " against " << it->second << "\n"
            << deck.str();
    }
    for (std::size_t i = 0; i < n.parts.size(); ++i) {
        double theirs = spice_current(n, i, nl, v);
        // what stands on no closed path the solver gives as 0; ngspice finds the diodes' leakage there
        EXPECT_TRUE(close(s.current[i], theirs, 1e-12 + 1e-7 * imax + leakage))
            << "part in cell " << n.parts[i].cell << ": " << s.current[i] << " against " << theirs << "\n"
            << deck.str();
    }
    return true;
}

struct Case {
    const char* what;
    std::vector<std::string> rows;
    std::map<int, double> values;
};

// clang-format off
const std::vector<Case> table = {
    {"series: battery, resistor, lamp",
     {"BRW......",
      "W.H......",
      "WWW......"}, {}},
    {"parallel branches through T pieces",
     {"BRWWW....",
      "W.R.R....",
      "WWWWW...."}, {{12, 47}, {14, 220}}},
    {"a mesh: two resistors in series beside a third, between two others",
     {"WRWRW....",
      "B.R.W....",
      "WRWRW...."}, {{2, 100}, {4, 220}, {12, 330}, {20, 470}, {22, 150}}},
    {"diode forward",
     {"BRW......",
      "W.D......",
      "WWW......"}, {}},
    {"diode backward",
     {"BRW......",
      "W.d......",
      "WWW......"}, {}},
    {"fuse below its rating",
     {"BRW......",
      "W.F......",
      "WWW......"}, {{12, 10}}},
    {"fuse above its rating",
     {"BRW......",
      "W.F......",
      "WWW......"}, {{12, 0.5}}},
    {"two supplies, diodes both ways, a lamp in a second loop",
     {"BRWDW....",
      "W.H.Q....",
      "WWWdW...."}, {{14, 5}}},
};
// clang-format on

TEST(Spice, SteadyStatesOfATableOfCircuitsAgree) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "no ngspice inside the browser build";
#endif
    for (auto& c : table) {
        test::Harness h;
        test::place_grid(h, c.rows, c.values);
        EXPECT_TRUE(expect_same_steady_state(test::network_of(h), c.what));
    }
}

// Capacitor and coil from rest, stepped a frame at a time, against ngspice's transient: within 1 % of the largest
// value of each waveform on every sample.
TEST(Spice, TransientsOfACapacitorAndACoilAgree) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "no ngspice inside the browser build";
#endif
    const std::vector<Case> transients = {
        {"1 F behind 10 Ohm", {"BRW......", "W.C......", "WWW......"}, {}},
        {"10 H behind 10 Ohm", {"BRW......", "W.L......", "WWW......"}, {}},
        {"a capacitor beside a resistor behind a coil", {"BLWWW....", "W.C.R....", "WWWWW...."}, {{2, 2}, {14, 47}}},
    };
    const int steps = 180; // 3 seconds
    for (auto& c : transients) {
        SCOPED_TRACE(c.what);
        test::Harness h;
        test::place_grid(h, c.rows, c.values);
        auto n = test::network_of(h);
        auto nl = netlist(n, true);
        std::vector<std::vector<double>> mine; // per step: the node voltages, then each supply's current
        std::vector<std::string> names;
        for (int node = 0; node < n.nodes; ++node)
            if (nl.node_names[node] != "0") names.push_back("v(" + nl.node_names[node] + ")");
        for (std::size_t i = 0; i < n.parts.size(); ++i)
            if (n.parts[i].row->model == Model::supply) names.push_back("i(v" + std::to_string(i) + ")");
        for (int k = 0; k < steps; ++k) {
            auto s = circuit::advance(n, circuit::frame_seconds);
            std::vector<double> row;
            for (int node = 0; node < n.nodes; ++node)
                if (nl.node_names[node] != "0") row.push_back(s.v[node]);
            for (std::size_t i = 0; i < n.parts.size(); ++i)
                if (n.parts[i].row->model == Model::supply) row.push_back(s.current[i]);
            mine.push_back(row);
        }
        auto data = scratch() / "tran.out";
        std::ostringstream deck;
        deck << nl.text << ".options interp\n.control\nset wr_singlescale\nset numdgt=12\ntran "
             << number(circuit::frame_seconds) << ' ' << number(steps * circuit::frame_seconds)
             << " 0 1e-3 uic\nwrdata " << data.string();
        for (auto& name : names) deck << ' ' << name;
        deck << "\n.endc\n.end\n";
        run_ngspice(deck.str());
        std::ifstream in(data);
        std::vector<std::vector<double>> theirs;
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            double t;
            std::vector<double> row;
            fields >> t;
            for (double v; fields >> v;) row.push_back(v);
            if (row.size() == names.size()) theirs.push_back(row);
        }
        ASSERT_GE(theirs.size(), static_cast<std::size_t>(steps - 1));
        for (std::size_t col = 0; col < names.size(); ++col) {
            double peak = 0;
            for (auto& row : theirs) peak = std::max(peak, std::abs(row[col]));
            // ngspice's rows start one step in, at t = 1/60
            for (std::size_t k = 0; k < theirs.size() && k < mine.size(); ++k)
                EXPECT_NEAR(mine[k][col], theirs[k][col], 0.01 * peak + 1e-12) << names[col] << " at step " << k + 1;
        }
    }
}

// A few hundred random grids of every kind of part, the wire pieces taking their shapes: whatever was drawn, the
// solver settles and agrees with ngspice.
TEST(Spice, RandomGridsAgree) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "no ngspice inside the browser build";
#endif
    std::mt19937 random(20261225);
    const std::string letters = "BQRRRCLFSHDdWWWWWW";
    int compared = 0;
    for (int round = 0; round < 300; ++round) {
        std::vector<std::string> rows(circuit::rows, std::string(circuit::columns, '.'));
        std::map<int, double> values;
        for (int cell = 1; cell <= circuit::cells; ++cell) {
            if (random() % 100 < 40) continue;
            char letter = letters[random() % letters.size()];
            rows[(cell - 1) / circuit::columns][(cell - 1) % circuit::columns] = letter;
            // values over many decades, now and then 0
            std::uniform_real_distribution<double> decade(-2, 4);
            if (std::string("BQRCLF").find(letter) != std::string::npos)
                values[cell] = random() % 20 == 0 ? 0 : std::round(std::pow(10.0, decade(random)) * 100) / 100;
        }
        test::Harness h;
        test::place_grid(h, rows, values);
        for (int cell = 1; cell <= circuit::cells; ++cell)
            if (auto* p = test::part_on(h, cell); p && std::string_view(p->row().kind) == "switchob")
                p->geschlossen = random() % 2;
        std::string what = "round " + std::to_string(round) + ":\n";
        for (auto& r : rows) what += r + "\n";
        for (auto [cell, value] : values) what += std::to_string(cell) + "=" + number(value) + " ";
        compared += expect_same_steady_state(test::network_of(h), what);
        if (HasFailure()) break;
    }
    EXPECT_GT(compared, 150); // most grids have no short circuit
}

} // namespace
