// Runs driver scripts on the real engine and elements, headless, and prints the state.
#pragma once

#include <functional>
#include <ostream>
#include <string>

#include "driver/headless_world.h"
#include "driver/script.h"
#include "engine/world.h"

namespace driver {

// Renders the current frame to a PNG; false with a message when it cannot.
using ShotFn = std::function<bool(engine::World&, const std::string& file, std::string& error)>;

class Runner {
public:
    Runner(std::ostream& out, std::ostream& err, ShotFn shot = {});

    // Runs every command; returns 0, or 2 when any line was bad.
    int run(const Script& script);
    int run(std::string_view text) { return run(parse_script(text)); }

    engine::World& world() { return tw_.world; }
    void dump();
    // Called after every frame of a script, once the frame's dialogs are noted.
    void after_each_frame(std::function<void()> f) { after_frame_ = std::move(f); }

private:
    bool resolve(const Point& p, double& x, double& y, std::string& error);
    void fail(int line, const std::string& message);
    void note_dialogs();

    std::ostream& out_;
    std::ostream& err_;
    ShotFn shot_;
    HeadlessWorld tw_;
    std::function<void()> after_frame_;
    std::size_t dialogs_seen_ = 0, dialogs_noted_ = 0;
    bool failed_ = false;
};

struct Result {
    std::string out, err;
    int code = 0;
};

// Runs a script on a fresh world without screenshots.
Result run_script(std::string_view text);

// Texts as the dump prints them: in double quotes, with '"' and '\' escaped.
std::string dump_text(const std::string& s);

} // namespace driver
