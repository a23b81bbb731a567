// The working: the button that shows it for the whole program, what each tool's working says, and that with it
// hidden every screen draws exactly what it draws without any of it.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "circuit/calculator.h"
#include "circuit/grid.h"
#include "circuit/parts.h"
#include "circuit/tracer.h"
#include "dividers/globals.h"
#include "driver/runner.h"
#include "driver/script.h"
#include "harness.h"
#include "logic/elements.h"
#include "logic/globals.h"
#include "logic/truth_table.h"
#include "shell/value_text.h"
#include "shell/working.h"
#include "stardelta/working.h"

namespace {

using Steps = std::function<void(test::Harness&)>;

// The kinds that exist only for the working.
const std::set<std::string> working_kinds = {"workingbutton",     "spgt_working", "strt_working",
                                             "stardelta_working", "looptracer",   "truthtable"};

// The button's picture is matched by the start of its name, so both "workingbutton_sprite" and
// "workingbutton_on_sprite" count. The label is matched by its text alone, which a working panel's
// heading shares, so this sorting holds for a frame with the working hidden.
bool button_op(const engine::DrawOp& op) {
    return (op.type == engine::DrawOp::Type::sprite && op.name.rfind("workingbutton", 0) == 0) ||
           (op.type == engine::DrawOp::Type::text && op.name == "Working/Rechenweg");
}

// Reaches a tool through its menu button, as a learner does, and draws one frame there. A failed
// assertion leaves this function but not its caller, so a test goes on after it on the menu
// screen.
void enter(test::Harness& h, const std::string& menu, const std::string& button) {
    h.world.goto_screen(menu);
    auto* b = h.find(button);
    ASSERT_NE(b, nullptr) << button;
    h.click(b->x, b->y);
    h.frame();
}

// Clicks the button wherever the current screen has it and runs no frame itself. A caller that
// reads the drawn texts next must run one first.
void toggle_working(test::Harness& h) {
    auto* b = h.find("workingbutton");
    ASSERT_NE(b, nullptr) << "no workingbutton on " << h.world.screen();
    h.click(b->x, b->y);
}

// Collects the last frame's texts that start at exactly x and in the rows from y_from up to but
// not including y_to, in drawing order. The expected lists therefore also check the order of the
// lines.
std::vector<std::string> texts_from(const test::Harness& h, double x, double y_from, double y_to) {
    std::vector<std::string> out;
    for (auto& op : h.world.canvas().ops())
        if (op.type == engine::DrawOp::Type::text && op.x1 == x && op.y1 >= y_from && op.y1 < y_to)
            out.push_back(op.name);
    return out;
}

// A long press on (x, y) that answers the prompt it opens.
void hold_and_answer(test::Harness& h, double x, double y, const std::string& answer) {
    // Prompts are counted from here, so that one opened earlier in the same session is not taken
    // for this press's.
    std::size_t asked = h.prompts().size();
    // The answer is handed over before the press, because the prompt opens during one of the
    // frames below and needs it by then.
    h.answer(answer);
    h.press(x, y);
    // The pointer stays down until a prompt appears, for at most 60 frames, so no exact hold time
    // is built in. Without the limit a spot that opens no prompt would loop for ever.
    for (int i = 0; i < 60 && h.prompts().size() == asked; ++i) h.frame();
    h.release();
    // One more than before, not merely some: a press that opens no prompt and one that opens two
    // both fail here.
    ASSERT_EQ(h.prompts().size(), asked + 1) << "no prompt at " << x << "," << y;
}

// How a session gets to its screen and what it does there. The steps run on two worlds, one of
// them without the working's elements, so they must not look for any of those.
struct Screen {
    const char* menu;
    const char* button;
    Steps steps; // a learner's session, touching nothing of the working
};

// Each session under the name of the screen it has to end on, which need not be the one its button
// opens: the deltastar session enters by menu_stardelta and converts from there.
std::vector<std::pair<std::string, Screen>> sessions() {
    return {
        {"spannungsteiler",
         {"menu_other", "voltagebutton",
          [](test::Harness& h) {
              h.drag(1152, 320, 576, 320);
              h.drag(1152, 320, 320, 576);
              h.answer("4k7");
              h.tap(320, 320);
              h.press(576, 320); // a held resistor is drawn at the pointer
              h.move(700, 450);
          }}},
        {"stromteiler",
         {"menu_other", "currentbutton",
          [](test::Harness& h) {
              h.drag(1152, 176, 896, 448);
              h.answer("2m");
              h.tap(384, 448);
          }}},
        {"easycircuit",
         {"menu", "menu_eplan",
          [](test::Harness& h) {
              // Stands a part on a cell as a drop would: the pointer goes there first, then the
              // part is made at the cell's centre and its code is written to the table.
              auto put = [&](const char* kind, int cell) {
                  h.world.input().move_to(circuit::centre_x(cell), circuit::centre_y(cell));
                  // One side is made a std::string so that the characters are compared. Two const
                  // char pointers would be compared by address.
                  if (std::string(kind) == "Leiter")
                      h.world.create<circuit::Leiter>(circuit::centre_x(cell), circuit::centre_y(cell));
                  else
                      h.world.create<circuit::Component>(circuit::centre_x(cell), circuit::centre_y(cell),
                                                         *circuit::component_kind(kind));
                  // Every Leiter gets the same code and every component another, whatever its
                  // neighbours. This session is for comparing drawings; the tests of the walk use
                  // ring(), which gives each piece its own code.
                  circuit::globals(h.world).feld[cell] = kind == std::string("Leiter") ? 100 : 1;
              };
              // The grid has nine cells to a row, so 12, 11 and 10 lie right below 3, 2 and 1, and
              // the six cells close into a loop.
              for (auto [kind, cell] : {std::pair{"Supply", 1},
                                        {"Widerstand", 2},
                                        {"Leiter", 3},
                                        {"Leiter", 12},
                                        {"Leiter", 11},
                                        {"Leiter", 10}})
                  put(kind, cell);
              h.frames(2);
          }}},
        {"easylogic",
         {"menu", "menu_logic",
          [](test::Harness& h) {
              // Returns the new part's slot number, which is how the wiring tables refer to a
              // part.
              auto place = [&](const char* kind, double x, double y) {
                  return static_cast<int>(h.world.create<logic::LogicObject>(x, y, *logic::find_kind(kind)).selfindex);
              };
              int s1 = place("eingang_object", 250, 350), s2 = place("eingang_object", 250, 560);
              int gate = place("nand_object", 480, 450), lamp = place("ausgang_object", 700, 450);
              auto& g = logic::globals(h.world);
              // The wires are written straight into the tables: the entry at a part's own slot
              // holds the slot that feeds it. Here the gate reads s1 and s2, and the lamp reads
              // the gate.
              g.logicobjectinput1[gate] = s1;
              g.logicobjectinput2[gate] = s2;
              g.logicobjectinput1[lamp] = gate;
              // With the first switch on and the second off the NAND gives 1, so the session has a
              // lit lamp and a switch of each state to draw.
              g.logicobjectvalue[s1] = 1;
              h.frames(2);
          }}},
        {"stardelta",
         {"menu_other", "menu_stardelta",
          [](test::Harness& h) {
              h.answer("4k7");
              auto* ra = h.find("widerstandRa");
              h.tap(ra->x, ra->y);
          }}},
        {"deltastar",
         {"menu_other", "menu_stardelta",
          [](test::Harness& h) {
              // This button converts the star and changes to the delta's screen, which is where
              // the session has to end.
              auto* b = h.find("transformbutton2");
              h.click(b->x, b->y);
              h.frame();
          }}},
    };
}

// The state belongs to the world and not to a screen: switched on in the voltage divider, it must
// still be on in the current divider, and one press there must switch it off.
TEST(Working, ButtonSwitchesItForTheWholeProgramAndTheDumpShowsIt) {
    test::Harness h;
    enter(h, "menu_other", "voltagebutton");
    EXPECT_EQ(h.world.state<shell::Working>().working, 0);
    toggle_working(h);
    EXPECT_TRUE(shell::working_on(h.world));
    EXPECT_EQ(h.find("workingbutton")->picture(), "workingbutton_on_sprite");
    // still on in another tool, and on the way back
    h.back();
    enter(h, "menu_other", "currentbutton");
    EXPECT_TRUE(shell::working_on(h.world));
    toggle_working(h);
    EXPECT_FALSE(shell::working_on(h.world));
    EXPECT_EQ(h.find("workingbutton")->picture(), "workingbutton_sprite");

    std::ostringstream out, err;
    driver::Runner r(out, err, app::all_screens());
    // The same switch by script: one dump before the press and one after it, so both values of the
    // global stand in a single output.
    r.run(driver::parse_script("goto menu_other\nclick @voltagebutton\nframes 1\ndump\nclick @workingbutton\ndump\n"));
    auto text = out.str();
    auto first = text.find("global working 0\n"), second = text.find("global working 1\n");
    // Both finds need their own check. A missing second line would give npos, the largest value,
    // and the comparison of the two places below would still hold.
    EXPECT_NE(first, std::string::npos) << text;
    EXPECT_NE(second, std::string::npos);
    EXPECT_LT(first, second);
}

// With the working hidden a screen draws what it draws with every element of the working taken away, apart from
// the button itself; and switching the working on and off again leaves no trace.
TEST(Working, HiddenItChangesNothingAScreenDraws) {
    // Two worlds go through the same session, one with the working's elements present but hidden,
    // the other with them removed. Their drawing operations must then agree one by one once the
    // button's own are set aside.
    for (auto& [screen, s] : sessions()) {
        SCOPED_TRACE(screen);
        test::Harness with, without;
        enter(with, s.menu, s.button);
        enter(without, s.menu, s.button);
        // On and off again before the session starts, so that anything the switching leaves behind
        // shows up as a difference in the drawing.
        toggle_working(with);
        toggle_working(with);
        for (auto& e : without.world.elements())
            if (working_kinds.count(e->kind())) without.world.remove(*e);
        s.steps(with);
        s.steps(without);
        with.frame();
        without.frame();
        // The comparison means something only if the session really arrived. Two worlds stuck on
        // the same menu would draw alike too.
        ASSERT_EQ(with.world.screen(), screen);
        // a screen reached by a button has its working elements anew
        for (auto& e : without.world.elements())
            if (working_kinds.count(e->kind())) without.world.remove(*e);
        // The canvases still hold the frame drawn before this second removal, so both worlds draw
        // once more before they are compared.
        without.frame();
        with.frame();

        // The button's operations are taken out and the others kept in their order, because the
        // lists are compared place by place and a change in what covers what should count as well.
        std::vector<engine::DrawOp> seen;
        int button_ops = 0;
        for (auto& op : with.world.canvas().ops()) {
            if (button_op(op))
                ++button_ops;
            else
                seen.push_back(op);
        }
        EXPECT_EQ(button_ops, 2); // its picture and its label
        auto& expected = without.world.canvas().ops();
        // This has to stop the test on failure, since the loop below uses one index for both
        // lists.
        ASSERT_EQ(seen.size(), expected.size());
        for (std::size_t i = 0; i < seen.size(); ++i)
            EXPECT_TRUE(seen[i] == expected[i]) << "op " << i << " " << seen[i].name;
        // and with it shown there is more to see (set directly: a press on the button would end the session's hold)
        with.world.state<shell::Working>().working = 1;
        with.frame();
        // The sum on the right is the whole of the hidden frame. The shown one must be longer, or
        // the comparison above would also pass for a working that draws nothing.
        EXPECT_GT(with.world.canvas().ops().size(), seen.size() + button_ops) << screen;
    }
}

// ---------------------------------------------------------------- dividers

TEST(Working, VoltageDividerFormulasWithTheValuesPutIn) {
    // Each case changes the divider from its entry state, a 12 V source and one resistor of 10
    // Ohm. The parts are the formulas read at x 260, the results the lines at the foot of the
    // screen.
    struct Case {
        const char* what;
        Steps steps;
        std::vector<std::string> parts, results;
    } cases[] = {
        {"entry: the fixed resistor alone",
         [](test::Harness&) {},
         {"U1 = I x R1 = 1.20 Ampere x 10 Ohm = 12 Volt"},
         {"R = R1 = 10 Ohm", "I = U / R = 12 Volt / 10 Ohm = 1.20 Ampere"}},
        {"three resistors, named in the order the current meets them",
         [](test::Harness& h) {
             h.drag(1152, 320, 320, 576); // slot 3, last on the way round
             h.drag(1152, 320, 832, 576); // slot 5, before it
             // The resistor dropped first gets the value that differs. It must still be named R3,
             // since names go by the chain and not by the order of dropping: 12 V over 10 + 10 +
             // 20 = 40 Ohm is 300 mA, which makes 6 V across the 20.
             hold_and_answer(h, 320, 576, "20");
         },
         {"U1 = I x R1 = 300m Ampere x 10 Ohm = 3 Volt", "U2 = I x R2 = 300m Ampere x 10 Ohm = 3 Volt",
          "U3 = I x R3 = 300m Ampere x 20 Ohm = 6 Volt"},
         {"R = R1 + R2 + R3 = 10 Ohm + 10 Ohm + 20 Ohm = 40 Ohm", "I = U / R = 12 Volt / 40 Ohm = 300m Ampere",
          "U1 + U2 + U3 = 3 Volt + 3 Volt + 6 Volt = 12 Volt"}},
        {"parts that add up to the source only to rounding still read as the source",
         [](test::Harness& h) {
             // Sets the source to 1 V and, two lines on, the first resistor to 1 Ohm. With 1 and 5
             // Ohm added the current is 1/7 A, and the rounded voltages 142.86m + 142.86m +
             // 714.29m come to 1000.01m. The total must still read 1 Volt, so it cannot be summed
             // from the figures shown.
             h.answer("1");
             h.tap(160, 448);
             h.answer("1");
             h.tap(320, 320);
             h.drag(1152, 320, 832, 576);
             h.drag(1152, 320, 320, 576);
             hold_and_answer(h, 832, 576, "1");
             hold_and_answer(h, 320, 576, "5");
         },
         {"U1 = I x R1 = 142.86m Ampere x 1 Ohm = 142.86m Volt", "U2 = I x R2 = 142.86m Ampere x 1 Ohm = 142.86m Volt",
          "U3 = I x R3 = 142.86m Ampere x 5 Ohm = 714.29m Volt"},
         {"R = R1 + R2 + R3 = 1 Ohm + 1 Ohm + 5 Ohm = 7 Ohm", "I = U / R = 1 Volt / 7 Ohm = 142.86m Ampere",
          "U1 + U2 + U3 = 142.86m Volt + 142.86m Volt + 714.29m Volt = 1 Volt"}},
        {"a milliampere current in the unit rule's form",
         [](test::Harness& h) {
             // 12 V over 4700 Ohm is 0.002553 A, so the current has to appear as 2.55m and the
             // resistance, typed as 4k7, as 4.70k.
             h.answer("4k7");
             h.tap(320, 320);
         },
         {"U1 = I x R1 = 2.55m Ampere x 4.70k Ohm = 12 Volt"},
         {"R = R1 = 4.70k Ohm", "I = U / R = 12 Volt / 4.70k Ohm = 2.55m Ampere"}},
        {"a short-circuit",
         [](test::Harness& h) {
             // With 0 Ohm in all the quotient U / R has no value. Both places must then say so in
             // words instead of printing an infinite current.
             h.answer("0");
             h.tap(320, 320);
         },
         {"Every resistor is 0 Ohm, so none has a voltage across it/",
          "Alle Widerst\u00e4nde sind 0 Ohm, an keinem liegt eine Spannung"},
         {"R = R1 = 0 Ohm", "R = 0 Ohm: a short-circuit, I = U / R has no value/Kurzschluss, I = U / R hat "
                            "keinen Wert"}},
        {"a 0 V source",
         [](test::Harness& h) {
             // A source of 0 V is no short-circuit: the division works and gives 0 Ampere, and a
             // sentence is added that explains it.
             h.answer("0");
             h.tap(160, 448);
         },
         {"U1 = I x R1 = 0 Ampere x 10 Ohm = 0 Volt"},
         {"R = R1 = 10 Ohm", "I = U / R = 0 Volt / 10 Ohm = 0 Ampere",
          "No voltage, no current/Keine Spannung, kein Strom"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::Harness h;
        enter(h, "menu_other", "voltagebutton");
        // The working is switched on before the steps, so the lines must follow changes made while
        // it is shown and not just be right when it opens.
        toggle_working(h);
        c.steps(h);
        h.frame();
        EXPECT_EQ(texts_from(h, 260, 400, 520), c.parts);
        EXPECT_EQ(texts_from(h, 30, 700, 768), c.results);
    }
}

// Each resistor's name stands beside it, in the order the current meets them, and leaves with a resistor held.
TEST(Working, VoltageDividerNamesFollowTheChain) {
    test::Harness h;
    enter(h, "menu_other", "voltagebutton");
    toggle_working(h);
    h.drag(1152, 320, 320, 576); // slot 3
    h.drag(1152, 320, 832, 576); // slot 5
    h.frame();
    // A name is looked up by its exact place, 36 to the right of the resistor's centre and 34
    // above it. An empty string means that no text was drawn there.
    auto name_at = [&](double x, double y) {
        for (auto& op : h.world.canvas().ops())
            if (op.type == engine::DrawOp::Type::text && op.x1 == x + 36 && op.y1 == y - 34) return op.name;
        return std::string();
    };
    EXPECT_EQ(name_at(320, 320), "R1");
    EXPECT_EQ(name_at(832, 576), "R2");
    EXPECT_EQ(name_at(320, 576), "R3");
    h.press(832, 576);
    h.move(700, 450);
    EXPECT_EQ(name_at(832, 576), "") << "the held resistor is drawn at the pointer, its name not left behind";
    // The resistor in hand still counts in the chain: the one after it stays R3 and does not move
    // up to R2.
    EXPECT_EQ(name_at(320, 576), "R3");
    h.release();
}

// Of a line's forms the shortest is taken, wrapped, when none fits.
TEST(Working, ALineNoFormOfWhichFitsTakesTheShortest) {
    // Four branches, each with a value whose unit is written out as "mikro", make the sum of
    // reciprocals too long for one line. The text drawn must then be the shortest form, broken
    // over several lines.
    test::Harness h;
    enter(h, "menu_other", "currentbutton");
    toggle_working(h);
    h.drag(1152, 198, 896, 448);
    h.drag(1152, 198, 1152, 448);
    for (double x : {384.0, 640.0}) {
        h.answer("123.45u");
        h.tap(x, 448);
    }
    for (double x : {896.0, 1152.0}) hold_and_answer(h, x, 448, "123.45u");
    h.frame();
    // Four equal resistances in parallel give a quarter of one: 123.45 / 4 = 30.8625, shown as
    // 30.86.
    const std::string branch = "1/(123.45mikro Ohm)";
    std::string shortest =
        "1/R = " + branch + " + " + branch + " + " + branch + " + " + branch + " = 1/(30.86mikro Ohm)";
    // Guards the test's own premise. If the shortest form fitted the width, the check below would
    // pass without any wrapping.
    ASSERT_GT(shell::estimated_text_width(shortest, engine::Font::label), 1060); // so that no form fits
    std::string drawn;
    // Joining the pieces with a space undoes the wrapping. Other result lines follow in the same
    // rows, which is why the check below asks only that the joined text starts with the shortest
    // form.
    for (auto& t : texts_from(h, 30, 700, 768)) drawn += (drawn.empty() ? "" : " ") + t;
    EXPECT_EQ(drawn.rfind(shortest, 0), 0u) << drawn;
}

TEST(Working, CurrentDividerFormulasWithTheValuesPutIn) {
    struct Case {
        const char* what;
        Steps steps;
        std::vector<std::string> parts, results;
    } cases[] = {
        {"entry: two branches of 10 ohms",
         [](test::Harness&) {},
         {"I1 = U / R1 = 12 Volt / 10 Ohm = 1.20 Ampere", "I2 = U / R2 = 12 Volt / 10 Ohm = 1.20 Ampere"},
         {"1/R = 1/R1 + 1/R2 = 1/(10 Ohm) + 1/(10 Ohm) = 1/(5 Ohm)", "I = U / R = 12 Volt / 5 Ohm = 2.40 Ampere",
          "I1 + I2 = 1.20 Ampere + 1.20 Ampere = 2.40 Ampere"}},
        {"a third branch of 4.7 kOhm",
         [](test::Harness& h) {
             // Adds a branch and holds it until its prompt opens. No prompt was asked before in
             // this world, so waiting for the list to be non-empty is enough. 10, 10 and 4700 Ohm
             // in parallel give 4.9947, shown as 4.99, and 12 V over that is 2.4026 A, shown as
             // 2.40.
             h.drag(1152, 176, 896, 448);
             h.answer("4k7");
             h.press(896, 448);
             for (int i = 0; i < 60 && h.prompts().empty(); ++i) h.frame();
             h.release();
         },
         {"I1 = U / R1 = 12 Volt / 10 Ohm = 1.20 Ampere", "I2 = U / R2 = 12 Volt / 10 Ohm = 1.20 Ampere"},
         {"1/R = 1/R1 + 1/R2 + 1/R3 = 1/(10 Ohm) + 1/(10 Ohm) + 1/(4.70k Ohm) = 1/(4.99 Ohm)",
          "I = U / R = 12 Volt / 4.99 Ohm = 2.40 Ampere",
          "I1 + I2 + I3 = 1.20 Ampere + 1.20 Ampere + 2.55m Ampere = 2.40 Ampere"}},
        {"a 0 V source",
         [](test::Harness& h) {
             // The tap that follows lands on the source, which stands at another place here than
             // on the voltage divider's screen. With 0 V every quotient is 0 and a sentence takes
             // the place of the sum of the currents.
             h.answer("0");
             h.tap(128, 448);
         },
         {"I1 = U / R1 = 0 Volt / 10 Ohm = 0 Ampere", "I2 = U / R2 = 0 Volt / 10 Ohm = 0 Ampere"},
         {"1/R = 1/R1 + 1/R2 = 1/(10 Ohm) + 1/(10 Ohm) = 1/(5 Ohm)", "I = U / R = 0 Volt / 5 Ohm = 0 Ampere",
          "No voltage, no current in any branch/Keine Spannung, in keinem Zweig Strom"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::Harness h;
        enter(h, "menu_other", "currentbutton");
        toggle_working(h);
        c.steps(h);
        h.frame();
        // Just the texts that start at x 30 are read, so the list holds the lines of I1 and I2
        // even in the case with a third branch. That branch's current is checked through the sum
        // in the results.
        EXPECT_EQ(texts_from(h, 30, 580, 640), c.parts);
        EXPECT_EQ(texts_from(h, 30, 700, 768), c.results);
    }
}

// ---------------------------------------------------------------- star-delta

// The lines of the working panel, from its heading on.
std::vector<std::string> panel_texts(const test::Harness& h) {
    std::vector<std::string> out;
    bool in = false;
    for (auto& op : h.world.canvas().ops()) {
        if (op.type != engine::DrawOp::Type::text) continue;
        // The button's label has the same words as the panel's heading. Font and alignment tell
        // them apart, so reading starts at the heading and not at the button.
        if (op.name == "Working/Rechenweg" && op.font == engine::Font::label && op.align == engine::Align::left)
            in = true;
        // Once the heading is found everything after it counts up to the end of the frame. The
        // limit on x keeps out texts drawn later in other parts of the screen.
        if (in && op.x1 < 100) out.push_back(op.name);
    }
    return out;
}

TEST(Working, StarDeltaFormulasWithTheValuesPutIn) {
    test::Harness h;
    enter(h, "menu_other", "menu_stardelta");
    toggle_working(h);
    // a delta of 10, 20, 30 gives the star 5, 3.33, 10 when converted
    auto* convert = h.find("transformbutton2");
    // The entry screen is the star's, so a first conversion is needed to reach the delta's fields.
    // The values it brings are overwritten below.
    h.click(convert->x, convert->y);
    h.frame();
    // The sum is 60, so the way back gives Ra = 10 x 30 / 60 = 5, Rb = 10 x 20 / 60 = 3.33 and Rc
    // = 30 x 20 / 60 = 10. Three different results show up any mixed-up pair of resistors.
    for (auto [kind, value] : {std::pair{"widerstandRab", "10"}, {"widerstandRbc", "20"}, {"widerstandRac", "30"}}) {
        h.answer(value);
        auto* e = h.find(kind);
        h.tap(e->x, e->y);
    }
    convert = h.find("transformbutton");
    h.click(convert->x, convert->y);
    h.frame();
    ASSERT_EQ(h.world.screen(), "stardelta");
    EXPECT_EQ(panel_texts(h),
              (std::vector<std::string>{"Working/Rechenweg", "From the delta/", "Aus dem Dreieck:", "Ra = 10 \u00b7 30",
                                        "/ (10 + 20 + 30)", "= 5 Ohm", "Rb = 10 \u00b7 20", "/ (10 + 20 + 30)",
                                        "= 3.33 Ohm", "Rc = 30 \u00b7 20", "/ (10 + 20 + 30)", "= 10 Ohm"}));
    // Looks for the start of the sentence alone, so its ending and its other language may change
    // without touching the test.
    auto says_not_converted = [&] {
        for (auto& t : h.texts())
            if (t.rfind("The values shown", 0) == 0) return true;
        return false;
    };
    EXPECT_FALSE(says_not_converted());
    // a star value typed in afterwards is not what the formulas give, and the working says so
    h.answer("7");
    auto* ra = h.find("widerstandRa");
    h.tap(ra->x, ra->y);
    EXPECT_TRUE(says_not_converted());
    // Typing the converted value again makes the star consistent once more, which the conversion
    // below relies on for getting 10, 20 and 30 back.
    h.answer("5");
    h.tap(ra->x, ra->y);
    // and back: the star's products over each value give the delta again
    convert = h.find("transformbutton2");
    // The products add up to 16.67 + 33.33 + 50 = 100, which gives 10, 20 and 30 when divided by
    // Rc, Ra and Rb. The last one needs the unrounded Rb: with the 3.33 that is displayed it would
    // come to about 30.015.
    h.click(convert->x, convert->y);
    h.frame();
    EXPECT_EQ(panel_texts(h),
              (std::vector<std::string>{
                  "Working/Rechenweg", "From the star/", "Aus dem Stern:", "Rab = (5 \u00b7 3.33 + 3.33 \u00b7 10",
                  "+ 10 \u00b7 5) / 10", "= 10 Ohm", "Rbc = (5 \u00b7 3.33 + 3.33 \u00b7 10", "+ 10 \u00b7 5) / 5",
                  "= 20 Ohm", "Rac = (5 \u00b7 3.33 + 3.33 \u00b7 10", "+ 10 \u00b7 5) / 3.33", "= 30 Ohm"}));
}

// A value typed in after a conversion, any one of the six, is noticed as not coming from it.
TEST(Working, StarDeltaNoticesEachValueTypedInAfterTheConversion) {
    using G = stardelta::Globals;
    // A pointer to a member names the value to alter, so a single loop covers all six. The flag
    // says whether it belongs to the star or to the delta.
    struct Case {
        bool star;
        double G::*typed;
    } cases[] = {{true, &G::trans_ra},   {true, &G::trans_rb},   {true, &G::trans_rc},
                 {false, &G::trans_rab}, {false, &G::trans_rbc}, {false, &G::trans_rac}};
    for (auto& c : cases) {
        G g;
        // Rb is given as 10.0 / 3 and not as 3.33, so that the six values belong together as a
        // real conversion would leave them.
        g.trans_ra = 5, g.trans_rb = 10.0 / 3, g.trans_rc = 10;
        g.trans_rab = 10, g.trans_rbc = 20, g.trans_rac = 30;
        // The untouched values must pass first. Otherwise the refusal after the change would prove
        // nothing about the value that was altered.
        ASSERT_TRUE(stardelta::shown_as_converted(g, c.star));
        g.*c.typed *= 2;
        EXPECT_FALSE(stardelta::shown_as_converted(g, c.star)) << (c.star ? "star " : "delta ") << &c - cases;
    }
}

// ---------------------------------------------------------------- circuit editor

struct Put {
    // One occupied cell of the grid, numbered from 1. The code goes into the table feld and the
    // value into widerstand; pieces that carry no value have 0 there.
    int cell;
    const char* kind; // a component kind, or "Leiter" with its shape code
    double code, value;
};

struct Traced {
    circuit::Walk walk;
    circuit::TraceText text;
    std::vector<int> path;
};

// Runs the calculator's walk and the text made from it on bare tables, without a world or a
// screen, so a case is nothing but its list of parts.
Traced trace(const std::vector<Put>& puts) {
    // The braces set every entry to zero, so a cell that no part names counts as empty.
    circuit::Table feld{}, widerstand{};
    // One entry more than there are cells, because cells are counted from 1 and used as indexes
    // directly.
    std::array<const circuit::ComponentKind*, circuit::cells + 1> kinds{};
    for (auto& p : puts) {
        feld[p.cell] = p.code;
        widerstand[p.cell] = p.value;
        kinds[p.cell] = circuit::component_kind(p.kind);
    }
    Traced t{circuit::series_walk(feld, widerstand), {}, {}};
    t.text = circuit::trace_text(t.walk, widerstand, kinds);
    // The walk keeps its path in an array with room to spare. Just the first path_length entries
    // belong to it, and they alone are copied for comparison.
    t.path.assign(t.walk.path.begin(), t.walk.path.begin() + t.walk.path_length);
    return t;
}

// Supply 12 in cell 1, resistors 10 in cell 2 and 470 in cell 20, wire pieces in 3, 10, 12, 19 and 21.
std::vector<Put> ring(int without = 0) {
    // Three rows of the nine-wide grid: cells 1 to 3 on top, 10 and 12 at the sides, 19 to 21
    // below, with cell 11 left empty in the middle. The default 0 for the cell to leave out
    // matches no cell and so gives the whole ring.
    std::vector<Put> r = {{1, "Supply", 10, 12},  {2, "Widerstand", 2, 10}, {20, "Widerstand", 2, 470},
                          {3, "Leiter", 104, 0},  {10, "Leiter", 100, 0},   {12, "Leiter", 100, 0},
                          {19, "Leiter", 103, 0}, {21, "Leiter", 102, 0}};
    std::vector<Put> out;
    for (auto& p : r)
        if (p.cell != without) out.push_back(p);
    return out;
}

TEST(Working, TracerWalkOrderSummandsAndTheResistanceOfTheRing) {
    auto t = trace(ring());
    // The walk goes down from cell 1, along the bottom row and back over the top. The start stands
    // at both ends of the path, so eight cells give nine entries, and 470 Ohm comes before 10 Ohm
    // in the sum.
    EXPECT_EQ(t.path, (std::vector<int>{1, 10, 19, 20, 21, 12, 3, 2, 1}));
    EXPECT_EQ(t.text.lines,
              (std::vector<std::string>{"Sum/Summe: 12 Volt + 470 Ohm + 10 Ohm = 492",
                                        "Resistance of the ring/Widerstand des Rings: 470 Ohm + 10 Ohm = 480 Ohm"}));
    EXPECT_EQ(t.text.framed_cell, 0);

    // every kind with a value, in walk order, with its unit word; switches and diodes add nothing and are left out
    auto mixed = trace({{1, "Supply", 10, 12},
                        {2, "coil", 31, 0.047},
                        {3, "capacitor", 21, 22e-12},
                        {4, "fuseob", 41, 0.5},
                        {5, "Leiter", 104, 0},
                        {14, "switchob", 40, 0},
                        {23, "Leiter", 102, 0},
                        {22, "lamp", 31, 1},
                        {21, "diod1", 41, 0},
                        {20, "Widerstand", 2, 4700},
                        {19, "Leiter", 103, 0},
                        {10, "Leiter", 100, 0}});
    EXPECT_EQ(mixed.path, (std::vector<int>{1, 10, 19, 20, 21, 22, 23, 14, 5, 4, 3, 2, 1}));
    // 12 + 4700 + 1 + 0.5 + 0.047 is 4713.547, shown as 4713.55; the 22p is far too small to show.
    // The lamp's 1 goes into the total but not into the resistance, which counts the resistor
    // alone.
    EXPECT_EQ(
        mixed.text.lines,
        (std::vector<std::string>{"Sum/Summe: 12 Volt + 4.70k Ohm + 1 (lamp/Lampe) + 500m Ampere + 22p Farad",
                                  "+ 47m Henry = 4713.55", "Resistance of the ring/Widerstand des Rings: 4.70k Ohm"}));

    // a ring without a resistor
    auto bare = trace({{1, "Supply", 10, 12}, {2, "Leiter", 105, 0}, {10, "Leiter", 103, 0}, {11, "Leiter", 102, 0}});
    // The last line is the one of interest here. The supply still makes the total 12, so this is
    // not one of the cases where the total is zero and a reason is given.
    EXPECT_EQ(bare.text.lines.back(),
              "Resistance of the ring/Widerstand des Rings: 0 Ohm (no resistor/kein Widerstand)");
}

TEST(Working, TracerSaysWhyATotalIsZeroAndFramesTheCell) {
    struct Case {
        const char* what;
        std::vector<Put> puts;
        std::string english;
        int cell;
    } cases[] = {
        {"a T piece anywhere",
         [] {
             // The T piece is put in cell 36, far from a ring that is complete in itself. It must
             // stop the calculation all the same.
             auto r = ring();
             r.push_back({36, "Leiter", 106, 0});
             return r;
         }(),
         "0: a T or cross wire piece at cell 36 makes the circuit branch/", 36},
        {"nothing placed", {}, "0: no part on the grid/", 0},
        {"a lone part", {{14, "Widerstand", 1, 10}}, "0: the walk starts on cell 14, which is not on a ring/", 14},
        {"a stray part before the ring",
         [] {
             // Moved two cells to the right the ring still lies within its rows, and cell 2 stays
             // empty between it and the stray part. The walk starts on the lowest occupied cell,
             // now the stray one, and so does not get to the ring.
             auto r = ring();
             for (auto& p : r) p.cell += 2;
             r.push_back({1, "Widerstand", 1, 10});
             return r;
         }(),
         "0: the walk starts on cell 1, which is not on a ring/", 1},
        {"the ring without the wire in cell 12", ring(12), "0: a dead end at cell 21, the ring is open/", 21},
        {"two side by side",
         {{5, "Widerstand", 2, 10}, {6, "Widerstand", 2, 22}},
         "0: a dead end at cell 6, the ring is open/",
         6},
        // cell 2 has three occupied neighbours: the walk goes round 2-11-12-3 and never comes back to cell 1
        {"a loop that does not pass the start",
         {{1, "Supply", 11, 12},
          {2, "Widerstand", 2, 10},
          {3, "Leiter", 104, 0},
          {11, "Leiter", 103, 0},
          {12, "Leiter", 102, 0}},
         "0: the ring does not come back to its start at cell 1/",
         1},
        {"a ring of wire pieces only",
         {{1, "Leiter", 105, 0}, {2, "Leiter", 104, 0}, {10, "Leiter", 103, 0}, {11, "Leiter", 102, 0}},
         "0: the parts on the ring add nothing (wire pieces, switches, diodes)/",
         0},
    };
    // The cell expected is the one the reason names, or 0 if it names none. For the ring without
    // cell 12 the walk gets through 1, 10, 19 and 20 to 21, where the way up is gone, so 21 is
    // named and not the gap.
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto t = trace(c.puts);
        EXPECT_EQ(t.walk.gesamtwiderstand, 0);
        // Stops the case on failure, because the two lines are read by index next: the English one
        // ending in a slash, then the German one.
        ASSERT_EQ(t.text.lines.size(), 2u);
        EXPECT_EQ(t.text.lines[0], c.english);
        EXPECT_EQ(t.text.lines[1].rfind("0: ", 0), 0u) << t.text.lines[1]; // and in German below
        EXPECT_EQ(t.text.framed_cell, c.cell);
    }
    // a stray part the walk does not start on changes nothing
    auto t = trace([] {
        // Cell 36 comes after the ring's cells, so the walk still starts on cell 1 and the total
        // stays 492. The same kind of stray part in cell 1 brought it to zero above.
        auto r = ring();
        r.push_back({36, "Widerstand", 1, 10});
        return r;
    }());
    EXPECT_EQ(t.walk.gesamtwiderstand, 492);
}

// The parts stood on the circuit editor's grid, as if dropped there.
void put_on_grid(test::Harness& h, const std::vector<Put>& puts) {
    // Does for a real screen what trace() does for bare tables, from the same lists of parts, so a
    // case can be checked both as text and as it is drawn.
    for (auto& p : puts) {
        h.world.input().move_to(circuit::centre_x(p.cell), circuit::centre_y(p.cell));
        if (std::string(p.kind) == "Leiter")
            h.world.create<circuit::Leiter>(circuit::centre_x(p.cell), circuit::centre_y(p.cell));
        else
            h.world.create<circuit::Component>(circuit::centre_x(p.cell), circuit::centre_y(p.cell),
                                               *circuit::component_kind(p.kind));
        circuit::globals(h.world).feld[p.cell] = p.code;
        circuit::globals(h.world).widerstand[p.cell] = p.value;
    }
    // Callers read the total and the drawn operations straight after this, so the frames that work
    // them out are run here.
    h.frames(2);
}

// The cell a reason names is framed in red on the grid, the first cell and the last as any other.
TEST(Working, TracerFramesTheCellOfTheReason) {
    struct Case {
        const char* what;
        std::vector<Put> puts;
        int cell;
    } cases[] = {
        {"a stray part in cell 1 before the ring",
         [] {
             auto r = ring();
             for (auto& p : r) p.cell += 2;
             r.push_back({1, "Widerstand", 1, 10});
             return r;
         }(),
         1},
        {"a T piece in cell 36",
         [] {
             auto r = ring();
             r.push_back({36, "Leiter", 106, 0});
             return r;
         }(),
         36},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::Harness h;
        enter(h, "menu", "menu_eplan");
        toggle_working(h);
        put_on_grid(h, c.puts);
        EXPECT_EQ(circuit::globals(h.world).gesamtwiderstand, 0);
        // The frame is expected 3 inside the cell's edges: half a cell back from the centre, then
        // 3 in again. The coordinates are compared exactly, so a change of that inset has to be
        // made here too.
        double l = circuit::centre_x(c.cell) - circuit::cell_size / 2 + 3;
        double t = circuit::centre_y(c.cell) - circuit::cell_size / 2 + 3;
        int sides = 0;
        for (auto& op : h.world.canvas().ops())
            if (op.type == engine::DrawOp::Type::line && op.colour == engine::signal_red &&
                std::min(op.x1, op.x2) == l && std::min(op.y1, op.y2) == t)
                ++sides; // the top and the left side start at the frame's top left corner
        // Two and not four, because the right and the bottom side begin at other corners and fail
        // one of the two comparisons.
        EXPECT_EQ(sides, 2);
    }
}

TEST(Working, TracerNumbersTheWalkedCellsOnTheGrid) {
    test::Harness h;
    enter(h, "menu", "menu_eplan");
    toggle_working(h);
    put_on_grid(h, ring());
    EXPECT_EQ(circuit::globals(h.world).gesamtwiderstand, 492); // the total itself is the calculator's, unchanged
    // The walk's cells without the return to the start, so cell 1 carries the number 1 and each
    // cell is expected to have one number.
    const int order[] = {1, 10, 19, 20, 21, 12, 3, 2};
    for (int i = 0; i < 8; ++i) {
        int cell = order[i];
        bool seen = false;
        // Number and place must both fit: 46 to the left of the cell's centre and 37 below it. The
        // right number drawn on another cell does not count.
        for (auto& op : h.world.canvas().ops())
            seen = seen || (op.type == engine::DrawOp::Type::text && op.name == std::to_string(i + 1) &&
                            op.x1 == circuit::centre_x(cell) - 46 && op.y1 == circuit::centre_y(cell) + 37);
        EXPECT_TRUE(seen) << "step " << i + 1 << " on cell " << cell;
    }
    EXPECT_TRUE(h.drew_text("Sum/Summe: 12 Volt + 470 Ohm + 10 Ohm = 492"));
    // the hint gives its place to the working
    EXPECT_FALSE(h.drew_text(
        "Drag parts onto the grid \u00b7 hold a part to change its value \u00b7 drop it on the bin to remove it"));
}

// ---------------------------------------------------------------- logic simulator

// A circuit on bare tables: parts in creation order, each wired to earlier slots.
struct Circuit {
    // The tables are indexed by slot from 1, while parts is indexed from 0, so the part in slot n
    // is parts[n - 1]. Tests that set a part's memory by hand depend on that.
    logic::Globals g;
    std::vector<logic::Part> parts;
    // An input of 0 means that nothing is connected, which is why no part may have slot 0. The
    // returned slot is what later parts are wired to.
    int add(const char* kind, int in1 = 0, int in2 = 0) {
        int slot = static_cast<int>(parts.size()) + 1;
        parts.push_back({logic::find_kind(kind), slot, 0});
        g.logicobject[slot] = 1;
        g.logicobjectinput1[slot] = in1;
        g.logicobjectinput2[slot] = in2;
        return slot;
    }
};

TEST(Working, TruthTableOfEveryGateKind) {
    // The first switch is the left column and changes slowest, so the rows count up as binary
    // numbers. That order matters for the implication, where 1 0 is the one row that gives 0.
    struct Case {
        const char* kind;
        std::vector<std::string> rows;
    } cases[] = {
        {"and_object", {"0 0 | 0", "0 1 | 0", "1 0 | 0", "1 1 | 1"}},
        {"or_object", {"0 0 | 0", "0 1 | 1", "1 0 | 1", "1 1 | 1"}},
        {"xor_object", {"0 0 | 0", "0 1 | 1", "1 0 | 1", "1 1 | 0"}},
        {"nand_object", {"0 0 | 1", "0 1 | 1", "1 0 | 1", "1 1 | 0"}},
        {"nor_object", {"0 0 | 1", "0 1 | 0", "1 0 | 0", "1 1 | 0"}},
        {"implikation_object", {"0 0 | 1", "0 1 | 1", "1 0 | 0", "1 1 | 1"}},
        {"aquivalenz_object", {"0 0 | 1", "0 1 | 0", "1 0 | 0", "1 1 | 1"}},
    };
    for (auto& c : cases) {
        Circuit k;
        int a = k.add("eingang_object"), b = k.add("eingang_object");
        int gate = k.add(c.kind, a, b);
        k.add("ausgang_object", gate);
        auto t = logic::truth_table(k.g, k.parts);
        EXPECT_EQ(t.rows, c.rows) << c.kind;
        EXPECT_FALSE(t.memory) << c.kind;
    }
    // NOT with one switch; and a chain built from output to input, which takes a frame per gate to settle
    Circuit n;
    // Each part is made before the one that feeds it, so the inputs cannot be passed to add() and
    // are wired afterwards. If a row were read after a single pass in slot order, the switch would
    // not yet have reached the lamp.
    int lamp = n.add("ausgang_object");
    int second = n.add("not_object");
    int first = n.add("not_object");
    int s = n.add("eingang_object");
    n.g.logicobjectinput1[lamp] = second;
    n.g.logicobjectinput1[second] = first;
    n.g.logicobjectinput1[first] = s;
    // The lamp starts at 1 although the row with the switch at 0 must give 0. A value carried over
    // into the rows would show there.
    n.g.logicobjectvalue[lamp] = 1; // the present values say nothing of the row's outcome
    EXPECT_EQ(logic::truth_table(n.g, n.parts).rows, (std::vector<std::string>{"0 | 0", "1 | 1"}));
}

TEST(Working, TruthTableWithMemoryStartsEachRowFromThePresentState) {
    // S1 into a rising-edge detector into the set input of an RS flip-flop, S2 into its reset; one lamp on it
    Circuit k;
    // The slots come out as 1 and 2 for the switches, 3 for the detector and 4 for the flip-flop,
    // so parts[2] and parts[3] below are the detector and the flip-flop.
    int s1 = k.add("eingang_object"), s2 = k.add("eingang_object");
    int edge = k.add("posflanke_object", s1);
    int ff = k.add("rs_object", s2, edge); // input 1 resets, input 2 sets
    k.add("ausgang_object", ff);
    auto t = logic::truth_table(k.g, k.parts);
    EXPECT_TRUE(t.memory);
    // the flip-flop starts at 0: the edge sets it and it holds; a reset alone keeps it at 0; with both, the set
    // pulse lasts one frame and the reset that stays wins
    EXPECT_EQ(t.rows, (std::vector<std::string>{"0 0 | 0", "0 1 | 0", "1 0 | 1", "1 1 | 0"}));
    // once set, a row without a set or reset keeps it: the present state
    k.parts[3].memory = 1;
    // The flip-flop's memory and its output are set together, as they would stand after a real
    // set. The row 0 0 now gives 1 where it gave 0 before, while a reset in row 0 1 still clears
    // it.
    k.g.logicobjectvalue[ff] = 1;
    EXPECT_EQ(logic::truth_table(k.g, k.parts).rows,
              (std::vector<std::string>{"0 0 | 1", "0 1 | 0", "1 0 | 1", "1 1 | 0"}));
    // a detector that saw its input at 1 gives no edge: nothing sets the flip-flop
    k.parts[2].memory = 1;
    // The flip-flop is put back to 0 so that the detector's memory is the one difference from the
    // first table. The row 1 0 then changes from 1 to 0, because an input already seen at 1 does
    // not rise.
    k.parts[3].memory = 0;
    k.g.logicobjectvalue[ff] = 0;
    EXPECT_EQ(logic::truth_table(k.g, k.parts).rows,
              (std::vector<std::string>{"0 0 | 0", "0 1 | 0", "1 0 | 0", "1 1 | 0"}));
}

TEST(Working, TruthTableLimitsAndLoopsThatDoNotSettle) {
    Circuit k;
    std::vector<int> s;
    // One switch more than the table takes. The lamp hangs on the seventh, so its column shows
    // what happens to a switch that is left out.
    for (int i = 0; i < 7; ++i) s.push_back(k.add("eingang_object"));
    k.add("ausgang_object", s[6]);
    k.g.logicobjectvalue[s[6]] = 1;
    auto t = logic::truth_table(k.g, k.parts);
    EXPECT_EQ(t.switches.size(), 6u);
    EXPECT_TRUE(t.more_switches);
    // Six switches give 2 to the 6th = 64 rows. This stops the test on failure, since front() and
    // back() need at least one row.
    ASSERT_EQ(t.rows.size(), 64u);
    EXPECT_EQ(t.rows.front(), "0 0 0 0 0 0 | 1"); // the seventh switch stays as it is
    EXPECT_EQ(t.rows.back(), "1 1 1 1 1 1 | 1");

    // a NOT fed by itself never settles
    Circuit loop;
    // The switch is wired to nothing. It is there to give the table its two rows, each of which
    // runs into the loop.
    int sw = loop.add("eingang_object");
    int inv = loop.add("not_object");
    loop.g.logicobjectinput1[inv] = inv;
    loop.add("ausgang_object", inv);
    auto u = logic::truth_table(loop.g, loop.parts);
    EXPECT_TRUE(u.unsettled);
    // A circuit that does not settle still gets all its rows; the mark ~ stands in the lamp's
    // column in place of a 0 or 1.
    EXPECT_EQ(u.rows.size(), 2u);
    EXPECT_EQ(u.rows[0].substr(u.rows[0].size() - 2), " ~");
    (void)sw;
}

TEST(Working, LogicShowsLitLampsClosedSwitchesAndLeavesTheCircuitAlone) {
    test::Harness h;
    enter(h, "menu", "menu_logic");
    auto place = [&](const char* kind, double x, double y) {
        return static_cast<int>(h.world.create<logic::LogicObject>(x, y, *logic::find_kind(kind)).selfindex);
    };
    int s1 = place("eingang_object", 250, 350), s2 = place("eingang_object", 250, 560);
    // The first switch is on and goes to the flip-flop's first input, which sets it, so the lamp
    // is lit and a memory of 1 is there to be kept.
    int ff = place("sr_object", 480, 450), lamp = place("ausgang_object", 700, 450);
    auto& g = logic::globals(h.world);
    g.logicobjectinput1[ff] = s1;
    g.logicobjectinput2[ff] = s2;
    g.logicobjectinput1[lamp] = ff;
    g.logicobjectvalue[s1] = 1;
    h.frames(2);
    // Names of the parts' pictures in drawing order, taken from the part of the screen that starts
    // at y 256.
    auto sprites = [&] {
        std::vector<std::string> out;
        for (auto& op : h.world.canvas().ops())
            // the parts' pictures, not the undo, redo and share buttons in the bottom corner
            if (op.type == engine::DrawOp::Type::sprite && op.y1 >= 256 && op.name.find("button_") == std::string::npos)
                out.push_back(op.name);
        return out;
    };
    // With the working hidden the switch that is on looks like the one that is off, and the lit
    // lamp like a dark one. The pictures that tell them apart belong to the working.
    EXPECT_EQ(sprites(), (std::vector<std::string>{"eingangsprite1", "eingangsprite1", "srsprite1", "ausgangsprite1"}));
    toggle_working(h);
    // This is a copy, while g goes on referring to the world's own tables. The comparison at the
    // end depends on that difference.
    auto before = g;
    h.frames(3);
    EXPECT_EQ(sprites(),
              (std::vector<std::string>{"eingangsprite1_on", "eingangsprite1", "srsprite1", "ausgangsprite1_lit"}));
    EXPECT_TRUE(h.drew_text("S1") && h.drew_text("S2") && h.drew_text("L1") && h.drew_text("Q1"));
    EXPECT_TRUE(h.drew_text("S1 S2 | L1")); // the table's header names the parts as they are named on the screen
    // the panel is drawn over the parts, also over one placed after it
    place("and_object", 1000, 400);
    h.frames(2);
    auto& ops = h.world.canvas().ops();
    // Both places start at 0, so a panel that was not drawn at all fails the comparison below as
    // well.
    std::size_t last_part = 0, panel = 0;
    for (std::size_t i = 0; i < ops.size(); ++i) {
        if (ops[i].type == engine::DrawOp::Type::sprite && ops[i].name == "andsprite1") last_part = i;
        if (ops[i].name == "Table/Tafel") panel = i;
    }
    EXPECT_GT(panel, last_part);
    // Placing a part must not bring a second panel with it, whatever is done to keep the panel on
    // top.
    EXPECT_EQ(h.world.count("truthtable"), 1);
    // worked out on a copy: the learner's values, wiring and the flip-flop's memory are as they were
    EXPECT_EQ(g.logicobjectvalue, before.logicobjectvalue);
    EXPECT_EQ(g.logicobjectinput1, before.logicobjectinput1);
    auto* flipflop = dynamic_cast<logic::LogicObject*>(h.find("sr_object"));
    // The table has a row with the second switch on alone, which resets the flip-flop. Its memory
    // is still 1 here only if that row ran on a copy.
    EXPECT_EQ(flipflop->memory, 1);
}

} // namespace
