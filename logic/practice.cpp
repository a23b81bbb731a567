#include "logic/practice.h"

#include <algorithm>
#include <array>
#include <string>

#include "logic/analysis.h"
#include "logic/descriptor.h"
#include "logic/elements.h"
#include "logic/globals.h"
#include "shell/value_text.h"

namespace logic {

namespace {

using engine::practice::Answer;
using engine::practice::Rng;
using engine::practice::Task;

// The kinds by their place in the palette.
constexpr int k_and = 0, k_or = 1, k_not = 2, k_xor = 3, k_nand = 4, k_nor = 5, k_switch = 6, k_lamp = 7, k_impl = 8,
              k_equiv = 9;

// A circuit of gates: nodes 0 .. n - 1 are the switches S1 .. Sn, node n + i the output of gate i; the last gate
// feeds the lamp.
struct Gate {
    int kind = k_and;
    int a = 0, b = -1; // the nodes at input 1 and input 2; b is -1 for a NOT
};
struct Net {
    int n = 2;
    std::vector<Gate> gates;
};

std::uint64_t all_rows(int n) { return n >= 6 ? ~std::uint64_t{0} : (std::uint64_t{1} << (1u << n)) - 1; }

// The lamp's function, by the gates' own rules.
Function function_of(const Net& net) {
    Function f{net.n, 0};
    std::vector<double> v(static_cast<std::size_t>(net.n) + net.gates.size());
    for (unsigned row = 0; row < (1u << net.n); ++row) {
        for (int k = 0; k < net.n; ++k) v[static_cast<std::size_t>(k)] = (row >> (net.n - 1 - k)) & 1;
        for (std::size_t i = 0; i < net.gates.size(); ++i) {
            auto& g = net.gates[i];
            Inputs in{v[static_cast<std::size_t>(g.a)], g.b >= 0 ? v[static_cast<std::size_t>(g.b)] : 0, true};
            double memory = 0, value = 0;
            kinds()[static_cast<std::size_t>(g.kind)].rule(in, memory, value);
            v[static_cast<std::size_t>(net.n) + i] = value;
        }
        if (v.back() == 1) f.ones |= std::uint64_t{1} << row;
    }
    return f;
}

bool every_switch_matters(const Function& f) {
    for (int k = 0; k < f.n; ++k) {
        const unsigned bit = 1u << (f.n - 1 - k);
        bool matters = false;
        for (unsigned row = 0; row < (1u << f.n) && !matters; ++row) matters = f.at(row) != f.at(row ^ bit);
        if (!matters) return false;
    }
    return true;
}

// A function a learner of the level can be asked for: not constant, every switch in it, and an expression short
// enough to read on a card or a choice.
bool fit_for_a_task(const Function& f) {
    if (f.ones == 0 || f.ones == all_rows(f.n) || !every_switch_matters(f)) return false;
    auto sum = minimal_sum(f);
    int literals = 0;
    for (auto& p : sum) literals += p.literals();
    return sum.size() <= 3 && literals <= 8;
}

// A circuit of the level: two switches and one gate (a NOT before it, at times) at level 1; three switches and two
// gates at level 2, implication and equivalence among them; four switches and three gates, as two pairs joined, at
// level 3. Drawn until its function is fit for a task.
Net draw_net(Rng& rng, int level) {
    static constexpr std::array<int, 5> plain{k_and, k_or, k_xor, k_nand, k_nor};
    static constexpr std::array<int, 7> every{k_and, k_or, k_xor, k_nand, k_nor, k_impl, k_equiv};
    auto gate = [&rng, level](int a, int b) {
        Gate g;
        g.kind = level <= 1 ? rng.pick(std::span<const int>(plain)) : rng.pick(std::span<const int>(every));
        // the one gate whose inputs do not commute, either way round
        if (g.kind == k_impl && rng.below(2) == 1) std::swap(a, b);
        g.a = a;
        g.b = b;
        return g;
    };
    for (;;) {
        Net net;
        if (level <= 1) {
            net.n = 2;
            if (rng.below(2) == 1) {
                const int negated = rng.below(2);
                net.gates.push_back({k_not, negated, -1});
                net.gates.push_back(negated == 0 ? gate(2, 1) : gate(0, 2));
            } else {
                net.gates.push_back(gate(0, 1));
            }
        } else if (level == 2) {
            net.n = 3;
            net.gates.push_back(gate(0, 1));
            net.gates.push_back(gate(3, 2));
        } else {
            net.n = 4;
            net.gates.push_back(gate(0, 1));
            net.gates.push_back(gate(2, 3));
            net.gates.push_back(gate(4, 5));
        }
        if (fit_for_a_task(function_of(net))) return net;
    }
}

// f with its switches renamed and some of them negated: the same circuit asked for in another form.
Function shuffled(const Function& f, Rng& rng) {
    std::array<int, max_variables> to{0, 1, 2, 3, 4, 5};
    for (int k = f.n - 1; k > 0; --k)
        std::swap(to[static_cast<std::size_t>(k)], to[static_cast<std::size_t>(rng.below(k + 1))]);
    const unsigned flip = static_cast<unsigned>(rng.below(1 << f.n));
    Function g{f.n, 0};
    for (unsigned row = 0; row < (1u << f.n); ++row) {
        unsigned old = 0;
        for (int k = 0; k < f.n; ++k)
            if ((row >> (f.n - 1 - k)) & 1) old |= 1u << (f.n - 1 - to[static_cast<std::size_t>(k)]);
        if (f.at(old ^ flip)) g.ones |= std::uint64_t{1} << row;
    }
    return g;
}

std::vector<std::string> switch_names(int n) {
    std::vector<std::string> names;
    for (int k = 0; k < n; ++k) names.push_back("S" + std::to_string(k + 1));
    return names;
}

std::string lamp_text(const Function& f) { return "L1 = " + sum_text(minimal_sum(f), f.n, switch_names(f.n)); }

std::string row_bits(unsigned row, int n) {
    std::string s;
    for (int k = 0; k < n; ++k) s += ((row >> (n - 1 - k)) & 1) ? '1' : '0';
    return s;
}

// "S1 S2 S3 = 011, 101": the rows where the lamp lights.
std::string lit_rows(const Function& f) {
    std::string names, rows;
    for (auto& s : switch_names(f.n)) names += (names.empty() ? "" : " ") + s;
    for (unsigned row = 0; row < (1u << f.n); ++row)
        if (f.at(row)) rows += (rows.empty() ? "" : ", ") + row_bits(row, f.n);
    return names + " = " + rows;
}

// The truth table as the card shows it, its digits under the names; beyond four rows in two columns side by side.
std::vector<std::string> table_lines(const Function& f) {
    const auto names = switch_names(f.n);
    const engine::Font font = engine::Font::label;
    const double space = shell::estimated_text_width(" ", font);
    auto cell = [&](const std::string& digit, const std::string& name) {
        // the digit in the middle of its name's width, padded with spaces either side
        const double spare = shell::estimated_text_width(name, font) - shell::estimated_text_width(digit, font);
        const int before = std::max(0, static_cast<int>(spare / 2 / space + 0.5));
        const int after = std::max(0, static_cast<int>(spare / space + 0.5) - before);
        return std::string(static_cast<std::size_t>(before), ' ') + digit +
               std::string(static_cast<std::size_t>(after), ' ');
    };
    std::string header;
    for (auto& s : names) header += s + " ";
    header += "| L1";
    std::vector<std::string> rows;
    for (unsigned row = 0; row < (1u << f.n); ++row) {
        std::string line;
        for (int k = 0; k < f.n; ++k)
            line += cell(((row >> (f.n - 1 - k)) & 1) ? "1" : "0", names[static_cast<std::size_t>(k)]) + " ";
        line += "| " + cell(f.at(row) ? "1" : "0", "L1");
        // the card's lines start and end with their first and last word
        line.erase(0, line.find_first_not_of(' '));
        line.erase(line.find_last_not_of(' ') + 1);
        rows.push_back(line);
    }
    std::vector<std::string> out;
    const std::string gap = "    ";
    if (rows.size() <= 4) {
        out.push_back(header);
        out.insert(out.end(), rows.begin(), rows.end());
        return out;
    }
    // the left half as wide as its header, so that the right half stands under its own
    auto padded = [&](std::string s, const std::string& as_wide_as) {
        while (shell::estimated_text_width(s, font) + space / 2 < shell::estimated_text_width(as_wide_as, font))
            s += ' ';
        return s;
    };
    const std::size_t half = rows.size() / 2;
    out.push_back(header + gap + header);
    for (std::size_t i = 0; i < half; ++i) out.push_back(padded(rows[i], header) + gap + rows[i + half]);
    return out;
}

std::vector<double> setup_of(const Function& f, const Net* net) {
    std::vector<double> s{static_cast<double>(f.n), static_cast<double>(f.ones)};
    if (net)
        for (auto& g : net->gates) {
            s.push_back(g.kind);
            s.push_back(g.a);
            s.push_back(g.b);
        }
    return s;
}

Net net_of(const Task& t) {
    Net net;
    net.n = static_cast<int>(t.setup[0]);
    for (std::size_t i = 2; i + 2 < t.setup.size(); i += 3)
        net.gates.push_back(
            {static_cast<int>(t.setup[i]), static_cast<int>(t.setup[i + 1]), static_cast<int>(t.setup[i + 2])});
    return net;
}

const char* const lit_rows_hint_en = "The lamp must light in the rows ";
const char* const lit_rows_hint_de = "Die Lampe muss in den Zeilen ";

Task build_task(const Function& f) {
    Task t;
    t.answer = Answer::circuit;
    t.setup = setup_of(f, nullptr);
    t.answer_text = lamp_text(f);
    t.hint = lit_rows_hint_en + lit_rows(f) + " and in no other./" + lit_rows_hint_de + lit_rows(f) +
             " leuchten und in keiner anderen.";
    return t;
}

Task make_build(Rng& rng, int level) {
    const Function f = shuffled(function_of(draw_net(rng, level)), rng);
    Task t = build_task(f);
    t.question = "Build a circuit whose lamp follows " + t.answer_text + "/Baue eine Schaltung, deren Lampe " +
                 t.answer_text + " folgt";
    // the expression stands in the verdict; the table in its short form, beside a long question
    t.working = {"Truth table/Wahrheitstafel: L1 = 1 for/bei " + lit_rows(f) + ", else/sonst 0"};
    return t;
}

Task make_table(Rng& rng, int level) {
    const Function f = shuffled(function_of(draw_net(rng, level)), rng);
    Task t = build_task(f);
    t.question = "Build a circuit whose lamp follows this truth table/Baue eine Schaltung, deren Lampe dieser "
                 "Wahrheitstafel folgt";
    t.givens = table_lines(f);
    t.hint = "One AND term for each row where L1 = 1, all joined by OR; the KV map groups them into fewer./Ein "
             "UND-Term für jede Zeile mit L1 = 1, alle mit ODER verbunden; die KV-Tafel fasst sie zu weniger zusammen.";
    // the table stands on the card already
    t.working = {"Minimal: " + t.answer_text};
    return t;
}

// Spaces inside a term made no-break ones: "S1 ∧ ¬S2 ∨ S3" breaks only before the ∨.
std::string unbroken_terms(const std::string& text) {
    static const std::string no_break = "\u00a0", wedge = " \u2227 ", equals = " = ";
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        if (text.compare(i, wedge.size(), wedge) == 0) {
            out += no_break + "\u2227" + no_break;
            i += wedge.size();
        } else if (text.compare(i, equals.size(), equals) == 0) {
            out += no_break + "=" + no_break;
            i += equals.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

// A wrong expression of the same switches that a learner could take for the right one: one literal negated,
// dropped or added, or one term dropped, then written minimal as the right one is.
Function near_miss(const Function& f, Rng& rng) {
    for (;;) {
        auto sum = minimal_sum(f);
        auto& p = sum[static_cast<std::size_t>(rng.below(static_cast<int>(sum.size())))];
        const unsigned bit = 1u << rng.below(f.n);
        switch (rng.below(4)) {
        case 0: // a literal negated
            if (p.mask & bit) p.value ^= bit;
            break;
        case 1: // a literal dropped
            if ((p.mask & bit) && p.literals() > 1) {
                p.mask &= ~bit;
                p.value &= ~bit;
            }
            break;
        case 2: // a literal added
            if (!(p.mask & bit)) {
                p.mask |= bit;
                if (rng.below(2) == 1) p.value |= bit;
            }
            break;
        default: // a term dropped, or one of a single switch added
            if (sum.size() > 1)
                sum.erase(sum.begin() + rng.below(static_cast<int>(sum.size())));
            else
                sum.push_back({rng.below(2) == 1 ? bit : 0u, bit});
            break;
        }
        Function g{f.n, 0};
        for (unsigned row = 0; row < (1u << f.n); ++row)
            if (evaluate(sum, row)) g.ones |= std::uint64_t{1} << row;
        if (g.ones != f.ones && g.ones != 0 && g.ones != all_rows(f.n)) {
            auto m = minimal_sum(g);
            if (m.size() <= 3) return g;
        }
    }
}

Task make_expression(Rng& rng, int level) {
    const Net net = draw_net(rng, level);
    const Function f = function_of(net);
    Task t;
    t.answer = Answer::choice;
    t.question = "What is this circuit's expression?/Welcher Term gehört zu dieser Schaltung?";
    t.setup = setup_of(f, &net);
    std::array<Function, 3> picks{f, near_miss(f, rng), f};
    do picks[2] = near_miss(f, rng);
    while (picks[2].ones == picks[1].ones);
    t.right = rng.below(3);
    std::swap(picks[0], picks[static_cast<std::size_t>(t.right)]);
    // on a choice a long expression breaks only between its terms
    for (std::size_t i = 0; i < 3; ++i) t.choices[i] = unbroken_terms(lamp_text(picks[i]));
    t.answer_text = lamp_text(f);
    t.hint = "First the truth table, switch by switch: the lamp lights in the rows " + lit_rows(f) +
             "./Erst die Wahrheitstafel, Schalter für Schalter: die Lampe leuchtet in den Zeilen " + lit_rows(f) + ".";
    t.working = table_lines(f);
    return t;
}

// ---- the screen ----

// Where the switches stand, top to bottom at the left, and the lamp of a build task at the right of the room the
// learner builds in; the card takes the column right of it.
constexpr double switch_x = 76, column_dx = 120, lamp_x = 800, lamp_y = 420;
double switch_y(int n, int k) {
    static constexpr double top[5] = {0, 420, 340, 310, 296}, dy[5] = {0, 0, 140, 120, 100};
    return top[n] + dy[n] * k;
}

PlacedPart part(int kind, int slot, double x, double y) {
    PlacedPart p;
    p.kind = kind;
    p.slot = slot;
    p.x = x;
    p.y = y;
    return p;
}

void put(engine::World& w, const Content& c) {
    auto& tool = descriptor();
    tool.put(w, engine::ToolContent(tool, c), {});
}

void show_build(engine::World& w, const Task& t) {
    const int n = static_cast<int>(t.setup[0]);
    Content c;
    for (int k = 0; k < n; ++k) c.parts.push_back(part(k_switch, k + 1, switch_x, switch_y(n, k)));
    c.parts.push_back(part(k_lamp, n + 1, lamp_x, lamp_y));
    put(w, c);
}

// The circuit placed as it is wired: a column for each depth, each gate level with the middle of its inputs.
void show_expression(engine::World& w, const Task& t) {
    const Net net = net_of(t);
    Content c;
    std::vector<int> column;
    std::vector<double> y;
    for (int k = 0; k < net.n; ++k) {
        c.parts.push_back(part(k_switch, k + 1, switch_x, switch_y(net.n, k)));
        column.push_back(0);
        y.push_back(switch_y(net.n, k));
    }
    for (auto& g : net.gates) {
        const std::size_t a = static_cast<std::size_t>(g.a);
        int col = column[a] + 1;
        double at = y[a];
        if (g.b >= 0) {
            const std::size_t b = static_cast<std::size_t>(g.b);
            col = std::max(col, column[b] + 1);
            at = (y[a] + y[b]) / 2;
        }
        const int slot = static_cast<int>(c.parts.size()) + 1;
        PlacedPart p = part(g.kind, slot, switch_x + column_dx * col, at);
        p.input1 = g.a + 1;
        p.input2 = g.b >= 0 ? g.b + 1 : 0;
        c.parts[a].output1 = slot;
        if (g.b >= 0) c.parts[static_cast<std::size_t>(g.b)].output1 = slot;
        c.parts.push_back(p);
        column.push_back(col);
        y.push_back(at);
    }
    const int last = static_cast<int>(c.parts.size());
    PlacedPart lamp = part(k_lamp, last + 1, switch_x + column_dx * (column.back() + 1), y.back());
    lamp.input1 = last;
    c.parts[static_cast<std::size_t>(last - 1)].output1 = last + 1;
    c.parts.push_back(lamp);
    put(w, c);
}

bool judge_build(engine::World& w, const Task& t) { return lamp_follows(w, task_function(t)); }

// The learner's own circuit: its parts and the whole globals, made anew when practice goes off.
std::function<void(engine::World&)> keep(engine::World& w) {
    auto& tool = descriptor();
    engine::ToolContent content = tool.read(w);
    std::function<void(engine::World&)> globals_back = tool.keep(w);
    return [content, globals_back](engine::World& to) {
        descriptor().put(to, content, {});
        globals_back(to);
    };
}

// The card takes the column right of the work area, below the working button, and its keys stand under the lamp's
// corner of the room; the choices stand between the card and a circuit to be read, which keeps to the left.
engine::practice::Place place() {
    engine::practice::Place p;
    p.button_x = 930; // beside the working button
    p.button_y = 186;
    p.card_x = 906;
    p.card_y = 216;
    p.card_w = 366;
    p.card_h = 484;
    p.keys_x = 800;
    p.keys_y = 600;
    p.keys_dy = 56;
    p.key_w = 160;
    p.choices = {712, 300, 712, 402, 712, 504};
    // the working panel would give a circuit's table and expression away until the task is settled
    p.results = {"truthtable"};
    // undo would go back past the task into the one before it
    p.frozen = {"undobutton", "redobutton"};
    // a circuit to be read stays as it was placed
    p.locked = {"cut_logic"};
    for (auto& k : kinds()) {
        p.locked.push_back(k.menu);
        p.locked.push_back(k.object);
    }
    return p;
}

} // namespace

Function task_function(const Task& t) { return {static_cast<int>(t.setup[0]), static_cast<std::uint64_t>(t.setup[1])}; }

bool lamp_follows(engine::World& w, const Function& f) {
    auto a = analyse(globals(w), parts_of(w));
    if (a.lamps.empty() || a.lamps[0].says != LampExplained::Says::expression) return false;
    const Function& lamp = a.lamps[0].f;
    if (lamp.n < f.n) return false;
    // switches after the named ones may stand there, but must not change the lamp
    for (unsigned row = 0; row < (1u << lamp.n); ++row)
        if (lamp.at(row) != f.at(row >> (lamp.n - f.n))) return false;
    return true;
}

const engine::practice::Tasks& practice_tasks() {
    static const engine::practice::Tasks tasks{"lg",
                                               {{"build", make_build, show_build, judge_build},
                                                {"table", make_table, show_build, judge_build},
                                                {"expr", make_expression, show_expression, nullptr}},
                                               keep};
    return tasks;
}

const engine::practice::Screen& practice_screen() {
    static const engine::practice::Screen screen{practice_tasks(), place()};
    return screen;
}

} // namespace logic
