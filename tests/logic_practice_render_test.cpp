// Practice on the logic simulator drawn through the SDL backend: each task kind open, after one wrong try and
// settled, the working shown, at 1280 x 768 and 800 x 480 (build/screens/practice/logic_*.png), every text of the
// card and of a choice inside its box, and the task's parts clear of the card.
#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

#include "harness.h"
#include "logic/elements.h"
#include "logic/practice.h"
#include "platform/sdl/offscreen.h"
#include "practice/round.h"
#include "support/practice_steps.h"
#include "support/screens_png.h"
#include "support/text_boxes.h"

namespace {

using practice::Answer;

TEST(LogicPracticeRender, TheCardsAndChoicesHoldTheirTextsAndLeaveTheWorkAreaFree) {
    auto dir = support::screens_dir() / "practice";
    std::filesystem::create_directories(dir);
    auto& place = logic::practice_screen().place;
    for (const char* kind : {"build", "table", "expr"})
        for (int phase = 0; phase < 3; ++phase) {
            SCOPED_TRACE(std::string(kind) + " phase " + std::to_string(phase));
            test::Harness h("easylogic");
            h.frame();
            tap_kind(h, "workingbutton");
            auto& r = practice::round(h.world);
            r.practice = 1;
            // the longest task of the kind at the top level among the first seeds: the most lines on the card
            std::uint64_t longest = 0;
            std::size_t most = 0;
            for (std::uint64_t seed = 1; seed < 400; ++seed) {
                auto t = practice::make_task(logic::practice_tasks(), 3, seed, 0);
                std::size_t size = t.question.size() + t.answer_text.size() + t.givens.size() * 40;
                for (auto& c : t.choices) size += c.size();
                if (t.kind == kind && size > most) {
                    most = size;
                    longest = seed;
                }
            }
            practice::start(h.world, logic::practice_tasks(), 3, longest);
            h.frames(2);
            // 0: open; 1: after one wrong try (the hint); 2: after two (the whole working)
            for (int i = 0; i < phase; ++i) answer_wrong(h);
            h.frames(2);
            auto name = std::string("logic_") + kind + "_" + std::to_string(phase);
            for (auto [file, w, hh] : {std::tuple{name + ".png", 1280, 768}, std::tuple{name + "_800.png", 800, 480}}) {
                std::string error;
                ASSERT_TRUE(platform::sdl::render_to_png(h.world, (dir / file).string(), error, w, hh)) << error;
            }
            std::vector<support::DrawnText> texts;
            std::string error;
            ASSERT_TRUE(support::drawn_texts(h.world, {}, h.world.canvas().ops(), texts, error)) << error;
            const support::Box card{place.card_x, place.card_y, place.card_x + place.card_w,
                                    place.card_y + place.card_h};
            int on_card = 0;
            for (auto& t : texts) {
                const double cx = (t.ink.left + t.ink.right) / 2, cy = (t.ink.top + t.ink.bottom) / 2;
                if (cx > card.left && cx < card.right && cy > card.top && cy < card.bottom) {
                    ++on_card;
                    EXPECT_GE(t.ink.left, card.left + 8) << t.text;
                    EXPECT_LE(t.ink.right, card.right - 8) << t.text;
                    EXPECT_LE(t.ink.bottom, card.bottom - 4) << t.text;
                }
                for (int c = 0; c < 3; ++c) {
                    auto* key = h.find("choice" + std::to_string(c + 1));
                    if (!key || !key->visible) continue;
                    const support::Box box{key->x - 190, key->y - 48, key->x + 190, key->y + 48};
                    if (cx > box.left && cx < box.right && cy > box.top && cy < box.bottom) {
                        EXPECT_GE(t.ink.left, box.left + 8) << t.text;
                        EXPECT_LE(t.ink.right, box.right - 8) << t.text;
                        EXPECT_GE(t.ink.top, box.top) << t.text;
                        EXPECT_LE(t.ink.bottom, box.bottom) << t.text;
                    }
                }
            }
            EXPECT_GE(on_card, 3);
            // every line the card has to say is drawn: none cut off at its bottom
            if (phase == 2) {
                const auto& last = r.task.working.back();
                EXPECT_TRUE(drew_within(h, last.substr(last.rfind(' ') + 1))) << last;
            }
            if (phase == 1) {
                EXPECT_TRUE(drew_within(h, "Hint"));
            }
            // the parts of the task stand clear of the card
            for (auto& e : h.world.elements()) {
                auto* o = dynamic_cast<logic::LogicObject*>(e.get());
                if (o && !o->removed()) {
                    EXPECT_LT(o->x + 64, place.card_x) << o->kind();
                }
            }
        }
}

} // namespace
