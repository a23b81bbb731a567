// The screen in words, for the page's screen-reader mirror: every element the keyboard focus visits, in its order,
// with a bilingual name, its role, the value it shows and its box; the results of the screen among its texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <sstream>

#include "app/start_screen.h"
#include "circuit_grid.h"
#include "engine/focus.h"
#include "harness.h"
#include "logic/elements.h"
#include "logic/globals.h"
#include "logic/panel.h"
#include "shell/describe.h"
#include "shell/shared.h"
#include "shell/working.h"
#include "support/scenes.h"

namespace {

using Kind = shell::DescribedText::Kind;

bool bilingual(const std::string& s) {
    auto slash = s.find('/');
    return slash != std::string::npos && slash > 0 && slash + 1 < s.size();
}

std::vector<std::string> texts_of(const shell::ScreenDescription& d, Kind k) {
    std::vector<std::string> out;
    for (auto& t : d.texts)
        if (t.kind == k) out.push_back(t.text);
    return out;
}

const shell::DescribedElement* element(const shell::ScreenDescription& d, const std::string& kind) {
    for (auto& e : d.elements)
        if (e.kind == kind) return &e;
    return nullptr;
}

// On every screen: each stop of the focus is described, in the order Tab visits them, named in both languages
// (never by its kind), with its picture's box, and the one the focus is on is marked as it moves.
TEST(Describe, EveryScreenNamesEachFocusStopInTabOrder) {
    test::Harness h;
    for (auto& s : app::start_screens(h.screens)) {
        if (s == "widgets") continue; // a test screen, not one of the learner's twelve
        SCOPED_TRACE(s);
        ASSERT_TRUE(app::open_screen(h.world, s));
        h.frame();
        auto d = shell::describe(h.world);
        EXPECT_EQ(d.screen, s);
        EXPECT_TRUE(bilingual(d.title)) << d.title;
        ASSERT_FALSE(d.elements.empty());
        for (auto& e : d.elements) {
            EXPECT_TRUE(bilingual(e.name)) << e.kind << ": " << e.name;
            EXPECT_NE(e.name, e.kind);
            EXPECT_TRUE(e.role == "button" || e.role == "slider" || e.role == "checkbox") << e.kind;
            ASSERT_TRUE(h.find(e.kind));
            EXPECT_GT(e.w, 0);
            EXPECT_GT(e.h, 0);
            EXPECT_FALSE(e.focused); // no key used yet
        }
        for (std::size_t i = 0; i < d.elements.size(); ++i) {
            h.world.input().key(engine::Key::next);
            h.frame();
            ASSERT_EQ(h.world.screen(), s);
            auto now = shell::describe(h.world);
            ASSERT_EQ(now.elements.size(), d.elements.size());
            const engine::Element* f = h.world.focus().focused();
            ASSERT_TRUE(f);
            EXPECT_EQ(f->kind(), d.elements[i].kind) << "stop " << i;
            EXPECT_EQ(std::count_if(now.elements.begin(), now.elements.end(), [](auto& e) { return e.focused; }), 1);
            EXPECT_TRUE(now.elements[i].focused);
        }
    }
}

// Filled screens: every placed part, palette item and pin is named from the table in both languages with its place,
// never by its kind, and the focus marks one stop at a time, a part's pins among them.
TEST(Describe, PlacedPartsAndPinsAreNamedWithTheirPlace) {
    for (bool logic : {false, true}) {
        test::Harness h;
        if (logic)
            support::fill_logic(h.world);
        else
            support::fill_circuit(h.world);
        h.frame();
        auto d = shell::describe(h.world);
        SCOPED_TRACE(d.screen);
        int parts = 0;
        for (auto& e : d.elements) {
            EXPECT_TRUE(bilingual(e.name)) << e.kind << ": " << e.name;
            EXPECT_NE(e.name, e.kind);
            EXPECT_EQ(e.name.find('_'), std::string::npos) << e.name; // no internal kind ("and_object")
            EXPECT_FALSE(e.label.en.empty() || e.label.de.empty()) << e.kind;
            EXPECT_EQ(e.label.en.find('/'), std::string::npos) << e.label.en;
            if (e.part) {
                ++parts;
                EXPECT_NE(e.label.en.find(", row "), std::string::npos) << e.label.en;
                EXPECT_NE(e.label.de.find(", Zeile "), std::string::npos) << e.label.de;
            }
        }
        EXPECT_GT(parts, 8);
        for (std::size_t i = 0; i < d.elements.size(); ++i) {
            h.world.input().key(engine::Key::next);
            h.frame();
            auto now = shell::describe(h.world);
            EXPECT_EQ(std::count_if(now.elements.begin(), now.elements.end(), [](auto& e) { return e.focused; }), 1)
                << "stop " << i;
        }
    }
    // A gate's pins in the order its stops come: the two inputs, then the output.
    test::Harness h;
    ASSERT_TRUE(app::open_screen(h.world, "easylogic"));
    h.frame();
    h.world.create<logic::LogicObject>(640, 448, *logic::find_kind("and_object"));
    h.frame();
    std::vector<std::string> names;
    for (auto& e : shell::describe(h.world).elements)
        if (e.kind == "and_object") names.push_back(e.label.en + " | " + e.label.de);
    EXPECT_EQ(names, (std::vector<std::string>{"AND gate, row 3 column 5 | UND-Gatter, Zeile 3 Spalte 5",
                                               "AND gate, input 1 | UND-Gatter, Eingang 1",
                                               "AND gate, input 2 | UND-Gatter, Eingang 2",
                                               "AND gate, output | UND-Gatter, Ausgang"}));
}

// The state a toggle, a faint button, a band, a switch and a lamp show is in the description.
TEST(Describe, TogglesFaintButtonsBandsSwitchesAndLampsSayTheirState) {
    test::Harness h;
    test::place_grid(h, {"BRW......", "W.R......", "WWW......"});
    auto d = shell::describe(h.world);
    EXPECT_EQ(element(d, "measurebutton")->pressed, 0);
    EXPECT_TRUE(element(d, "redobutton")->disabled);
    EXPECT_EQ(element(d, "Widerstand")->reading, "");
    h.click(h.find("measurebutton")->x, h.find("measurebutton")->y);
    h.frames(3);
    d = shell::describe(h.world);
    EXPECT_EQ(element(d, "measurebutton")->pressed, 1);
    EXPECT_EQ(element(d, "Widerstand")->reading, "0.6 A, 6 V");
    EXPECT_FALSE(element(d, "undobutton")->disabled);

    test::Harness c;
    ASSERT_TRUE(app::open_screen(c.world, "resistorcolorcode4"));
    c.frame();
    d = shell::describe(c.world);
    int bands = 0;
    for (auto& e : d.elements) {
        if (e.kind.rfind("color_band", 0) != 0) continue;
        ++bands;
        EXPECT_FALSE(e.state.empty()) << e.kind;
    }
    EXPECT_EQ(bands, 4);

    test::Harness l;
    ASSERT_TRUE(app::open_screen(l.world, "easylogic"));
    l.frame();
    shell::shared(l.world).slidebar_pos = -700; // the input at 452, the output at 612
    l.frame();
    l.drag(452, 96, 300, 400);
    l.frames(2);
    l.drag(612, 96, 600, 400);
    l.frames(2);
    d = shell::describe(l.world);
    EXPECT_EQ(element(d, "eingang_object")->state, "off (0)/aus (0)");
    EXPECT_EQ(element(d, "ausgang_object")->state, "dark (0)/dunkel (0)");
    // wired and switched on: the lamp lights
    const engine::Element* in = l.find("eingang_object");
    ASSERT_TRUE(in && l.find("ausgang_object"));
    std::vector<std::pair<double, double>> pins; // the switch's output, then the lamp's input
    for (auto& e : d.elements)
        if (e.label.en == "Input switch, output" || e.label.en == "Output lamp, input")
            pins.push_back({e.x + e.w / 2, e.y + e.h / 2});
    ASSERT_EQ(pins.size(), 2u);
    l.drag(pins[0].first, pins[0].second, pins[1].first, pins[1].second);
    l.frames(2);
    l.press(in->x, in->y);
    l.frames(40);
    l.release();
    l.frames(2);
    d = shell::describe(l.world);
    EXPECT_EQ(element(d, "eingang_object")->state, "on (1)/an (1)");
    EXPECT_EQ(element(d, "ausgang_object")->state, "lit (1)/leuchtet (1)");
}

// A screen larger than the display: boxes are where the display shows them, the view's offset taken off once.
TEST(Describe, BoxesAreWhereTheDisplayShowsThem) {
    test::Harness h;
    ASSERT_TRUE(app::open_screen(h.world, "widgets"));
    h.frame();
    h.world.view().x = 40;
    h.world.view().y = 30;
    h.frame();
    auto d = shell::describe(h.world);
    auto stops = engine::Focus::stops(h.world);
    ASSERT_EQ(stops.size(), d.elements.size());
    for (std::size_t i = 0; i < stops.size(); ++i) {
        EXPECT_DOUBLE_EQ(d.elements[i].x, stops[i].s.x - stops[i].s.w / 2 - 40) << d.elements[i].kind;
        EXPECT_DOUBLE_EQ(d.elements[i].y, stops[i].s.y - stops[i].s.h / 2 - 30) << d.elements[i].kind;
    }
}

// The working panel's truth table reaches the mirror as one table, in the full panel and in the narrow one: the
// parts' names over its columns, a row a line, and none of its digits said again as a note.
TEST(Describe, TheTruthTableIsATableInEitherForm) {
    struct Fields : engine::FieldWriter {
        void number(const std::string&, double) override {}
        void text(const std::string& name, const std::string& value) override {
            if (name == "form") form = value;
        }
        std::string form;
    };
    for (auto [lamps_x, form] : {std::pair{620.0, "wide"}, std::pair{800.0, "narrow"}}) {
        SCOPED_TRACE(form);
        test::Harness h;
        ASSERT_TRUE(app::open_screen(h.world, "easylogic"));
        h.frame();
        h.world.state<shell::Working>().working = 1;
        auto& g = logic::globals(h.world);
        auto place = [&](const char* kind, double x, double y, int in1 = 0, int in2 = 0) {
            int s = static_cast<int>(h.world.create<logic::LogicObject>(x, y, *logic::find_kind(kind)).selfindex);
            g.logicobjectinput1[s] = in1;
            g.logicobjectinput2[s] = in2;
            return s;
        };
        // S1 and S2 into an AND (L1) and an XOR (L2)
        int s1 = place("eingang_object", 200, 330), s2 = place("eingang_object", 200, 560);
        int a = place("and_object", 420, 360, s1, s2), x = place("xor_object", 420, 560, s1, s2);
        place("ausgang_object", lamps_x, 360, a);
        place("ausgang_object", lamps_x, 560, x);
        h.frames(3);
        Fields f;
        h.world.find_first<logic::TruthTablePanel>()->fields(f);
        ASSERT_EQ(f.form, form);

        auto d = shell::describe(h.world);
        std::vector<const shell::DescribedText*> tables;
        for (auto& t : d.texts) {
            if (t.kind == Kind::table) tables.push_back(&t);
            EXPECT_TRUE(t.text != "0" && t.text != "1" && t.text.find(" | ") == std::string::npos) << t.text;
        }
        ASSERT_EQ(tables.size(), 1u);
        EXPECT_EQ(tables[0]->text, "Truth table/Wahrheitstafel");
        EXPECT_EQ(tables[0]->headers, (std::vector<std::string>{"S1", "S2", "L1", "L2"}));
        EXPECT_EQ(tables[0]->rows,
                  (std::vector<std::vector<std::string>>{
                      {"0", "0", "0", "0"}, {"0", "1", "0", "1"}, {"1", "0", "0", "1"}, {"1", "1", "1", "0"}}));
        EXPECT_NE(
            shell::to_json(d).find("{\"kind\":\"table\",\"text\":\"Truth table/Wahrheitstafel\",\"headers\":[\"S1\","
                                   "\"S2\",\"L1\",\"L2\"],\"rows\":[[\"0\",\"0\",\"0\",\"0\"],"),
            std::string::npos);
    }
}

namespace {

// A panel that draws its own two buttons, names them itself, and writes a caption just below the first.
class Panel : public engine::Element {
public:
    Panel() : Element("panel") {}
    void focus_stops(std::vector<engine::FocusStop>& out) const override {
        for (double bx : {200.0, 400.0}) {
            auto s = engine::FocusStop::at(engine::FocusStop::Role::button, bx, 200, 100, 50);
            s.name = bx == 200 ? "Left/Links" : "Right/Rechts";
            out.push_back(s);
        }
    }
    void draw(engine::Canvas& c) const override {
        c.text(200, 195, "L", {engine::black, engine::Font::label, engine::Align::centre});
        c.text(200, 228, "Caption/Beschriftung", {engine::black, engine::Font::label, engine::Align::centre});
    }
};

} // namespace

// Of a panel whose buttons are named by themselves, the texts on its buttons are no notes, and a text just off a
// button is one.
TEST(Describe, APanelsTextsOffItsButtonsAreNotes) {
    test::Harness h;
    ASSERT_TRUE(app::open_screen(h.world, "menu"));
    h.world.create<Panel>(0, 0);
    h.frame();
    auto notes = texts_of(shell::describe(h.world), Kind::note);
    EXPECT_NE(std::find(notes.begin(), notes.end(), "Caption/Beschriftung"), notes.end());
    EXPECT_EQ(std::find(notes.begin(), notes.end(), "L"), notes.end());
}

// Values are what an element shows beside its name; results are the tools' own lines, which change with them.
TEST(Describe, ValuesAndResultsFollowTheTools) {
    test::Harness h;
    ASSERT_TRUE(app::open_screen(h.world, "stromteiler"));
    h.frame();
    auto before = shell::describe(h.world);
    ASSERT_TRUE(element(before, "strt_resistorsolid1"));
    EXPECT_EQ(element(before, "strt_resistorsolid1")->value, "10 Ohm 1.20 Ampere");
    EXPECT_EQ(element(before, "spgt_supply")->value, "12 Volt");
    auto results = texts_of(before, Kind::result);
    EXPECT_NE(std::find(results.begin(), results.end(), "Total current/Gesamtstrom: 2.40 Ampere"), results.end());

    h.answer("4k7");
    const engine::Element* r1 = h.find("strt_resistorsolid1");
    h.click(r1->x, r1->y);
    h.frames(2);
    auto after = shell::describe(h.world);
    EXPECT_EQ(element(after, "strt_resistorsolid1")->value, "4.70k Ohm 2.55m Ampere");
    results = texts_of(after, Kind::result);
    EXPECT_NE(std::find(results.begin(), results.end(), "Total current/Gesamtstrom: 1.20 Ampere"), results.end());
    // The title is a heading, the hints are notes, and a label split over two lines reads as one.
    auto notes = texts_of(after, Kind::note);
    EXPECT_EQ(texts_of(after, Kind::heading), std::vector<std::string>{"Current divider/Stromteiler"});
    EXPECT_NE(std::find(notes.begin(), notes.end(), "Resistor/Widerstand"), notes.end());
}

// The prompts' extremes converted: Rab = 1e15 + 1e15 + 1e15 * 1e15 / 1e-15 reads with its power of ten, not with
// 40 digits over the next label.
TEST(Describe, AResultBeyondThePromptsReadsWithItsPowerOfTen) {
    test::Harness h;
    ASSERT_TRUE(app::open_screen(h.world, "stardelta"));
    h.frame();
    for (auto [kind, answer] :
         {std::pair{"widerstandRa", "1e15"}, {"widerstandRb", "1e15"}, {"widerstandRc", "1e-15"}}) {
        h.answer(answer);
        h.click(h.find(kind)->x, h.find(kind)->y);
        h.frames(2);
    }
    h.click(h.find("transformbutton2")->x, h.find("transformbutton2")->y);
    h.frames(3);
    auto d = shell::describe(h.world);
    EXPECT_EQ(element(d, "widerstandRab")->value, "1e45 Ohm");
    EXPECT_EQ(element(d, "widerstandRbc")->value, "1000000000M Ohm");
}

TEST(Describe, JsonQuotesWhatATextMayHold) {
    shell::ScreenDescription d;
    d.screen = "menu";
    d.title = "A \"b\"/C\\d";
    shell::DescribedElement e;
    e.kind = "k", e.role = "button", e.name = "x/y", e.value = "1\n2\t";
    e.x = 1, e.y = 2.5, e.w = 3, e.h = 4, e.focused = true;
    e.pressed = 1;
    e.label = {"x \"1\"", "y"};
    d.elements.push_back(e);
    d.texts.push_back({Kind::result, "Gesamtstrom: 2.55µ"});
    EXPECT_EQ(shell::to_json(d),
              "{\"screen\":\"menu\",\"title\":\"A \\\"b\\\"/C\\\\d\",\"elements\":[{\"kind\":\"k\",\"role\":\"button\","
              "\"name\":\"x/y\",\"value\":\"1\\u000a2\\u0009\",\"box\":[1.0,2.5,3.0,4.0],\"focused\":true,"
              "\"state\":\"\",\"pressed\":true,\"disabled\":false,\"longPress\":false,\"part\":false,"
              "\"reading\":\"\",\"label\":{\"en\":\"x \\\"1\\\"\",\"de\":\"y\"}}],"
              "\"texts\":[{\"kind\":\"result\",\"text\":\"Gesamtstrom: 2.55µ\"}]}");
}

} // namespace

namespace {

// Runs keys on the harness ("tab-to KIND", "key NAME [N]", "frames N") and writes what is said after each frame.
std::vector<std::string> transcript(test::Harness& h, const std::string& script) {
    std::vector<std::string> said;
    auto listen = [&] {
        auto b = shell::narrate(h.world);
        if (!b.empty()) said.push_back(b.en + " | " + b.de);
    };
    std::istringstream lines(script);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream w(line);
        std::string verb, arg;
        int n = 1;
        w >> verb >> arg;
        if (!(w >> n)) n = 1;
        static const std::pair<const char*, engine::Key> keys[] = {
            {"tab", engine::Key::next},    {"left", engine::Key::left},     {"right", engine::Key::right},
            {"up", engine::Key::up},       {"down", engine::Key::down},     {"enter", engine::Key::activate},
            {"space", engine::Key::value}, {"escape", engine::Key::escape}, {"delete", engine::Key::remove}};
        if (verb == "frames") {
            for (int i = 0; i < std::stoi(arg); ++i) {
                h.frame();
                listen();
            }
        } else if (verb == "key") {
            for (int i = 0; i < n; ++i) {
                for (auto& [name, k] : keys)
                    if (arg == name) h.world.input().key(k);
                h.frame();
                listen();
            }
        } else if (verb == "tab-to") {
            int guard = 0;
            do {
                h.world.input().key(engine::Key::next);
                h.frame();
                listen();
            } while ((!h.world.focus().focused() || h.world.focus().focused()->kind() != arg) && ++guard < 100);
        } else if (verb == "answer") {
            h.answer(arg);
        }
    }
    return said;
}

} // namespace

// A battery and two resistors built with the keys, then Measure: each step is said once, in both languages, with
// the place on the grid (row r, column c: cell 9 (r - 1) + c) and what stands there.
TEST(Narration, AKeyboardBuildIsToldStepByStep) {
    test::Harness h;
    ASSERT_TRUE(app::open_screen(h.world, "easycircuit"));
    h.frame();
    shell::narrate(h.world);
    auto said = transcript(h, "tab-to supply_menu\nkey enter\nkey down\nkey enter\n"
                              "tab-to Widerstand_menu\nkey enter\nkey down\nkey enter\n"
                              "tab-to Widerstand_menu\nkey enter\nkey right\nkey down\nkey left\nkey enter\n"
                              "tab-to measurebutton\nkey enter\nframes 3\n");
    const std::vector<std::string> expected = {
        "Taken up: Battery | Aufgenommen: Batterie",
        "row 1 column 2: free | Zeile 1 Spalte 2: frei",
        "Dropped: G1, battery 12 Volt, row 2 column 2 | Abgelegt: G1, Batterie 12 Volt, Zeile 2 Spalte 2",
        "Taken up: Resistor | Aufgenommen: Widerstand",
        "row 1 column 4: free | Zeile 1 Spalte 4: frei",
        "Dropped: R1, resistor 10 Ohm, row 2 column 4 | Abgelegt: R1, Widerstand 10 Ohm, Zeile 2 Spalte 4",
        "Taken up: Resistor | Aufgenommen: Widerstand",
        "row 1 column 4: free | Zeile 1 Spalte 4: frei",
        "row 2 column 5: free | Zeile 2 Spalte 5: frei",
        "row 2 column 4: R1, resistor | Zeile 2 Spalte 4: R1, Widerstand",
        "Put back | Zurückgelegt", // the cell was taken: nothing placed
        "Measure on: Total current 0 A; G1, battery 12 Volt, row 2 column 2: 0 A, 12 V; R1, resistor 10 Ohm, row 2 "
        "column 4: 0 A, 0 V | Messen an: Gesamtstrom 0 A; G1, Batterie 12 Volt, Zeile 2 Spalte 2: 0 A, 12 V; R1, "
        "Widerstand 10 Ohm, Zeile 2 Spalte 4: 0 A, 0 V",
    };
    EXPECT_EQ(said, expected);
    auto& feld = circuit::globals(h.world).feld;
    EXPECT_NE(feld[11], 0); // row 2 column 2
    EXPECT_NE(feld[13], 0); // row 2 column 4
    EXPECT_EQ(feld[14], 0);
}

// On a closed ring of 12 V and 10 + 10 Ohm: 0.6 A and 6 V on each resistor. A value changed to 470 Ohm is said once
// it has settled, with the currents it brings (12 V / 480 Ohm = 25 mA), and Tab between parts says nothing new.
TEST(Narration, MeasureOnSaysTheReadingsAndAChangeIsSaidOnceWithTheNewValues) {
    test::Harness h;
    test::place_grid(h, {"BRW......", "W.R......", "WWW......"});
    shell::narrate(h.world);
    auto said = transcript(h, "tab-to measurebutton\nkey enter\nframes 3\nanswer 470\ntab-to Widerstand\n"
                              "key space\nframes 45\ntab-to Widerstand\ntab-to Widerstand\ntab-to Supply\n");
    const std::vector<std::string> expected = {
        "Measure on: Total current 0.6 A; G1, battery 12 Volt, row 1 column 1: 0.6 A, 12 V; R1, resistor 10 Ohm, row "
        "1 column 2: 0.6 A, 6 V; R2, resistor 10 Ohm, row 2 column 3: 0.6 A, 6 V | Messen an: Gesamtstrom 0.6 A; G1, "
        "Batterie 12 Volt, Zeile 1 Spalte 1: 0.6 A, 12 V; R1, Widerstand 10 Ohm, Zeile 1 Spalte 2: 0.6 A, 6 V; R2, "
        "Widerstand 10 Ohm, Zeile 2 Spalte 3: 0.6 A, 6 V",
        "G1, battery 12 Volt, row 1 column 1: 0.025 A, 12 V; R1, resistor 470 Ohm, row 1 column 2: 0.025 A, 11.8 V; "
        "R2, resistor 10 Ohm, row 2 column 3: 0.025 A, 0.25 V | G1, Batterie 12 Volt, Zeile 1 Spalte 1: 0.025 A, "
        "12 V; R1, Widerstand 470 Ohm, Zeile 1 Spalte 2: 0.025 A, 11.8 V; R2, Widerstand 10 Ohm, Zeile 2 Spalte 3: "
        "0.025 A, 0.25 V",
    };
    EXPECT_EQ(said, expected);
}
