// A driver Runner whose every frame is followed by the checks.
#include <sstream>

#include "app/all_screens.h"
#include "driver/runner.h"
#include "driver/script.h"
#include "soak/soak.h"

namespace soak {

// Feeds script lines one at a time to a driver Runner and has the Checker examine the world after
// each frame command. run() parses a line and picks its path: waits are split into single frames,
// dialog answers go straight to the driver, and pointer and key lines pass through
// frame_command(), which counts the frame and checks it. The first failure is kept in failure_,
// and every later run() then returns false without touching the world. Normal driver output goes
// to a stream without a buffer and is dropped, while errors are collected in err_.
CheckedRunner::CheckedRunner(ExtraCheck extra, AfterFrame after)
    : null_(std::make_unique<std::ostream>(nullptr)), err_(std::make_unique<std::ostringstream>()),
      runner_(std::make_unique<driver::Runner>(*null_, *err_, app::all_screens())), checker_(std::move(extra)), after_(std::move(after)) {}

CheckedRunner::~CheckedRunner() = default;

engine::World& CheckedRunner::world() { return runner_->world(); }

engine::ScriptedDialogs& CheckedRunner::dialogs() { return static_cast<engine::ScriptedDialogs&>(world().dialogs()); }

long long CheckedRunner::frames_on(const std::string& screen) const {
    auto it = frames_on_.find(screen);
    return it == frames_on_.end() ? 0 : it->second;
}

bool CheckedRunner::run(const std::string& line) {
    if (failure_) return false;
    auto script = driver::parse_script(line);
    if (!script.errors.empty()) {
        failure_ = Failure{"script", "the line '" + line + "' does not parse: " + script.errors[0].message, 0};
        return false;
    }
    // A line without commands succeeds and runs no frame.
    if (script.commands.empty()) return true;
    using T = driver::Command::Type;
    auto& c = script.commands.front();
    switch (c.type) {
    case T::frames:
    case T::hold:
        // Split so that no frame goes unchecked: "frames 3" becomes three runs of "frames 1",
        // stopping at the first that fails.
        for (long long i = 0; i < c.n; ++i)
            if (!frame_command("frames 1", false)) return false;
        return true;
    case T::answer:
    case T::cancel:
    case T::ok:
    case T::async_answer:
    case T::async_cancel:
        // Answers bypass frame_command(), so they are neither counted as a frame nor checked.
        runner_->run(script);
        return true;
    case T::release:
        // Read before the line runs; a release with the pointer already up does not count as one.
        return frame_command(line, world().input().held());
    case T::click:
    case T::press:
        // one pointer: the backend never sees a second press before the release
        if (world().input().held()) {
            failure_ = Failure{"unrealistic", "a press while the pointer is down: '" + line + "'", 0};
            return false;
        }
        return frame_command(line, c.type == T::click);
    case T::move:
    case T::wheel:
    case T::key_back:
    case T::key_focus:
        return frame_command(line, false);
    default:
        failure_ = Failure{"script", "the soak runs no '" + line + "'", 0};
        return false;
    }
}

bool CheckedRunner::frame_command(const std::string& line, bool released) {
    std::size_t dialogs_before = dialogs().log.size();
    // Copied before the run, so a click that leads from the menu to another screen counts for the
    // menu.
    std::string screen = world().screen();
    runner_->run(line);
    ++frames_;
    ++frames_on_[screen];
    if (!err_->str().empty()) {
        failure_ = Failure{"driver", err_->str(), world().frame_count()};
        return false;
    }
    using R = engine::ScriptedDialogs::Record;
    bool dialog = false;
    // Only records added by this command count; an earlier dialog must not pass for a release now.
    for (std::size_t i = dialogs_before; i < dialogs().log.size(); ++i)
        dialog = dialog || dialogs().log[i].type == R::Type::prompt || dialogs().log[i].type == R::Type::message;
    if (auto f = checker_.check(world(), FrameInfo{released || dialog})) {
        failure_ = f;
        return false;
    }
    // Reached only when the checks pass, so a broken invariant is reported ahead of a failure from
    // after_.
    if (after_)
        if (auto f = after_(world())) {
            failure_ = f;
            return false;
        }
    return true;
}

// Stops at the first failing line; nullopt means every line ran and passed.
std::optional<Failure> replay(const std::vector<std::string>& lines, const ExtraCheck& extra) {
    CheckedRunner s(extra);
    for (auto& l : lines)
        if (!s.run(l)) return s.failure();
    return std::nullopt;
}

} // namespace soak
