// The circuit editor's solver against a real circuit simulator: each grid is written as a netlist for ngspice with
// the same models, run in batch mode, and every node voltage and part current must agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <thread>
#include <unistd.h>

#include "circuit/measure.h"
#include "circuit/solver.h"
#include "circuit_grid.h"

namespace {

using circuit::Fault;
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

bool conductor(const circuit::Part& p, bool transient) { return circuit::conducts_ideally(p, transient ? 1 : 0); }

// Whether conductors close a loop among themselves: ngspice's 0 V sources for them cannot share its current.
bool ideal_loop(const circuit::Network& n) {
    std::vector<int> parent(n.nodes);
    for (int i = 0; i < n.nodes; ++i) parent[i] = i;
    auto find = [&](int i) {
        while (parent[i] != i) i = parent[i] = parent[parent[i]];
        return i;
    };
    for (auto& p : n.parts) {
        if (!conductor(p, false)) continue;
        int a = find(p.a), b = find(p.b);
        if (a == b) return true;
        parent[a] = b;
    }
    return false;
}

// The network in ngspice's words: the same models part for part, the supplies with their inside resistance, the
// ideal conductors as 0 V sources whose currents are theirs. dt > 0 writes capacitors and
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
        case Model::supply: // with its inside resistance
            o << "v" << id << ' ' << a << " s" << id << " dc " << number(p.value) << '\n';
            o << "h" << id << " s" << id << ' ' << b << " v" << id << ' ' << number(circuit::r_on) << '\n';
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

// The process's own folder for decks and logs, gone with the process: every test runs in a process of its own.
struct Scratch {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("eetoolbox_spice_" + std::to_string(::getpid()));
    Scratch() { std::filesystem::create_directories(dir); }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

std::filesystem::path scratch() {
    static Scratch s;
    return s.dir;
}

// One ngspice in batch mode on a deck in a file of its own; its output.
std::string ngspice_on(const std::string& deck, const std::string& name) {
    auto dir = scratch();
    auto cir = dir / (name + ".cir"), log = dir / (name + ".log");
    std::ofstream(cir) << deck;
    std::string command = "ngspice -b " + cir.string() + " > " + log.string() + " 2>&1";
    // in batch mode with a control block ngspice ends with 1 even when it ran; its output tells
    (void)std::system(command.c_str());
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// What ngspice printed for each deck run ahead (run_ahead), by the deck's text.
std::map<std::string, std::string>& ran_ahead() {
    static std::map<std::string, std::string> logs;
    return logs;
}

// Runs the decks, each in an ngspice of its own, several at once: one ngspice takes most of a deck's time starting.
// Each deck's output is then what run_ngspice gives for it, as if run there.
void run_ahead(const std::vector<std::string>& decks) {
    std::vector<std::string> todo;
    for (auto& d : decks)
        if (!ran_ahead().count(d) && std::find(todo.begin(), todo.end(), d) == todo.end()) todo.push_back(d);
    std::vector<std::string> logs(todo.size());
    std::atomic<std::size_t> next{0};
    auto work = [&](unsigned worker) {
        for (std::size_t k; (k = next++) < todo.size();)
            logs[k] = ngspice_on(todo[k], "ahead" + std::to_string(worker));
    };
    std::vector<std::thread> workers;
    for (unsigned w = 0; w < std::clamp(std::thread::hardware_concurrency(), 1u, 8u); ++w)
        workers.emplace_back(work, w);
    for (auto& t : workers) t.join();
    for (std::size_t k = 0; k < todo.size(); ++k) ran_ahead()[todo[k]] = std::move(logs[k]);
}

std::string run_ngspice(const std::string& deck) {
    if (auto it = ran_ahead().find(deck); it != ran_ahead().end()) {
        std::string log = std::move(it->second);
        ran_ahead().erase(it);
        return log;
    }
    return ngspice_on(deck, "grid");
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

// The deck of the network's steady state; empty where there is nothing to compare: a supply shorted or two unequal
// ones in parallel (the editor names those and shows no numbers for them), an ideal loop, or nothing but reference
// nodes. n is the network once solved (fuses over their rating blow then; ngspice is given the network after that).
std::string steady_state_deck(const circuit::Network& n) {
    std::vector<bool> hidden;
    for (auto& f : circuit::find_faults(n, hidden))
        if (f.type == circuit::Fault::Type::short_circuit || f.type == circuit::Fault::Type::parallel_supplies)
            return {};
    if (ideal_loop(n)) return {};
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
    if (!any) return {};
    deck << "\n.endc\n.end\n";
    return deck.str();
}

// The decks expect_same_steady_state will run for the networks, run ahead.
void run_steady_states_ahead(const std::vector<circuit::Network>& networks) {
    std::vector<std::string> decks;
    for (auto n : networks) {
        circuit::solve(n, 0);
        if (auto deck = steady_state_deck(n); !deck.empty()) decks.push_back(deck);
    }
    run_ahead(decks);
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
    std::string deck = steady_state_deck(n);
    if (deck.empty()) return true; // nothing but reference nodes: nothing to compare
    auto log = run_ngspice(deck);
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
            ADD_FAILURE() << log << deck;
            return true;
        }
        EXPECT_TRUE(close(s.v[node], it->second, 1e-9 + 1e-7 * vmax + inside))
            << "node " << node << ": " << s.v[node] << " against " << it->second << "\n"
            << deck;
    }
    for (std::size_t i = 0; i < n.parts.size(); ++i) {
        double theirs = spice_current(n, i, nl, v);
        // what stands on no closed path the solver gives as 0; ngspice finds the diodes' leakage there
        EXPECT_TRUE(close(s.current[i], theirs, 1e-12 + 1e-7 * imax + leakage))
            << "part in cell " << n.parts[i].cell << ": " << s.current[i] << " against " << theirs << "\n"
            << deck;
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
    std::vector<circuit::Network> networks;
    for (auto& c : table) {
        test::Harness h;
        test::place_grid(h, c.rows, c.values);
        networks.push_back(test::network_of(h));
    }
    run_steady_states_ahead(networks);
    for (std::size_t k = 0; k < table.size(); ++k) EXPECT_TRUE(expect_same_steady_state(networks[k], table[k].what));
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
    std::vector<circuit::Network> networks;
    std::vector<std::string> whats;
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
            if (auto* p = test::part_on(h, cell); p && p->row().model == Model::switch_part)
                p->geschlossen = random() % 2;
        std::string what = "round " + std::to_string(round) + ":\n";
        for (auto& r : rows) what += r + "\n";
        for (auto [cell, value] : values) what += std::to_string(cell) + "=" + number(value) + " ";
        networks.push_back(test::network_of(h));
        whats.push_back(what);
    }
    run_steady_states_ahead(networks);
    int compared = 0;
    for (std::size_t round = 0; round < networks.size(); ++round) {
        compared += expect_same_steady_state(networks[round], whats[round]);
        if (HasFailure()) break;
    }
    EXPECT_GT(compared, 150); // most grids have no short circuit
}

// ---------------------------------------------------------------- netlists written by hand

// A deck for a drawn grid, written by hand from the picture. Each element is named by its kind's letter and the
// cell it stands on: "vN plus minus dc U" a supply (its inside resistance, the solver's model, is added here as a
// current-controlled source), "rN" a resistor or a lamp, "dN anode cathode dsi", "cN", "lN", and "vcN a b dc 0" an
// ideal conductor (closed switch, whole fuse, coil at rest). "vsN" is a 0 V source in series that measures the
// current of the part on cell N; a comment "*oN a b" names the leads of a part that conducts nothing (an open
// switch, a blown fuse, a capacitor at rest), which ngspice is not given. The part's leads are written in the
// solver's order: the supply's + and the anode first, else the top or the left lead.
struct DeckElement {
    std::string kind; // v, vc, vs, r, d, c, l, o
    int cell = 0;
    std::string a, b;
    double value = 0;
};

std::vector<DeckElement> elements_of(const std::string& deck) {
    std::vector<DeckElement> out;
    std::istringstream in(deck);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line[0] == '*' ? line.substr(1) : line);
        std::string name;
        DeckElement e;
        words >> name >> e.a >> e.b;
        std::size_t digits = name.find_first_of("0123456789");
        if (digits == std::string::npos || name[0] == '.') continue;
        e.kind = name.substr(0, digits);
        e.cell = std::stoi(name.substr(digits));
        std::string word;
        while (words >> word)
            if (word != "dc" && word != "dsi") e.value = std::stod(word);
        out.push_back(e);
    }
    return out;
}

struct Readings {
    std::map<int, double> u, i; // by cell
    double umax = 0, imax = 0;
};

// A hand-written deck as ngspice is given it: the models, the measured currents and the operating point printed.
std::string full_deck(const std::string& deck) {
    auto elements = elements_of(deck);
    std::ostringstream full;
    full << "hand\n.model dsi D(IS=" << number(circuit::diode_is) << ")\n";
    std::set<std::string> nodes;
    std::string probes;
    for (auto& e : elements) {
        const std::string id = std::to_string(e.cell);
        for (auto* node : {&e.a, &e.b})
            if (*node != "0") nodes.insert(*node);
        if (e.kind == "o") continue;
        if (e.kind == "v") {
            full << "v" << id << ' ' << e.a << " in" << id << " dc " << number(e.value) << '\n'
                 << "hin" << id << " in" << id << ' ' << e.b << " v" << id << ' ' << number(circuit::r_on) << '\n';
            probes += " i(v" + id + ")";
            continue;
        }
        // ngspice takes a resistor's current from the voltage across it, which for a milliampere beside a kilovolt is
        // rounding: where the current is measured, the same resistor is written with its current as the unknown (a
        // source of R times that current)
        bool probed = std::any_of(elements.begin(), elements.end(),
                                  [&](const DeckElement& o) { return o.kind == "vs" && o.cell == e.cell; });
        if (e.kind == "r" && probed)
            full << "h" << id << ' ' << e.a << ' ' << e.b << " vs" << id << ' ' << number(e.value) << '\n';
        else
            full << e.kind << id << ' ' << e.a << ' ' << e.b << ' ' << (e.kind == "d" ? "dsi" : number(e.value))
                 << '\n';
        if (e.kind == "vc" || e.kind == "vs") probes += " i(" + e.kind + id + ")";
        if (e.kind == "d") probes += " @d" + id + "[id]";
    }
    // ngspice's thermal voltage at 27 degrees Celsius comes from older constants than the solver's (3.4e-7 lower):
    // the temperature that gives the solver's, as both the device's and the model's, so that Is stays as it is
    full << ".options reltol=1e-9 abstol=1e-15 vntol=1e-12 temp=27.0001020367 tnom=27.0001020367\n"
         << ".control\nset numdgt=13\nop\nprint" << probes;
    for (auto& node : nodes) full << " v(" << node << ")";
    full << "\n.endc\n.end\n";
    return full.str();
}

// ngspice's operating point of a hand-written deck, per cell.
Readings spice_readings(const std::string& deck) {
    auto elements = elements_of(deck);
    auto full = full_deck(deck);
    auto log = run_ngspice(full);
    EXPECT_EQ(log.find("failed"), std::string::npos) << log << full;
    auto v = printed(log);
    auto volt = [&](const std::string& node) {
        if (node == "0") return 0.0;
        auto it = v.find("v(" + node + ")");
        EXPECT_NE(it, v.end()) << node << '\n' << log;
        return it == v.end() ? NAN : it->second;
    };
    Readings r;
    for (auto& e : elements) {
        if (e.kind == "vs") continue;
        const std::string id = std::to_string(e.cell);
        double u = volt(e.a) - volt(e.b), i = 0;
        if (e.kind == "v") i = v["i(v" + id + ")"];
        if (e.kind == "vc") i = v["i(vc" + id + ")"];
        if (e.kind == "d") i = v["@d" + id + "[id]"];
        if (e.kind == "r") i = v.count("i(vs" + id + ")") ? v["i(vs" + id + ")"] : u / e.value;
        if (e.kind == "vc") u = 0;
        r.u[e.cell] = u;
        r.i[e.cell] = i;
        r.umax = std::max(r.umax, std::abs(u));
        r.imax = std::max(r.imax, std::abs(i));
    }
    return r;
}

// Every part of the drawn network reads what ngspice gives the hand-written deck: its voltage and current within
// 1e-6, with a floor of a billionth of the largest for what is rounding in either program. A part of the grid the
// deck does not name, or one the deck names that the grid does not have, fails.
std::pair<circuit::Solution, Readings> expect_deck(circuit::Network n, const std::string& deck,
                                                   const std::string& what) {
    SCOPED_TRACE(what);
    auto s = circuit::solve(n, 0);
    EXPECT_TRUE(s.converged);
    auto theirs = spice_readings(deck);
    std::set<int> seen;
    for (std::size_t k = 0; k < n.parts.size(); ++k) {
        int cell = n.parts[k].cell;
        seen.insert(cell);
        EXPECT_TRUE(std::isfinite(s.voltage[k]) && std::isfinite(s.current[k])) << "cell " << cell;
        if (!theirs.u.count(cell)) {
            ADD_FAILURE() << "the deck has no part on cell " << cell << '\n' << deck;
            continue;
        }
        auto close = [](double mine, double spice, double floor) {
            return std::abs(mine - spice) <= 1e-6 * std::max(std::abs(mine), std::abs(spice)) + floor;
        };
        EXPECT_TRUE(close(s.voltage[k], theirs.u[cell], 1e-9 * theirs.umax + 1e-15))
            << "U of cell " << cell << ": " << s.voltage[k] << " against " << theirs.u[cell] << '\n'
            << deck;
        // ngspice settles a leakage current no closer than about 1e-16 Ampere per volt of the circuit
        EXPECT_TRUE(close(s.current[k], theirs.i[cell], 1e-9 * theirs.imax + 1e-16 * theirs.umax + 1e-15))
            << "I of cell " << cell << ": " << s.current[k] << " against " << theirs.i[cell] << '\n'
            << deck;
    }
    for (auto& [cell, u] : theirs.u)
        EXPECT_TRUE(seen.count(cell)) << "the grid has no part on cell " << cell << " that the deck names";
    return {s, theirs};
}

std::string replaced(std::string text, const std::map<std::string, double>& values) {
    for (auto& [key, value] : values)
        for (std::size_t at; (at = text.find(key)) != std::string::npos;) text.replace(at, key.size(), number(value));
    return text;
}

// A battery (cell 1), a resistor and a diode either way in a ring, the resistor beside the battery's + or after the
// diode (where both its nodes stand far from 0 V), over the whole range of the prompts' values a learner would try:
// every part agrees with ngspice, nothing reads NaN, inf or a silent 0, and the battery is named shorted exactly
// where ngspice's current makes its own inside take a share of it.
TEST(Spice, ABatteryResistorAndDiodeAgreeOverEveryVoltageAndResistance) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "no ngspice inside the browser build";
#endif
    struct Layout {
        std::vector<std::string> forward, backward;
        const char *forward_deck, *backward_deck;
    } layouts[] = {
        // nets: 1 the battery's + and the resistor's left, 2 the resistor's right and the diode's top, 0 the diode's
        // bottom and the battery's -
        {{"BRW......", "W.D......", "WWW......"},
         {"BRW......", "W.d......", "WWW......"},
         "v1 1 0 dc VOLTS\nvs2 1 m dc 0\nr2 m 2 OHMS\nd12 2 0 dsi\n",
         "v1 1 0 dc VOLTS\nvs2 1 m dc 0\nr2 m 2 OHMS\nd12 0 2 dsi\n"},
        // nets: 1 the battery's + and the diode's left, 2 the diode's right and the resistor's top, 0 the resistor's
        // bottom and the battery's -
        {{"BDW......", "W.R......", "WWW......"},
         {"BdW......", "W.R......", "WWW......"},
         "v1 1 0 dc VOLTS\nd2 1 2 dsi\nvs12 2 m dc 0\nr12 m 0 OHMS\n",
         "v1 1 0 dc VOLTS\nd2 2 1 dsi\nvs12 2 m dc 0\nr12 m 0 OHMS\n"},
    };
    auto deck_of = [](const Layout& layout, double volts, double ohms, bool ahead) {
        return replaced(ahead ? layout.forward_deck : layout.backward_deck, {{"VOLTS", volts}, {"OHMS", ohms}});
    };
    const auto all_volts = {0.1, 1.0, 12.0, 100.0, 1000.0};
    const auto all_ohms = {1e-6, 1e-3, 1.0, 10.0, 1e3, 1e6};
    std::vector<std::string> decks;
    for (auto& layout : layouts)
        for (double volts : all_volts)
            for (double ohms : all_ohms)
                for (bool ahead : {true, false}) decks.push_back(full_deck(deck_of(layout, volts, ohms, ahead)));
    run_ahead(decks);
    for (auto& layout : layouts)
        for (double volts : all_volts)
            for (double ohms : all_ohms)
                for (bool ahead : {true, false}) {
                    test::Harness h;
                    int resistor = layout.forward[0][1] == 'R' ? 2 : 12;
                    test::place_grid(h, ahead ? layout.forward : layout.backward, {{1, volts}, {resistor, ohms}});
                    auto n = test::network_of(h);
                    std::string deck = deck_of(layout, volts, ohms, ahead);
                    std::string what = number(volts) + " V, " + number(ohms) + " Ohm, diode " +
                                       (ahead ? "forward" : "backward") + "\n" + deck;
                    auto [s, theirs] = expect_deck(n, deck, what);
                    bool shorted = std::abs(theirs.i[1]) * circuit::r_on > circuit::short_share * volts;
                    std::vector<bool> hidden;
                    auto faults = circuit::find_faults(n, hidden, &s);
                    bool named = !faults.empty() && faults[0].type == Fault::Type::short_circuit;
                    EXPECT_EQ(named, shorted) << what;
                    if (!shorted) {
                        EXPECT_TRUE(faults.empty()) << what << ": " << faults[0].line;
                    }
                }
}

// The case a learner found: 100 V behind 10 Ohm through a forward diode reads what ngspice gives (9.91069 A, 0.8931 V
// over the diode) whichever way it was reached: built so, built at 1000 V and edited down, or built at 12 V over a
// megaohm with the diode reversed and then turned and edited.
TEST(Spice, TheSameCircuitReachedByThreeEditOrdersReadsTheSame) {
    auto readings = [](test::Harness& h) {
        std::vector<double> out;
        for (int cell : {1, 2, 12}) {
            auto* p = test::part_on(h, cell);
            out.push_back(p->strom);
            out.push_back(p->spannung);
        }
        return out;
    };
    auto edit = [](test::Harness& h, int cell, double value) {
        circuit::globals(h.world).widerstand[cell] = value;
        h.frames(2);
    };
    auto on = [](test::Harness& h) {
        h.world.state<circuit::Measure>().messen = 1;
        h.frames(2);
    };
    const std::vector<std::string> ring = {"BRW......", "W.D......", "WWW......"};
    test::Harness a, b, c;
    test::place_grid(a, ring, {{1, 100}});
    on(a);
    test::place_grid(b, ring, {{1, 1000}});
    on(b);
    edit(b, 1, 100);
    test::place_grid(c, {"BRW......", "W.d......", "WWW......"}, {{1, 12}, {2, 1e6}});
    on(c);
    // the reversed diode goes to the bin and a forward one takes its cell
    auto* reversed = test::part_on(c, 12);
    c.world.remove(*reversed);
    circuit::globals(c.world).feld[12] = 0;
    c.frames(2);
    c.world.input().move_to(circuit::centre_x(12), circuit::centre_y(12));
    c.world.create<circuit::Component>(circuit::centre_x(12), circuit::centre_y(12), *circuit::component_kind("diod1"));
    circuit::globals(c.world).feld[12] = circuit::component_kind("diod1")->vertical_code;
    c.world.input().move_to(640, 20);
    c.frames(2);
    edit(c, 2, 10);
    edit(c, 1, 100);
    auto first = readings(a);
    EXPECT_NEAR(first[4], 9.91069, 1e-5); // the diode's current
    EXPECT_NEAR(first[5], 0.8931, 1e-4);
    EXPECT_EQ(readings(b), first);
    EXPECT_EQ(readings(c), first);
}

// The benchmarks' full grid is a real circuit: every one of its 18 parts agrees with a deck written from the
// picture. Rails: t (the top row, the battery's +) and 0 (the bottom row); m0..m8 the middle of each column.
TEST(Spice, TheBenchmarksFullGridAgrees) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "no ngspice inside the browser build";
#endif
    const char* deck = "v10 t m0 dc 12\nr19 m0 0 1000\n"
                       "r11 t m1 100\nr20 m1 0 470\n"
                       "r12 t m2 220\nd21 m2 0 dsi\n"
                       "d13 t m3 dsi\nr22 m3 0 68\n"
                       "*o14 t m4\nr23 m4 0 150\n"
                       "r15 t m5 47\nr24 m5 0 1\n"
                       "r16 t m6 1\nr25 m6 0 680\n"
                       "vc17 t m7 dc 0\nr26 m7 0 820\n"
                       "r18 t m8 330\nvc27 m8 0 dc 0\n";
    test::Harness h;
    test::place_grid(h, test::full_grid, test::full_grid_values);
    auto n = test::network_of(h);
    EXPECT_EQ(n.parts.size(), 18u);
    expect_deck(n, deck, "the full grid");
}

} // namespace
