// Undo and redo: each finished action of the learner is one step, taken back whole and brought again whole; the
// history lives as long as the visit; the buttons show when they can act; and without them a screen is as before.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dividers/descriptor.h"
#include "dividers/globals.h"
#include "driver/runner.h"
#include "harness.h"
#include "history/buttons.h"
#include "history/history.h"
#include "share/tools.h"
#include "shell/shared.h"

namespace {

// The state a step may change: the screen, every global and every element with its fields, as the dump shows them;
// less the strip's scroll and what follows it, the long press's phase, the series walk's progress and the buttons'
// own look, which are no part of what a step takes back.
std::string state_of(const std::string& dump) {
    const char* const left_out[] = {"global slidebar_pos", "global changevalue", "element slidebar",  "element slider",
                                    "element RCalculator", "element undobutton", "element redobutton"};
    std::string out;
    std::size_t at = 0;
    while (at < dump.size()) {
        std::size_t nl = dump.find('\n', at);
        std::string line = dump.substr(at, nl - at);
        at = nl == std::string::npos ? dump.size() : nl + 1;
        bool kept = line.rfind("screen ", 0) == 0 || line.rfind("global ", 0) == 0 || line.rfind("element ", 0) == 0;
        for (auto* l : left_out) kept = kept && line.rfind(l, 0) != 0;
        std::string kind = line.substr(0, line.find(' ', 8));
        if (kind.size() > 5 && kind.compare(kind.size() - 5, 5, "_menu") == 0) kept = false;
        if (kept) out += line + "\n";
    }
    return out;
}

// The first line where two states differ, for a short failure message.
std::string first_difference(const std::string& a, const std::string& b) {
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    std::size_t start = a.rfind('\n', i);
    start = start == std::string::npos ? 0 : start + 1;
    return a.substr(start, a.find('\n', i) - start) + "  <>  " + b.substr(start, b.find('\n', i) - start);
}

// The dumps after each `dump` of a script.
std::vector<std::string> states(const std::string& script) {
    auto r = support::run_script(script);
    EXPECT_EQ(r.code, 0) << r.err;
    std::vector<std::string> out;
    std::size_t at = 0;
    while ((at = r.out.find("screen ", at)) != std::string::npos) {
        std::size_t next = r.out.find("\nscreen ", at);
        out.push_back(state_of(r.out.substr(at, next == std::string::npos ? std::string::npos : next + 1 - at)));
        at = next == std::string::npos ? r.out.size() : next + 1;
    }
    return out;
}

struct Step {
    const char* name;
    const char* setup;  // from the start, ending at rest on the tool
    const char* action; // one action of the learner, ending at rest
};

const char* const circuit = "click @menu_eplan\nframes 1\ndrag @Widerstand_menu 256 512\nframes 3\n"
                            "drag @supply_menu 384 512\nframes 3\n";
const char* const logic = "click @menu_logic\nframes 1\ndrag @eingang_menu 300 350\nframes 2\n"
                          "drag @and_menu 560 400\nframes 2\ndrag @eingang_object+40+0 @and_object-10-20\nframes 3\n";
const char* const voltage = "click @menuother\nclick @voltagebutton\nframes 1\ndrag @spgt_resistormenu 576 320\n"
                            "frames 2\n";
const char* const current = "click @menuother\nclick @currentbutton\nframes 1\ndrag @strt_resistormenu 896 448\n"
                            "frames 2\n";
const char* const star =
    "click @menuother\nclick @menu_stardelta\nframes 1\nanswer 10\nclick @widerstandRa\nframes 2\n";

const Step steps[] = {
    {"circuit: a drop from the palette", circuit, "drag @capacitor_menu 512 512\nframes 3\n"},
    {"circuit: a wire piece", circuit, "drag @leiter_menu 256 384\nframes 3\n"},
    {"circuit: a move", circuit, "drag @Widerstand 256 640\nframes 3\n"},
    {"circuit: a removal on the bin", circuit, "drag @Widerstand @delete\nframes 3\n"},
    {"circuit: a value in the prompt", circuit, "answer 4k7\npress @Widerstand\nhold 40\nrelease\nframes 2\n"},
    {"logic: a drop from the palette", logic, "drag @or_menu 800 500\nframes 2\n"},
    {"logic: a move", logic, "drag @and_object 700 600\nframes 2\n"},
    {"logic: a wire", logic, "drag @eingang_object+40+0 @and_object-10+20\nframes 2\n"},
    {"logic: a cut", logic, "drag @cut_logic @and_object\nframes 2\n"},
    {"logic: a removal on the bin", logic, "drag @and_object @delete\nframes 2\n"},
    {"logic: a switch toggled", logic, "press @eingang_object\nhold 40\nrelease\nframes 2\n"},
    {"voltage divider: a drop", voltage, "drag @spgt_resistormenu 832 576\nframes 2\n"},
    {"voltage divider: the source", voltage, "answer 24\nclick @spgt_supply\nframes 2\n"},
    {"voltage divider: a removal", voltage, "drag @spgt_resistor @delete\nframes 2\n"},
    {"current divider: a fixed branch", current, "answer 0\nclick @strt_resistorsolid1\nframes 2\n"},
    {"current divider: a move", current, "drag @strt_resistor 1152 448\nframes 2\n"},
    {"star-delta: a value", star, "answer 47\nclick @widerstandRb\nframes 2\n"},
    {"star-delta: a conversion", star, "click @transformbutton2\nframes 3\n"},
    {"star-delta: back to 1 Ohm", star, "click @starbutton\nframes 3\n"},
};

} // namespace

// Undo brings back exactly the state before the action, redo exactly the state after it, for every kind of action.
TEST(History, EachActionIsOneStepUndoneAndRedoneWhole) {
    for (auto& s : steps) {
        SCOPED_TRACE(s.name);
        std::string script = std::string(s.setup) + "dump\n" + s.action + "dump\nkey ctrl-z\nframes 2\ndump\n" +
                             "key ctrl-y\nframes 2\ndump\nkey ctrl-z\nkey ctrl-shift-z\nframes 2\ndump\n";
        auto d = states(script);
        ASSERT_EQ(d.size(), 5u);
        EXPECT_NE(d[0], d[1]) << "the action changed nothing";
        EXPECT_TRUE(d[2] == d[0]) << "undo: " << first_difference(d[2], d[0]);
        EXPECT_TRUE(d[3] == d[1]) << "redo: " << first_difference(d[3], d[1]);
        EXPECT_TRUE(d[4] == d[1]) << "undo, redo: " << first_difference(d[4], d[1]);
    }
}

TEST(History, CountsOneStepPerActionAndANewActionClearsRedo) {
    auto r = support::run_script(std::string(circuit) + "dump\n");
    ASSERT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("element undobutton 32 238 visible=1 picture=undobutton_sprite enabled=1"), std::string::npos);
    EXPECT_NE(r.out.find("element redobutton 32 290 visible=1 picture=redobutton_sprite enabled=0"), std::string::npos);

    // two drops, two steps: the second undo empties the grid, a third does nothing
    auto d = states(std::string(circuit) + "key ctrl-z\nframes 1\nkey ctrl-z\nframes 1\ndump\nkey ctrl-z\nframes 1\n"
                                           "dump\nkey ctrl-y\nframes 1\ndrag @coil_menu 1024 640\nframes 3\n"
                                           "key ctrl-y\nframes 1\ndump\n");
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0], d[1]);
    EXPECT_EQ(d[0].find("element Widerstand"), std::string::npos);
    // redo was cleared by the coil: the supply does not come back
    EXPECT_NE(d[2].find("element Widerstand"), std::string::npos);
    EXPECT_NE(d[2].find("element coil"), std::string::npos);
    EXPECT_EQ(d[2].find("element Supply"), std::string::npos);
}

// Ctrl+Z at once after an action, before it has come to rest, takes back that action alone.
TEST(History, UndoRightAfterAnActionTakesBackThatOneAlone) {
    for (const char* gap : {"", "frames 1\n"}) {
        SCOPED_TRACE(std::string("frames after the drop: ") + gap);
        auto d = states(std::string(circuit) + "dump\ndrag @capacitor_menu 512 512\n" + gap +
                        "key ctrl-z\nframes 2\ndump\n");
        ASSERT_EQ(d.size(), 2u);
        EXPECT_TRUE(d[1] == d[0]) << first_difference(d[1], d[0]);
    }
}

namespace {

void enter_voltage_divider(test::Harness& h) {
    h.world.goto_screen("menu_other");
    h.frames(1);
    h.click(h.find("voltagebutton")->x, h.find("voltagebutton")->y);
    h.frames(1);
}

} // namespace

TEST(History, KeepsTheLastTwoHundredSteps) {
    test::Harness h;
    enter_voltage_divider(h);
    auto& g = dividers::globals(h.world);
    for (int i = 1; i <= 250; ++i) {
        h.answer(std::to_string(i));
        h.click(h.find("spgt_supply")->x, h.find("spgt_supply")->y);
        h.frames(2);
    }
    EXPECT_EQ(g.spgt_voltage, 250);
    EXPECT_EQ(history::undo_steps(h.world), history::max_steps);
    for (int i = 0; i < 300; ++i) {
        history::request(h.world, history::Request::undo);
        h.frames(1);
    }
    EXPECT_EQ(g.spgt_voltage, 50); // the oldest step kept went from 50 to 51
    EXPECT_EQ(history::redo_steps(h.world), history::max_steps);
}

// A step takes back the tool and nothing else: the strip's scroll and the working stay as they are.
TEST(History, UndoLeavesTheScrollAndTheWorkingAlone) {
    auto d = states(std::string(logic) + "drag 700 96 300 96\n" +
                    "click @workingbutton\nframes 1\nkey ctrl-z\nframes 2\ndump\n");
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].find("global slidebar_pos 0\n"), std::string::npos) << d[0];
    EXPECT_NE(d[0].find("global working 1\n"), std::string::npos);
    // the wire is gone, both parts stay
    EXPECT_NE(d[0].find("global logicobjectinput1 0 0 0 0"), std::string::npos);
    EXPECT_NE(d[0].find("element and_object"), std::string::npos);
}

// Entering a tool from its menu button starts an empty history; leaving the tool ends it.
TEST(History, BelongsToTheVisit) {
    test::Harness h;
    enter_voltage_divider(h);
    h.answer("20");
    h.click(h.find("spgt_supply")->x, h.find("spgt_supply")->y);
    h.frames(2);
    ASSERT_EQ(history::undo_steps(h.world), 1u);
    auto* undo = h.find("undobutton");
    EXPECT_EQ(undo->alpha, 1);
    h.click(h.find("returnother")->x, h.find("returnother")->y);
    h.frames(2);
    EXPECT_EQ(history::undo_steps(h.world), 0u);
    h.click(h.find("voltagebutton")->x, h.find("voltagebutton")->y);
    h.frames(2);
    EXPECT_EQ(history::undo_steps(h.world), 0u);
    EXPECT_EQ(dividers::globals(h.world).spgt_voltage, 12);
    for (const char* kind : {"undobutton", "redobutton"}) {
        auto* b = h.find(kind);
        EXPECT_EQ(b->alpha, history::disabled_alpha) << kind;
        EXPECT_GE(b->picture_size().w, 44);
        EXPECT_GE(b->picture_size().h, 44);
    }
    EXPECT_GE(h.find("sharebutton")->picture_size().h, 44);
    // a press on a faint button does nothing
    h.click(h.find("undobutton")->x, h.find("undobutton")->y);
    h.frames(2);
    EXPECT_EQ(dividers::globals(h.world).spgt_voltage, 12);
}

// Ctrl+V opens the clipboard's link on the menus and the tool screens, nowhere else.
TEST(History, PasteOpensALinkOnTheMenusAndTheTools) {
    dividers::Content c;
    c.spgt_voltage = 9;
    c.spgt_widerstand[0] = 100;
    const std::string link = share::encode(share::Content(dividers::voltage_descriptor(), c));
    for (const char* screen : {"menu", "menu_other", "easylogic", "resistorcolorcode4", "iprotection"}) {
        SCOPED_TRACE(screen);
        test::Harness h;
        h.world.goto_screen(screen);
        h.frames(1);
        h.dialogs.clipboard = link;
        bool tools = std::string(screen).rfind("menu", 0) == 0 || std::string(screen) == "easylogic";
        EXPECT_EQ(history::paste_link(h.world, h.dialogs.clipboard), tools);
        h.frames(1);
        EXPECT_EQ(h.world.screen(), tools ? "spannungsteiler" : screen);
        if (tools) {
            EXPECT_EQ(dividers::globals(h.world).spgt_voltage, 9);
        }
    }
}

// With the history off, every one of the six screens draws and holds exactly what it does with it, less the three
// buttons.
TEST(History, OffTheScreensAreAsBefore) {
    const std::vector<std::string> mine = {"undobutton", "redobutton", "sharebutton"};
    auto ours = [](const engine::DrawOp& op) {
        return op.name == "undobutton_sprite" || op.name == "redobutton_sprite" || op.name == "sharebutton_sprite" ||
               op.name == "sharebutton_small_sprite" || op.name == "Share/" || op.name == "Teilen" ||
               op.name == "Share/Teilen";
    };
    for (const char* screen :
         {"easycircuit", "easylogic", "spannungsteiler", "stromteiler", "stardelta", "deltastar"}) {
        SCOPED_TRACE(screen);
        test::Harness on, off;
        history::set_enabled(off.world, false);
        for (auto* h : {&on, &off}) {
            h->world.goto_screen(screen);
            h->frames(2);
        }
        std::vector<engine::DrawOp> with;
        for (auto& op : on.world.canvas().ops())
            if (!ours(op)) with.push_back(op);
        EXPECT_EQ(with, off.world.canvas().ops());
        std::vector<std::string> kinds_on, kinds_off;
        for (auto& e : on.world.elements())
            if (std::find(mine.begin(), mine.end(), e->kind()) == mine.end()) kinds_on.push_back(e->kind());
        for (auto& e : off.world.elements()) kinds_off.push_back(e->kind());
        EXPECT_EQ(kinds_on, kinds_off);
        EXPECT_EQ(on.world.count("undobutton"), 1);
    }
}

// The share button hands the screen's link over and says so under it for a while.
TEST(History, ShareButtonOffersTheLink) {
    test::Harness h;
    enter_voltage_divider(h);
    auto* b = h.find("sharebutton");
    h.click(b->x, b->y);
    h.frames(1);
    ASSERT_FALSE(h.dialogs.clipboard.empty());
    EXPECT_TRUE(share::decode(h.world, h.dialogs.clipboard).content == *share::read(h.world));
    EXPECT_TRUE(h.drew_text("Link copied/"));
    h.frames(history::ShareButton::shown_frames);
    EXPECT_FALSE(h.drew_text("Link copied/"));
}

// Where a share sheet answers only once the learner has chosen, the note waits for that answer, says what it was
// (nothing when the sheet was closed), and takes no other answer for its own; an earlier note goes at the new press.
TEST(History, ShareButtonSaysWhatTheShareSheetAnswered) {
    using engine::Offered;
    const struct {
        Offered outcome;
        const char* note; // "": none
    } cases[] = {{Offered::shared, "Link shared/"},
                 {Offered::dismissed, ""},
                 {Offered::copied, "Link copied/"},
                 {Offered::failed, "Link not copied/"}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.note);
        test::Harness h;
        enter_voltage_divider(h);
        auto note = [&] {
            for (const char* n : {"Link shared/", "Link copied/", "Link not copied/"})
                if (h.drew_text(n)) return std::string(n);
            return std::string();
        };
        auto* b = h.find("sharebutton");
        h.click(b->x, b->y);
        h.frames(1);
        ASSERT_EQ(note(), "Link copied/");
        h.dialogs.share_sheet = true;
        h.click(b->x, b->y);
        h.frames(2);
        EXPECT_EQ(note(), "");
        h.world.post_async_answer({h.dialogs.link_id + 1, true, "", Offered::shared}); // someone else's answer
        h.frames(1);
        EXPECT_EQ(note(), "");
        h.world.post_async_answer({h.dialogs.link_id, true, "", c.outcome});
        h.frames(1);
        EXPECT_EQ(note(), c.note);
    }
}
