// Building by keyboard on both editors: a part taken up from the palette, carried by the arrow keys and dropped,
// a placed part moved, removed or edited, a wire drawn from pin to pin. The keyboard drives the pointer as a finger
// would, so each keyboard script must leave the globals exactly as the same actions by pointer do.
#include <gtest/gtest.h>

#include <sstream>

#include "driver/runner.h"
#include "harness.h"
#include "support/readers.h"

namespace {

// A small script of pointer verbs and keys on the test world, each verb one frame unless told: `press X Y`,
// `move X Y`, `release`, `drop X Y` (moves and releases in one frame), `place X1 Y1 X2 Y2` (a palette item to a place,
// straight down off the strip first, so that the strip does not scroll), `drag X1 Y1 X2 Y2`, `hold N` or `frames N`,
// `answer TEXT`, `key NAME [N]` (a key, N times) and `tab-to` / `back-to KIND [N] [STOP]`: Tab (or Shift+Tab) until
// the N-th element of KIND, at its stop STOP, has the focus.
void run(test::Harness& h, const std::string& script) {
    std::istringstream lines(script);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream w(line);
        std::string verb;
        if (!(w >> verb)) continue;
        double a = 0, b = 0, c = 0, d = 0;
        if (verb == "press" && w >> a >> b) {
            h.press(a, b);
        } else if (verb == "move" && w >> a >> b) {
            h.move(a, b);
        } else if (verb == "release") {
            h.release();
        } else if (verb == "drop" && w >> a >> b) {
            h.world.input().move_to(a, b);
            h.release();
        } else if (verb == "place" && w >> a >> b >> c >> d) {
            h.press(a, b);
            h.move(a, 300);
            h.move(c, d);
            h.release();
        } else if (verb == "drag" && w >> a >> b >> c >> d) {
            h.drag(a, b, c, d);
        } else if ((verb == "frames" || verb == "hold") && w >> a) {
            h.frames(static_cast<long long>(a));
        } else if (verb == "answer") {
            std::string text;
            w >> text;
            h.answer(text);
        } else if (verb == "key") {
            static const std::pair<const char*, engine::Key> keys[] = {
                {"tab", engine::Key::next},    {"left", engine::Key::left},     {"right", engine::Key::right},
                {"up", engine::Key::up},       {"down", engine::Key::down},     {"enter", engine::Key::activate},
                {"space", engine::Key::value}, {"delete", engine::Key::remove}, {"escape", engine::Key::escape}};
            std::string name;
            int n = 1;
            w >> name;
            if (!(w >> n)) n = 1;
            const engine::Key* key = nullptr;
            for (auto& [kn, k] : keys)
                if (name == kn) key = &k;
            ASSERT_NE(key, nullptr) << line;
            for (int i = 0; i < n; ++i) {
                h.world.input().key(*key);
                h.frame();
            }
        } else if (verb == "tab-to" || verb == "back-to") {
            std::string kind;
            int n = 1, stop = 0;
            w >> kind;
            if (!(w >> n)) n = 1;
            if (!(w >> stop)) stop = 0;
            ASSERT_NE(h.world.find(kind, n), nullptr) << line;
            int guard = 0;
            do {
                h.world.input().key(verb == "tab-to" ? engine::Key::next : engine::Key::previous);
                h.frame();
            } while ((h.world.focus().focused() != h.world.find(kind, n) || h.world.focus().focused_index() != stop) &&
                     ++guard < 400);
            ASSERT_LT(guard, 400) << "no Tab reaches " << line;
        } else {
            FAIL() << "bad line: " << line;
        }
    }
}

std::string globals(const engine::World& w) {
    std::ostringstream out;
    support::Globals all(w);
    for (auto& g : all.all()) {
        out << g.name;
        for (double v : g.values) out << ' ' << v;
        out << '\n';
    }
    return out.str();
}

double global(const engine::World& w, const char* name, int i = 0) {
    support::Globals all(w);
    const double* v = all.global(name, static_cast<std::size_t>(i));
    return v ? *v : -1;
}

struct Case {
    const char* name;
    const char* start;    // the screen, by its menu button
    const char* setup;    // by pointer, before either script
    const char* keyboard; // the keys
    const char* pointer;  // the same by pointer
};

// Circuit cells: centres x 128 + 128 i, y 256 + 128 j; cell 14 is (640, 384), cell 8 (1024, 256); the bin stands
// at (1064, 96). Logic: a part taken up from the top row comes down to y 320; the bin stands at (944, 96). The
// pointer scripts take as many frames from press to release as the keys do, so the long press's timing agrees.
// Placed parts are reached with Shift+Tab, from the end of the screen: Tab past the palette scrolls the strip.
const Case cases[] = {
    {"a resistor from the palette, carried right and down onto cell 14", "menu_eplan", "",
     "tab-to Widerstand_menu\nkey enter\nkey right\nkey down\nkey enter",
     "press 512 96\nmove 512 256\nmove 640 384\nrelease"},
    {"Space edits a placed part as the long press does; Enter takes it up, two cells left", "menu_eplan",
     "place 512 96 640 384", "answer 470\nback-to Widerstand\nkey space\nhold 40\nkey enter\nkey left 2\nkey enter",
     "answer 470\npress 640 384\nhold 40\npress 640 384\nmove 512 384\nmove 384 384\nrelease"},
    {"Delete drops a placed part on the bin", "menu_eplan", "place 512 96 640 384\nplace 672 96 768 384",
     "back-to Widerstand\nkey delete", "press 640 384\ndrop 1064 96"},
    {"a part carried up from cell 8 onto the bin", "menu_eplan", "place 512 96 1024 256",
     "back-to Widerstand\nkey enter\nkey up\nkey enter", "press 1024 256\nmove 1024 128\nrelease"},
    {"Tab carries a part to the bin", "menu_eplan", "place 512 96 640 384",
     "back-to Widerstand\nkey enter\ntab-to delete\nkey enter", "press 640 384\nmove 1064 96\nrelease"},
    {"Escape puts a palette item back", "menu_eplan", "", "tab-to capacitor_menu\nkey enter\nkey down 2\nkey escape",
     "press 672 96\nmove 672 256\nmove 640 512\ndrop 672 96"},
    {"a part carried onto an occupied cell stays", "menu_eplan", "place 512 96 640 384\nplace 672 96 768 384",
     "back-to Widerstand\nkey enter\nkey right\nkey enter", "press 640 384\nmove 768 384\nrelease"},
    {"a wire piece from its fixed place", "menu_eplan", "", "back-to leiter_menu\nkey enter\nkey down\nkey enter",
     "press 936 96\nmove 936 256\ndrop 896 384"},
    {"Tab scrolls a palette item off the strip into view", "menu_eplan", "", "tab-to coil_menu\nkey enter\nkey enter",
     "drag 600 100 440 100\npress 672 96\nmove 672 256\ndrop 640 256"},

    {"an AND gate from the palette, 16 px down and right", "menu_logic", "",
     "tab-to and_menu\nkey enter\nkey down\nkey right\nkey enter", "press 192 96\nmove 192 320\nmove 208 336\nrelease"},
    {"a wire from a NOT gate's output to an AND gate's upper input", "menu_logic",
     "place 512 96 300 400\nplace 192 96 600 400",
     "back-to not_object 1 2\nkey enter\nkey right 12\nkey up 2\nkey enter",
     "press 350 397\nhold 13\nmove 542 365\nrelease"},
    {"Tab carries a wire from an output to the next part's body and on to its upper input", "menu_logic",
     "place 512 96 300 400\nplace 192 96 600 400", "back-to not_object 1 2\nkey enter\nkey tab 2\nkey enter",
     "press 350 397\nmove 600 400\nmove 545 365\nrelease"},
    {"a wire from a gate's input dropped on another part", "menu_logic", "place 512 96 300 400\nplace 192 96 600 400",
     "back-to and_object 1 1\nkey enter\nkey left 15\nkey down 2\nkey enter",
     "press 545 365\nhold 16\nmove 305 397\nrelease"},
    {"a gate moved by the arrows, 16 px a key", "menu_logic", "place 512 96 300 400\nplace 192 96 600 400",
     "back-to and_object\nkey enter\nkey right 3\nkey down\nkey enter", "press 600 400\nhold 3\nmove 648 416\nrelease"},
    {"Delete removes a wired gate and its wires", "menu_logic",
     "place 512 96 300 400\nplace 192 96 600 400\npress 350 397\nmove 545 365\nrelease",
     "back-to not_object\nkey delete", "press 300 400\ndrop 944 96"},
    {"Space switches an input element; Escape puts a moved one back", "menu_logic", "drag 700 100 220 100",
     "tab-to eingang_menu\nkey enter\nkey down\nkey enter\nkey space\nhold 40\nkey enter\nkey left\nkey escape",
     "press 672 96\nmove 672 320\ndrop 672 336\npress 672 336\nhold 39\nrelease\npress 672 336\nmove 656 336\ndrop "
     "672 336"},
    {"the scissors cut a gate's wires", "menu_logic",
     "place 512 96 300 400\nplace 192 96 600 400\npress 350 397\nmove 545 365\nrelease",
     "back-to cut_logic\nkey enter\nkey left 30\nkey down 5\nkey enter",
     "press 1080 96\nmove 1080 320\nhold 33\nmove 600 400\nrelease"},
};

TEST(KeyboardBuilding, LeavesTheGlobalsAsTheSameActionsByPointer) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::Harness by_keys, by_pointer;
        for (test::Harness* h : {&by_keys, &by_pointer}) {
            h->frame();
            engine::Element* b = h->world.find(c.start);
            ASSERT_NE(b, nullptr);
            h->click(b->x, b->y);
            h->frames(1);
            run(*h, c.setup);
        }
        run(by_keys, c.keyboard);
        run(by_pointer, c.pointer);
        by_keys.frames(2);
        by_pointer.frames(2);
        EXPECT_FALSE(by_keys.world.input().held());
        EXPECT_EQ(globals(by_keys.world), globals(by_pointer.world));
    }
}

// What the table's scripts did, seen from the tools: the equivalence alone would pass if both did nothing.
TEST(KeyboardBuilding, ThePartsLandWhereTheKeysTookThem) {
    {
        test::Harness h;
        h.frame();
        h.click(h.find("menu_eplan")->x, h.find("menu_eplan")->y);
        run(h, "frames 1\ntab-to Widerstand_menu\nkey enter\nkey right\nkey down\nkey enter\nframes 1");
        EXPECT_EQ(global(h.world, "feld", 14), 1);
        EXPECT_EQ(global(h.world, "widerstand", 14), 10);
        EXPECT_EQ(h.world.focus().focused(), h.find("Widerstand")); // the focus stays on the part just placed
        run(h, "answer 470\nkey space\nhold 40");
        EXPECT_EQ(global(h.world, "widerstand", 14), 470);
        run(h, "key enter\nkey up\nkey enter\nframes 1");
        EXPECT_EQ(global(h.world, "widerstand", 5), 470);
        EXPECT_EQ(global(h.world, "widerstand", 14), 0);
        run(h, "key delete\nframes 1");
        EXPECT_EQ(h.world.count("Widerstand"), 0);
        EXPECT_EQ(global(h.world, "feld", 5), 0);
        run(h, "key escape");
        EXPECT_EQ(h.world.screen(), "menu"); // nothing held: Escape is Back
    }
    {
        test::Harness h;
        h.frame();
        h.click(h.find("menu_logic")->x, h.find("menu_logic")->y);
        run(h, "frames 1\nplace 512 96 300 400\nplace 192 96 600 400\nback-to not_object 1 2\nkey enter");
        EXPECT_TRUE(h.world.focus().carrying());
        EXPECT_EQ(global(h.world, "connection"), 1);
        run(h, "key right 12\nkey up 2\nkey enter\nframes 1");
        EXPECT_EQ(global(h.world, "logicobjectinput1", 2), 1);
        EXPECT_FALSE(h.world.focus().carrying());
        EXPECT_EQ(h.world.screen(), "easylogic");
    }
}

TEST(KeyboardBuilding, TheDriverKnowsDeleteAndEscape) {
    auto r = support::run_script("click @menu_eplan\nframes 1\nkey delete\nkey escape\ndump\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("screen menu\n"), std::string::npos); // nothing held: Escape is Back
    r = support::run_script("key insert\n");
    EXPECT_NE(r.err.find("delete or escape"), std::string::npos);
}

} // namespace
