// The working panel's rooms on their own: where it is placed among parts, how an expression is broken into lines and
// cut, what the terms view highlights, and what the timing diagram records and draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "logic/analysis.h"
#include "logic/panel_place.h"
#include "logic/panel_terms.h"
#include "logic/panel_timing.h"

namespace {

using logic::Obstacles;
using logic::Rect;

TEST(LogicPanelPlace, ClearOfPartsNearestToWhereItWasElseHidingTheLeast) {
    const Rect& room = logic::panel_room;
    // nothing in the way: it stays where it is asked to stand
    Obstacles none;
    double right = room.x + room.w, top = room.y;
    ASSERT_TRUE(logic::find_place(none, 400, 300, right, top, true));
    EXPECT_EQ(right, room.x + room.w);
    EXPECT_EQ(top, room.y);
    // a part under that place: the nearest clear one
    Obstacles one{{{1000, 250, 136, 146}}, {}};
    ASSERT_TRUE(logic::find_place(one, 400, 300, right, top, true));
    EXPECT_FALSE((Rect{right - 400, top, 400, 300}.overlaps(one.parts[0])));
    EXPECT_LT(std::hypot(right - (room.x + room.w), top - room.y), 400);
    // a wire through the free place is avoided where another free place is as good
    Obstacles wired{{}, {{room.x + room.w - 200, room.y, room.x + room.w - 200, room.y + room.h}}};
    right = room.x + room.w, top = room.y;
    ASSERT_TRUE(logic::find_place(wired, 150, 100, right, top, true));
    EXPECT_FALSE(logic::crosses({right - 150, top, 150, 100}, wired.wires[0]));
    // a room full of parts: no clear place; the least hidden is one that covers only a sliver of each it touches
    Obstacles full;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 9; ++col) full.parts.push_back({16.0 + 140 * col, 214.0 + 130 * row, 120, 110});
    right = room.x + room.w, top = room.y;
    EXPECT_FALSE(logic::find_place(full, 400, 300, right, top, true));
    EXPECT_EQ(right, room.x + room.w); // untouched when there is none
    ASSERT_TRUE(logic::find_place(full, 400, 300, right, top, false));
    const double hidden = logic::hidden_share(full.parts, {right - 400, top, 400, 300});
    // 400 x 300 of a room 1264 x 516 holding 36 boxes covers at least 400 * 300 * 36 / (1264 * 516) ... boxes' share
    // of area by chance; the best place does better than a place at the top left corner
    EXPECT_LT(hidden, logic::hidden_share(full.parts, {room.x, room.y, 400, 300}));
}

// The form: the full panel where it fits beside the parts, the narrow one where only that fits, and over the parts
// only when neither does. The parts: a column of boxes leaving a free strip at the right of the room.
TEST(LogicPanelPlace, FullWhereItFitsNarrowWhereOnlyThatFitsOverPartsOnlyWhenNeither) {
    const Rect& room = logic::panel_room;
    const logic::Size wide{489, 317}, narrow{328, 309};
    struct Case {
        double free_w; // the strip free at the right of the room
        bool narrow, hides;
    } cases[] = {{520, false, false}, {400, true, false}, {250, true, true}}; // the narrow one hides less
    for (auto& c : cases) {
        SCOPED_TRACE(c.free_w);
        Obstacles o;
        const double edge = room.x + room.w - c.free_w;
        o.parts.push_back({room.x, room.y, edge - room.x, room.h});
        auto p = logic::choose_place(o, wide, narrow, room.x + room.w, room.y);
        EXPECT_EQ(p.narrow, c.narrow);
        auto size = p.narrow ? narrow : wide;
        EXPECT_EQ(logic::hidden_share(o.parts, {p.right - size.w, p.top, size.w, size.h}) > 0, c.hides);
    }
}

logic::Analysis one_lamp(std::vector<std::string> text, int terms) {
    logic::Analysis a;
    for (int k = 1; k <= 6; ++k) a.switch_names.push_back("S" + std::to_string(k));
    logic::LampExplained l;
    l.name = "L1";
    l.text = std::move(text);
    l.sum.resize(static_cast<std::size_t>(terms));
    a.lamps.push_back(l);
    a.lamp_names = {"L1"};
    return a;
}

std::vector<std::string> texts_of(const logic::PanelPicture& p) {
    std::vector<std::string> out;
    for (auto& op : p.canvas.ops())
        if (op.type == engine::DrawOp::Type::text) out.push_back(op.name);
    return out;
}

bool has(const std::vector<std::string>& all, const std::string& t) {
    return std::find(all.begin(), all.end(), t) != all.end();
}

TEST(LogicPanelTerms, LongExpressionsBreakAtOperatorsAndAreCutOnlyWhenTheyOverflow) {
    // a term too wide for a line breaks before an AND; terms go whole onto lines where they fit
    const std::vector<std::string> pieces = {"L1 = ¬S1 ∧ ¬S2 ∧ ¬S3 ∧ ¬S4 ∧ ¬S5 ∧ ¬S6", "∨ S1 ∧ S2"};
    const double narrow = logic::label_width("L1 = ¬S1 ∧ ¬S2 ∧ ¬S3") + 2;
    EXPECT_EQ(logic::expression_lines(pieces, narrow),
              (std::vector<std::string>{"L1 = ¬S1 ∧ ¬S2 ∧ ¬S3", "∧ ¬S4 ∧ ¬S5 ∧ ¬S6", "∨ S1 ∧ S2"}));
    // three terms that fill three lines exactly are all shown; a fourth is counted instead
    const std::vector<std::string> three = {"L1 = S1 ∧ S2 ∧ S3", "∨ S4 ∧ S5 ∧ S6", "∨ ¬S1 ∧ ¬S2 ∧ ¬S3"};
    const double width = logic::label_width("∨ ¬S1 ∧ ¬S2 ∧ ¬S3") + 16 + 1;
    auto shown = texts_of(logic::terms_view(one_lamp(three, 3), 0, width, 400));
    for (auto& t : three) EXPECT_TRUE(has(shown, t)) << t;
    auto four = three;
    four.push_back("∨ S1 ∧ ¬S6");
    shown = texts_of(logic::terms_view(one_lamp(four, 4), 0, width, 400));
    EXPECT_TRUE(has(shown, "L1 = S1 ∧ S2 ∧ S3") && has(shown, "∨ S4 ∧ S5 ∧ S6"));
    EXPECT_FALSE(has(shown, "∨ ¬S1 ∧ ¬S2 ∧ ¬S3"));
    EXPECT_TRUE(has(shown, "… (4 terms/Terme)"));
}

TEST(LogicPanelTerms, OnlyAPickAmongSeveralLampsIsHighlighted) {
    auto cards = [](const logic::Analysis& a) {
        int n = 0;
        const auto view = logic::terms_view(a, 0, 420, 400);
        for (auto& op : view.canvas.ops())
            n += op.type == engine::DrawOp::Type::rect && op.colour == engine::card && op.x1 < 0;
        return n;
    };
    auto a = one_lamp({"L1 = S1"}, 1);
    EXPECT_EQ(cards(a), 0);
    auto second = a.lamps[0];
    second.name = "L2";
    second.text = {"L2 = S2"};
    a.lamps.push_back(second);
    a.lamp_names.push_back("L2");
    EXPECT_EQ(cards(a), 1);
}

std::vector<logic::Traced> signals(int n, double value) {
    std::vector<logic::Traced> out;
    for (int k = 1; k <= n; ++k) out.push_back({k, nullptr, "S" + std::to_string(k), value});
    return out;
}

TEST(LogicPanelTiming, APauseIsMarkedOnlyWhereTimeStoodStill) {
    logic::TimingRecord t;
    t.record(signals(2, 0)); // the circuit as it stands: the start, no pause
    for (int i = 0; i < 200; ++i) t.record(signals(2, 0));
    EXPECT_TRUE(t.pauses().empty());
    EXPECT_EQ(t.clock(), logic::timing_run_on); // it ran on for a second, then stood still
    t.record(signals(2, 1));
    EXPECT_EQ(t.pauses(), std::vector<long>{logic::timing_run_on});
    // a change of the circuit starts it all again
    t.restart();
    t.record(signals(3, 1));
    EXPECT_TRUE(t.pauses().empty());
    EXPECT_EQ(t.signals().size(), 3u);
    for (auto& s : t.signals()) EXPECT_EQ(s.changes.front().first, 0);
}

TEST(LogicPanelTiming, ATickEverySecondAndTheSignalsLeftOutCounted) {
    logic::TimingRecord t;
    for (int i = 0; i < 700; ++i) t.record(signals(2, i % 2)); // changing all the time: eleven seconds and more
    auto ticks = [](const logic::PanelPicture& p) {
        int n = 0;
        for (auto& op : p.canvas.ops())
            n += op.type == engine::DrawOp::Type::line && op.x1 == op.x2 && op.y2 - op.y1 == 5;
        return n;
    };
    EXPECT_EQ(ticks(logic::timing_view(t, 440, 500)), 10); // ten seconds shown
    auto more = [](const std::vector<std::string>& texts) {
        for (auto& s : texts)
            if (s.find("more signals") != std::string::npos) return s;
        return std::string();
    };
    logic::TimingRecord twelve, thirteen;
    twelve.record(signals(12, 0));
    thirteen.record(signals(13, 0));
    EXPECT_EQ(more(texts_of(logic::timing_view(twelve, 440, 500))), "");
    EXPECT_EQ(more(texts_of(logic::timing_view(thirteen, 440, 500))).rfind("1 more signals not shown", 0), 0u);
}

} // namespace
