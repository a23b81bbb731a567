/*
 * Runs a practice round as a small state machine over the one Round kept in the world: start()
 * opens it in asking, an answer goes through answer_text() or answer_check() into settle(), and
 * next() moves a settled task on to a fresh one or to the summary. The tasks are not stored as a
 * list; make_task() works each out from level, seed and index. Each counted answer is also folded
 * into a running hash, which result_line() prints after the score.
 */
#include "practice/round.h"

#include "engine/world.h"
#include "practice/judge.h"
#include "shell/units.h"

namespace practice {

namespace {

// The pointer aims into the tool's own Tasks, which must outlive the round. It is nullptr before a
// round has tasks or when no name matches.
const TaskKind* kind_of(const Round& r) {
    if (!r.tasks) return nullptr;
    for (auto& k : r.tasks->kinds)
        if (k.name == r.task.kind) return &k;
    return nullptr;
}

std::uint32_t mix(std::uint32_t h, std::string_view s) {
    for (unsigned char c : s) h = (h ^ c) * 16777619u; // FNV-1a
    return h;
}

// tries goes up before it is read, so 1 means the first try. A wrong first try leaves the phase at
// asking and done as it was; wrong, then right gives tries 2, done and right one more each,
// first_try unchanged.
void settle(Round& r, bool right) {
    r.last_right = right;
    ++r.tries;
    if (right) {
        ++r.done;
        ++r.right;
        if (r.tries == 1) ++r.first_try;
        r.phase = Round::Phase::settled;
        r.verdict = r.tries == 1 ? "Right!/Richtig!" : "Right at the second try./Richtig im zweiten Versuch.";
    } else if (r.tries == 1) {
        r.verdict = "Not yet: one more try./Noch nicht: ein Versuch noch.";
    } else {
        ++r.done;
        r.phase = Round::Phase::settled;
        // an answer in words has a German half of its own; a value reads the same in both
        auto [en, de] = bilingual(r.task.answer_text);
        if (de.empty()) de = en;
        r.verdict = "Wrong: the answer is " + en + "./Falsch: richtig ist " + de + ".";
    }
    r.check = mix(r.check, right ? "+" : "-");
    // a first wrong try is a verdict too, though not the last word on the task
    r.verdicts.push_back({right, r.verdict});
    // only the driver takes them; the program keeps the last few
    if (r.verdicts.size() > 64) r.verdicts.erase(r.verdicts.begin());
}

} // namespace

// In "1 / 2/halb" the first slash has a space on both sides and is passed over; the second splits
// the text into "1 / 2" and "halb". Without such a slash the second half is empty.
std::pair<std::string, std::string> bilingual(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '/' && !(i > 0 && text[i - 1] == ' ' && i + 1 < text.size() && text[i + 1] == ' '))
            return {text.substr(0, i), text.substr(i + 1)};
    return {text, ""};
}

void Round::dump(engine::GlobalWriter& out) const {
    out.scalar("practice", practice);
    const double score[2] = {static_cast<double>(right), static_cast<double>(done)};
    out.table("score", score, 2);
}

Round& round(engine::World& w) { return w.state<Round>(); }

Round* find_round(const engine::World& w) {
    Round* found = nullptr;
    w.for_each_state([&](engine::State& s) {
        if (auto* r = dynamic_cast<Round*>(&s)) found = r;
    });
    return found;
}

// Stays true between a wrong first try and the second, for settle() keeps the phase at asking.
bool task_open(engine::World& w) {
    auto& r = round(w);
    return r.practice == 1 && r.tasks && r.phase == Round::Phase::asking;
}

Task make_task(const Tasks& tasks, int level, std::uint64_t seed, int index) {
    Rng rng(seed * 0x9e3779b97f4a7c15ull + static_cast<std::uint64_t>(index) * 0x632be59bd9b4e019ull +
            static_cast<std::uint64_t>(level));
    rng.next();
    // the kinds the level asks; with all of them, the draw is the one sets made before kinds had levels
    std::vector<const TaskKind*> asked;
    for (auto& k : tasks.kinds)
        if (k.from_level <= level) asked.push_back(&k);
    if (asked.empty())
        for (auto& k : tasks.kinds) asked.push_back(&k);
    // The draw goes by position, so the order of tasks.kinds and their from_level shape what a
    // seed gives: changing either can change the tasks behind a set name already passed on.
    // tasks.kinds must not be empty, for below() divides by the count.
    auto& kind = *asked[static_cast<std::size_t>(rng.below(static_cast<int>(asked.size())))];
    Task t = kind.make(rng, level);
    t.kind = kind.name;
    return t;
}

std::uint64_t fresh_seed(engine::World& w) {
    auto& r = round(w);
    Rng rng(static_cast<std::uint64_t>(w.frame_count()) * 1000003u + static_cast<std::uint64_t>(r.rounds));
    // Cut to 24 bits because set_name() writes the seed as six hex digits.
    return rng.next() & 0xffffff;
}

void start(engine::World& w, const Tasks& tasks, int level, std::uint64_t seed, int count) {
    auto& r = round(w);
    // A second round on the same screen keeps the first copy; a new one would hold the last task
    // instead of the learner's own content.
    if (r.keep_screen != w.screen() || !r.restore) {
        r.restore = tasks.keep ? tasks.keep(w) : nullptr;
        r.keep_screen = w.screen();
    }
    r.tasks = &tasks;
    r.screen = w.screen();
    r.level = level;
    r.seed = seed;
    r.count = count;
    r.index = r.right = r.done = r.first_try = r.tries = 0;
    r.phase = Round::Phase::asking;
    r.verdict.clear();
    r.note.clear();
    // set_name() reads tasks, level, seed and count, so they must be set by now.
    r.check = mix(2166136261u, set_name(r));
    ++r.rounds;
    r.task = make_task(tasks, level, seed, 0);
    show(w);
}

void stop(engine::World& w) {
    auto& r = round(w);
    r.practice = 0;
    // The copy goes back only onto the screen it was taken from; on another screen it is just
    // dropped.
    if (r.restore && r.keep_screen == w.screen()) r.restore(w);
    r.restore = nullptr;
    r.keep_screen.clear();
}

void show(engine::World& w) {
    auto& r = round(w);
    // In the summary r.task still holds the last task, which must not come back on the screen.
    if (r.phase == Round::Phase::summary) return;
    if (auto* k = kind_of(r); k && k->show) k->show(w, r.task);
}

void answer_text(engine::World& w, const std::string& text) {
    auto& r = round(w);
    if (r.phase != Round::Phase::asking) return;
    bool right = false;
    if (r.task.answer == Answer::number) {
        if (!read_answer(text, r.task.unit)) {
            // no try is spent on a slip of the keypad
            r.verdict = "That is no number: try again./Das ist keine Zahl: noch einmal.";
            return;
        }
        right = judge_number(text, r.task.value, r.task.unit);
    } else if (r.task.answer == Answer::choice) {
        // Choices are answered from 1 but stored from 0: right = 2 takes "3".
        right = text == std::to_string(r.task.right + 1);
    } else {
        return;
    }
    // The text goes in before settle() adds its sign: a wrong 12 folds in "12", then "-". Another
    // order would give another check code.
    r.check = mix(r.check, text);
    settle(r, right);
}

void answer_check(engine::World& w) {
    auto& r = round(w);
    if (r.phase != Round::Phase::asking) return;
    if (r.task.answer != Answer::bands && r.task.answer != Answer::circuit) return;
    auto* k = kind_of(r);
    bool right = k && k->judge && k->judge(w, r.task);
    r.check = mix(r.check, "check");
    settle(r, right);
}

void next(engine::World& w) {
    auto& r = round(w);
    if (r.phase != Round::Phase::settled || !r.tasks) return;
    // With count 10, index 9 is the last task: 9 + 1 >= 10 leads to the summary.
    if (r.index + 1 >= r.count) {
        r.phase = Round::Phase::summary;
        r.verdict.clear();
        return;
    }
    ++r.index;
    r.tries = 0;
    r.note.clear();
    r.phase = Round::Phase::asking;
    r.verdict.clear();
    r.task = make_task(*r.tasks, r.level, r.seed, r.index);
    show(w);
}

std::vector<std::pair<bool, std::string>> take_verdicts(engine::World& w) {
    std::vector<std::pair<bool, std::string>> out;
    // The swap leaves the round's own list empty, so no verdict is handed out twice.
    if (auto* r = find_round(w)) out.swap(r->verdicts);
    return out;
}

std::string set_name(const Round& r) {
    static const char* hex = "0123456789ABCDEF";
    std::string s = (r.tasks ? r.tasks->set : std::string("?")) + "-" + std::to_string(r.level) + "-";
    // Highest digit first: seed 0x7f3a9c at level 2 of "cc4" gives "cc4-2-7F3A9C", and a round of
    // 5 tasks adds "x5".
    for (int shift = 20; shift >= 0; shift -= 4) s.push_back(hex[(r.seed >> shift) & 0xf]);
    if (r.count != tasks_per_round) s += "x" + std::to_string(r.count);
    return s;
}

std::string check_code(std::uint32_t check) {
    // no 0/O or 1/I, so a code read aloud or copied by hand is not mistaken
    static const char* letters = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";
    std::string s;
    for (int i = 0; i < 4; ++i) {
        // Takes five bits at a time, lowest first, so 20 of the 32 bits show: 33 is 1 + 1 * 32 and
        // gives "3322".
        s.push_back(letters[check & 31]);
        check >>= 5;
    }
    return s;
}

std::string result_line(const Round& r) {
    return std::to_string(r.right) + "/" + std::to_string(r.done) + " \u00b7 " + set_name(r) + " \u00b7 " +
           check_code(r.check);
}

} // namespace practice
