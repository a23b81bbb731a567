// The shared mechanisms: number texts, the unit display rule, the value prompt, the long press, the palette strip.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/number_text.h"
#include "harness.h"
#include "shell/long_press.h"
#include "shell/shared.h"
#include "shell/units.h"
#include "shell/value_prompt.h"

namespace {

TEST(DefaultNumberText, WholeNumbersPlainOthersTwoDecimals) {
    struct Case {
        double v;
        const char* text;
    } cases[] = {{470, "470"},         {4.7, "4.70"},   {0.5, "0.50"}, {0, "0"},   {1e15, "1000000000000000"},
                 {999.999, "1000.00"}, {2.005, "2.00"}, {-3, "-3"},    {-0.0, "0"}};
    for (auto& c : cases) EXPECT_EQ(engine::default_number_text(c.v), c.text) << c.v;
}

TEST(UnitDisplay, EveryCaseOfTheTable) {
    struct Case {
        double v;
        const char* text;
        double scaled;
    } cases[] = {
        {0, "0", 0},
        {999, "999", 999},
        {1000, "1k", 1},
        {4700, "4.70k", 4.7},
        {999999, "1000.00k", 999.999},
        {1e6, "1M", 1},
        {1e9, "1000M", 1000},
        {0.47, "470m", 470},
        {0.001, "1m", 1},
        {0.0005, "500mikro", 500},
        {0.0000005, "0.50mikro", 0.5},
        // below 1e-8 the mikro text would read 0.00: n, p or f, whichever brings the number to at least 1
        {1e-8, "0.01mikro", 0.01},
        {9.9e-9, "9.90n", 9.9},
        {4.7e-9, "4.70n", 4.7},
        {1e-9, "1n", 1},
        {9e-10, "900p", 900},
        {22e-12, "22p", 22},
        {1e-12, "1p", 1},
        {1e-13, "100f", 100},
        {1e-15, "1f", 1},
        {1e-17, "0.01f", 0.01},
        // what even the f prefix would show as 0.00 is written with its power of ten, never as 0
        {4e-18, "4e-18", 4e-18},
        {1e-45, "1e-45", 1e-45},
        {1.4e-45, "1.40e-45", 1.4e-45},
        {9.999e-46, "1e-45", 9.999e-46},
        {std::numeric_limits<double>::denorm_min(), "4.94e-324", std::numeric_limits<double>::denorm_min()},
        // the prompts' largest value still with its prefix; beyond it the power of ten, never 40 digits
        {1e15, "1000000000M", 1e9},
        {1.5e15, "1.50e15", 1.5e15},
        {2e15 + 1e45, "1e45", 1e45},
        {3.33e16, "3.33e16", 3.33e16},
        {std::numeric_limits<double>::max(), "1.80e308", std::numeric_limits<double>::max()},
    };
    for (auto& c : cases) {
        auto u = shell::unit_display(c.v);
        EXPECT_EQ(u.text, c.text) << c.v;
        EXPECT_NEAR(u.scaled, c.scaled, 1e-9 * std::max(1.0, c.scaled)) << c.v;
    }
}

TEST(ResultNumberText, NoResultThatIsNotZeroReadsAsZero) {
    struct Case {
        double v;
        const char* text;
    } cases[] = {
        // today's texts stay
        {0, "0"},
        {12, "12"},
        {1.2, "1.20"},
        {0.2, "0.20"},
        {0.01, "0.01"},
        {4700, "4700"},
        {2350.5, "2350.50"},
        // what read 0.00 takes the prefix
        {0.00255, "2.55m"},
        {0.001, "1m"},
        {0.0049, "4.90m"},
        {0.0005, "500mikro"},
        {2e-6, "2mikro"},
        {22e-12, "22p"},
        {1e-45, "1e-45"},
        // beyond 1e15 its power of ten, on both sides of 0
        {1e15, "1000000000000000"},
        {3.6e16, "3.60e16"},
        {-2.5e20, "-2.50e20"},
        {1e308, "1e308"},
    };
    for (auto& c : cases) EXPECT_EQ(shell::result_number_text(c.v), c.text) << c.v;
}

TEST(StringToNum, KeepsDigitsAndTheFirstPoint) {
    EXPECT_DOUBLE_EQ(shell::stringToNum("12.5.3 V"), 12.53);
    EXPECT_DOUBLE_EQ(shell::stringToNum("-5"), 5);
    EXPECT_DOUBLE_EQ(shell::stringToNum("abc"), 0);
    EXPECT_DOUBLE_EQ(shell::stringToNum("."), 0);
    EXPECT_DOUBLE_EQ(shell::stringToNum("1e3"), 13);
}

TEST(ReadNumber, PlainCommaExponentAndPrefixes) {
    struct Case {
        const char* text;
        double v;
    } cases[] = {{"470", 470},    {"4,7", 4.7},  {"2.2e3", 2200}, {"4.7k", 4700},  {"4k7", 4700},
                 {"470m", 0.47},  {"10µ", 1e-5}, {"10u", 1e-5},   {"1M", 1e6},     {"100n", 1e-7},
                 {"22p", 22e-12}, {" -5 ", -5},  {".5", 0.5},     {"2E-3", 0.002}, {"1K", 1000}};
    for (auto& c : cases) {
        auto v = shell::read_number(c.text);
        ASSERT_TRUE(v.has_value()) << c.text;
        EXPECT_EQ(*v, c.v) << c.text; // exactly the double of the decimal, so "470m" shows as 470m
    }
    EXPECT_EQ(shell::unit_display(*shell::read_number("470m")).text, "470m");
    EXPECT_EQ(shell::unit_display(*shell::read_number("4k7")).text, "4.70k");
    for (const char* bad : {"", "abc", "k", "1.2.3", "4k7k", "1.5k2", "--5", "1e", "nan", "inf", "5 Ohm", "1x"})
        EXPECT_FALSE(shell::read_number(bad).has_value()) << bad;
}

TEST(ValuePrompt, FloorsRangeAndBadAnswersKeepTheValue) {
    test::Harness h;
    struct Case {
        std::optional<std::string> answer;
        shell::Floor floor;
        double expected;
    } cases[] = {
        {"470", shell::Floor::zero, 470},
        {"-5", shell::Floor::zero, 0},
        {"-5", shell::Floor::one, 1},
        {"0", shell::Floor::one, 1},
        {"0", shell::Floor::zero, 0},
        {std::nullopt, shell::Floor::zero, 10},
        {"garbage", shell::Floor::zero, 10},
        {"", shell::Floor::one, 10},
        {"1e300", shell::Floor::zero, 1e15},
        {"1e-300", shell::Floor::zero, 1e-15},
        {"1e99999", shell::Floor::zero, 1e15},
        {"4k7", shell::Floor::one, 4700},
        // too small for a double is still a tiny positive answer; a true zero stays zero
        {"1e-320", shell::Floor::zero, 1e-15},
        {"1e-330", shell::Floor::zero, 1e-15},
        {"1e-330", shell::Floor::one, 1e-15},
        {"1e-99999", shell::Floor::zero, 1e-15},
        {"0.001p", shell::Floor::one, 1e-15},
        {"0e-400", shell::Floor::zero, 0},
        {"-1e-330", shell::Floor::zero, 0},
        {"-1e-330", shell::Floor::one, 1},
    };
    for (auto& c : cases) {
        h.dialogs.answers.push_back(c.answer);
        double v = shell::ask_value(h.world, "Resistance/Widerstandswert", 10, c.floor);
        EXPECT_DOUBLE_EQ(v, c.expected) << c.answer.value_or("<cancel>");
        EXPECT_TRUE(std::isfinite(v));
    }
    ASSERT_FALSE(h.prompts().empty());
    EXPECT_EQ(h.prompts().front(), std::make_pair(std::string("Resistance/Widerstandswert"), std::string("10")));
}

// OK on the default answer keeps the value, also one whose default number text would read 0.00.
TEST(ValuePrompt, TheDefaultAnswerKeepsTheValue) {
    struct Case {
        double current;
        const char* shown;
    } cases[] = {{470, "470"}, {4.7, "4.70"}, {0.5, "0.50"}, {4.7e-9, "4.70n"}, {0.0012, "1.20m"}, {1e-15, "1f"}};
    for (auto& c : cases) {
        test::Harness h;
        h.dialogs.answers.push_back(c.shown); // the learner presses OK on what the prompt offers
        double v = shell::ask_value(h.world, "Resistance/Widerstandswert", c.current);
        ASSERT_FALSE(h.prompts().empty());
        EXPECT_EQ(h.prompts().back().second, c.shown) << c.current;
        EXPECT_DOUBLE_EQ(v, c.current) << c.current;
    }
}

TEST(ValuePrompt, ClampKeepsEveryValueFinite) {
    const double bad[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::denorm_min()};
    for (double v : bad)
        for (auto f : {shell::Floor::zero, shell::Floor::one}) {
            double c = shell::clamp_answer(v, f);
            EXPECT_TRUE(std::isfinite(c)) << v;
            EXPECT_GE(c, f == shell::Floor::one ? 1e-15 : 0) << v;
        }
}

// A minimal long-pressable element: arms on a press in its press square, counts its edits.
class Pressable : public engine::Element {
public:
    Pressable() : Element("pressable") {}
    void on_create() override { set_picture("delete_sprite"); }
    void step() override {
        auto& in = input();
        if (in.went_down() && contains(in.x(), in.y())) lp.arm(*this);
        if (lp.watch(*this)) ++edits;
        if (in.went_up() && contains(in.x(), in.y())) lp.end(*this);
    }
    shell::LongPress lp;
    int edits = 0;
};

TEST(LongPress, HoldFiresOnceAtTheThirdMoment) {
    test::Harness h("blank");
    auto& p = h.world.create<Pressable>(640, 400);
    h.press(640, 400);
    int frames = 0; // after the press's own frame
    while (p.edits == 0 && frames < 200) {
        h.frame();
        ++frames;
    }
    EXPECT_EQ(p.edits, 1);
    // Armed in the step of the press's frame, after the runs have ticked: the third moment (position 30) is
    // reached 31 frames later, about half a second at 60 frames a second.
    EXPECT_EQ(frames, 31);
    EXPECT_EQ(p.lp.status, 0);
    EXPECT_EQ(p.lp.changevalue, 0);
    h.frames(100);
    EXPECT_EQ(p.edits, 1);
    EXPECT_EQ(shell::shared(h.world).changevalue, 0);
}

TEST(LongPress, EarlyReleaseOrLeavingTheElementOpensNothing) {
    {
        test::Harness h("blank");
        auto& p = h.world.create<Pressable>(640, 400);
        h.press(640, 400);
        h.frames(10);
        h.release();
        h.frames(60);
        EXPECT_EQ(p.edits, 0);
        EXPECT_EQ(p.lp.changevalue, 0);
    }
    {
        test::Harness h("blank");
        auto& p = h.world.create<Pressable>(640, 400);
        h.press(640, 400);
        h.frames(5);
        h.move(900, 400);
        h.frames(60);
        EXPECT_EQ(p.edits, 0);
        EXPECT_EQ(p.lp.status, 1); // the press goes on as a drag
        EXPECT_EQ(p.lp.changevalue, 0);
    }
}

} // namespace
