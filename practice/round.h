// A practice round: ten tasks of one tool screen from one seed, the answers given and the score. Plain state and
// rules, no drawing: the elements in practice/mode.h show it and feed it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/practice.h"
#include "engine/state.h"

namespace practice {

using engine::practice::Answer;
using engine::practice::levels;
using engine::practice::Place;
using engine::practice::Rng;
using engine::practice::Task;
using engine::practice::TaskKind;
using engine::practice::Tasks;

inline constexpr int tasks_per_round = 10;

struct Round : engine::State {
    double practice = 0; // 1 while the practice mode is on; off at start and never stored

    enum class Phase {
        asking,  // waiting for the first or the second try
        settled, // answered right, or wrong twice and the working shown
        summary, // all tasks done
    };
    const Tasks* tasks = nullptr; // the screen's tasks the round was made from
    std::string screen;           // and the screen
    int level = 1;
    std::uint64_t seed = 0;
    int count = tasks_per_round;
    int index = 0; // the current task, from 0
    int right = 0, done = 0, first_try = 0;
    int tries = 0; // wrong answers to the current task
    Phase phase = Phase::asking;
    bool last_right = false;
    std::string verdict;     // as shown, "English/Deutsch"; empty before the first answer
    std::string note;        // what became of the set's link, until the next task
    std::uint32_t check = 0; // changes with every answer: a typo check of a result line, no proof
    int rounds = 0;          // rounds started in this world, mixed into the next seed
    Task task;
    // What the learner had on the screen of keep_screen before its first task; put back when practice goes off.
    std::function<void(engine::World&)> restore;
    std::string keep_screen;
    // Every verdict since the driver last took them: right or wrong, and the text as shown.
    std::vector<std::pair<bool, std::string>> verdicts;

    void dump(engine::GlobalWriter& out) const override;
};

// "English/Deutsch": split at the first slash that is no division (a division stands between spaces).
std::pair<std::string, std::string> bilingual(const std::string& text);

Round& round(engine::World& w);
// The round's state where it exists already (a screen with the Practice button was shown); nullptr before.
Round* find_round(const engine::World& w);
inline bool on(engine::World& w) { return round(w).practice == 1; }
// While a task waits for its answer: the tool hides the results that would give it away.
bool task_open(engine::World& w);

// The task at index of the set (tasks, level, seed): the same on every platform.
Task make_task(const Tasks& tasks, int level, std::uint64_t seed, int index);

// A fresh seed for a new round, from the world's frames and the rounds started so far.
std::uint64_t fresh_seed(engine::World& w);

// Starts a round of the screen's tasks and puts its first task on the screen.
void start(engine::World& w, const Tasks& tasks, int level, std::uint64_t seed, int count = tasks_per_round);
// Switches practice off; the screen gets back what the learner had on it before the tasks.
void stop(engine::World& w);
// Puts the current task on the screen again (after the tool's own reset on entering it).
void show(engine::World& w);
// A number or a choice ("1" to "3") answered; a Check of bands or a circuit built passes the tool's verdict.
void answer_text(engine::World& w, const std::string& text);
void answer_check(engine::World& w);
// The next task, or the summary after the last.
void next(engine::World& w);

// The verdicts given since the last call, oldest first.
std::vector<std::pair<bool, std::string>> take_verdicts(engine::World& w);

// The set's short name: set, level and seed, as in "cc4-2-7f3a9c".
std::string set_name(const Round& r);
// The result line of a finished round: score, set and check code.
std::string result_line(const Round& r);
// The check code as four characters.
std::string check_code(std::uint32_t check);

} // namespace practice
