#include "circuit/practice.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "circuit/grid.h"
#include "circuit/measure.h"
#include "circuit/names.h"
#include "circuit/network.h"
#include "circuit/parts.h"
#include "circuit/reduction.h"
#include "circuit/solver.h"
#include "engine/practice.h"
#include "shell/working.h"

namespace circuit {

namespace {

using engine::practice::Answer;
using engine::practice::Rng;
using engine::practice::Task;
using engine::practice::three_digits;
using engine::practice::value_text;

// The kinds in the order of component_kinds (which links keep), and a wire piece.
constexpr int supply_kind = 0, resistor_kind = 2, fuse_kind = 5, lamp_kind = 6, switch_kind = 7, wire_kind = 10;

int cell_of(int row, int col) { return row * columns + col + 1; }

// A task's circuit stands in the lower three rows, as a learner draws a ladder: the supply on the left, the top rail
// in row 1 and the bottom rail in row 3 from column 0 to the last column, a rung in row 2 at each branch column (the
// last one always), and parts on the rails between the rungs. The grid's top row stays free for the choices and
// for the Measure view's plot and working once the task is settled.
struct Item {
    int row, col, kind;
    double value;
};
struct Plan {
    double volts = 12;
    int last = 4;
    std::vector<int> branches; // the columns of the rungs, ascending, the last column among them
    std::vector<Item> items;   // parts on rungs (row 2) and rails (rows 1 and 3); wire pieces fill the rest
};

bool occupied(const std::map<int, PlacedCell>& at, int cell) { return cell && at.count(cell); }

// The codes the parts give themselves from their neighbours (parts.cpp's orient and shape), so that the circuit
// stands on the grid as it is solved here and does not change in its first frame.
void settle_codes(std::map<int, PlacedCell>& at) {
    for (auto& [cell, p] : at) {
        const bool r = occupied(at, right_of(cell)), l = occupied(at, left_of(cell)), u = occupied(at, above(cell)),
                   d = occupied(at, below(cell));
        if (p.kind == wire_kind) {
            const int code = wire_code(l, r, u, d);
            p.code = code ? code : 100; // a piece alone stands upright
        } else {
            auto& k = component_kinds[p.kind];
            p.code = static_cast<int>((u || d || !(l || r)) ? k.vertical_code : k.horizontal_code);
        }
    }
}

Content content_of(const Plan& plan) {
    std::map<int, PlacedCell> at;
    auto put = [&](int row, int col, int kind, double value) {
        PlacedCell p;
        p.cell = cell_of(row, col);
        p.kind = kind;
        p.value = value;
        at[p.cell] = p;
    };
    for (int c = 0; c <= plan.last; ++c) {
        put(1, c, wire_kind, 0);
        put(3, c, wire_kind, 0);
    }
    for (int c : plan.branches) put(2, c, wire_kind, 0);
    put(2, 0, supply_kind, plan.volts);
    for (auto& i : plan.items) put(i.row, i.col, i.kind, i.value);
    settle_codes(at);
    Content c;
    for (auto& [cell, p] : at) c.cells.push_back(p);
    return c;
}

// A circuit solved at rest as the Measure view solves it, with the learner's names.
struct Solved {
    Network net;
    Solution sol;
    Names names;
    int part_at(int cell) const {
        for (std::size_t i = 0; i < net.parts.size(); ++i)
            if (net.parts[i].cell == cell) return static_cast<int>(i);
        return -1;
    }
};

Solved solve_content(const Content& c) {
    Table feld{}, widerstand{};
    std::array<const ComponentKind*, cells + 1> kinds{};
    for (auto& p : c.cells) {
        feld[p.cell] = p.code;
        widerstand[p.cell] = p.value;
        if (p.kind < wire_kind) kinds[p.cell] = &component_kinds[p.kind];
    }
    Solved s;
    s.net = build_network(feld, widerstand, kinds);
    for (auto& part : s.net.parts)
        if (part.row->model == Model::switch_part)
            for (auto& p : c.cells)
                if (p.cell == part.cell) part.closed = p.closed;
    s.sol = solve(s.net, 0);
    s.names = learner_names(s.net);
    return s;
}

// Setup: the cell of the part asked for (0 for none), the build task's voltage and resistor, then five numbers a
// placed cell: its cell, kind, code, value and whether it is closed.
std::vector<double> setup_of(const Content& c, int asked) {
    std::vector<double> s{static_cast<double>(asked), 0, 0};
    for (auto& p : c.cells) {
        s.push_back(p.cell);
        s.push_back(p.kind);
        s.push_back(p.code);
        s.push_back(p.value);
        s.push_back(p.closed ? 1 : 0);
    }
    return s;
}

// ---------------------------------------------------------------- values of a level

double volts_of(Rng& rng, int level) {
    const int top = level <= 1 ? 8 : level == 2 ? 10 : 12; // 24 V, 36 V, 48 V
    return engine::practice::voltages[static_cast<std::size_t>(rng.below(top))];
}

// Resistors of the level, each a value of its own.
std::vector<double> resistors_of(Rng& rng, int level, int n) {
    const int series = level >= 3 ? 24 : 12, highest = level <= 1 ? 2 : 3;
    std::vector<double> out;
    while (static_cast<int>(out.size()) < n) {
        double r = engine::practice::resistance(rng, series, 1, highest);
        if (std::find(out.begin(), out.end(), r) == out.end()) out.push_back(r);
    }
    return out;
}

std::vector<int> rungs(Rng& rng) { return rng.below(2) ? std::vector<int>{2, 4} : std::vector<int>{2, 4, 6}; }

// Level 1: a ring with two or three resistors on its rails and its right side.
Plan series_plan(Rng& rng, int level) {
    Plan p;
    p.volts = volts_of(rng, level);
    p.last = rng.between(3, 5);
    p.branches = {p.last};
    std::vector<std::pair<int, int>> slots{{2, p.last}};
    for (int c = 1; c < p.last; ++c) {
        slots.push_back({1, c});
        slots.push_back({3, c});
    }
    for (std::size_t i = slots.size(); i > 1; --i)
        std::swap(slots[i - 1], slots[static_cast<std::size_t>(rng.below(static_cast<int>(i)))]);
    const int n = rng.between(2, 3);
    auto values = resistors_of(rng, level, n);
    for (int i = 0; i < n; ++i) {
        auto at = slots[static_cast<std::size_t>(i)];
        p.items.push_back({at.first, at.second, resistor_kind, values[static_cast<std::size_t>(i)]});
    }
    return p;
}

// Level 2: two or three resistors side by side. Level 3: one or two resistors on the rails before the rungs, a lamp
// among the rungs at times, and at times an open switch on the top rail that leaves the last rung out.
Plan ladder_plan(Rng& rng, int level) {
    Plan p;
    p.volts = volts_of(rng, level);
    p.branches = rungs(rng);
    p.last = p.branches.back();
    const int n = static_cast<int>(p.branches.size());
    if (level <= 2) {
        auto values = resistors_of(rng, level, n);
        for (int i = 0; i < n; ++i)
            p.items.push_back(
                {2, p.branches[static_cast<std::size_t>(i)], resistor_kind, values[static_cast<std::size_t>(i)]});
        return p;
    }
    const bool two_on_rails = rng.below(2) == 1;
    auto values = resistors_of(rng, level, n + (two_on_rails ? 2 : 1));
    const int lamp = rng.below(3) == 0 ? rng.below(n) : -1;
    for (int i = 0; i < n; ++i)
        p.items.push_back({2, p.branches[static_cast<std::size_t>(i)], i == lamp ? lamp_kind : resistor_kind,
                           i == lamp ? component_kinds[lamp_kind].value : values[static_cast<std::size_t>(i)]});
    p.items.push_back({1, 1, resistor_kind, values[static_cast<std::size_t>(n)]});
    if (two_on_rails) p.items.push_back({3, 1, resistor_kind, values[static_cast<std::size_t>(n + 1)]});
    if (n == 3 && rng.below(3) == 0) p.items.push_back({1, 5, switch_kind, 0});
    return p;
}

Plan plan_of(Rng& rng, int level) { return level <= 1 ? series_plan(rng, level) : ladder_plan(rng, level); }

// ---------------------------------------------------------------- texts

std::string ohm(double r) { return value_text(r, "Ohm"); }
std::string volt(double v) { return value_text(v, "Volt"); }
std::string amp(double a) { return value_text(a, "Ampere"); }

// What the grid does not show: a lamp's resistance, which it has but does not display.
std::string lamp_note(const Content& c, bool english) {
    for (auto& p : c.cells)
        if (p.kind == lamp_kind) {
            const std::string r = ohm(p.value);
            return english ? " The lamp has " + r + "." : " Die Lampe hat " + r + ".";
        }
    return "";
}

std::string bilingual(const std::string& en, const std::string& de, const Content& c) {
    return en + lamp_note(c, true) + "/" + de + lamp_note(c, false);
}

// The working's first line as the card's hint, which reads an unspaced slash as the one between English and German:
// 1/560 becomes 1 / 560.
std::string hint_of(const std::string& line) {
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const bool spaced = i > 0 && line[i - 1] == ' ' && i + 1 < line.size() && line[i + 1] == ' ';
        if (line[i] == '/' && !spaced) {
            if (!out.empty() && out.back() != ' ') out += ' ';
            out += "/ ";
            if (i + 1 < line.size() && line[i + 1] == ' ') ++i;
        } else {
            out += line[i];
        }
    }
    return out;
}

// Whether a line of the working speaks of the part named: its own line, or a group's that holds it ("R2 || R3: ...").
bool names_part(const std::string& line, const std::string& name) {
    const auto colon = line.find(": ");
    if (colon == std::string::npos) return false;
    const std::string who = " " + line.substr(0, colon) + " ";
    for (std::size_t at = who.find(name); at != std::string::npos; at = who.find(name, at + 1)) {
        const char before = who[at - 1], after = who[at + name.size()];
        if ((before == ' ' || before == '(') && (after == ' ' || after == ')')) return true;
    }
    return false;
}

// The steps of the circuit's working that lead to what is asked, three lines at most, so that the card holds them
// whole; the grid's Working panel shows the circuit's whole working once the task is settled. The total: the groups
// and the total; a part's current or voltage: the total, the current from the supply and the lines down to the part,
// the first of them left out where they are too many.
std::vector<std::string> task_working(const std::vector<std::string>& all, const std::string& asked) {
    std::vector<std::string> out;
    std::size_t total = all.size();
    for (std::size_t i = 0; i < all.size() && total == all.size(); ++i)
        if (all[i].rfind("R_total = ", 0) == 0) total = i;
    if (total == all.size()) return all;
    if (asked.empty()) {
        out.assign(all.begin(), all.begin() + static_cast<long>(total) + 1);
    } else {
        out.push_back(all[total]);
        if (total + 1 < all.size()) out.push_back(all[total + 1]); // I = U / R_total
        for (std::size_t i = total + 2; i < all.size(); ++i)
            if (names_part(all[i], asked)) out.push_back(all[i]);
    }
    while (out.size() > 3) out.erase(out.begin());
    return out;
}

Task number_task(const Content& c, int asked, const Solved& s, double value, const char* unit) {
    Task t;
    t.answer = Answer::number;
    t.setup = setup_of(c, asked);
    t.value = value;
    t.unit = unit;
    t.answer_text = value_text(value, unit);
    t.working = task_working(circuit_working(s.net, s.sol, s.names).lines, asked ? s.names[asked] : "");
    if (!t.working.empty()) t.hint = hint_of(t.working.front());
    return t;
}

// A resistor or lamp that carries current, to be named in the question.
int asked_part(Rng& rng, const Solved& s) {
    std::vector<int> candidates;
    for (std::size_t i = 0; i < s.net.parts.size(); ++i) {
        auto m = s.net.parts[i].row->model;
        if ((m == Model::resistor || m == Model::lamp) && std::abs(s.sol.current[i]) > 1e-12)
            candidates.push_back(static_cast<int>(i));
    }
    return candidates[static_cast<std::size_t>(rng.below(static_cast<int>(candidates.size())))];
}

// A value on the edge of its third digit (47.35 mA) would need a fourth to be judged: such circuits are drawn again.
bool on_edge(double v) { return three_digits(v * (1 + 1e-6)) != three_digits(v * (1 - 1e-6)); }

Task part_task(Rng& rng, int level, bool current) {
    for (;;) {
        Content c = content_of(plan_of(rng, level));
        Solved s = solve_content(c);
        const int i = asked_part(rng, s);
        const auto& part = s.net.parts[static_cast<std::size_t>(i)];
        const std::string& name = s.names[part.cell];
        const double v = std::abs((current ? s.sol.current : s.sol.voltage)[static_cast<std::size_t>(i)]);
        if (on_edge(v)) continue;
        Task t = number_task(c, part.cell, s, v, current ? "Ampere" : "Volt");
        t.question = current ? bilingual("I of " + name + " = ? The current through " + name + ", in Ampere.",
                                         "I von " + name + " = ? Der Strom durch " + name + ", in Ampere.", c)
                             : bilingual("U of " + name + " = ? The voltage across " + name + ", in Volt.",
                                         "U an " + name + " = ? Die Spannung an " + name + ", in Volt.", c);
        return t;
    }
}

Task current_task(Rng& rng, int level) { return part_task(rng, level, true); }
Task voltage_task(Rng& rng, int level) { return part_task(rng, level, false); }

Task total_task(Rng& rng, int level) {
    for (;;) {
        Content c = content_of(plan_of(rng, level));
        Solved s = solve_content(c);
        const double total = circuit_working(s.net, s.sol, s.names).total;
        if (on_edge(total)) continue;
        Task t = number_task(c, 0, s, total, "Ohm");
        t.question = bilingual("R_total = ? The total resistance on G1, in Ohm.",
                               "R_ges = ? Der Gesamtwiderstand an G1, in Ohm.", c);
        return t;
    }
}

// ---------------------------------------------------------------- which fuse blows

// Fuse ratings as they are sold, in Ampere.
constexpr double fuse_ratings[] = {0.05, 0.1,  0.16, 0.25, 0.315, 0.5, 0.8, 1,  1.6, 2,
                                   2.5,  3.15, 4,    5,    6.3,   8,   10,  16, 20,  25};

// Three fuses on the top rail, each before a rung and so carrying the rungs beyond it; one of them rated below its
// current, the others well above theirs.
Task fuse_task(Rng& rng, int level) {
    for (;;) {
        Plan p;
        p.volts = volts_of(rng, std::max(level, 2));
        p.branches = {2, 4, 6};
        p.last = 6;
        auto values = resistors_of(rng, 2, level >= 3 ? 4 : 3);
        for (int i = 0; i < 3; ++i)
            p.items.push_back(
                {2, p.branches[static_cast<std::size_t>(i)], resistor_kind, values[static_cast<std::size_t>(i)]});
        if (level >= 3) p.items.push_back({3, 1, resistor_kind, values[3]});
        const int fuse_cols[3] = {1, 3, 5};
        for (int col : fuse_cols) p.items.push_back({1, col, fuse_kind, 1e6});
        // the currents with every fuse whole
        Content whole = content_of(p);
        Solved before = solve_content(whole);
        const int blows = rng.below(3);
        double current[3];
        bool ok = true;
        for (int f = 0; f < 3; ++f) {
            const int i = before.part_at(cell_of(1, fuse_cols[f]));
            current[f] = std::abs(before.sol.current[static_cast<std::size_t>(i)]);
            double rating = 0;
            if (f == blows) {
                for (double r : fuse_ratings)
                    if (r <= 0.8 * current[f]) rating = r;
            } else {
                for (double r : fuse_ratings)
                    if (r >= 1.25 * current[f]) {
                        rating = r;
                        break;
                    }
            }
            if (rating == 0) ok = false;
            p.items[p.items.size() - 3 + static_cast<std::size_t>(f)].value = rating;
        }
        if (!ok) continue;
        Content c = content_of(p);
        Solved s = solve_content(c);
        // the solver is the judge: exactly the one fuse blows
        if (s.sol.blown.size() != 1 ||
            s.net.parts[static_cast<std::size_t>(s.sol.blown[0])].cell != cell_of(1, fuse_cols[blows]))
            continue;
        Task t;
        t.answer = Answer::choice;
        t.setup = setup_of(c, 0);
        for (int f = 0; f < 3; ++f) {
            const std::string& name = s.names[cell_of(1, fuse_cols[f])];
            t.choices[static_cast<std::size_t>(f)] = "Fuse " + name + "/Sicherung " + name;
        }
        t.right = blows;
        t.answer_text = s.names[cell_of(1, fuse_cols[blows])];
        t.question = "Which fuse blows? Each one carries the current of the branches after it./Welche Sicherung "
                     "brennt durch? Jede f\u00fchrt den Strom der Zweige hinter ihr.";
        // first the currents through the fuses, then which of them is over its rating, then how the currents come
        std::string through;
        for (int f = 0; f < 3; ++f) {
            const std::string& name = s.names[cell_of(1, fuse_cols[f])];
            through += (f ? ", I(" : "I(") + name + ") = " + amp(current[f]);
        }
        const std::string& blown = s.names[cell_of(1, fuse_cols[blows])];
        const double rating = p.items[p.items.size() - 3 + static_cast<std::size_t>(blows)].value;
        t.working = {through, blown + ": " + amp(current[blows]) + " > " + amp(rating) +
                                  ": blows, the others hold/brennt durch, die anderen halten"};
        t.hint = t.working.front();
        return t;
    }
}

// ---------------------------------------------------------------- a circuit to build

// The build task's own way: the supply, a lamp and a resistor in a ring.
Content build_reference(double volts, double ohms) {
    Plan p;
    p.volts = volts;
    p.last = 4;
    p.branches = {4};
    p.items = {{1, 2, lamp_kind, component_kinds[lamp_kind].value}, {2, 4, resistor_kind, ohms}};
    return content_of(p);
}

Task build_task(Rng& rng, int level) {
    const double volts = volts_of(rng, level), ohms = resistors_of(rng, 1, 1).front();
    Content c = build_reference(volts, ohms);
    Solved s = solve_content(c);
    const int lamp = s.part_at(cell_of(1, 2));
    const double current = std::abs(s.sol.current[static_cast<std::size_t>(lamp)]);
    if (on_edge(current)) return build_task(rng, level);
    auto reduced = circuit_working(s.net, s.sol, s.names);
    Task t;
    t.answer = Answer::circuit;
    t.setup = {0, volts, ohms};
    t.value = current;
    t.unit = "Ampere";
    const std::string u = volt(volts), i = amp(current);
    t.question = "Build it: " + u + ", a lamp, " + i + " through it; then Check./Aufbauen: " + u + ", eine Lampe mit " +
                 i + "; dann Pr\u00fcfen.";
    const std::string lamp_ohms = ohm(component_kinds[lamp_kind].value);
    t.working = {"R_total = U / I = " + ohm(reduced.total) + "/R_ges = U / I = " + ohm(reduced.total),
                 "E1 has " + lamp_ohms + " of it: R1 = " + ohm(ohms) + " in series/in Reihe"};
    t.hint = t.working.front();
    t.answer_text = "G1 = " + u + ", E1 + R1 = " + ohm(ohms);
    return t;
}

// ---------------------------------------------------------------- on the screen

// Once a task is settled the truth shows: the Measure view and the working switch on for the circuit placed.
struct Reveal : engine::State {
    bool hooked = false;
    bool pending = false;
};

void reveal_when_settled(engine::World& w) {
    auto& r = w.state<Reveal>();
    if (!r.pending || w.screen() != "easycircuit" || engine::practice::task_open(w)) return;
    r.pending = false;
    w.state<Measure>().messen = 1;
    w.state<shell::Working>().working = 1;
}

void show(engine::World& w, const Task& t) {
    auto& tool = descriptor();
    tool.put(w, engine::ToolContent(tool, practice_content(t)), {});
    w.state<Measure>().messen = 0;
    w.state<shell::Working>().working = 0;
    auto& r = w.state<Reveal>();
    if (!r.hooked) {
        r.hooked = true;
        w.before_each_frame(reveal_when_settled);
    }
    r.pending = true;
    // the task waits for its answer from now on, before the card's next step says so
    w.state<engine::practice::Shown>().task_open = true;
}

bool judge_build(engine::World& w, const Task& t) { return meets_build(w, t); }

// The learner's own circuit, with its switches, and whether the Measure view and the working were on.
std::function<void(engine::World&)> keep(engine::World& w) {
    auto& tool = descriptor();
    engine::ToolContent content = tool.read(w);
    std::vector<int> order = tool.placed_order(w);
    std::function<void(engine::World&)> globals_back = tool.keep(w);
    const double messen = w.state<Measure>().messen, working = w.state<shell::Working>().working;
    return [content, order, globals_back, messen, working](engine::World& to) {
        auto& t = descriptor();
        t.put(to, content, order);
        globals_back(to);
        to.state<Measure>().messen = messen;
        to.state<shell::Working>().working = working;
        to.state<Reveal>().pending = false;
    };
}

} // namespace

Content practice_content(const Task& t) {
    Content c;
    for (std::size_t i = 3; i + 4 < t.setup.size(); i += 5) {
        PlacedCell p;
        p.cell = static_cast<int>(t.setup[i]);
        p.kind = static_cast<int>(t.setup[i + 1]);
        p.code = static_cast<int>(t.setup[i + 2]);
        p.value = t.setup[i + 3];
        p.closed = t.setup[i + 4] == 1;
        c.cells.push_back(p);
    }
    return c;
}

bool meets_build(engine::World& w, const Task& t) {
    if (t.setup.size() < 3) return false;
    auto& g = globals(w);
    std::array<const ComponentKind*, cells + 1> kinds{};
    std::array<const Component*, cells + 1> on{};
    for (auto& e : w.elements())
        if (auto* p = dynamic_cast<const Component*>(e.get());
            p && !p->removed() && p->selffeld >= 1 && p->selffeld <= cells) {
            kinds[p->selffeld] = &p->row();
            on[p->selffeld] = p;
        }
    Network n = build_network(g.feld, g.widerstand, kinds);
    for (auto& part : n.parts) {
        if (part.row->model == Model::switch_part) part.closed = on[part.cell]->geschlossen == 1;
        if (part.row->model == Model::fuse) part.closed = on[part.cell]->durchgebrannt == 0;
    }
    // a bare wire end is no finished circuit, though the Measure view names no fault for it
    if (!n.open_wire_cells.empty()) return false;
    Solution s = solve(n, 0);
    if (!s.converged || !s.blown.empty()) return false;
    std::vector<bool> hidden;
    if (!find_faults(n, hidden, &s).empty()) return false;
    int supplies = 0, lamps = 0;
    bool volts_right = false, current_right = false;
    for (std::size_t i = 0; i < n.parts.size(); ++i) {
        const auto& p = n.parts[i];
        if (p.row->model == Model::supply) {
            ++supplies;
            volts_right = three_digits(p.value) == three_digits(t.setup[1]);
        }
        if (p.row->model == Model::lamp) {
            ++lamps;
            current_right = three_digits(std::abs(s.current[i])) == three_digits(t.value);
        }
    }
    return supplies == 1 && lamps == 1 && volts_right && current_right;
}

const engine::practice::Tasks& practice_tasks() {
    static const engine::practice::Tasks tasks{"ce",
                                               {{"I", current_task, show, nullptr, 1},
                                                {"U", voltage_task, show, nullptr, 1},
                                                {"Rtotal", total_task, show, nullptr, 1},
                                                {"fuse", fuse_task, show, nullptr, 2},
                                                {"build", build_task, show, judge_build, 3}},
                                               keep};
    return tasks;
}

namespace {

// A number task's card and keys take the palette's row, which is hidden for it (the grid's parts are locked); a
// task to build keeps the palette and has its card over the grid's bottom row, its keys at the bottom right.
engine::practice::Place place() {
    engine::practice::Place p;
    // in the margin right of the grid under the Measure button, like it an icon: the rows above and below the grid
    // hold the palette, the calculator and the Measure view's lines
    p.button_x = 1248;
    p.button_y = 290;
    p.button_icon = true;
    p.card_x = 8;
    p.card_y = 6;
    p.card_w = 880;
    p.card_h = 180;
    p.keys_x = 1064;
    p.keys_y = 25;
    p.keys_dy = 48;
    p.key_w = 160;
    p.choices = {256, 256, 640, 256, 1024, 256};
    p.hidden = {"RCalculator"};
    p.results = {"measurebutton", "workingbutton", "measureview", "looptracer"};
    p.locked = {"Supply", "Supply2",  "Widerstand", "capacitor", "coil",  "fuseob",
                "lamp",   "switchob", "diod1",      "diod2",     "Leiter"};
    p.frozen = {"undobutton", "redobutton"};
    for (auto& row : palette) p.building.push_back(row.kind);
    for (const char* k : {"slidebar_circuit", "slider_slider2", "change_object", "change2_object", "delete"})
        p.building.push_back(k);
    p.build_card_x = 68;
    p.build_card_y = 582;
    p.build_card_w = 650;
    p.build_card_h = 182;
    p.build_keys_x = 1128;
    p.build_keys_y = 690;
    return p;
}

} // namespace

const engine::practice::Screen& practice_screen() {
    static const engine::practice::Screen screen{practice_tasks(), place()};
    return screen;
}

} // namespace circuit
