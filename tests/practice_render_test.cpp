// Every practice card through the SDL backend at 1280 x 768 and 800 x 480: each text inside the card as the renderer
// draws it at that size, the whole working shown once a task is settled, and the pictures in build/screens/practice/
// to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "app/start_screen.h"
#include "engine/canvas.h"
#include "harness.h"
#include "platform/sdl/offscreen.h"
#include "practice/mode.h"
#include "practice/round.h"
#include "support/practice_steps.h"
#include "support/screens_png.h"

namespace {

using practice::Answer;

struct Phase {
    const char* name;
    bool settled;
};

// A text drawn on a card, with the card's edges it must keep inside.
struct CardText {
    std::string text;
    engine::Font font;
    double x, y, right, bottom;
    std::string where;
};

TEST(PracticeRender, EveryCardsTextsStayInsideItAtBothSizesAndTheWholeWorkingIsShown) {
    test::Harness h;
    const auto dir = support::screens_dir() / "practice";
    std::filesystem::create_directories(dir);
    std::vector<CardText> measured;
    int screens = 0;
    for (const auto& name : app::start_screens(h.screens)) {
        ASSERT_TRUE(app::open_screen(h.world, name)) << name;
        h.frames(1);
        if (!h.find("practicebutton")) continue;
        ++screens;
        SCOPED_TRACE(name);
        // practice stays on from one screen to the next
        if (practice::round(h.world).practice != 1) tap_kind(h, "practicebutton");
        auto* card = dynamic_cast<practice::Card*>(h.find("practicecard"));
        ASSERT_NE(card, nullptr);
        auto& r = practice::round(h.world);
        // a round at each level, each task asked, hinted and settled
        for (int level = 1; level <= 3; ++level) {
            practice::start(h.world, card->tasks(), level, 11);
            h.frame();
            for (int task = 0; task < practice::tasks_per_round; ++task) {
                for (auto phase : {Phase{"asked", false}, Phase{"hinted", false}, Phase{"settled", true}}) {
                    const std::string where = name + " " + std::to_string(level) + "." + std::to_string(task) + " " +
                                              phase.name + ": " + r.task.question;
                    SCOPED_TRACE(where);
                    if (phase.settled) {
                        ASSERT_EQ(r.phase, practice::Round::Phase::settled) << r.verdict;
                    }
                    std::vector<std::string> drawn;
                    const auto p = card->shown_at(); // a task built on the screen may have its card elsewhere
                    for (auto& op : h.world.canvas().ops()) {
                        // the card's lines: left-aligned texts that start on it
                        if (op.type != engine::DrawOp::Type::text || op.align != engine::Align::left || op.x1 < p.x ||
                            op.x1 > p.x + p.w || op.y1 < p.y || op.y1 > p.y + p.h)
                            continue;
                        drawn.push_back(op.name);
                        measured.push_back({op.name, op.font, op.x1, op.y1, p.x + p.w - 4, p.y + p.h, where});
                    }
                    if (task == 0 && level == 3) {
                        const auto file = (dir / (name + "_" + phase.name)).string();
                        std::string error;
                        ASSERT_TRUE(platform::sdl::render_to_png(h.world, file + ".png", error, 1280, 768)) << error;
                        ASSERT_TRUE(platform::sdl::render_to_png(h.world, file + "_800.png", error, 800, 480)) << error;
                    }
                    // the working's last line ends the card's text, so nothing of the working is cut off
                    if (phase.settled && !r.task.working.empty()) {
                        const std::string& last = r.task.working.back();
                        ASSERT_FALSE(drawn.empty());
                        const std::string& end = drawn.back();
                        EXPECT_TRUE(end.size() <= last.size() &&
                                    last.compare(last.size() - end.size(), end.size(), end) == 0)
                            << "the card ends with \"" << end << "\", the working with \"" << last << "\"";
                    }
                    if (!phase.settled) answer_wrong(h);
                }
                if (::testing::Test::HasFailure()) return;
                tap_kind(h, "nextbutton");
            }
        }
    }
    EXPECT_GE(screens, 7);
    // measured size by size, as each window size's renderer draws them
    for (auto [width, height] : {std::pair{1280, 768}, {800, 480}}) {
        std::map<std::pair<std::string, engine::Font>, std::pair<double, double>> sizes;
        for (auto& t : measured) {
            auto [it, fresh] = sizes.try_emplace({t.text, t.font});
            if (fresh) {
                std::string error;
                ASSERT_TRUE(platform::sdl::text_size(h.world, t.text, t.font, it->second.first, it->second.second,
                                                     error, width, height))
                    << error;
            }
            const auto [w, lh] = it->second;
            EXPECT_LE(t.x + w, t.right) << width << " x " << height << ", " << t.where << ": " << t.text;
            EXPECT_LE(t.y + lh, t.bottom) << width << " x " << height << ", " << t.where << ": " << t.text;
        }
    }
}

} // namespace
