// The palette strip: the offset's clamp, the drag and its strip area, the wheel, the arrow buttons, the knob and the
// placement rule of palette items.
#include <gtest/gtest.h>

#include <set>

#include "circuit/parts.h"
#include "engine/house.h"
#include "harness.h"
#include "logic/elements.h"
#include "shell/shared.h"
#include "shell/strip.h"

namespace {

// The offset is 0 at the start of the strip and goes negative as the later items scroll in.
double pos(test::Harness& h) { return shell::shared(h.world).slidebar_pos; }

// A palette item that only follows the placement rule.
class Item : public engine::Element {
public:
    // `p` is the item's x at offset 0.
    explicit Item(double p) : Element("item"), p_(p) {}
    void on_create() override { set_picture("delete_sprite"); }
    // The rule runs in each step, so the item's place is current only after a frame.
    void step() override { shell::place_on_strip(*this, p_); }
    double p_;
};

TEST(Strip, WheelAndArrowsStopAtTheBounds) {
    struct Case {
        const char* screen;
        double lower;
    } cases[] = {{"easycircuit", -980}, {"easylogic", -1620}};
    for (auto& c : cases) {
        test::Harness h(c.screen);
        h.frame();
        h.wheel(+1);
        EXPECT_EQ(pos(h), 0) << c.screen;
        h.wheel(-1);
        EXPECT_EQ(pos(h), -40) << c.screen;
        auto* back = h.find("change2_object");
        h.press(back->x, back->y);
        // Ten frames are more than the 40 units need, so this also shows that a held arrow stops
        // at 0.
        h.frames(10);
        h.release();
        EXPECT_EQ(pos(h), 0) << c.screen;
        // A notch is 40 units, so 60 of them ask for 2400, beyond both bounds. -1620 is no
        // multiple of 40: the notch after -1600 must be cut short to land on it.
        for (int i = 0; i < 60; ++i) h.wheel(-1);
        EXPECT_EQ(pos(h), c.lower) << c.screen;
        auto* fwd = h.find("change_object");
        h.press(fwd->x, fwd->y);
        h.frames(5);
        h.release();
        EXPECT_EQ(pos(h), c.lower) << c.screen;
    }
}

TEST(Strip, KnobFollowsTheOffset) {
    struct Case {
        const char* screen;
        const char* knob;
        // The knob starts at 96 and moves in proportion to the offset: 637 over 980 units is 0.65
        // per unit, and 639.9 over 1620 is 0.395.
        double at_lower;
    } cases[] = {{"easycircuit", "slider_slider2", 733}, {"easylogic", "slider_slider", 735.9}};
    for (auto& c : cases) {
        test::Harness h(c.screen);
        h.frame();
        EXPECT_DOUBLE_EQ(h.find(c.knob)->x, 96);
        for (int i = 0; i < 60; ++i) h.wheel(-1);
        h.frame();
        EXPECT_NEAR(h.find(c.knob)->x, c.at_lower, 1e-9) << c.screen;
    }
}

TEST(Strip, DragFollowsTheFingerAndEndsForGoodOutsideTheArea) {
    test::Harness h("easylogic");
    h.frame();
    h.press(700, 100);
    h.move(600, 100);
    // The offset moves by as much as the finger does: 700 to 600 gives -100.
    EXPECT_EQ(pos(h), -100);
    h.move(500, 100);
    EXPECT_EQ(pos(h), -200);
    h.move(500, 300); // leaves the strip downward
    h.move(400, 100); // comes back while held: no restart
    // A second move inside the area is needed, since a restarted drag might take the first one
    // merely as its new starting point.
    h.move(300, 100);
    EXPECT_EQ(pos(h), -200);
    h.release();
}

// The knob only shows the offset: pressed inside the strip area it starts the strip's one-to-one drag, and where the
// strip area ends (x <= 96, y >= 192) a press on it starts nothing.
TEST(Strip, APressOnTheKnobIsAPressOnTheStrip) {
    struct Case {
        const char* screen;
        const char* knob;
        double start;
        double dy;    // from the knob's centre
        double moved; // offset after the finger moves 40 right
    } cases[] = {
        {"easycircuit", "slider_slider2", -400, 0, -360},  // knob at 356
        {"easylogic", "slider_slider", -400, 0, -360},     // knob at 254
        {"easycircuit", "slider_slider2", 0, 0, 0},        // knob at 96: on the area's edge
        {"easycircuit", "slider_slider2", -400, 14, -400}, // knob's lower edge, y = 192
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + " from " + std::to_string(c.start) + " dy " + std::to_string(c.dy));
        test::Harness h(c.screen);
        shell::shared(h.world).slidebar_pos = c.start;
        h.frame();
        auto* k = h.find(c.knob);
        double kx = k->x, ky = k->y + c.dy;
        h.press(kx, ky);
        h.move(kx + 40, ky);
        EXPECT_DOUBLE_EQ(pos(h), c.moved);
        h.release();
    }
}

TEST(Strip, PressesOutsideTheAreaStartNoDrag) {
    // Presses exactly at x = 96, x = 768 or y = 192 already count as outside. A drag started by
    // mistake would show as -100 after the move.
    for (auto [x, y] : {std::pair{400.0, 192.0}, {96.0, 20.0}, {768.0, 20.0}, {400.0, 250.0}}) {
        test::Harness h("easylogic");
        h.frame();
        h.press(x, y);
        h.move(x - 100, y);
        h.release();
        EXPECT_EQ(pos(h), 0) << x << "," << y;
    }
}

TEST(Strip, ArrowKeepsScrollingWhenTheFingerComesBack) {
    test::Harness h("easylogic");
    h.frame();
    auto* fwd = h.find("change_object");
    double fx = fwd->x, fy = fwd->y;
    h.press(fx, fy);
    // The press itself scrolls one step of 15, with no extra frame.
    EXPECT_EQ(pos(h), -15);
    h.move(fx, 600); // off the button: stops
    h.move(fx, 620);
    EXPECT_EQ(pos(h), -15);
    h.move(fx, fy); // back on it: resumes, pressed was never cleared
    EXPECT_EQ(pos(h), -30);
    h.release();
    // After the release, resting on the button must not scroll; this is what tells it from the
    // move above that resumed.
    h.move(fx, fy);
    EXPECT_EQ(pos(h), -30);
}

TEST(Strip, PlacementRuleShowsItemsFrom128To736) {
    test::Harness h("easylogic");
    h.frame();
    struct Case {
        double p;
        // Both limits are inclusive. An item outside them still gets its x but is parked at y =
        // -300, out of view.
        bool shown;
    } cases[] = {{128, true}, {736, true}, {127, false}, {737, false}, {192, true}};
    for (auto& c : cases) {
        auto& item = h.world.create<Item>(0, 0, c.p);
        h.frame();
        EXPECT_EQ(item.x, c.p);
        EXPECT_EQ(item.y, c.shown ? 96 : -300) << c.p;
        // Removed and followed by a frame, so the next case starts with no item left over.
        h.world.remove(item);
        h.frame();
    }
}

// At every offset each card that reaches into the strip is drawn on its row, and what of it lies beyond the strip's
// ends is painted over afterwards, first in the background's colour and then by that end's arrow.
TEST(Strip, CardsAreCutAtBothEndsOfTheStrip) {
    std::set<std::string> circuit_cards, logic_cards;
    for (int i = 0; i < 10; ++i) circuit_cards.insert(circuit::palette[i].kind);
    for (auto& k : logic::kinds()) logic_cards.insert(k.menu);
    struct Case {
        const char* screen;
        double lower;
        const std::set<std::string>& cards;
    } cases[] = {{"easycircuit", -980, circuit_cards}, {"easylogic", -1620, logic_cards}};
    for (auto& c : cases) {
        test::Harness h(c.screen);
        h.frame();
        int cut_left = 0, cut_right = 0;
        // Steps of 6 are fine enough to catch the 128 wide cards in many cut positions at both
        // ends. The offset is written directly, so the loop itself must stay within the bounds.
        for (double p = 0; p >= c.lower; p -= 6) {
            shell::shared(h.world).slidebar_pos = p;
            h.frame();
            auto& ops = h.world.canvas().ops();
            // Gives the index of the first matching operation after `from`. 0 can mean "none"
            // because the search starts at 1 or later.
            auto later = [&](std::size_t from, auto&& pred) {
                for (std::size_t j = from + 1; j < ops.size(); ++j)
                    if (pred(ops[j])) return j;
                return std::size_t(0);
            };
            for (auto& e : h.world.elements()) {
                if (!c.cards.count(e->kind())) continue;
                double left = e->x - 64, right = e->x + 64;
                // A card that merely touches an end, such as one with its right edge at 96, does
                // not reach in and must not be drawn on the row.
                bool reaches = right > 96 && left < 768;
                std::size_t at = ops.size();
                for (std::size_t j = 0; j < ops.size(); ++j)
                    if (ops[j].type == engine::DrawOp::Type::sprite && ops[j].name == e->picture() &&
                        ops[j].x1 == e->x && ops[j].y1 == 96)
                        at = j;
                // `at` keeps the list's size when no sprite matched, so this demands drawing for
                // cards that reach in and forbids it for the others.
                ASSERT_EQ(at < ops.size(), reaches) << c.screen << " " << e->kind() << " at " << e->x;
                if (!reaches || (left >= 96 && right <= 768)) continue;
                bool on_left = left < 96;
                (on_left ? cut_left : cut_right)++;
                // The part to hide, limited to the screen on the left. A card at x = 100 spans 36
                // to 164, so 36 to 96 must be covered.
                double from = on_left ? std::max(0.0, left) : 768, to = on_left ? 96 : right;
                std::size_t cover = later(at, [&](const engine::DrawOp& o) {
                    // For a rect, x2 and y2 are used as width and height. One rect must span the
                    // whole part and the card's full height, 96 - 64 = 32 to 96 + 64 = 160.
                    return o.type == engine::DrawOp::Type::rect && o.colour == engine::background && o.x1 <= from &&
                           o.x1 + o.x2 >= to && o.y1 <= 32 && o.y1 + o.y2 >= 160;
                });
                ASSERT_GT(cover, 0u) << c.screen << " " << e->kind() << " at " << e->x;
                const char* arrow = on_left ? "change2_sprite" : "change_sprite";
                // The search starts at the cover, not at the card, because an arrow drawn before
                // the background would be painted over.
                EXPECT_GT(later(cover, [&](const engine::DrawOp& o) { return o.name == arrow; }), 0u)
                    << c.screen << " " << e->kind() << " at " << e->x;
            }
        }
        // Without these counts the test would also pass if no card had ever crossed an end.
        EXPECT_GT(cut_left, 0) << c.screen;
        EXPECT_GT(cut_right, 0) << c.screen;
    }
}

} // namespace
