// The soak: a seeded random stream of a learner's input on one screen, run through the driver with the invariants
// of every tool checked after every frame; a failure is shrunk to the shortest driver script that still shows it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/canvas.h"
#include "engine/scripted_dialogs.h"
#include "engine/world.h"
#include "support/readers.h"

namespace driver {
class Runner;
}

namespace soak {

// The twelve screens of the program.
extern const std::array<const char*, 12> twelve_screens;

// One element as its fields show it after a frame.
struct ElementView {
    const engine::Element* element = nullptr;
    support::Fields fields;
    // The numeric field of that name; nullptr when the element has none.
    const double* number(std::string_view name) const { return fields.number(name); }
};

// What the checks read after a frame: the screen, every global by name, every element's fields and the draw list.
struct Snapshot {
    std::string screen;
    support::Globals globals;
    std::vector<ElementView> elements;
    const engine::Canvas* canvas = nullptr;

    // A scalar global, or entry i of a table; nullptr when there is none.
    const double* global(std::string_view name, std::size_t i = 0) const { return globals.global(name, i); }
    const std::vector<double>* table(std::string_view name) const { return globals.table(name); }
    void take(engine::World& w);

private:
    std::size_t used_ = 0;
};

// What happened in the frame just run.
struct FrameInfo {
    bool released = false; // the pointer went up, or a modal dialog ended the press
};

struct Failure {
    std::string check;   // short name of the broken invariant
    std::string message; // what was seen
    long long frame = 0; // frame count of the world when it was seen
};

// A further check for one run; returns a message when it is broken.
using ExtraCheck = std::function<std::optional<std::string>(const Snapshot&)>;

// The invariants every screen keeps, checked after every frame.
class Checker {
public:
    explicit Checker(ExtraCheck extra = {}) : extra_(std::move(extra)) {}
    std::optional<Failure> check(engine::World& w, const FrameInfo& info);

private:
    std::optional<std::string> everywhere(const FrameInfo& info, std::string& check);
    std::optional<std::string> circuit(std::string& check);
    std::optional<std::string> logic(const FrameInfo& info, std::string& check);
    std::optional<std::string> dividers(std::string& check);
    std::optional<std::string> tool_globals(std::string& check);

    ExtraCheck extra_;
    Snapshot snap_;
    std::string last_screen_;
    bool fresh_screen_ = true; // the screen was built at the end of this frame
    // Logic element positions at the end of the previous frame, by slot: a move shows in the slot tables one
    // frame late.
    std::map<int, std::pair<double, double>> previous_slot_positions_;
};

// Run after every frame, after the checks (drawing the frame, say); a failure it returns ends the run.
using AfterFrame = std::function<std::optional<Failure>(engine::World&)>;

// A driver Runner whose every frame is followed by the checks.
class CheckedRunner {
public:
    explicit CheckedRunner(ExtraCheck extra = {}, AfterFrame after = {});
    ~CheckedRunner();

    // Runs one script line; false once an invariant is broken (see failure()).
    bool run(const std::string& line);
    const std::optional<Failure>& failure() const { return failure_; }
    engine::World& world();
    engine::ScriptedDialogs& dialogs();
    long long frames() const { return frames_; }
    // Frames run while the given screen was shown.
    long long frames_on(const std::string& screen) const;

private:
    bool frame_command(const std::string& line, bool released);

    std::unique_ptr<std::ostream> null_;
    std::unique_ptr<std::ostringstream> err_;
    std::unique_ptr<driver::Runner> runner_;
    Checker checker_;
    AfterFrame after_;
    std::optional<Failure> failure_;
    long long frames_ = 0;
    std::map<std::string, long long> frames_on_;
};

// Replays a script on a fresh runner and returns its first failure.
std::optional<Failure> replay(const std::vector<std::string>& lines, const ExtraCheck& extra = {});

// Delta debugging over lines: the smallest list found within the time budget for which fails() still holds.
std::vector<std::string> shrink(std::vector<std::string> lines,
                                const std::function<bool(const std::vector<std::string>&)>& fails, double seconds);

struct Options {
    std::string screen;
    std::uint64_t seed = 1;
    long long frames = 20000; // frames to run on the screen under test
    double shrink_seconds = 120;
    ExtraCheck extra;
    AfterFrame after_frame;
    // Before each gesture, with the stream's generator: lines to run first (a window resize as a comment with the
    // frames it takes, say). A failure after_frame finds is not shrunk: a replay has no after_frame.
    std::function<std::vector<std::string>(std::mt19937_64&)> interlude;
};

struct Report {
    std::string screen;
    std::uint64_t seed = 0;
    long long frames_on_screen = 0, frames_total = 0, events = 0, entries = 0;
    long long prompts = 0, messages = 0; // modal dialogs the stream opened and answered
    double seconds = 0;
    std::optional<Failure> failure;
    std::vector<std::string> script; // the shrunk script of the failure
};

// Runs the soak of one screen.
Report run(const Options& options);

// The report as text: the figures, and on a failure the seed, the broken invariant and the script.
std::string describe(const Report& r);

} // namespace soak
