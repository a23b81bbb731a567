// A World on the real screens, headless, with scripted dialogs and a scripted pointer: the driver's world, and the
// one test world of the tests, the soak and the benchmarks.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/pictures.h"
#include "engine/scripted_dialogs.h"
#include "engine/world.h"

namespace driver {

class HeadlessWorld {
public:
    // Starts on `start`, on the screens (and tools) the program hands over.
    HeadlessWorld(const std::string& start, engine::Screens screens);
    HeadlessWorld(const HeadlessWorld&) = delete;
    HeadlessWorld& operator=(const HeadlessWorld&) = delete;

    // The pointer verbs; each runs the frames the driver's command of the same name runs.
    void press(double x, double y);
    void move(double x, double y);
    void release();
    void click(double x, double y);
    void tap(double x, double y);
    void drag(double x1, double y1, double x2, double y2, long long steps = 8);
    void frames(long long n);
    void wheel(int steps);
    void back();

    // Queued answers for the next modal prompt.
    void answer(const std::string& text) { dialogs.answers.push_back(text); }
    void cancel() { dialogs.answers.push_back(std::nullopt); }

    // One frame: the asynchronous answers due are handed over, the frame runs, then after_frame.
    void frame();
    std::function<void()> after_frame;

    engine::Element* find(const std::string& kind, int n = 1) const { return world.find(kind, n); }

    // The prompts asked so far, as (caption, default) pairs, and the messages shown.
    std::vector<std::pair<std::string, std::string>> prompts() const;
    std::vector<std::string> messages() const;
    // The texts drawn in the last frame.
    std::vector<std::string> texts() const;
    bool drew_text(const std::string& t) const;

    engine::Screens screens;
    engine::PictureCatalog pictures;
    engine::ScriptedDialogs dialogs;
    engine::World world;
};

} // namespace driver
