/*
 * Lays the practice mode over a tool's screen while the tool's own layout stays as it is. furnish
 * wraps the layout of a screen that has tasks, so that a Guard is made before the tool's elements
 * and a Card after them; the Card then makes the Keys. They all work on the one round kept in the
 * world: a press reaches a Key through the Guard, the Key starts, answers or moves on the round,
 * and at each step the Card and the Keys work out afresh from it what is shown and where.
 */
#include "practice/mode.h"

#include "practice/link.h"

#include <algorithm>
#include <map>

#include "engine/house.h"
#include "engine/tool.h"
#include "shell/buttons.h"
#include "shell/value_text.h"
#include "shell/working.h"

namespace practice {

namespace {

bool listed(const std::vector<std::string>& kinds, const std::string& kind) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

Card* card_of(engine::World& w) { return w.find_first<Card>(); }

// The elements each card hid, with what they showed before, so turning practice off gives them back untouched.
struct HiddenRecord : engine::State {
    // Holds an entry only for elements hidden at the moment; Card::apply_visibility builds the map
    // anew on each pass.
    std::map<const engine::Element*, bool> was_visible;
};

constexpr double card_pad = 14;

// A task built on the screen, which needs the elements of Place::building and may have a place of its own.
bool building(engine::World& w) {
    auto& r = round(w);
    // A settled circuit task still counts, so what the learner built stays in view beside the
    // verdict and the working; the summary does not.
    return r.practice == 1 && r.tasks && r.phase != Round::Phase::summary && r.task.answer == Answer::circuit;
}

using CardRect = Card::Rect;
CardRect card_rect(engine::World& w, const Place& p) {
    // A build_card_w of 0 means that the place has no separate card for circuit tasks.
    if (p.build_card_w > 0 && building(w)) return {p.build_card_x, p.build_card_y, p.build_card_w, p.build_card_h};
    return {p.card_x, p.card_y, p.card_w, p.card_h};
}

struct Line {
    std::string text;
    engine::TextStyle style;
    // Such a line takes no height of its own: Card::draw puts it at the height of the line before
    // and does not move down.
    bool beside = false; // on the line before, after its text
};

constexpr double beside_gap = 18;

void add_wrapped(std::vector<Line>& out, const std::string& text, const engine::TextStyle& s, double width) {
    for (auto& l : shell::wrap_to_width(text, s.font, width)) out.push_back({l, s});
}

void add_bilingual(std::vector<Line>& out, const std::string& text, engine::TextStyle english, double width,
                   engine::Colour german = engine::soft_ink) {
    auto [en, de] = bilingual(text);
    add_wrapped(out, en, english, width);
    if (!de.empty()) {
        // english is a copy, so recolouring it for the German half leaves the caller's style
        // alone.
        english.colour = german;
        add_wrapped(out, de, english, width);
    }
}

// Builds the card's text from the top down in order of need: heading, question, givens, verdict,
// hint or working, note. The order matters because Card::draw stops at the first line that no
// longer fits, so on a full card the last ones are lost first.
std::vector<Line> card_lines(engine::World& w, const Place& p) {
    auto& r = round(w);
    const double width = card_rect(w, p).w - 2 * card_pad;
    const engine::TextStyle label{engine::ink, engine::Font::label, engine::Align::left};
    const engine::TextStyle head{engine::accent, engine::Font::label, engine::Align::left};
    std::vector<Line> out;
    // Added through add_wrapped as one text with the task's number, not split into an English and
    // a German line.
    const std::string score = "right/richtig " + std::to_string(r.right) + "/" + std::to_string(r.done) +
                              " \u00b7 first try/1. Versuch " + std::to_string(r.first_try);
    if (r.phase == Round::Phase::summary) {
        add_bilingual(out, "Round done/Runde fertig", head, width, engine::accent);
        add_bilingual(out,
                      std::to_string(r.right) + " of " + std::to_string(r.done) + " right, " +
                          std::to_string(r.first_try) + " at the first try/" + std::to_string(r.right) + " von " +
                          std::to_string(r.done) + " richtig, " + std::to_string(r.first_try) + " beim ersten Versuch",
                      label, width);
        add_wrapped(out, "Result/Ergebnis: " + result_line(r),
                    {engine::ink, engine::Font::fnt_input, engine::Align::left}, width);
        return out;
    }
    add_wrapped(out, "Task/Aufgabe " + std::to_string(r.index + 1) + "/" + std::to_string(r.count) + " \u00b7 " + score,
                head, width);
    add_bilingual(out, r.task.question, label, width);
    for (auto& l : r.task.givens) add_wrapped(out, l, label, width);
    if (!r.verdict.empty()) {
        // Accent only for a settled right answer; a wrong try is red, whether the task is still
        // open or settled.
        engine::Colour c = r.phase == Round::Phase::settled && r.last_right ? engine::accent : engine::signal_red;
        if (r.phase == Round::Phase::asking && r.tries == 0) c = engine::ink; // no try spent: a note, not a verdict
        // a verdict is short: its German half stands beside the English where both fit, so the working keeps its room
        const engine::TextStyle style{c, engine::Font::fnt_input, engine::Align::left};
        auto [en, de] = bilingual(r.verdict);
        // With a card 400 wide, width is 372: halves of 150 and 190 need 150 + 18 + 190 = 358 and
        // share a line, while halves of 180 and 190 need 388 and go one below the other.
        if (!de.empty() &&
            shell::estimated_text_width(en, style.font) + beside_gap + shell::estimated_text_width(de, style.font) <=
                width) {
            out.push_back({en, style});
            out.push_back({de, style, true});
        } else {
            add_bilingual(out, r.verdict, style, width, c);
        }
    }
    // The hint shows only between the first try and the next; once the task is settled the working
    // takes its place.
    if (r.phase == Round::Phase::asking && r.tries == 1 && !r.task.hint.empty()) {
        auto [en, de] = bilingual(r.task.hint);
        add_wrapped(out, "Hint: " + en, label, width);
        if (!de.empty())
            add_wrapped(out, "Hinweis: " + de, {engine::soft_ink, engine::Font::label, engine::Align::left}, width);
    }
    if (r.phase == Round::Phase::settled)
        for (auto& l : r.task.working) add_wrapped(out, l, label, width);
    if (!r.note.empty()) add_wrapped(out, r.note, {engine::accent, engine::Font::label, engine::Align::left}, width);
    return out;
}

} // namespace

std::function<void(engine::World&)> with_practice(std::function<void(engine::World&)> layout, const Tasks& tasks,
                                                  Place place) {
    // tasks is held by reference and must outlive the layout. Its address also tells rounds apart
    // (r.tasks against &tasks_ in Card and Key), so a copy would pass for another set. place is
    // moved into the closure; the Guard keeps a reference to the Place it gets, the Card a copy.
    return [layout = std::move(layout), &tasks, place = std::move(place)](engine::World& w) {
        auto& guard = w.create<Guard>(640, 384, place);
        (void)guard;
        if (layout) layout(w);
        w.create<Card>(place.card_x, place.card_y, tasks, place);
    };
}

void furnish(engine::Screens& screens) {
    for (auto* t : screens.tools())
        for (auto& s : t->screens) {
            auto* def = screens.find(s.name);
            if (!def || !s.practice) continue;
            // The definition is copied and only its layout replaced, so the rest of the screen
            // stays as it was. Furnishing a screen a second time would wrap the wrapped layout,
            // and the screen would get two guards and two cards.
            engine::ScreenDef with = *def;
            with.layout = with_practice(def->layout, s.practice->tasks, s.practice->place);
            screens.add(std::move(with));
        }
}

std::string task_line(engine::World& w) {
    auto* found = find_round(w);
    // A world without a round gives an empty line here, the same as practice switched off.
    if (!found) return "";
    auto& r = *found;
    if (r.practice != 1 || !r.tasks) return "";
    if (r.phase == Round::Phase::summary) return "Round done/Runde fertig: " + result_line(r);
    // Index 2 of 10 reads "3/10 ", then the task's kind, a colon and the question.
    return std::to_string(r.index + 1) + "/" + std::to_string(r.count) + " " + r.task.kind + ": " + r.task.question;
}

namespace {

// A task answered through the prompt or by a choice keeps the screen's own inputs still.
bool locks_screen(engine::World& w) {
    auto& r = round(w);
    // Tasks on bands and circuits are answered with the screen's own elements, so those have to
    // stay usable while the task is open.
    return task_open(w) && r.task.answer != Answer::bands && r.task.answer != Answer::circuit;
}

// Copies the practice flags into the engine's own state type. They are a snapshot, so they are
// marked anew at each step of the card and around the start of a round.
void mark_shown(engine::World& w) {
    auto& shown = w.state<engine::practice::Shown>();
    shown.task_open = task_open(w);
    shown.screen_locked = locks_screen(w);
    shown.on = on(w);
}

} // namespace

// Decides who gets a press in two passes: first the visible practice keys, then the tool's
// elements that the place lists as held. A press that neither pass claims goes on to the tool
// untouched.
void Guard::on_press() {
    auto& w = world();
    auto& r = round(w);
    const double px = input().x(), py = input().y();
    // practice's own keys stand where hidden elements of the tool stood, which would take the press too: the key
    // takes it here, first, and no other element sees it
    for (auto& e : w.elements())
        if (auto* k = dynamic_cast<Key*>(e.get()); k && !k->removed() && k->visible && k->contains(px, py)) {
            k->on_press();
            // Without this the press would go on to the key itself and count twice: the Practice
            // key would switch the mode on and straight off again.
            input().end_press_for_dialog();
            return;
        }
    // With practice off, or on a screen without a card, the tool gets its presses as usual.
    if (r.practice != 1 || !card_of(w)) return;
    // True only while a number or choice task is open, so the kinds in locked are free again once
    // it is settled.
    const bool open = locks_screen(w);
    for (auto& e : w.elements()) {
        if (e->removed() || e.get() == this) continue;
        // frozen and hidden hold for as long as practice is on, locked while the task locks the
        // screen, building while no circuit task is shown. Visibility is not asked: an element the
        // card has hidden still stops a press on its spot.
        bool held = listed(place_.frozen, e->kind()) || listed(place_.hidden, e->kind()) ||
                    (open && listed(place_.locked, e->kind())) || (!building(w) && listed(place_.building, e->kind()));
        if (held && e->contains(px, py)) {
            input().end_press_for_dialog();
            return;
        }
    }
}

void Card::on_create() {
    auto& w = world();
    auto& r = round(w);
    w.state<HiddenRecord>();
    w.create<Key>(place_.button_x, place_.button_y, Key::Role::practice, tasks_);
    // Answer and Check share one spot, since a task is answered by one or the other and Key::step
    // shows at most one of them.
    w.create<Key>(place_.keys_x, place_.keys_y, Key::Role::answer, tasks_);
    w.create<Key>(place_.keys_x, place_.keys_y, Key::Role::check, tasks_);
    // only screens whose tasks offer choices place them
    if (place_.choices[0] != 0)
        for (int i = 0; i < 3; ++i)
            w.create<Key>(place_.choices[2 * i], place_.choices[2 * i + 1],
                          static_cast<Key::Role>(static_cast<int>(Key::Role::choice1) + i), tasks_);
    w.create<Key>(place_.keys_x, place_.keys_y + place_.keys_dy, Key::Role::next, tasks_);
    w.create<Key>(place_.keys_x, place_.keys_y + 2 * place_.keys_dy, Key::Role::level, tasks_);
    w.create<Key>(place_.keys_x, place_.keys_y + 3 * place_.keys_dy, Key::Role::share, tasks_);
    mark_shown(w);
    if (r.practice == 1) {
        // entering a screen with practice on: its own round, or the one it had, back on the screen
        if (r.tasks != &tasks_ || r.screen != w.screen())
            start(w, tasks_, r.level, fresh_seed(w));
        else
            show(w);
    }
    // Marked a second time because start or show may have opened a task since the marks above.
    mark_shown(w);
    apply_visibility();
}

void Card::step() {
    mark_shown(world());
    apply_visibility();
}

// Hides the elements the present state calls for and gives back those it no longer does. Safe to
// repeat at each step, because what an element showed is noted only on the pass that first hides
// it.
void Card::apply_visibility() {
    auto& w = world();
    auto& record = w.state<HiddenRecord>().was_visible;
    const bool on = practice::on(w), open = task_open(w);
    // Filled only from elements still in the world, so entries of removed ones drop out and their
    // pointers are not kept.
    std::map<const engine::Element*, bool> kept;
    for (auto& e : w.elements()) {
        if (e->removed()) continue;
        bool hide = (on && listed(place_.hidden, e->kind())) || (open && listed(place_.results, e->kind())) ||
                    (on && !building(w) && listed(place_.building, e->kind()));
        auto it = record.find(e.get());
        if (hide) {
            // On the first pass e->visible is the tool's own value; on later ones it is the false
            // set here, so the noted value is carried on. An element that showed true is noted as
            // true, keeps that through every hidden pass, and gets true back at the end.
            kept[e.get()] = it == record.end() ? e->visible : it->second;
            e->visible = false;
        } else if (it != record.end()) {
            // Given back once: the entry is not carried into kept, so from the next pass on the
            // tool rules its visibility again.
            e->visible = it->second;
        }
    }
    record = std::move(kept);
    visible = on;
}

void Card::draw(engine::Canvas& c) const {
    auto& w = world();
    const CardRect at = card_rect(w, place_);
    // The frame is a larger accent rectangle under the paper one, leaving 2 units showing on each
    // side.
    c.rect(at.x - 2, at.y - 2, at.w + 4, at.h + 4, engine::accent, 1, 14);
    c.rect(at.x, at.y, at.w, at.h, engine::paper, 1, 12);
    double y = at.y + card_pad - 4;
    const double bottom = at.y + at.h - card_pad;
    double last_y = y, next_x = 0;
    for (auto& l : card_lines(w, place_)) {
        if (l.beside) {
            c.text(next_x, last_y, l.text, l.style);
            continue;
        }
        // Text starts 10 below the top edge (14 - 4) and may reach to 10 above the lower one (14 -
        // 4 again), so both margins match. The break also drops a German half whose English line
        // did not fit.
        if (y + shell::working_line > bottom + 4) break;
        c.text(at.x + card_pad, y, l.text, l.style);
        last_y = y;
        // Uses the same width estimate and gap as the test in card_lines, so a half found to fit
        // there ends inside the padding here.
        next_x = at.x + card_pad + shell::estimated_text_width(l.text, l.style.font) + beside_gap;
        y += l.style.font == engine::Font::fnt_input ? 22 : shell::working_line + 2;
    }
}

Card::Rect Card::shown_at() const { return card_rect(world(), place_); }

void Card::fields(engine::FieldWriter& out) const {
    auto& w = world();
    out.text("task", task_line(w));
    out.text("verdict", round(w).verdict);
}

Key::Key(Role role, const Tasks& tasks)
    : Element([role] {
          switch (role) {
          case Role::practice:
              return "practicebutton";
          case Role::answer:
              return "answerbutton";
          case Role::check:
              return "checkbutton";
          case Role::choice1:
              return "choice1";
          case Role::choice2:
              return "choice2";
          case Role::choice3:
              return "choice3";
          case Role::next:
              return "nextbutton";
          case Role::level:
              return "levelbutton";
          case Role::share:
              return "practicesharebutton";
          }
          return "practicebutton";
      }()),
      role_(role), tasks_(tasks) {}

void Key::on_create() {
    switch (role_) {
    case Role::practice:
        set_picture(icon() ? "practicebutton_icon_sprite" : "practicebutton_sprite");
        break;
    case Role::answer:
    case Role::check:
        set_picture(narrow() ? "practicekey_narrow_sprite" : "practicekey_sprite");
        break;
    case Role::choice1:
    case Role::choice2:
    case Role::choice3:
        set_picture("practicechoice_sprite");
        break;
    case Role::next:
    case Role::level:
    case Role::share:
        set_picture(narrow() ? "practicekey2_narrow_sprite" : "practicekey2_sprite");
        break;
    }
    // Run at once, so that the key has its place and visibility before its first frame.
    step();
}

bool Key::icon() const {
    auto* card = world().find_first<Card>();
    return role_ == Role::practice && card && card->place().button_icon;
}

void Key::focus_stops(std::vector<engine::FocusStop>& out) const {
    // A hidden key, or one without a picture size, offers the keyboard no stop.
    if (!takes_focus() || picture_size().w <= 0) return;
    auto s = engine::FocusStop::at(engine::FocusStop::Role::button, x, y, picture_size().w, picture_size().h);
    // an icon draws no words: the mirror and the keyboard's reader take its name from here
    if (icon()) s.name = "Practice/\u00dcben";
    out.push_back(s);
}

bool Key::narrow() const {
    auto* card = world().find_first<Card>();
    // Without a card the wide pictures are used. on_create picks the width once; only the Practice
    // key changes its picture later, in step.
    return card && card->place().key_w < 200;
}

void Key::on_press() {
    // The Guard looks at visible before it calls, but a press that comes by another way needs the
    // same check.
    if (!visible) return;
    auto& w = world();
    auto& r = round(w);
    switch (role_) {
    case Role::practice:
        if (r.practice == 1) {
            stop(w);
        } else {
            r.practice = 1;
            start(w, tasks_, r.level, fresh_seed(w));
        }
        break;
    case Role::answer: {
        auto text = w.prompt(r.task.question + " (" + r.task.unit + ")", "");
        // A prompt that returns no text does not reach answer_text, so it is not judged as an
        // answer.
        if (text) answer_text(w, *text);
        break;
    }
    case Role::check:
        answer_check(w);
        break;
    case Role::choice1:
    case Role::choice2:
    case Role::choice3:
        // A choice goes the same way as typed text, as its number counted from 1: choice3 answers
        // "3".
        answer_text(w, std::to_string(static_cast<int>(role_) - static_cast<int>(Role::choice1) + 1));
        break;
    case Role::next:
        if (r.phase == Round::Phase::summary)
            start(w, tasks_, r.level, fresh_seed(w));
        else
            next(w);
        break;
    case Role::level:
        // Goes round in a circle: with three levels 1 leads to 2, 2 to 3 and 3 to 1. The change
        // begins a new round with a fresh seed.
        start(w, tasks_, r.level % levels + 1, fresh_seed(w));
        break;
    case Role::share:
        // No link, no offer: the note then stays as it was. After an offer, an outcome other than
        // the three named clears it.
        if (auto text = link(w)) {
            auto offer = w.offer_link(*text);
            r.note = offer.offered == engine::Offered::copied   ? "Link of the set copied/Link der Aufgaben kopiert"
                     : offer.offered == engine::Offered::shared ? "Link of the set shared/Link der Aufgaben geteilt"
                     : offer.offered == engine::Offered::failed ? "Link not copied/Link nicht kopiert"
                                                                : "";
        }
        break;
    }
}

void Key::step() {
    auto& w = world();
    auto& r = round(w);
    // The address test keeps the keys hidden while the round belongs to another set of tasks.
    const bool on = r.practice == 1 && r.tasks == &tasks_;
    const bool asking = on && r.phase == Round::Phase::asking;
    if (auto* card = card_of(w);
        card && role_ != Role::practice && role_ != Role::choice1 && role_ != Role::choice2 && role_ != Role::choice3) {
        // a task built on the screen may want the keys elsewhere: Check and Next in one place, Level below
        const Place& p = card->place();
        // Rows count down from the top of the column: Answer and Check 0, Next 1, Level 2, Share
        // 3.
        const int row = role_ == Role::next ? 1 : role_ == Role::level ? 2 : role_ == Role::share ? 3 : 0;
        if (p.build_card_w > 0 && building(w)) {
            x = p.build_keys_x;
            // Check and Next both land on row 0, which works because one needs an open task and
            // the other one no longer asking. With keys_dy 50, Level stands 50 and Share 100 below
            // them.
            y = p.build_keys_y + (row == 0 ? 0 : row - 1) * p.keys_dy;
        } else {
            x = p.keys_x;
            y = p.keys_y + row * p.keys_dy;
        }
    }
    // Visibility is set afresh at each step from the phase and the answer type, so on_press only
    // has to change the round and the right keys follow.
    switch (role_) {
    case Role::practice:
        visible = true;
        set_picture(icon() ? (r.practice == 1 ? "practicebutton_icon_on_sprite" : "practicebutton_icon_sprite")
                           : (r.practice == 1 ? "practicebutton_on_sprite" : "practicebutton_sprite"));
        break;
    case Role::answer:
        visible = asking && r.task.answer == Answer::number;
        break;
    case Role::check:
        visible = asking && (r.task.answer == Answer::bands || r.task.answer == Answer::circuit);
        break;
    case Role::choice1:
    case Role::choice2:
    case Role::choice3:
        visible = asking && r.task.answer == Answer::choice;
        break;
    case Role::next:
        // Also shown in the summary, where pressing it starts a new round instead of the next
        // task.
        visible = on && r.phase != Round::Phase::asking;
        break;
    case Role::level:
        visible = on;
        break;
    case Role::share:
        // where the screen has no Share button of its own
        visible = on && !w.find("sharebutton");
        break;
    }
}

void Key::draw(engine::Canvas& c) const {
    draw_self(c);
    auto& r = round(world());
    // a label on one line where it fits the key, else English above German
    auto label = [&](const std::string& text, engine::Colour colour) {
        const engine::TextStyle s{colour, engine::Font::label, engine::Align::centre};
        // Leaves 8 units free on each side of the label.
        if (shell::estimated_text_width(text, engine::Font::label) <= picture_size().w - 16) {
            c.text(x, y - 10, text, s);
            return;
        }
        auto [en, de] = bilingual(text);
        c.text(x, y - 20, en + "/", s);
        c.text(x, y - 1, de, s);
    };
    switch (role_) {
    case Role::practice:
        if (!icon()) label("Practice/\u00dcben", engine::ink);
        break;
    case Role::answer:
        label("Answer/Antwort", engine::paper);
        break;
    case Role::check:
        label("Check/Pr\u00fcfen", engine::paper);
        break;
    case Role::next:
        label(r.phase == Round::Phase::summary ? "New round/Neue Runde" : "Next/Weiter", engine::ink);
        break;
    case Role::level:
        label("Level/Stufe " + std::to_string(r.level), engine::ink);
        break;
    case Role::share:
        label("Share set/Teilen", engine::ink);
        break;
    case Role::choice1:
    case Role::choice2:
    case Role::choice3: {
        int i = static_cast<int>(role_) - static_cast<int>(Role::choice1);
        // The key's index, 0 to 2, must have an entry in the task's choices; step shows these keys
        // only for choice tasks.
        auto [en, de] = bilingual(r.task.choices[static_cast<std::size_t>(i)]);
        auto lines_en = shell::wrap_to_width(en, engine::Font::label, picture_size().w - 24);
        auto lines_de = shell::wrap_to_width(de, engine::Font::label, picture_size().w - 24);
        double n = static_cast<double>(lines_en.size() + lines_de.size());
        // Centres the block of both languages on y: two English lines and one German make n = 3,
        // so the text starts one and a half line heights above the middle.
        double ty = y - n * shell::working_line / 2;
        for (auto& l : lines_en) {
            c.text(x, ty, l, {engine::ink, engine::Font::label, engine::Align::centre});
            ty += shell::working_line;
        }
        for (auto& l : lines_de) {
            c.text(x, ty, l, {engine::soft_ink, engine::Font::label, engine::Align::centre});
            ty += shell::working_line;
        }
        break;
    }
    }
}

} // namespace practice
