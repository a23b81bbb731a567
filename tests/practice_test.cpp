// Practice: the judge of number answers, the tasks each tool generates (ten thousand a set and level), and a round
// as the learner plays it on the screens, with the keyboard, the mirror and the driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "colorcode/code.h"
#include "colorcode/practice.h"
#include "dividers/globals.h"
#include "dividers/practice.h"
#include "driver/runner.h"
#include "harness.h"
#include "history/history.h"
#include "ipcode/codes.h"
#include "ipcode/practice.h"
#include "practice/judge.h"
#include "practice/link.h"
#include "practice/mode.h"
#include "practice/round.h"
#include "share/tools.h"
#include "shell/describe.h"
#include "shell/units.h"
#include "stardelta/practice.h"
#include "support/practice_steps.h"

namespace {

using practice::Answer;

// ---------------------------------------------------------------- the judge

TEST(PracticeJudge, AcceptsEveryWayThePromptReadsANumberAndNothingOffTheThirdDigit) {
    // One typed answer: the text as entered, the true value in the base unit, the unit's name, and
    // whether the judge must accept it.
    struct Row {
        const char* text;
        double value;
        const char* unit;
        bool right;
    };
    // Both sides are compared at three significant digits. 12.04 reads as 12.0 and passes for 12,
    // while 12.1 does not. 0.33 is 0.330 against 0.333 and fails. 1k passes for 999.6 because that
    // value rounds up to 1000, and 999 then misses. A prefix scales the number, a foreign unit
    // such as V for Ampere refuses it, and empty text or words are simply wrong.
    const Row rows[] = {
        {"0.6", 0.6, "Ampere", true},        {"0,6", 0.6, "Ampere", true},    {"600m", 0.6, "Ampere", true},
        {"600 m", 0.6, "Ampere", true},      {"0.6 A", 0.6, "Ampere", true},  {"600mA", 0.6, "Ampere", true},
        {"600 mA", 0.6, "Ampere", true},     {".6", 0.6, "Ampere", true},     {"6e-1", 0.6, "Ampere", true},
        {"0.6 amps", 0.6, "Ampere", true},   {"0.601", 0.6, "Ampere", false}, {"0.59", 0.6, "Ampere", false},
        {"6", 0.6, "Ampere", false},         {"60m", 0.6, "Ampere", false},   {"0.6 V", 0.6, "Ampere", false},
        {"4k7", 4700, "Ohm", true},          {"4.7 kOhm", 4700, "Ohm", true}, {"4700", 4700, "Ohm", true},
        {"4.70k \u03a9", 4700, "Ohm", true}, {"4.71k", 4700, "Ohm", false},   {"47k", 4700, "Ohm", false},
        {"4.7M", 4700, "Ohm", false},        {"333m", 1.0 / 3, "Volt", true}, {"0.3334", 1.0 / 3, "Volt", true},
        {"0.33", 1.0 / 3, "Volt", false},    {"12 V", 12, "Volt", true},      {"12,0 Volt", 12, "Volt", true},
        {"12.04", 12, "Volt", true},         {"12.1", 12, "Volt", false},     {"-12", 12, "Volt", false},
        {"1k", 999.6, "Ohm", true},          {"999", 999.6, "Ohm", false},    {"", 12, "Volt", false},
        {"twelve", 12, "Volt", false},       {"25m", 0.025, "Ampere", true},  {"0.03", 0.025, "Ampere", false},
    };
    for (auto& r : rows)
        EXPECT_EQ(practice::judge_number(r.text, r.value, r.unit), r.right) << r.text << " for " << r.value;
}

// ---------------------------------------------------------------- the generator

// splitmix64's published first outputs for seed 0: what makes a seed give the same set on every platform.
TEST(PracticeRng, GivesTheReferenceSequence) {
    // The three calls must stay in this order on one generator, since each call moves its state
    // on.
    practice::Rng rng(0);
    EXPECT_EQ(rng.next(), 0xe220a8397b1dcdafull);
    EXPECT_EQ(rng.next(), 0x6e789e6aa1b965f4ull);
    EXPECT_EQ(rng.next(), 0x06c45d188009454full);
}

// IEC 60063, as the catalogues print it.
const std::set<int> e12{10, 12, 15, 18, 22, 27, 33, 39, 47, 56, 68, 82};
// E24 contains each E12 number, so an E12 value also passes the E24 test, but 11 or 13 fails the
// E12 one.
const std::set<int> e24{10, 11, 12, 13, 15, 16, 18, 20, 22, 24, 27, 30, 33, 36, 39, 43, 47, 51, 56, 62, 68, 75, 82, 91};
// Three-digit numbers, so they are matched against a three-digit mantissa and not the two-digit
// one used for E12 and E24.
const std::set<int> e96{100, 102, 105, 107, 110, 113, 115, 118, 121, 124, 127, 130, 133, 137, 140, 143,
                        147, 150, 154, 158, 162, 165, 169, 174, 178, 182, 187, 191, 196, 200, 205, 210,
                        215, 221, 226, 232, 237, 243, 249, 255, 261, 267, 274, 280, 287, 294, 301, 309,
                        316, 324, 332, 340, 348, 357, 365, 374, 383, 392, 402, 412, 422, 432, 442, 453,
                        464, 475, 487, 499, 511, 523, 536, 549, 562, 576, 590, 604, 619, 634, 649, 665,
                        681, 698, 715, 732, 750, 768, 787, 806, 825, 845, 866, 887, 909, 931, 953, 976};

// The value's leading digits (two or three) when it is exactly such a number times a power of ten.
int mantissa(double v, int digits) {
    // For 4700 and two digits: the logarithm's floor is 3, less 1 gives e = 2, and 4700 / 100 =
    // 47. With three digits e is 1 and the result 470. The value must be above zero, or the
    // logarithm has no finite result.
    double e = std::floor(std::log10(v)) - (digits - 1);
    double m = v / std::pow(10.0, e);
    // The small margin absorbs floating-point error from the division, so 0.47 still gives 47. A
    // value with more digits, such as 4750 read with two (47.5), gives -1, which is in none of the
    // sets.
    return std::abs(m - std::round(m)) < 1e-6 ? static_cast<int>(std::round(m)) : -1;
}

// Tells whether a resistance belongs to a series, in whatever decade it lies. A series other than
// 12 or 24 is taken as the widest one.
bool preferred(double r, int series) {
    if (series == 12) return e12.count(mantissa(r, 2)) > 0;
    if (series == 24) return e24.count(mantissa(r, 2)) > 0;
    // 240 Ohm shows why both sets are asked: E96 has 237 and 243 but no 240, while E24 has 24.
    return e96.count(mantissa(r, 3)) > 0 || e24.count(mantissa(r, 2)) > 0; // E48 and E96 hold E24's first three
}

// Each set and level: ten thousand tasks, each checked against a hand formula and the learner's ranges.
template <class Check> void each_task(const practice::Tasks& tasks, Check check) {
    // The callback gets the task and its level and adds the checks that belong to one tool. The
    // general checks run first, so the callback may rely on a positive, finite value when the
    // answer is a number.
    for (int level = 1; level <= 3; ++level)
        for (int i = 0; i < 10000; ++i) {
            // Ten tasks share a seed, as in a round, so a level covers 1000 seeds. With i = 25 the
            // seed is 2 * 7919 + 3 = 15841 and the index 5. The seeds are fixed, so a failure
            // comes back on the next run.
            auto t = practice::make_task(tasks, level, static_cast<std::uint64_t>(i / 10) * 7919 + 3, i % 10);
            // Adds the question to the message of a failure below, including one raised inside the
            // callback.
            SCOPED_TRACE(t.question);
            EXPECT_FALSE(t.question.empty());
            EXPECT_NE(t.question.find('/'), std::string::npos); // English/Deutsch
            EXPECT_FALSE(t.hint.empty());
            EXPECT_FALSE(t.working.empty());
            if (t.answer == Answer::number) {
                // The callbacks scale their tolerance by the value and take its logarithm, so zero
                // or a negative number would make their checks meaningless.
                EXPECT_GT(t.value, 0);
                EXPECT_TRUE(std::isfinite(t.value));
                // the answer as the tool shows it is judged right, and one step in its third digit is not
                EXPECT_TRUE(practice::judge_number(t.answer_text, t.value, t.unit)) << t.answer_text;
                char miss[32];
                // Two per cent moves a three-digit number by at least two in its last digit: 100
                // becomes 102, and 470 becomes 479.4. Rounding to three digits therefore cannot
                // bring it back to the right answer. From a million up, %.6g writes an exponent,
                // as in 4.794e+06, so the judge reads that form here too.
                std::snprintf(miss, sizeof miss, "%.6g", practice::three_digits(t.value) * 1.02);
                EXPECT_FALSE(practice::judge_number(miss, t.value, t.unit)) << miss;
                // A very small answer must not be rounded away to a bare zero on the display.
                EXPECT_NE(shell::unit_display(t.value).text, "0");
            }
            check(t, level);
            // An ASSERT inside the callback leaves just the callback, so the loop has to stop
            // itself, or one broken rule would be reported thousands of times. HasFailure looks at
            // the whole test: after a failure in one set, a later set in the same test stops after
            // its first task.
            if (::testing::Test::HasFailure()) return;
        }
}

TEST(PracticeTasks, ColourCodeReadsAndSetsPreferredValuesOfTheLevel) {
    // Each band count has its own task set and its own series, so both go through the same checks.
    for (auto bands : {colorcode::Bands::four, colorcode::Bands::five}) {
        const bool five = bands == colorcode::Bands::five;
        each_task(colorcode::practice_tasks(bands), [&](const practice::Task& t, int level) {
            // The setup holds five colours for the four-band resistor as well. There the third is
            // not used as a digit, and the fourth is the multiplier in both cases.
            ASSERT_EQ(t.setup.size(), 5u);
            // A local copy of the globals lets the tool's own reading be compared with the hand
            // value without opening a screen.
            colorcode::Globals g;
            g.band1_color = t.setup[0];
            g.band2_color = t.setup[1];
            g.band3_color = t.setup[2];
            g.band4_color = t.setup[3];
            g.band5_color = t.setup[4];
            // by hand: digits times the multiplier's power of ten
            auto digit = [](double c) { return colorcode::colour(c)->digit; };
            // Digits 4, 7, 0 give 470 with five bands; 4 and 7 give 47 with four.
            const double digits = five ? 100 * digit(t.setup[0]) + 10 * digit(t.setup[1]) + digit(t.setup[2])
                                       : 10 * digit(t.setup[0]) + digit(t.setup[1]);
            double power = 0;
            // The position in the table gives the power, starting at -2: entry 0 multiplies by
            // 0.01, entry 2 by 1 and entry 3 by 10.
            for (int i = 0; i < 10; ++i)
                if (colorcode::multiplier_table[static_cast<std::size_t>(i)].colour == t.setup[3]) power = i - 2;
            // The tolerance is relative because the values run from 0.1 Ohm to 100 MOhm, and one
            // fixed margin would be too wide at one end or too narrow at the other.
            EXPECT_NEAR(t.value, digits * std::pow(10.0, power), 1e-9 * t.value);
            EXPECT_NEAR(colorcode::ohms(g, bands), t.value, 1e-9 * t.value);
            // Level 1 stays with the coarser series, E12 for four bands and E24 for five. The
            // higher levels allow E24 and E96.
            EXPECT_TRUE(preferred(t.value, five ? (level == 1 ? 24 : 96) : (level == 1 ? 12 : 24))) << t.value;
            EXPECT_GE(t.value, 0.1);
            EXPECT_LE(t.value, 100e6);
            // The last band must be a colour that has a tolerance, or the resistor drawn could not
            // be read to its end.
            EXPECT_NE(colorcode::colour(t.setup[4])->tolerance, nullptr);
            EXPECT_TRUE(t.answer == Answer::number || t.answer == Answer::bands);
        });
    }
}

TEST(PracticeTasks, DividersAskWhatOhmsLawGivesForPreferredValuesAndBenchVoltages) {
    // False is the series chain that divides a voltage, true the parallel one that divides a
    // current. One body checks both, and the formulas branch on this flag.
    for (bool parallel : {false, true}) {
        each_task(parallel ? dividers::current_tasks() : dividers::voltage_tasks(),
                  [&](const practice::Task& t, int level) {
                      // The first entry is the source voltage, and the resistances stand at the
                      // even places from 2 on. Five entries are the least that hold two of them.
                      ASSERT_GE(t.setup.size(), 5u);
                      const double u = t.setup[0];
                      EXPECT_GE(u, 1.5);
                      EXPECT_LE(u, 48);
                      std::vector<double> r;
                      for (std::size_t i = 2; i < t.setup.size(); i += 2) r.push_back(t.setup[i]);
                      std::set<double> distinct(r.begin(), r.end());
                      // A set drops duplicates, so equal sizes mean that no resistance occurs
                      // twice in a task.
                      EXPECT_EQ(distinct.size(), r.size());
                      for (double x : r) {
                          // E24 values come in at level 3; the two levels below keep to E12.
                          EXPECT_TRUE(preferred(x, level == 3 ? 24 : 12)) << x;
                          EXPECT_GE(x, 10);
                          EXPECT_LE(x, 100e3);
                      }
                      // Both sums are built whichever circuit is asked for. For 100 and 150 Ohm
                      // the series sum is 250, and the conductance 1/60 gives 60 Ohm in parallel.
                      double sum = 0, conductance = 0;
                      for (double x : r) {
                          sum += x;
                          conductance += 1 / x;
                      }
                      // Stays zero for a kind that none of the branches knows. The tolerance is
                      // then zero too, and as the task's value is above zero the comparison fails,
                      // so a new kind cannot slip through without its formula here.
                      double expected = 0;
                      if (t.kind == "Rtotal") expected = parallel ? 1 / conductance : sum;
                      // The digit after the letter picks the resistor: in "I2" the character '2'
                      // less '1' is 1, the second entry of r. In parallel the full voltage lies
                      // across it. In series the current is the same throughout, so the number
                      // makes no difference.
                      if (t.kind == "I") {
                          // the asked resistor is named in the question: "I2 = ? ..." / "U2 = ? ..."
                          std::size_t k = static_cast<std::size_t>(t.question[1] - '1');
                          expected = parallel ? u / r[k] : u / sum;
                          if (!parallel) {
                              EXPECT_EQ(t.question[0], 'I');
                          }
                      }
                      // The voltage splits in proportion to the resistances: 12 V across 100 and
                      // 200 Ohm gives U2 = 12 * 200 / 300 = 8 V.
                      if (t.kind == "U") {
                          std::size_t k = static_cast<std::size_t>(t.question[1] - '1');
                          expected = u * r[k] / sum;
                      }
                      if (t.kind == "Itotal") expected = u * conductance;
                      EXPECT_NEAR(t.value, expected, 1e-9 * expected) << t.kind;
                  });
    }
}

TEST(PracticeTasks, StarDeltaAsksTheOtherFormByTheTextbookFormulas) {
    // True gives the star and asks for a delta resistor, false the reverse. The three setup values
    // change their meaning with it.
    for (bool star : {true, false})
        each_task(stardelta::practice_tasks(star), [&](const practice::Task& t, int level) {
            ASSERT_EQ(t.setup.size(), 3u);
            for (double x : t.setup) EXPECT_TRUE(preferred(x, level == 3 ? 24 : 12)) << x;
            const double a = t.setup[0], b = t.setup[1], c = t.setup[2];
            // Three equal resistors reduce the conversion to a factor of 3, which is checked
            // separately below.
            if (level == 1) {
                EXPECT_TRUE(a == b && b == c);
            }
            // The question opens with the name of the resistor asked for, and the text up to the
            // first space selects the formula.
            const std::string asked = t.question.substr(0, t.question.find(' '));
            double expected = 0;
            if (star) { // a, b, c = Ra, Rb, Rc
                // Each delta resistor is the sum of the pairwise products divided by the star
                // resistor that touches neither of its ends, so Rab takes Rc. With three times 10
                // Ohm, p is 300 and the result 30, the 3 * a of level 1.
                const double p = a * b + b * c + c * a;
                expected = asked == "Rab" ? p / c : asked == "Rbc" ? p / a : p / b;
                if (level == 1) {
                    EXPECT_NEAR(t.value, 3 * a, 1e-9 * a);
                }
            } else { // a, b, c = Rab, Rbc, Rac
                // Each star resistor is the product of the two delta resistors that meet at its
                // terminal, divided by the sum of the three. With three times 30 Ohm that is 900 /
                // 90 = 10, the a / 3 of level 1.
                const double s = a + b + c;
                expected = asked == "Ra" ? a * c / s : asked == "Rb" ? a * b / s : c * b / s;
                if (level == 1) {
                    EXPECT_NEAR(t.value, a / 3, 1e-9 * a);
                }
            }
            // The last name in each chain is the fallback: a name that matches neither of the
            // first two is compared with the third formula.
            EXPECT_NEAR(t.value, expected, 1e-9 * expected) << asked;
        });
}

TEST(PracticeTasks, IpCodeOffersThreeDifferentMeaningsOfThatCharacterOneOfThemRight) {
    each_task(ipcode::practice_tasks(), [&](const practice::Task& t, int level) {
        // The checks below index the choices with the right one's number, so the answer's type and
        // range are asserted first and stop the callback when they fail.
        ASSERT_EQ(t.answer, Answer::choice);
        std::set<std::string> distinct(t.choices.begin(), t.choices.end());
        // If two choices read the same, a learner could pick the right meaning and be told it is
        // wrong.
        EXPECT_EQ(distinct.size(), 3u);
        ASSERT_GE(t.right, 0);
        ASSERT_LE(t.right, 2);
        // The English word in the question tells which of the two characters is meant, and so
        // which setup entry to compare with.
        const bool first = t.question.find("first") != std::string::npos;
        const int asked = static_cast<int>(first ? t.setup[0] : t.setup[1]);
        // the screen's own line for that character, without its "1. " / "2. "
        std::string line = first ? ipcode::first_text(asked) : ipcode::second_text(asked).line1;
        // Dots and spaces at the end go as well. In "1. Abc." the last other character is at index
        // 5, so 5 - 2 = 3 characters from index 3 give "Abc".
        line = line.substr(3, line.find_last_not_of(". ") - 2);
        const auto& right = t.choices[static_cast<std::size_t>(t.right)];
        // For the character 0 the wording of the choice is not compared with the screen's line.
        if (asked != 0) {
            // A match at position 0 means the choice begins with the screen's wording; more text
            // may follow it.
            EXPECT_EQ(right.rfind(line, 0), 0u) << right << " | " << line;
        }
        // A character left open as X is held as a negative number, so below level 3 the first
        // entry may not be negative.
        if (level < 3) {
            EXPECT_GE(t.setup[0], 0);
        } // X only at the top level
    });
}

TEST(PracticeTasks, OneSeedGivesOneSetAndAnotherSeedAnother) {
    auto& tasks = dividers::voltage_tasks();
    std::vector<std::string> a, b, c;
    for (int i = 0; i < 10; ++i) {
        // The value is joined to the question so that two tasks worded alike but with other
        // numbers count as different. Each call starts afresh from seed and index, which shows
        // that a task does not depend on the ones made before it.
        a.push_back(practice::make_task(tasks, 2, 4242, i).question +
                    std::to_string(practice::make_task(tasks, 2, 4242, i).value));
        b.push_back(practice::make_task(tasks, 2, 4242, i).question +
                    std::to_string(practice::make_task(tasks, 2, 4242, i).value));
        // A neighbouring seed is the hardest case: even a difference of one must lead to another
        // set.
        c.push_back(practice::make_task(tasks, 2, 4243, i).question +
                    std::to_string(practice::make_task(tasks, 2, 4243, i).value));
    }
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

// ---------------------------------------------------------------- the mode on the screens

const char* practice_kinds[] = {"practiceguard", "practicecard", "practicebutton", "answerbutton", "checkbutton",
                                "choice1",       "choice2",      "choice3",        "nextbutton",   "levelbutton"};
// The screens that carry a practice button. The two tests that walk through this list check the
// button and the card on each of them.
const char* tool_screens[] = {"resistorcolorcode4", "resistorcolorcode5", "spannungsteiler", "stromteiler", "stardelta",
                              "deltastar",          "iprotection",        "easycircuit",     "easylogic"};

// Separates the elements that practice adds from the tool's own, so that a screen can be compared
// with and without them.
bool is_practice(const std::string& kind) {
    return std::any_of(std::begin(practice_kinds), std::end(practice_kinds), [&](const char* k) { return kind == k; });
}

// The key takes effect when a frame runs, so the frame belongs to the press.
void key(test::Harness& h, engine::Key k) {
    h.world.input().key(k);
    h.frame();
}

// Gives an empty string when nothing holds the focus, so a caller can compare without testing for
// null.
std::string focused(const test::Harness& h) {
    const engine::Element* e = h.world.focus().focused();
    return e ? e->kind() : "";
}

// A seed whose first task is of the kind asked for.
std::uint64_t seed_for(const practice::Tasks& tasks, const std::string& kind, int level = 1) {
    // The search has no upper end: a kind that the set does not produce at this level would keep
    // it running for good. The level matters, since the same seed can give another kind at another
    // level. Just the first task of the round is sure to be of the kind.
    for (std::uint64_t seed = 1;; ++seed)
        if (practice::make_task(tasks, level, seed, 0).kind == kind) return seed;
}

TEST(PracticeMode, OffEachToolScreenDrawsWhatItDrawsWithoutPracticeButTheButton) {
    for (const char* screen : tool_screens) {
        SCOPED_TRACE(screen);
        // Two copies of the same screen, one left as it is and one stripped of its practice
        // elements below, so that their drawing can be compared.
        test::Harness with(screen), without(screen);
        with.frames(2);
        without.frames(2);
        EXPECT_EQ(practice::round(with.world).practice, 0);
        auto* button = with.find("practicebutton");
        ASSERT_NE(button, nullptr);
        // Smaller than 44 pixels, the button would be hard to hit with a finger.
        EXPECT_GE(button->picture_size().w, 44);
        EXPECT_GE(button->picture_size().h, 44);
        for (auto& e : without.world.elements())
            if (is_practice(e->kind())) without.world.remove(*e);
        // Both copies run one more frame after the removal, which keeps them at the same frame
        // count when their drawing is compared.
        without.frame();
        with.frame();
        std::vector<engine::DrawOp> seen;
        // The button draws three things: its picture, its icon and its label. With these taken
        // out, the rest must match the stripped screen in number, order and content.
        for (auto& op : with.world.canvas().ops())
            if (op.name != "practicebutton_sprite" && op.name != "practicebutton_icon_sprite" &&
                op.name != "Practice/\u00dcben")
                seen.push_back(op);
        auto& expected = without.world.canvas().ops();
        // Must stop the test when it fails, since the loop below indexes both lists with the same
        // number.
        ASSERT_EQ(seen.size(), expected.size());
        for (std::size_t i = 0; i < seen.size(); ++i)
            EXPECT_TRUE(seen[i] == expected[i]) << "op " << i << " " << seen[i].name;

        // on and off again: every element of the tool shows as it did
        std::vector<bool> before;
        // Visibility is noted by position in the element list, so the comparison after switching
        // off depends on that order staying the same.
        for (auto& e : with.world.elements()) before.push_back(e->visible);
        tap_kind(with, "practicebutton");
        EXPECT_EQ(practice::round(with.world).practice, 1);
        EXPECT_TRUE(with.find("practicecard")->visible);
        tap_kind(with, "practicebutton");
        with.frame();
        std::size_t i = 0;
        for (auto& e : with.world.elements()) {
            // Elements beyond the noted length were added while practice was on and have no
            // earlier state to compare with.
            if (i < before.size() && !is_practice(e->kind()) && !e->removed()) {
                EXPECT_EQ(e->visible, before[i]) << e->kind();
            }
            // Counts the skipped elements too, or the positions would no longer match the noted
            // ones.
            ++i;
        }
    }
}

// Every key of the card within the screen, 44 px at least, and none over another shown element's touch area or
// over the card, in each phase of a task.
TEST(PracticeMode, TheCardAndItsKeysOverlapNothingShown) {
    for (const char* screen : tool_screens) {
        SCOPED_TRACE(screen);
        test::Harness h(screen);
        h.frame();
        tap_kind(h, "practicebutton");
        // The first pass looks at the task being asked, the second at the settled one, where other
        // keys are shown.
        for (int phase = 0; phase < 2; ++phase) {
            auto* card = h.world.find_first<practice::Card>();
            ASSERT_NE(card, nullptr);
            auto& p = card->place();
            for (auto& e : h.world.elements()) {
                // Hidden, removed and pictureless elements cannot be in the way, and the guard is
                // exempt from the overlap rules.
                if (e->removed() || !e->visible || e->picture().empty() || e->kind() == "practiceguard") continue;
                // An element's position is its centre, so its edges lie half its size to each
                // side.
                const double l = e->x - e->picture_size().w / 2, r = e->x + e->picture_size().w / 2;
                const double t = e->y - e->picture_size().h / 2, b = e->y + e->picture_size().h / 2;
                if (b < 0) continue; // a palette item scrolled away waits above the screen
                EXPECT_GE(l, 0) << e->kind();
                EXPECT_LE(r, 1280) << e->kind();
                EXPECT_LE(b, 768) << e->kind();
                // Two boxes overlap when they do so both across and down. The comparisons are
                // strict, so boxes that merely share an edge pass.
                const bool over_card =
                    l < p.card_x + p.card_w && r > p.card_x && t < p.card_y + p.card_h && b > p.card_y;
                EXPECT_FALSE(over_card) << e->kind() << " under the card";
                // The tool's own elements need to keep clear of the card and the screen's edge;
                // the size and the distance to others are checked for the practice keys.
                if (!is_practice(e->kind())) continue;
                EXPECT_GE(e->picture_size().h, 44) << e->kind();
                for (auto& o : h.world.elements()) {
                    if (o == e || o->removed() || !o->visible || o->picture().empty() || o->kind() == "practiceguard")
                        continue;
                    const double ol = o->x - o->picture_size().w / 2, orr = o->x + o->picture_size().w / 2;
                    const double ot = o->y - o->picture_size().h / 2, ob = o->y + o->picture_size().h / 2;
                    EXPECT_FALSE(l < orr && r > ol && t < ob && b > ot) << e->kind() << " over " << o->kind();
                }
            }
            // the second phase: the task settled, Next shown
            auto& r = practice::round(h.world);
            // The settled state has been checked by now, and there is no further phase to bring
            // about.
            if (phase == 1) break;
            if (r.task.answer == Answer::choice) {
                // Picks a wrong choice. The right one counts from 0 and the keys from 1: with
                // right = 2, (2 + 1) % 3 + 1 gives choice1. The second miss settles the task.
                tap_kind(h, "choice" + std::to_string((r.task.right + 1) % 3 + 1));
                tap_kind(h, "choice" + std::to_string((r.task.right + 1) % 3 + 1));
            } else if (r.task.answer == Answer::number) {
                for (int i = 0; i < 2; ++i) {
                    // A thousand million is far off the tasks of these tools; the colour code, for
                    // one, ends at 100 MOhm.
                    h.answer("1e9");
                    tap_kind(h, "answerbutton");
                }
            } else {
                // The bands are judged as they stand. Pressing twice uses up both tries without
                // setting any.
                tap_kind(h, "checkbutton");
                tap_kind(h, "checkbutton");
            }
            // Without this the second pass could check the asking phase again and prove nothing
            // about the settled one.
            ASSERT_EQ(r.phase, practice::Round::Phase::settled);
        }
    }
}

// The hand value of the bands on the reader: digits times the multiplier's power of ten.
double hand_value(test::Harness& h, bool five) {
    // Reads the bands from the world and not from the task, so an answer built from it also proves
    // that the task was placed on the screen.
    auto& g = colorcode::globals(h.world);
    auto digit = [](double c) { return colorcode::colour(c)->digit; };
    double digits = five ? 100 * digit(g.band1_color) + 10 * digit(g.band2_color) + digit(g.band3_color)
                         : 10 * digit(g.band1_color) + digit(g.band2_color);
    for (int i = 0; i < 10; ++i)
        if (colorcode::multiplier_table[static_cast<std::size_t>(i)].colour == g.band4_color)
            return digits * std::pow(10.0, i - 2);
    // Reached when the fourth band's colour is not in the multiplier table.
    return 0;
}

// Finds a part of a text anywhere in the texts shown, so a caller need not know the whole
// bilingual line.
bool shows_text(test::Harness& h, const std::string& part) {
    const auto texts = h.texts();
    return std::any_of(texts.begin(), texts.end(),
                       [&part](const std::string& t) { return t.find(part) != std::string::npos; });
}

TEST(PracticeMode, ARoundOfTenOnTheColourCodeWithScoreHintWorkingAndSummary) {
    test::Harness h("resistorcolorcode4");
    h.frame();
    auto& tasks = colorcode::practice_tasks(colorcode::Bands::four);
    // every task of this set a reading, so each is answered through the prompt
    std::uint64_t seed = 1;
    // A round can mix readings with tasks that ask for bands to be set. The search goes on until
    // the ten tasks of one seed are readings.
    for (;; ++seed) {
        bool all = true;
        for (int i = 0; i < 10; ++i) all = all && practice::make_task(tasks, 1, seed, i).kind == "read";
        if (all) break;
    }
    tap_kind(h, "practicebutton");
    // The button has already begun a round of its own. This start replaces it with the seed found
    // above, which the rest of the test depends on.
    practice::start(h.world, tasks, 1, seed);
    h.frame();
    // A reference to the live round, so the later checks see each change without fetching it
    // again.
    auto& r = practice::round(h.world);
    // The panel would give the answer away, and the check key belongs to tasks answered by setting
    // bands.
    EXPECT_FALSE(h.find("valuepanel")->visible);
    EXPECT_FALSE(h.find("checkbutton")->visible);

    // the bands cannot be changed while the value is asked
    auto* band = h.find("color_band1");
    h.tap(band->x, band->y);
    h.frame();
    // Zero means that no band is selected, so the tap had no effect.
    EXPECT_EQ(colorcode::globals(h.world).band_selected, 0);
    // nor does the screen invite a touch it would refuse
    EXPECT_FALSE(shows_text(h, "Touch a band"));

    // the mirror reads the task and names the keys
    auto d = shell::describe(h.world);
    EXPECT_TRUE(std::any_of(d.texts.begin(), d.texts.end(), [](const shell::DescribedText& t) {
        return t.text == "What is the value of the resistor shown, in Ohm?";
    }));
    EXPECT_TRUE(std::any_of(d.elements.begin(), d.elements.end(),
                            [](const shell::DescribedElement& e) { return e.name == "Answer/Antwort"; }));

    // 1: right at once, by keyboard: Tab to the answer, Enter
    const std::uint32_t start_check = r.check;
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", hand_value(h, false));
    // The limit of 40 presses makes a broken focus order fail at the next check and not loop for
    // ever.
    for (int i = 0; i < 40 && focused(h) != "answerbutton"; ++i) key(h, engine::Key::next);
    ASSERT_EQ(focused(h), "answerbutton");
    // The reply is laid ready before the key that opens the prompt, since the prompt takes it up.
    h.answer(text);
    key(h, engine::Key::activate);
    h.frame();
    EXPECT_EQ(r.verdict, "Right!/Richtig!");
    EXPECT_EQ(r.right, 1);
    EXPECT_EQ(r.done, 1);
    EXPECT_EQ(r.first_try, 1);
    EXPECT_TRUE(h.find("valuepanel")->visible); // the truth shown
    const auto texts = h.texts();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& t) {
        return t.find("right/richtig 1/1 \u00b7 first try/1. Versuch 1") != std::string::npos;
    }));
    d = shell::describe(h.world);
    EXPECT_TRUE(std::any_of(d.texts.begin(), d.texts.end(), [](const shell::DescribedText& t) {
        return t.kind == shell::DescribedText::Kind::result && t.text == "Right!";
    }));
    // The number changes with a judgement, which is how two verdicts with the same words can be
    // told apart.
    EXPECT_NE(r.check, start_check);
    tap_kind(h, "nextbutton");
    // The index counts from 0, so 1 is the second task.
    EXPECT_EQ(r.index, 1);

    // 2: wrong, then right with the hint shown
    const double value = hand_value(h, false);
    std::snprintf(text, sizeof text, "%.6g", value * 1.1);
    h.answer(text);
    tap_kind(h, "answerbutton");
    // A first miss leaves the task open, so the count of finished tasks stays at 1.
    EXPECT_EQ(r.done, 1);
    // Hints hold both languages with a slash between them, and the part before it is the English
    // one.
    EXPECT_TRUE(h.drew_text("Hint: " + r.task.hint.substr(0, r.task.hint.find('/'))));
    std::snprintf(text, sizeof text, "%.6g", value);
    h.answer(std::string(text) + " Ohm");
    tap_kind(h, "answerbutton");
    EXPECT_EQ(r.right, 2);
    // A task solved at the second try counts as right but not as a first try, so this stays at 1
    // while right goes to 2.
    EXPECT_EQ(r.first_try, 1);

    // 3 to 10: wrong twice; the answer is given and the working shown
    for (int task = 3; task <= 10; ++task) {
        // Leaves the settled task before and brings up the one to be answered, so the first pass
        // goes from the second task to the third.
        tap_kind(h, "nextbutton");
        for (int i = 0; i < 2; ++i) {
            const std::uint32_t before = r.check;
            h.answer("1e9");
            tap_kind(h, "answerbutton");
            // The same wrong number twice must still register as two judgements.
            EXPECT_NE(r.check, before);
        }
        EXPECT_EQ(r.verdict.rfind("Wrong: the answer is ", 0), 0u) << r.verdict;
        EXPECT_TRUE(h.drew_text(r.task.working.front())) << r.task.working.front();
        // A task counts as finished whether it was solved or given away: after the third there are
        // 3 finished and still 2 right.
        EXPECT_EQ(r.done, task);
    }
    EXPECT_EQ(r.right, 2);
    tap_kind(h, "nextbutton");
    EXPECT_EQ(r.phase, practice::Round::Phase::summary);
    EXPECT_TRUE(h.drew_text("2 of 10 right, 1 at the first try"));
    const std::string line = practice::result_line(r);
    // The line gives the right answers out of the total, then the set and the level, here cc4 at
    // level 1.
    EXPECT_EQ(line.rfind("2/10 \u00b7 cc4-1-", 0), 0u) << line;
    EXPECT_TRUE(h.drew_text("Result/Ergebnis: " + line));
    // a new round from the summary
    tap_kind(h, "nextbutton");
    EXPECT_EQ(r.phase, practice::Round::Phase::asking);
    EXPECT_EQ(r.done, 0);
}

TEST(PracticeMode, BandsSetAreJudgedByValueAndToleranceHoweverTheyAreWritten) {
    test::Harness h("resistorcolorcode5");
    h.frame();
    auto& tasks = colorcode::practice_tasks(colorcode::Bands::five);
    tap_kind(h, "practicebutton");
    practice::start(h.world, tasks, 1, seed_for(tasks, "bands"));
    h.frame();
    auto& r = practice::round(h.world);
    ASSERT_EQ(r.task.answer, Answer::bands);
    EXPECT_TRUE(h.find("checkbutton")->visible);
    EXPECT_FALSE(h.find("answerbutton")->visible);
    // This part of the screen stays hidden until the task is settled, and is looked for again at
    // the end.
    EXPECT_FALSE(h.find("resistorcode5bandc")->visible);
    // the bands can be set: a press on a band selects it
    auto* band = h.find("color_band1");
    EXPECT_TRUE(shows_text(h, "Touch a band"));
    h.tap(band->x, band->y);
    h.frame();
    EXPECT_EQ(colorcode::globals(h.world).band_selected, 1);

    // 470 Ohm +/- 1%, written two ways; a near miss in value and one in tolerance
    r.task.value = 470;
    // Value and last entry give the target, 470 Ohm with the tolerance of colour 2, brown. The
    // first four entries do not decide: bands set to these very colours read 4.7 kOhm and are
    // refused below.
    r.task.setup = {12, 10, 1, 2, 2};
    // Takes the second kind of the set by its position, so this test depends on the order in which
    // the kinds are listed.
    auto& judge = *tasks.kinds[1].judge;
    // Writes the colours straight into the globals, so the judge can be tried on many settings
    // without touches or frames.
    auto set = [&](std::array<double, 5> c) {
        auto& g = colorcode::globals(h.world);
        g.band1_color = c[0];
        g.band2_color = c[1];
        g.band3_color = c[2];
        g.band4_color = c[3];
        g.band5_color = c[4];
    };
    set({12, 10, 1, 1, 2}); // yellow violet black, x1, brown
    EXPECT_TRUE(judge(h.world, r.task));
    set({1, 12, 10, 2, 2}); // black yellow violet, x10, brown
    EXPECT_TRUE(judge(h.world, r.task));
    set({12, 10, 2, 1, 2}); // 471 Ohm
    EXPECT_FALSE(judge(h.world, r.task));
    set({12, 10, 1, 1, 8}); // 470 Ohm +/- 2%
    EXPECT_FALSE(judge(h.world, r.task));
    set({12, 10, 1, 2, 2}); // 4.7 kOhm
    EXPECT_FALSE(judge(h.world, r.task));
    set({1, 12, 10, 2, 2});
    // The last setting goes through the key as well, so the round's own verdict is tested and not
    // just the judge.
    tap_kind(h, "checkbutton");
    EXPECT_EQ(r.verdict, "Right!/Richtig!");
    EXPECT_TRUE(h.find("resistorcode5bandc")->visible);
}

TEST(PracticeMode, TheDividerPlacesTheTaskHidesWhatItAsksAndKeepsItsGivens) {
    test::Harness h("spannungsteiler");
    h.frame();
    auto& tasks = dividers::voltage_tasks();
    tap_kind(h, "practicebutton");
    // The search gets the same level as the start, since the seed is good for that level alone.
    practice::start(h.world, tasks, 2, seed_for(tasks, "U", 2));
    h.frame();
    auto& r = practice::round(h.world);
    // The entries come in pairs, the first of which holds the voltage: a setup of six gives 6 / 2
    // - 1 = 2 resistors on the screen.
    EXPECT_EQ(h.world.count("spgt_resistor"), static_cast<int>(r.task.setup.size() / 2) - 1);
    // The answer written as the tool would write it. It must not be drawn anywhere while it is
    // asked for, and must appear once it is given.
    const std::string shown = shell::result_number_text(r.task.value);
    EXPECT_FALSE(h.drew_text(shown)) << shown;
    EXPECT_FALSE(h.find("spgt_current")->visible);
    // the source keeps its voltage: a press opens no prompt
    const auto prompts = h.prompts().size();
    auto* supply = h.find("spgt_supply");
    h.tap(supply->x, supply->y);
    h.frame();
    // An unchanged number of prompts shows that the press opened none.
    EXPECT_EQ(h.prompts().size(), prompts);
    h.answer(practice::value_text(r.task.value, "Volt"));
    tap_kind(h, "answerbutton");
    EXPECT_EQ(r.right, 1);
    EXPECT_TRUE(h.drew_text(shown)) << shown;
    EXPECT_TRUE(h.find("spgt_current")->visible);
}

TEST(PracticeMode, TheIpCodeHidesTheMeaningsUntilAChoiceIsMade) {
    test::Harness h("iprotection");
    h.frame();
    tap_kind(h, "practicebutton");
    // No seed is set here, so the checks must hold for whichever task the round begins with.
    auto& r = practice::round(h.world);
    ASSERT_EQ(r.task.answer, Answer::choice);
    const std::string first = ipcode::first_text(r.task.setup[0]);
    EXPECT_FALSE(h.drew_text(first));
    // The code itself stays readable; it is the question, and just its meaning is held back.
    EXPECT_TRUE(h.drew_text("IP"));
    const std::string right_en = r.task.choices[static_cast<std::size_t>(r.task.right)].substr(
        0, r.task.choices[static_cast<std::size_t>(r.task.right)].find('/'));
    EXPECT_TRUE(h.drew_text(right_en));
    tap_kind(h, "choice" + std::to_string(r.task.right + 1));
    EXPECT_EQ(r.right, 1);
    EXPECT_TRUE(h.drew_text(first));
    // Once the task is settled, the choices make way for the tool's own text.
    EXPECT_FALSE(h.find("choice1")->visible);
}

// The right answer in words is given in each half in its own language.
TEST(PracticeMode, AWrongAnswersVerdictNamesTheAnswerInEachLanguage) {
    // Orange is not in the list because German uses the same word, so finding it would prove
    // nothing.
    const char* english_colours[] = {"black",  "brown", "red",   "yellow", "green", "blue",
                                     "violet", "grey",  "white", "gold",   "silver"};
    test::Harness h("resistorcolorcode4");
    h.frame();
    auto& tasks = colorcode::practice_tasks(colorcode::Bands::four);
    tap_kind(h, "practicebutton");
    practice::start(h.world, tasks, 3, seed_for(tasks, "bands", 3));
    h.frame();
    auto& r = practice::round(h.world);
    ASSERT_EQ(r.task.answer, Answer::bands);
    tap_kind(h, "checkbutton");
    tap_kind(h, "checkbutton");
    ASSERT_EQ(r.phase, practice::Round::Phase::settled);
    // If the German half is missing, find returns npos and substr throws, which fails the test.
    const std::string german = r.verdict.substr(r.verdict.find("Falsch: richtig ist "));
    for (const char* c : english_colours) EXPECT_EQ(german.find(c), std::string::npos) << r.verdict;

    test::Harness ip("iprotection");
    ip.frame();
    tap_kind(ip, "practicebutton");
    auto& q = practice::round(ip.world);
    ASSERT_EQ(q.task.answer, Answer::choice);
    for (int i = 0; i < 2; ++i) tap_kind(ip, "choice" + std::to_string((q.task.right + 1) % 3 + 1));
    ASSERT_EQ(q.phase, practice::Round::Phase::settled);
    const std::size_t de = q.verdict.find("/Falsch: richtig ist ");
    ASSERT_NE(de, std::string::npos) << q.verdict;
    // One telling word stands for each language: "Protected" must not turn up in the German half,
    // nor the beginning of "Geschützt" in the English one.
    EXPECT_EQ(q.verdict.substr(de).find("Protected"), std::string::npos) << q.verdict;
    EXPECT_EQ(q.verdict.substr(0, de).find("Gesch"), std::string::npos) << q.verdict;
}

// A screen's instruction says what a press does; while a task keeps the screen still it would mislead.
TEST(PracticeMode, TheStarScreensInstructionStandsAsideWhileATaskIsAsked) {
    test::Harness h("stardelta");
    h.frame();
    const std::string instruction = "Tap a resistor to enter its value/Widerstand antippen, um den Wert einzugeben";
    EXPECT_TRUE(h.drew_text(instruction));
    tap_kind(h, "practicebutton");
    auto& r = practice::round(h.world);
    ASSERT_EQ(r.task.answer, Answer::number);
    EXPECT_FALSE(h.drew_text(instruction));
    // The heading says what is drawn and not what a press does, so it stays during the task.
    EXPECT_TRUE(h.drew_text("Star network/Sternschaltung"));
    h.answer(practice::value_text(r.task.value, r.task.unit));
    tap_kind(h, "answerbutton");
    ASSERT_EQ(r.right, 1);
    EXPECT_TRUE(h.drew_text(instruction)); // settled: the resistors take presses again
    tap_kind(h, "practicebutton");
    EXPECT_TRUE(h.drew_text(instruction));
}

// Practice off again, the learner's own circuit and bands come back as they were before the first task.
TEST(PracticeMode, OffAgainTheScreenHoldsWhatTheLearnerHadBefore) {
    test::Harness h("menu_other");
    h.frame();
    tap_kind(h, "voltagebutton");
    auto* menu = h.find("spgt_resistormenu");
    // The circuit is built by dragging, as a learner would, so that a real resistor element exists
    // to be restored.
    h.drag(menu->x, menu->y, 320, 576); // slot 3
    h.frames(2);
    auto& g = dividers::globals(h.world);
    g.spgt_widerstand[3] = 47;
    g.spgt_voltage = 9;
    h.frame();
    // These are copies, not references; otherwise the comparison after practice would set the
    // globals against themselves.
    const auto before = g.spgt_widerstand;
    const auto before_feld = g.spgt_feld;
    ASSERT_EQ(before_feld[3], 1);
    tap_kind(h, "practicebutton");
    EXPECT_NE(g.spgt_feld, before_feld); // the task's chain stands there now
    tap_kind(h, "practicebutton");
    EXPECT_EQ(g.spgt_widerstand, before);
    EXPECT_EQ(g.spgt_feld, before_feld);
    EXPECT_EQ(g.spgt_voltage, 9);
    // The globals alone do not prove the restoration: the resistor must also stand on the screen
    // again, once, and where it was dropped.
    ASSERT_EQ(h.world.count("spgt_resistor"), 1);
    EXPECT_EQ(h.find("spgt_resistor")->x, 320);
    EXPECT_EQ(h.find("spgt_resistor")->y, 576);

    test::Harness c("resistorcolorcode4");
    c.frame();
    auto& b = colorcode::globals(c.world);
    b.band1_color = 12;
    b.band2_color = 10;
    tap_kind(c, "practicebutton");
    // Switched on and straight off, without answering: leaving in the middle of a task must bring
    // the bands back too.
    tap_kind(c, "practicebutton");
    EXPECT_EQ(b.band1_color, 12);
    EXPECT_EQ(b.band2_color, 10);
}

TEST(PracticeDriver, TaskVerdictAndScoreLines) {
    // Three dumps: the task as asked, after the first miss and after the second. The verdict and
    // score lines below come from these stages.
    auto run = support::run_script("goto stardelta\nframes 1\ntap @practicebutton\ndump\n"
                                   "answer 1e9\ntap @answerbutton\ndump\nanswer 1e9\ntap @answerbutton\ndump\n");
    EXPECT_EQ(run.code, 0) << run.err;
    auto has = [&](const std::string& s) { return run.out.find(s) != std::string::npos; };
    // The line breaks on both sides make this match a whole line and not the beginning of a longer
    // one.
    EXPECT_TRUE(has("\nglobal practice 1\n")) << run.out.substr(0, 600);
    EXPECT_TRUE(has("\ntask \"1/10 delta: R")) << run.out.substr(0, 600);
    EXPECT_TRUE(has("\nverdict wrong \"Not yet: one more try./Noch nicht: ein Versuch noch.\"\n"));
    EXPECT_TRUE(has("\nverdict wrong \"Wrong: the answer is "));
    // The first number counts right answers, the second finished tasks. After one miss it is still
    // 0 0; the second miss finishes the task and makes it 0 1.
    EXPECT_TRUE(has("\nglobal score 0 0\n"));
    EXPECT_TRUE(has("\nglobal score 0 1\n"));
    // no practice line where no tool screen was shown
    auto menu = support::run_script("frames 1\ndump\n");
    EXPECT_EQ(menu.out.find("global practice"), std::string::npos);
}

// The tasks are none of the learner's steps: undo waits while practice is on, and afterwards takes back the
// learner's own steps, never a task.
TEST(PracticeDriver, UndoTakesBackTheLearnersStepsAndNoTask) {
    // Six dumps: the fresh screen; practice on after the learner set 22 V; Ctrl+Z during the task;
    // practice off after one task and the start of the next; and then one dump after each of two
    // more presses of Ctrl+Z.
    auto run = support::run_script("goto spannungsteiler\nframes 1\ndump\nanswer 22\ntap @spgt_supply\nframes 2\n"
                                   "tap @practicebutton\nframes 2\ndump\nkey ctrl-z\nframes 2\ndump\n"
                                   "answer 1e9\ntap @answerbutton\nanswer 1e9\ntap @answerbutton\ntap @nextbutton\n"
                                   "frames 2\ntap @practicebutton\nframes 2\ndump\nkey ctrl-z\nframes 2\ndump\n"
                                   "key ctrl-z\nframes 2\ndump\n");
    ASSERT_EQ(run.code, 0) << run.err;
    std::vector<std::string> dumps;
    // Cuts the output into dumps, each beginning with its screen line. The end found is the line
    // break before the next one, and the loop's increment steps over it onto that next "screen".
    for (std::size_t at = 0; (at = run.out.find("screen ", at)) != std::string::npos; ++at) {
        const std::size_t end = run.out.find("\nscreen ", at + 1);
        dumps.push_back(run.out.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at));
        if (end == std::string::npos) break;
        at = end;
    }
    ASSERT_EQ(dumps.size(), 6u);
    // Returns a global's whole line without its line break, or an empty string if there is none.
    // The space after the name keeps a longer name with the same beginning from matching.
    auto line = [](const std::string& dump, const std::string& name) {
        const std::size_t at = dump.find("\nglobal " + name + " ");
        return at == std::string::npos ? std::string() : dump.substr(at + 1, dump.find('\n', at + 1) - at - 1);
    };
    const std::string fresh = line(dumps[0], "spgt_voltage");
    // Two missing lines would compare as equal, so the line must be there for the checks below to
    // mean something.
    ASSERT_FALSE(fresh.empty());
    // If the screen started at 22 V, the learner's step would change nothing and undo could not be
    // seen to work.
    EXPECT_NE(fresh, "global spgt_voltage 22");
    // a task's chain stands there, and Ctrl+Z leaves it
    EXPECT_NE(line(dumps[1], "spgt_widerstand"), line(dumps[0], "spgt_widerstand"));
    // Undo during a task changes neither the resistors nor the voltage that the task has set.
    EXPECT_EQ(line(dumps[2], "spgt_widerstand"), line(dumps[1], "spgt_widerstand"));
    EXPECT_EQ(line(dumps[2], "spgt_voltage"), line(dumps[1], "spgt_voltage"));
    // practice off: the learner's 22 V back, then Ctrl+Z takes back the learner's answer, and nothing is left
    EXPECT_EQ(line(dumps[3], "spgt_voltage"), "global spgt_voltage 22");
    EXPECT_EQ(line(dumps[3], "spgt_widerstand"), line(dumps[0], "spgt_widerstand"));
    EXPECT_EQ(line(dumps[4], "spgt_voltage"), fresh);
    EXPECT_EQ(line(dumps[4], "spgt_widerstand"), line(dumps[0], "spgt_widerstand"));
    // The second undo finds nothing more to take back: no task step was recorded behind the
    // learner's own.
    EXPECT_EQ(line(dumps[5], "spgt_voltage"), fresh);
}

// ---------------------------------------------------------------- the teacher's link

TEST(PracticeLink, EveryoneWhoOpensTheLinkGetsTheSameTasksInTheSameOrder) {
    for (const char* screen : {"stardelta", "resistorcolorcode5", "iprotection"}) {
        SCOPED_TRACE(screen);
        test::Harness teacher(screen);
        teacher.frame();
        tap_kind(teacher, "practicebutton");
        tap_kind(teacher, "levelbutton"); // level 2
        auto& t = practice::round(teacher.world);
        // A length other than the usual ten shows that the link carries the count too.
        t.count = 5;
        auto text = practice::link(teacher.world);
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(text->substr(0, 2), "2x");
        // the Share command hands the same link over
        ASSERT_TRUE(share::offer(teacher.world).has_value());
        EXPECT_EQ(teacher.dialogs.log.back().caption, *text);

        for (int learner = 0; learner < 2; ++learner) {
            test::Harness h("menu");
            // The first learner waits 1 frame, the second 8.
            h.frames(learner * 7 + 1); // another moment, which would give another seed
            // The link is handed over as a whole web address here, with the text after the # sign.
            ASSERT_TRUE(history::open_link(h.world, "https://example.org/eetoolbox/#" + *text));
            h.frame();
            EXPECT_EQ(h.world.screen(), screen);
            auto& r = practice::round(h.world);
            EXPECT_EQ(r.practice, 1);
            EXPECT_EQ(r.level, 2);
            EXPECT_EQ(r.seed, t.seed);
            EXPECT_EQ(r.count, 5);
            // The tasks are made anew on each side from set, level and seed, which shows that
            // these three are enough to repeat the round.
            for (int i = 0; i < 5; ++i) {
                auto mine = practice::make_task(*r.tasks, r.level, r.seed, i);
                auto theirs = practice::make_task(*t.tasks, t.level, t.seed, i);
                EXPECT_EQ(mine.question, theirs.question);
                EXPECT_EQ(mine.setup, theirs.setup);
            }
            EXPECT_EQ(r.task.question, t.task.question);
            EXPECT_NE(practice::set_name(r).find("x5"), std::string::npos) << practice::set_name(r);
        }
    }
}

TEST(PracticeLink, AlteredAndNewerLinksAreRefusedAndToolLinksStayAsTheyWere) {
    test::Harness teacher("stardelta");
    teacher.frame();
    tap_kind(teacher, "practicebutton");
    const std::string text = *practice::link(teacher.world);

    std::string altered = text;
    // The replacement always differs from the character it replaces: an A becomes B, anything else
    // becomes A.
    altered.back() = altered.back() == 'A' ? 'B' : 'A';
    std::string newer = text;
    // The first character gives the link's version, and practice links begin with 2, so 3 stands
    // for a later one.
    newer[0] = '3';
    // The third case is cut short by one character, as happens when a link is copied incompletely.
    for (const std::string& bad : {altered, newer, text.substr(0, text.size() - 1)}) {
        SCOPED_TRACE(bad);
        test::Harness h("menu");
        h.frame();
        history::open_link(h.world, bad);
        h.frame();
        // A refused link leaves the learner on the same screen, with a message and with practice
        // off.
        EXPECT_EQ(h.world.screen(), "menu");
        ASSERT_FALSE(h.messages().empty());
        if (bad == newer) {
            EXPECT_NE(h.messages().back().find("another version"), std::string::npos);
        }
        EXPECT_EQ(practice::round(h.world).practice, 0);
    }

    // practice off, Share makes the tool's own link as before
    tap_kind(teacher, "practicebutton");
    auto offered = share::offer(teacher.world);
    ASSERT_TRUE(offered.has_value());
    // The tool's own links begin with 1s, which tells them apart from the 2x of practice.
    EXPECT_EQ(teacher.dialogs.log.back().caption.substr(0, 2), "1s");
}

TEST(PracticeDriver, ShareAndOpenCarryPracticeLinks) {
    auto made = support::run_script("goto iprotection\nframes 1\ntap @practicebutton\nshare\ndump\n");
    EXPECT_EQ(made.code, 0) << made.err;
    auto at = made.out.find("\nlink \"2x");
    ASSERT_NE(at, std::string::npos) << made.out.substr(0, 400);
    // The mark up to and including the opening quote is 7 characters long, so the link begins at
    // at + 7, and the search for the closing quote starts just behind its first character.
    auto end = made.out.find('"', at + 8);
    const std::string text = made.out.substr(at + 7, end - at - 7);
    auto task = made.out.find("\ntask \"");
    ASSERT_NE(task, std::string::npos);
    // Keeps the line break in front but not the one behind, which is added again for the search in
    // the second run.
    const std::string task_line = made.out.substr(task, made.out.find('\n', task + 1) - task);
    // A second run of the program, which shares nothing with the first but the link's text. It
    // waits 3 frames where the first waited 1, so the task must come from the link and not from
    // the moment of opening.
    auto opened = support::run_script("frames 3\nopen " + text + "\nframes 1\ndump\n");
    EXPECT_EQ(opened.code, 0) << opened.err;
    // The added line break lets the search succeed even if the screen line is the very first of
    // the output.
    EXPECT_NE(("\n" + opened.out).find("\nscreen iprotection\n"), std::string::npos) << opened.out.substr(0, 300);
    EXPECT_NE(opened.out.find(task_line + "\n"), std::string::npos) << task_line;
}

} // namespace
