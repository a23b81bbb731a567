// The widgets: fields filled by asynchronous prompts, the sine curve, the dragged and gliding view, the check box.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "harness.h"
#include "shell/widgets.h"
#include "support/readers.h"

namespace {

using engine::DrawOp;

// A missing element and one of another type both end as null after the cast, so either throws with
// the kind and number in the message instead of crashing the test on a null reference.
template <class T> T& nth(test::Harness& h, const std::string& kind, int n = 1) {
    auto* e = dynamic_cast<T*>(h.find(kind, n));
    if (!e) throw std::runtime_error("no " + kind + " " + std::to_string(n));
    return *e;
}

// Keeps the order in which the prompts were opened, which the tests compare along with the default
// texts.
std::vector<std::pair<std::string, std::string>> async_prompts(const test::Harness& h) {
    std::vector<std::pair<std::string, std::string>> out;
    for (auto& r : h.dialogs.log)
        if (r.type == engine::ScriptedDialogs::Record::Type::async_prompt) out.emplace_back(r.caption, r.default_text);
    return out;
}

// Two text boxes and a number box share one screen and one stream of answers, so each step checks
// both texts: the box that was tapped and the one that must stay as it was.
TEST(Inputbox, EachTakesOnlyTheConfirmedNonEmptyAnswerToItsOwnPrompt) {
    test::Harness h("widgets");
    auto& a = nth<shell::Inputbox>(h, "Inputbox", 1);
    auto& b = nth<shell::Inputbox>(h, "Inputbox", 2);
    auto& n = nth<shell::InputboxNumber>(h, "InputboxNumber");
    struct Step {
        shell::Inputbox* box;
        std::optional<std::string> answer;
        const char *a, *b;
    } steps[] = {
        {&a, "Anna", "Anna", ""},          // b has opened nothing yet and ignores it
        {&b, "Ben", "Anna", "Ben"},        // a's prompt is an older one
        {&a, std::nullopt, "Anna", "Ben"}, // cancelled
        {&a, "", "Anna", "Ben"},           // confirmed but empty
    };
    for (auto& s : steps) {
        // Queued before the tap, because the prompt that the tap opens is answered from this list.
        h.dialogs.async_answers.push_back(s.answer);
        h.tap(s.box->x, s.box->y);
        EXPECT_EQ(a.Nachricht, s.a);
        EXPECT_EQ(b.Nachricht, s.b);
    }
    // None of the four answers was for the number box, so it still holds its starting value.
    EXPECT_EQ(n.Nachricht, 0);
    using P = std::pair<std::string, std::string>;
    // The defaults show what each box held when it was pressed: a and b start empty, a's second
    // prompt offers "Anna", and its third offers "Anna" again because the cancel changed nothing.
    EXPECT_EQ(async_prompts(h), (std::vector<P>{{"What's your name?", ""},
                                                {"What's your name?", ""},
                                                {"What's your name?", "Anna"},
                                                {"What's your name?", "Anna"}}));
    EXPECT_TRUE(h.drew_text("Anna"));
    EXPECT_TRUE(h.drew_text("Ben"));
}

TEST(Inputbox, IgnoresAnswersBeforeItsFirstPressAndToAReplacedPrompt) {
    test::Harness h("widgets");
    auto& a = nth<shell::Inputbox>(h, "Inputbox", 1);
    auto& n = nth<shell::InputboxNumber>(h, "InputboxNumber");
    // Confirmed answers that no box has asked for. "7" is valid both as a text and as a number, so
    // only the missing prompt can be the reason that neither box takes it.
    for (int id : {0, 1}) h.world.post_async_answer({id, true, "7"});
    h.frame();
    EXPECT_EQ(a.Nachricht, "");
    EXPECT_EQ(n.Nachricht, 0);

    h.dialogs.async_answers.push_back("Anna");
    h.tap(a.x, a.y);
    // Read before the second tap, which puts the new prompt's id in its place.
    int first = *a.msg;
    h.dialogs.async_answers.push_back(std::nullopt);
    h.tap(a.x, a.y); // a second prompt replaces the first
    // Confirmed and not empty, so the outdated id is the only ground for refusing it. The second
    // prompt was cancelled, which leaves "Anna" from the first.
    h.world.post_async_answer({first, true, "Late"});
    h.frame();
    EXPECT_EQ(a.Nachricht, "Anna");
}

// The steps build on each other: cancelled, empty and non-numeric answers must leave 4.7 standing,
// while "0" must be taken as a number and not be mistaken for no answer. A fraction is shown with
// two decimals and a whole number with none.
TEST(InputboxNumber, TakesConfirmedNumbersAndOffersTheShownNumberAsDefault) {
    test::Harness h("widgets");
    auto& n = nth<shell::InputboxNumber>(h, "InputboxNumber");
    struct Step {
        std::optional<std::string> answer;
        double expected;
        const char* shown;
    } steps[] = {
        {"4.7", 4.7, "4.70"}, {std::nullopt, 4.7, "4.70"}, {"", 4.7, "4.70"},
        {"abc", 4.7, "4.70"}, {"-12", -12, "-12"},         {"0", 0, "0"},
    };
    std::vector<std::string> defaults;
    for (auto& s : steps) {
        h.dialogs.async_answers.push_back(s.answer);
        h.tap(n.x, n.y);
        EXPECT_EQ(n.Nachricht, s.expected) << s.answer.value_or("(cancel)");
        EXPECT_TRUE(h.drew_text(s.shown)) << s.shown;
    }
    for (auto& [caption, def] : async_prompts(h)) {
        EXPECT_EQ(caption, "What's your name?");
        defaults.push_back(def);
    }
    // Each default is the number as shown before that step's answer, so the list runs one step
    // behind: "0" comes first, 4.7 is offered four times until -12 replaces it, and the final 0 is
    // never offered.
    EXPECT_EQ(defaults, (std::vector<std::string>{"0", "4.70", "4.70", "4.70", "4.70", "-12"}));
}

TEST(Fields, DrawPictureThenTextAtTheirPositionInBlackFntInputKeepingTheAlignment) {
    test::Harness h("widgets");
    // Colour and font differ from what the fields use and the alignment is an unusual one, so the
    // check after the frame tells what the fields set from what they leave alone.
    h.world.text_style() = {engine::signal_red, engine::Font::resistor_font, engine::Align::centre};
    h.frame();
    EXPECT_EQ(h.world.text_style(), (engine::TextStyle{engine::black, engine::Font::fnt_input, engine::Align::centre}));
    auto& ops = h.world.canvas().ops();
    int fields = 0;
    // Stops one short of the end because the operation after each field's picture is read as its
    // text.
    for (std::size_t i = 0; i + 1 < ops.size(); ++i) {
        if (ops[i].type != DrawOp::Type::sprite ||
            (ops[i].name != "inputbox_sprite" && ops[i].name != "inputboxnumber_sprite"))
            continue;
        ++fields;
        const DrawOp& t = ops[i + 1];
        EXPECT_EQ(t.type, DrawOp::Type::text);
        EXPECT_EQ(t.x1, ops[i].x1);
        EXPECT_EQ(t.y1, ops[i].y1);
        EXPECT_EQ(t.colour, engine::black);
        EXPECT_EQ(t.font, engine::Font::fnt_input);
        EXPECT_EQ(t.align, engine::Align::centre);
    }
    // Two Inputboxes and one InputboxNumber. Without this count the loop would pass even if no
    // field had been drawn.
    EXPECT_EQ(fields, 3);
}

TEST(Funktiondraw, DrawsTheSameCurveOf1257ColumnsOfFourBlackPointsEveryFrame) {
    test::Harness h("blank");
    h.world.create<shell::Funktiondraw>(100, 300);
    // The second frame must give the same picture, so values that the drawing steps through have
    // to start afresh each frame.
    for (int frame = 0; frame < 2; ++frame) {
        h.frame();
        // Sorted by x, so the first and last entries are the ends of the curve: 100 to 1356 is
        // 1257 columns with none left out.
        std::map<double, std::vector<double>> columns;
        for (auto& op : h.world.canvas().ops()) {
            ASSERT_EQ(op.type, DrawOp::Type::point);
            EXPECT_EQ(op.colour, engine::black);
            columns[op.x1].push_back(op.y1);
        }
        ASSERT_EQ(columns.size(), 1257u);
        EXPECT_EQ(columns.begin()->first, 100);
        EXPECT_EQ(columns.rbegin()->first, 1356);
        // Lowest and highest are meant as seen on the screen, where y grows downward, so the
        // lowest point has the largest y.
        double lowest = -1e9, highest = 1e9;
        for (auto& [x, ys] : columns) {
            ASSERT_EQ(ys.size(), 4u) << x;
            for (int k = 1; k < 4; ++k) EXPECT_EQ(ys[k], ys[0] - k) << x; // thick upward from the curve point
            lowest = std::max(lowest, ys[0]);
            highest = std::min(highest, ys[3]);
        }
        // The first column lies below the middle line: 300 - 80 * sin(-0.7) is about 351.5.
        EXPECT_NEAR(columns[100][0], 300 - 80 * std::sin(-0.7), 1e-9);
        EXPECT_NEAR(columns[500][0], columns[100][0], 1e-9); // one period is 10 units, 400 columns
        // The trough is 300 + 80, the crest 300 - 80 less the three points stacked above it.
        // Columns are 1/400 of a period apart, so the nearest one misses the true peak by about
        // 0.0025 at most, well within the tolerance.
        EXPECT_NEAR(lowest, 380, 0.01);
        EXPECT_NEAR(highest, 220 - 3, 0.01);
    }
}

// A drag by (dx, dy) in raw device pixels from the free corner of the widgets screen.
void drag_by(test::Harness& h, double dx, double dy) {
    // The whole distance is covered in a single frame's move, so the last movement, which sets the
    // speed of the glide, equals (dx, dy).
    h.press(1200, 700);
    h.move(1200 + dx, 700 + dy);
    h.release();
}

// The view moves against the finger: a drag of -10 moves it by 10, then the glide adds 5, 4, 3, 2
// and 1. At the left edge, 17 - 10 leaves 7, the glide takes 5, and of the next 4 only the
// remaining 2 are possible. The right and bottom limits are 1280 and 768, the screen's size less
// the view's.
TEST(Slidetouch, GlidesAtHalfTheLastMovementOnePixelSlowerEachFrameUntilAnEdge) {
    struct Case {
        const char* name;
        double x0, y0, dx, dy;
        std::vector<double> steps_x, steps_y; // view movement in the frames after the release
    } cases[] = {
        {"speed 5 right", 600, 300, -10, 0, {5, 4, 3, 2, 1, 0, 0}, {0, 0, 0, 0, 0, 0, 0}},
        {"odd: 3.5 rounds to 4, down", 600, 300, 0, -7, {0, 0, 0, 0, 0}, {4, 3, 2, 1, 0}},
        {"both axes, 2.5 rounds to 3", 600, 300, 5, 4, {-3, -2, -1, 0}, {-2, -1, 0, 0}},
        {"left edge", 17, 300, 10, 0, {-5, -2, 0, 0}, {0, 0, 0, 0}},
        {"right edge", 1263, 300, -10, 0, {5, 2, 0, 0}, {0, 0, 0, 0}},
        {"bottom edge", 600, 751, 0, -10, {0, 0, 0}, {5, 2, 0}},
    };
    for (auto& c : cases) {
        test::Harness h("widgets");
        auto& v = h.world.view();
        v.x = c.x0;
        v.y = c.y0;
        drag_by(h, c.dx, c.dy);
        // The release frame adds no movement of its own; gliding begins with the frame after it.
        EXPECT_EQ(v.x, c.x0 - c.dx) << c.name;
        EXPECT_EQ(v.y, c.y0 - c.dy) << c.name;
        std::vector<double> sx, sy;
        // One frame for each entry of steps_x, so steps_y must be equally long. The zeros at the
        // end check that the view stays at rest.
        for (std::size_t i = 0; i < c.steps_x.size(); ++i) {
            double px = v.x, py = v.y;
            h.frame();
            sx.push_back(v.x - px);
            sy.push_back(v.y - py);
        }
        EXPECT_EQ(sx, c.steps_x) << c.name;
        EXPECT_EQ(sy, c.steps_y) << c.name;
        auto& s = nth<shell::Slidetouch>(h, "Slidetouch");
        // In the edge cases the speed would not yet have run down to 0 by itself, so this also
        // shows that reaching an edge ends the glide.
        EXPECT_EQ(s.momentum, 0) << c.name;
        EXPECT_EQ(s.scroll, 0) << c.name;
    }
}

// Unlimited, the first drag would take the view to (-400, -200) and the second to (1900, 1000).
TEST(Slidetouch, DragKeepsTheViewOnTheScreen) {
    struct Case {
        double x0, y0, dx, dy, x, y;
    } cases[] = {
        {100, 100, 500, 300, 0, 0},         // past the left and top edges
        {1000, 600, -900, -400, 1280, 768}, // past the right and bottom edges of 2560 x 1536
    };
    for (auto& c : cases) {
        test::Harness h("widgets");
        auto& v = h.world.view();
        v.x = c.x0;
        v.y = c.y0;
        drag_by(h, c.dx, c.dy);
        EXPECT_EQ(v.x, c.x) << c.dx;
        EXPECT_EQ(v.y, c.y) << c.dy;
        h.frames(20); // the glide toward the edge stops there at once
        EXPECT_EQ(v.x, c.x) << c.dx;
        EXPECT_EQ(v.y, c.y) << c.dy;
    }
}

TEST(Slidetouch, OnAScreenSmallerThanTheViewTheEdgeLiesBeforeTheScreen) {
    test::Harness h("blank");
    // Added before goto_screen, which looks the screen up by name.
    h.screens.add({"small", [](engine::World& w) { w.create<shell::Slidetouch>(0, 0); }, 1000, 500});
    h.world.goto_screen("small");
    auto& v = h.world.view();
    // The far limit, screen size less view size, is negative here: -280 across and -268 down. It
    // wins over the limit at 0, so drags in either direction end at the same place.
    for (double d : {10.0, -10.0}) {
        drag_by(h, d, d);
        EXPECT_EQ(v.x, 1000 - 1280);
        EXPECT_EQ(v.y, 500 - 768);
        h.frames(8); // the glide keeps it there too
        EXPECT_EQ(v.x, 1000 - 1280);
        EXPECT_EQ(v.y, 500 - 768);
    }
}

TEST(Slidetouch, WithoutMomentumFollowsTheFingerAndStopsOnRelease) {
    test::Harness h("widgets");
    auto& s = nth<shell::Slidetouch>(h, "Slidetouch");
    // Set before the press, so that the whole drag runs without momentum. With it, the last
    // movement of 10 would go on as a glide of 5 after the release.
    s.usemomentum = 0;
    auto& v = h.world.view();
    h.press(1200, 700);
    h.move(1190, 700);
    EXPECT_EQ(v.x, 10);
    h.move(1180, 690);
    EXPECT_EQ(v.x, 20);
    EXPECT_EQ(v.y, 10);
    h.release();
    h.frames(5);
    EXPECT_EQ(v.x, 20);
    EXPECT_EQ(v.y, 10);
    EXPECT_EQ(s.momentum, 0);
    EXPECT_EQ(s.momentum2, 0);
}

// Presses whose release the drag never sees as a release of its own must not make the view jump to the next press.
TEST(Slidetouch, AMissedReleaseDoesNotMakeTheNextDragJump) {
    // Each case leaves an earlier press behind at (100, 100), and the drag that follows may count
    // only its own 10 pixels. Measured from the old point, the finger would have gone 1090 to the
    // right, and the edge would hold the view at 0 instead of 10.
    struct Case {
        const char* name;
        void (*before)(test::Harness&);
    } cases[] = {
        {"press and release in one frame", [](test::Harness& h) { h.click(100, 100); }},
        {"release taken by a modal dialog",
         [](test::Harness& h) {
             h.press(100, 100);
             // The cancel is scripted ahead of the prompt, so that it is there when the prompt
             // needs its answer.
             h.cancel();
             h.world.prompt("Resistance/Widerstandswert", "10");
             h.release();
         }},
        {"release and a new press in one frame",
         [](test::Harness& h) {
             h.press(100, 100);
             // Goes straight to the input without running a frame. The press that follows in the
             // loop runs it, so one frame holds both the release and the new press.
             h.world.input().release();
             h.world.input().move_to(1200, 700);
         }},
    };
    for (auto& c : cases) {
        test::Harness h("widgets");
        c.before(h);
        h.press(1200, 700);
        h.move(1190, 700);
        EXPECT_EQ(h.world.view().x, 10) << c.name;
        EXPECT_EQ(h.world.view().y, 0) << c.name;
    }
}

// Status and picture are checked together: odd presses give 1 and the picture ending in _1, even
// presses give 0 and _0. The fourth press shows that the cycle repeats.
TEST(Checkbox, EachPressFlipsStatusAndPicture) {
    test::Harness h("widgets");
    auto& cb = nth<shell::checkbox>(h, "checkbox");
    EXPECT_EQ(cb.status, 0);
    EXPECT_EQ(cb.picture(), "checkboxsprite_0");
    for (int press = 1; press <= 4; ++press) {
        h.tap(cb.x, cb.y);
        EXPECT_EQ(cb.status, press % 2) << press;
        EXPECT_EQ(cb.picture(), press % 2 ? "checkboxsprite_1" : "checkboxsprite_0") << press;
    }
}

TEST(WidgetsScreen, HoldsEveryWidgetAndLeavesTheLowerRightCornerFree) {
    test::Harness h("widgets");
    // Twice the view in both directions, which gives the limits of 1280 and 768 that the drag
    // tests count on.
    EXPECT_EQ(h.world.screen_width(), 2560);
    EXPECT_EQ(h.world.screen_height(), 1536);
    EXPECT_EQ(h.world.count("Inputbox"), 2);
    EXPECT_EQ(h.world.count("InputboxNumber"), 1);
    EXPECT_EQ(h.world.count("Funktiondraw"), 1);
    EXPECT_EQ(h.world.count("Slidetouch"), 1);
    EXPECT_EQ(h.world.count("checkbox"), 1);
    // Nothing that answers a press reaches into 1088..1280 x 608..768.
    for (auto& e : h.world.elements()) {
        auto s = e->picture_size();
        // An element without a picture has no area to compare.
        if (s.w == 0) continue;
        // Tests the right and bottom edges alone, so an element wholly beyond the corner would
        // fail too. Touching is allowed: centred at 1040 and 96 wide, one ends at 1088 and passes.
        // The drags start at (1200, 700), inside this corner, and rely on it.
        bool overlaps = e->x + s.w / 2 > 1088 && e->y + s.h / 2 > 608;
        EXPECT_FALSE(overlaps) << e->kind();
    }
}

// What the driver's dump lists for each widget: the names, texts in quotes.
std::vector<std::string> field_names(const engine::Element& e) {
    std::vector<std::string> names;
    support::Fields fields(e);
    for (auto& f : fields.all()) names.push_back(f.text ? "\"" + f.name + "\"" : f.name);
    return names;
}

TEST(Widgets, FieldsCarryTheirOwnNames) {
    test::Harness h("widgets");
    // Names, their order and their number must all match, so adding, renaming or moving a listed
    // field means changing this table as well. Nachricht is quoted for Inputbox, where it is a
    // text, and bare for InputboxNumber, where it is a number.
    std::map<std::string, std::vector<std::string>> expected{
        {"Inputbox", {"\"Nachricht\"", "msg"}},
        {"InputboxNumber", {"Nachricht", "msg"}},
        {"Funktiondraw",
         {"functionstart", "functionend", "functionzoom", "functionthick", "functionx", "functionxpseudo", "function",
          "functiony", "functionthick2"}},
        {"Slidetouch", {"scroll", "prevx", "prevy", "momentum", "momentum2", "scrolldir", "scrolldir2", "usemomentum"}},
        {"checkbox", {"status"}},
    };
    for (auto& [kind, names] : expected) {
        EXPECT_EQ(field_names(*h.find(kind)), names) << kind;
    }
}

} // namespace
