// The palette strip: the offset's clamp, the drag and its strip area, the wheel, the arrow buttons, the knob and the
// placement rule of palette items.
#include <gtest/gtest.h>

#include "harness.h"
#include "shell/shared.h"
#include "shell/strip.h"

namespace {

double pos(test::Harness& h) { return shell::shared(h.world).slidebar_pos; }

// A palette item that only follows the placement rule.
class Item : public engine::Element {
public:
    explicit Item(double p) : Element("item"), p_(p) {}
    void on_create() override { set_picture("delete_sprite"); }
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
        h.frames(10);
        h.release();
        EXPECT_EQ(pos(h), 0) << c.screen;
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
    EXPECT_EQ(pos(h), -100);
    h.move(500, 100);
    EXPECT_EQ(pos(h), -200);
    h.move(500, 300); // leaves the strip downward
    h.move(400, 100); // comes back while held: no restart
    h.move(300, 100);
    EXPECT_EQ(pos(h), -200);
    h.release();
}

TEST(Strip, PressesOutsideTheAreaStartNoDrag) {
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
    EXPECT_EQ(pos(h), -15);
    h.move(fx, 600); // off the button: stops
    h.move(fx, 620);
    EXPECT_EQ(pos(h), -15);
    h.move(fx, fy); // back on it: resumes, pressed was never cleared
    EXPECT_EQ(pos(h), -30);
    h.release();
    h.move(fx, fy);
    EXPECT_EQ(pos(h), -30);
}

TEST(Strip, PlacementRuleShowsItemsFrom128To736) {
    test::Harness h("easylogic");
    h.frame();
    struct Case {
        double p;
        bool shown;
    } cases[] = {{128, true}, {736, true}, {127, false}, {737, false}, {192, true}};
    for (auto& c : cases) {
        auto& item = h.world.create<Item>(0, 0, c.p);
        h.frame();
        EXPECT_EQ(item.x, c.p);
        EXPECT_EQ(item.y, c.shown ? 96 : -300) << c.p;
        h.world.remove(item);
        h.frame();
    }
}

} // namespace
