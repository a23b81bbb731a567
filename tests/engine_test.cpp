// The frame contract seen from elements: which callbacks a press, a release and a modal dialog reach, and the
// timeline runs that let the program rest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/timeline.h"
#include "harness.h"

namespace {

// Writes down every pointer callback it gets and what its step sees.
class Recorder : public engine::Element {
public:
    Recorder() : Element("recorder") {}
    void on_create() override { set_picture("delete_sprite"); }
    void on_press() override { seen.push_back("press"); }
    void on_press_anywhere() override { seen.push_back("press anywhere"); }
    void on_release() override { seen.push_back("release"); }
    void on_release_anywhere() override { seen.push_back("release anywhere"); }
    void step() override {
        if (input().went_down()) seen.push_back("went down");
        if (input().went_up()) seen.push_back("went up");
    }
    std::vector<std::string> seen;
};

// Asks a modal prompt when pressed.
class Asker : public engine::Element {
public:
    Asker() : Element("asker") {}
    void on_create() override { set_picture("delete_sprite"); }
    void on_press() override { world().prompt("Question", "1"); }
};

TEST(FrameContract, AReleaseWithoutAPressReachesNoElement) {
    test::Harness h("blank");
    auto& r = h.world.create<Recorder>(640, 400);
    h.move(640, 400);
    h.release();
    h.release();
    EXPECT_TRUE(r.seen.empty());
    EXPECT_FALSE(h.world.input().held());
}

TEST(FrameContract, APressTakenByADialogReachesNoLaterElement) {
    for (bool click : {false, true}) {
        test::Harness h("blank");
        h.world.create<Asker>(640, 400);
        auto& r = h.world.create<Recorder>(640, 400);
        h.answer("2");
        if (click)
            h.click(640, 400);
        else
            h.press(640, 400);
        EXPECT_EQ(h.prompts().size(), 1u);
        EXPECT_TRUE(r.seen.empty()) << r.seen.front();
        h.release(); // the dialog's own press: nothing
        h.frames(2);
        EXPECT_TRUE(r.seen.empty()) << r.seen.front();
    }
}

TEST(FrameContract, ATimelineRunStopsAfterItsLastMoment) {
    int effects = 0;
    const engine::Timeline t{"t", {{0, [&](engine::World&) { ++effects; }}, {3, [&](engine::World&) { ++effects; }}}};
    test::Harness h("blank");
    auto& e = h.world.create<Recorder>(640, 400);
    e.timeline(t).start();
    h.frames(3);
    EXPECT_TRUE(h.world.timelines_running());
    EXPECT_EQ(effects, 1);
    h.frame();
    EXPECT_EQ(effects, 2);
    EXPECT_FALSE(h.world.timelines_running()); // nothing left to time: the backend may rest
    h.frames(10);
    EXPECT_EQ(effects, 2);
}

} // namespace
