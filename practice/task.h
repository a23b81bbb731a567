// What a tool hands to practice: its task kinds (made from a seed and a level, put on the tool's screen, judged),
// and the small generator every task is made with, so that one seed gives the same tasks on every platform.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/world.h"

namespace practice {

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
    std::string hint;                   // the first step of the working, "English/Deutsch"
    std::vector<std::string> working;   // the whole working, line by line
    std::string answer_text;            // the right answer as the tool shows it ("4.70k Ohm")
};

struct TaskKind {
    std::string name; // short: "read", "U2"
    Task (*make)(Rng& rng, int level) = nullptr;
    // Puts the task on the tool's screen: its given values into the tool's globals.
    void (*show)(engine::World& w, const Task& t) = nullptr;
    // bands, circuit: whether what the screen holds now answers the task.
    bool (*judge)(engine::World& w, const Task& t) = nullptr;
};

inline constexpr int levels = 3;

// Where a tool screen puts the practice elements (centres; the card by its top-left and size), and which of its own
// elements practice hides or keeps from being pressed while a task is open.
struct Place {
    double button_x, button_y;             // the Practice button
    double card_x, card_y, card_w, card_h; // the card with the task, the verdict and the score
    double keys_x, keys_y;                 // Answer or Check, with Next and Level below it, keys_dy apart
    double keys_dy = 58;
    double key_w = 200;               // their width: 200 or, in a narrow column, 160
    std::array<double, 6> choices{};  // x, y of choice1 .. choice3
    std::vector<std::string> hidden;  // hidden while practice is on
    std::vector<std::string> results; // hidden while a task is open, shown once it is settled
    std::vector<std::string> locked;  // presses on these do nothing while a task is open (all tasks but bands)
    std::vector<std::string> frozen;  // presses on these do nothing while practice is on
};

// One tool screen's practice: the short name of its sets, its task kinds, and how to keep what the learner had on
// the screen before the first task, so that switching practice off gives it back.
struct Tasks {
    std::string set; // short name, two to four letters: "cc4"
    std::vector<TaskKind> kinds;
    // Copies what the screen shown holds; the function returned puts it back on that screen.
    std::function<std::function<void(engine::World&)>(engine::World&)> keep;
};

} // namespace practice
