// Steps of the practice suites: a key tapped by its kind, a wrong answer of the task's own kind, and the card's
// texts read with their no-break spaces as spaces.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "harness.h"
#include "practice/round.h"

namespace test {

// Taps the first shown element of that kind; the test stops if there is none or it is hidden.
inline void tap_kind(Harness& h, const std::string& kind) {
    auto* e = h.find(kind);
    ASSERT_NE(e, nullptr) << kind;
    ASSERT_TRUE(e->visible) << kind;
    h.tap(e->x, e->y);
    h.frame();
}

// A wrong answer of the task's own kind: a number no task asks, a choice beside the right one, or Check on a screen
// left as the task put it.
inline void answer_wrong(Harness& h) {
    auto& r = practice::round(h.world);
    if (r.task.answer == practice::Answer::number) {
        h.answer("1e9");
        tap_kind(h, "answerbutton");
    } else if (r.task.answer == practice::Answer::choice) {
        tap_kind(h, "choice" + std::to_string((r.task.right + 1) % 3 + 1));
    } else {
        tap_kind(h, "checkbutton");
    }
}

// s with the no-break spaces the card keeps names and their values together with read as spaces.
inline std::string plain(std::string s) {
    const std::string no_break = "\u00a0";
    for (std::size_t at; (at = s.find(no_break)) != std::string::npos;) s.replace(at, no_break.size(), " ");
    return s;
}

// Whether a text drawn in the last frame holds s (the card wraps its lines).
inline bool drew_within(const Harness& h, const std::string& s) {
    for (auto& t : h.texts())
        if (plain(t).find(s) != std::string::npos) return true;
    return false;
}

} // namespace test
