// The screen in words, for the page's screen-reader mirror: every element the keyboard focus visits, in its order,
// with a bilingual name, its role, the value it shows and its box; the results of the screen among its texts.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/start_screen.h"
#include "harness.h"
#include "shell/describe.h"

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

TEST(Describe, JsonQuotesWhatATextMayHold) {
    shell::ScreenDescription d;
    d.screen = "menu";
    d.title = "A \"b\"/C\\d";
    d.elements.push_back({"k", "button", "x/y", "1\n2\t", 1, 2.5, 3, 4, true});
    d.texts.push_back({Kind::result, "Gesamtstrom: 2.55µ"});
    EXPECT_EQ(shell::to_json(d),
              "{\"screen\":\"menu\",\"title\":\"A \\\"b\\\"/C\\\\d\",\"elements\":[{\"kind\":\"k\",\"role\":\"button\","
              "\"name\":\"x/y\",\"value\":\"1\\u000a2\\u0009\",\"box\":[1.0,2.5,3.0,4.0],\"focused\":true}],"
              "\"texts\":[{\"kind\":\"result\",\"text\":\"Gesamtstrom: 2.55µ\"}]}");
}

} // namespace
