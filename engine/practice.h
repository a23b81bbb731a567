// What a tool hands to practice (practice/) through its descriptor: its task kinds (made from a seed and a level,
// put on the tool's screen, judged), where the practice card stands on each screen, the small generator every task
// is made with (so that one seed gives the same tasks on every platform), the preferred resistor values and the
// three-digit answer text. The tools include this; practice/ does the rest.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/state.h"
#include "engine/world.h"

namespace engine::practice {

// splitmix64: the same numbers from the same seed everywhere, unlike the standard library's distributions.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : s_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (s_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // 0 .. n - 1; n > 0.
    int below(int n) { return static_cast<int>((next() >> 11) % static_cast<std::uint64_t>(n)); }
    // lo .. hi, both included.
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    template <class T> const T& pick(std::span<const T> items) { return items[below(static_cast<int>(items.size()))]; }

private:
    std::uint64_t s_;
};

// How a task is answered: a number through the value prompt, one of three choices, bands set on the screen, or a
// circuit built on the screen (the last two judged when Check is pressed).
enum class Answer { number, choice, bands, circuit };

struct Task {
    std::string kind; // the task kind's short name
    Answer answer = Answer::number;
    std::string question;               // "English/Deutsch"
    double value = 0;                   // number: the right value, before rounding to what is shown
    std::string unit;                   // number: its unit word ("Volt")
    std::array<std::string, 3> choices; // choice: the three texts, each "English/Deutsch"
    int right = 0;                      // choice: which one, 0 to 2
    std::vector<double> setup;          // what the tool puts on its screen, in the tool's own terms
    std::vector<std::string> givens;    // lines shown under the question as they stand (a truth table)
    std::string hint;                   // the first step of the working, "English/Deutsch"
    std::vector<std::string> working;   // the whole working, line by line
    std::string answer_text;            // the right answer as the tool shows it ("4.70k Ohm"; words "English/Deutsch")
};

struct TaskKind {
    std::string name; // short: "read", "U2"
    Task (*make)(Rng& rng, int level) = nullptr;
    // Puts the task on the tool's screen: its given values into the tool's globals.
    void (*show)(engine::World& w, const Task& t) = nullptr;
    // bands, circuit: whether what the screen holds now answers the task.
    bool (*judge)(engine::World& w, const Task& t) = nullptr;
    // The lowest level that asks it; below it the set's other kinds are drawn from.
    int from_level = 1;
};

inline constexpr int levels = 3;

// Where a tool screen puts the practice elements (centres; the card by its top-left and size), and which of its own
// elements practice hides or keeps from being pressed while a task is open.
struct Place {
    double button_x, button_y;             // the Practice button
    bool button_icon = false;              // as a 56 px icon in a margin, where the worded button finds no room
    double card_x, card_y, card_w, card_h; // the card with the task, the verdict and the score
    double keys_x, keys_y;                 // Answer or Check, with Next and Level below it, keys_dy apart
    double keys_dy = 58;
    double key_w = 200;               // their width: 200 or, in a narrow column, 160
    std::array<double, 6> choices{};  // x, y of choice1 .. choice3
    std::vector<std::string> hidden;  // hidden while practice is on
    std::vector<std::string> results; // hidden while a task is open, shown once it is settled
    std::vector<std::string> locked;  // presses on these do nothing while a task is open (all tasks but bands)
    std::vector<std::string> frozen;  // presses on these do nothing while practice is on
    // Hidden while practice is on, but for a task built on the screen (Answer::circuit), which needs them (a palette).
    std::vector<std::string> building;
    // Where the card and its keys stand for such a task, when build_card_w > 0: Check and Next at build_keys, Level
    // keys_dy below it.
    double build_card_x = 0, build_card_y = 0, build_card_w = 0, build_card_h = 0;
    double build_keys_x = 0, build_keys_y = 0;
};

// One tool screen's practice: the short name of its sets, its task kinds, and how to keep what the learner had on
// the screen before the first task, so that switching practice off gives it back.
struct Tasks {
    std::string set; // short name, two to four letters: "cc4"
    std::vector<TaskKind> kinds;
    // Copies what the screen shown holds; the function returned puts it back on that screen.
    std::function<std::function<void(engine::World&)>(engine::World&)> keep;
};

// Whether a practice task waits for its answer on the screen shown: the tool hides the results that would give
// it away. Kept by practice/ at every step.
struct Shown : State {
    bool task_open = false;
    bool screen_locked = false; // open, and answered off the screen: the screen's own inputs take no press
    bool on = false;            // practice is on on the screen shown
};
inline bool task_open(World& w) { return w.state<Shown>().task_open; }
inline bool screen_locked(World& w) { return w.state<Shown>().screen_locked; }
inline bool practising(World& w) { return w.state<Shown>().on; }

// One tool screen's practice, as its descriptor names it.
struct Screen {
    const Tasks& tasks;
    Place place;
};

// v rounded to three significant digits; 0 stays 0.
double three_digits(double v);
// v to three significant digits with its prefix and unit word, as an answer is shown: "24.6 Ohm", "1.63 Volt",
// "37.5m Ampere", "4.70k Ohm".
std::string value_text(double v, const std::string& unit);

// The preferred values of resistors (IEC 60063) as three-digit mantissas, 100 to 976.
inline constexpr std::array<int, 12> e12{100, 120, 150, 180, 220, 270, 330, 390, 470, 560, 680, 820};
inline constexpr std::array<int, 24> e24{100, 110, 120, 130, 150, 160, 180, 200, 220, 240, 270, 300,
                                         330, 360, 390, 430, 470, 510, 560, 620, 680, 750, 820, 910};
inline constexpr std::array<int, 96> e96{
    100, 102, 105, 107, 110, 113, 115, 118, 121, 124, 127, 130, 133, 137, 140, 143, 147, 150, 154, 158,
    162, 165, 169, 174, 178, 182, 187, 191, 196, 200, 205, 210, 215, 221, 226, 232, 237, 243, 249, 255,
    261, 267, 274, 280, 287, 294, 301, 309, 316, 324, 332, 340, 348, 357, 365, 374, 383, 392, 402, 412,
    422, 432, 442, 453, 464, 475, 487, 499, 511, 523, 536, 549, 562, 576, 590, 604, 619, 634, 649, 665,
    681, 698, 715, 732, 750, 768, 787, 806, 825, 845, 866, 887, 909, 931, 953, 976};

// E48: every second value of E96.
inline int e48_at(int i) { return e96[static_cast<std::size_t>(2 * i)]; }

// A resistance of the series (12, 24, 48 or 96) in ohms, from the decade lowest to highest: the mantissa / 100
// times 10^decade, so decade 2 gives 100 to 976 ohms.
double resistance(Rng& rng, int series, int lowest, int highest);

// The source voltages of a learner's bench and batteries, 1.5 to 48 V.
inline constexpr std::array<double, 12> voltages{1.5, 3, 4.5, 5, 6, 9, 12, 15, 18, 24, 36, 48};

} // namespace engine::practice
