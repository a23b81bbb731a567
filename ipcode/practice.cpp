#include "ipcode/practice.h"

#include <algorithm>

#include "ipcode/codes.h"
#include "ipcode/globals.h"

namespace ipcode {

namespace {

using engine::practice::Answer;
using engine::practice::Rng;
using engine::practice::Task;

// The German of the screen's lines, by character + 1 (X first).
constexpr const char* first_german[first_max + 2] = {
    "Nicht gefordert",
    "Kein Schutz",
    "Geschützt gegen Fremdkörper über 50 mm",
    "Geschützt gegen Fremdkörper über 12,5 mm",
    "Geschützt gegen Fremdkörper über 2,5 mm",
    "Geschützt gegen Fremdkörper über 1 mm",
    "Staubgeschützt",
    "Staubdicht",
};
constexpr const char* second_german[second_max + 2] = {
    "Nicht gefordert",
    "Kein Schutz",
    "Geschützt gegen Tropfwasser",
    "Geschützt gegen Tropfwasser bis 15° Neigung",
    "Geschützt gegen Sprühwasser",
    "Geschützt gegen Spritzwasser",
    "Geschützt gegen Strahlwasser",
    "Geschützt gegen starkes Strahlwasser",
    "Geschützt gegen zeitweiliges Untertauchen bis 1 m",
    "Geschützt gegen dauerndes Untertauchen über 1 m",
    "Geschützt gegen Hochdruck- und Heißwasserstrahlen",
};

// The screen's line without its "1. " and trailing space, "-" said in words.
std::string meaning(bool first, int v) {
    std::string en;
    if (first) {
        en = first_text(v);
    } else {
        auto t = second_text(v);
        en = t.line1 + t.line2;
    }
    en = en.substr(std::min<std::size_t>(3, en.size()));
    while (!en.empty() && (en.back() == ' ' || en.back() == '.')) en.pop_back();
    if (en == "-") en = "No protection";
    return en + "/" + (first ? first_german : second_german)[v + 1];
}

// The characters a level asks about: the everyday digits first, X and the rarer ones at the top level.
Task make(Rng& rng, int level) {
    const int lowest = level >= 3 ? -1 : level == 2 ? 0 : 1;
    const int first_highest = level == 1 ? 6 : first_max, second_highest = level == 1 ? 8 : second_max;
    int code[2] = {rng.between(std::max(lowest, level == 1 ? 2 : lowest), first_highest),
                   rng.between(lowest, second_highest)};
    const bool first = rng.below(2) == 0;
    const int asked = first ? code[0] : code[1];
    const int highest = first ? first_max : second_max;
    // two other characters of the same place, so every choice is a meaning that place can have
    std::array<int, 3> picks{asked, asked, asked};
    for (int i = 1; i < 3; ++i) do
            picks[static_cast<std::size_t>(i)] = rng.between(lowest, highest);
        while (std::count(picks.begin(), picks.begin() + i, picks[static_cast<std::size_t>(i)]) > 0);
    const int right = rng.below(3);
    std::swap(picks[0], picks[static_cast<std::size_t>(right)]);

    Task t;
    t.answer = Answer::choice;
    const std::string ip = "IP" + character_text(code[0]) + character_text(code[1]);
    const std::string which = character_text(asked);
    t.question = ip + ": what does the " + (first ? "first" : "second") + " character " + which + " mean?/" + ip +
                 ": was bedeutet das " + (first ? "erste" : "zweite") + " Zeichen " + which + "?";
    for (std::size_t i = 0; i < 3; ++i) t.choices[i] = meaning(first, picks[i]);
    t.right = right;
    t.setup = {static_cast<double>(code[0]), static_cast<double>(code[1])};
    t.hint = first ? "The first character: protection against solid objects and dust, 0 to 6./Das erste Zeichen: "
                     "Schutz gegen Fremdkörper und Staub, 0 bis 6."
                   : "The second character: protection against water, 0 to 9./Das zweite Zeichen: Schutz gegen "
                     "Wasser, 0 bis 9.";
    // the card does not split a working's line by language: one line each
    const std::string both = meaning(first, asked);
    const std::size_t slash = both.find('/');
    t.working = {ip + ": " + which + " = " + both.substr(0, slash), ip + ": " + which + " = " + both.substr(slash + 1)};
    t.answer_text = meaning(first, asked);
    return t;
}

void show(engine::World& w, const Task& t) {
    auto& g = w.state<Globals>();
    g.ipchange1 = t.setup[0];
    g.ipchange2 = t.setup[1];
}

std::function<void(engine::World&)> keep(engine::World& w) {
    Globals copy = w.state<Globals>();
    return [copy](engine::World& to) { to.state<Globals>() = copy; };
}

} // namespace

const engine::practice::Tasks& practice_tasks() {
    static const engine::practice::Tasks tasks{"ip", {{"meaning", make, show, nullptr}}, keep};
    return tasks;
}

namespace {

// Practice puts its card where the legend stands and its choices where the meanings are written, which stay hidden
// until the task is settled.
engine::practice::Place place() {
    engine::practice::Place p;
    p.button_x = 760;
    p.button_y = 730;
    p.card_x = 880;
    p.card_y = 176;
    p.card_w = 388;
    p.card_h = 388; // down to Next
    p.keys_x = 1074;
    p.keys_y = 540;
    p.keys_dy = 56;
    p.choices = {400, 436, 400, 548, 400, 660};
    p.hidden = {"legend"};
    p.locked = {"changeip1", "changeip2", "changeip3", "changeip4"};
    return p;
}

} // namespace

const engine::practice::Screen& practice_screen() {
    static const engine::practice::Screen screen{practice_tasks(), place()};
    return screen;
}
} // namespace ipcode
