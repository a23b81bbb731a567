// Runs driver scripts on the real engine and elements, headless, and prints the state.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>

#include "driver/headless_world.h"
#include "driver/output.h"
#include "driver/script.h"
#include "engine/world.h"
#include "host/host.h"

namespace driver {

// Renders the current frame to a PNG; false with a message when it cannot.
using ShotFn = std::function<bool(engine::World&, const std::string& file, std::string& error)>;

class Runner {
public:
    // Runs on the screens (and tools) the program hands over, writing to out and err.
    Runner(Output& out, Output& err, engine::Screens screens, ShotFn shot = {});
    // The same onto streams, as they are written.
    Runner(std::ostream& out, std::ostream& err, engine::Screens screens, ShotFn shot = {});

    // Runs every command; returns 0, or 2 when any line was bad.
    int run(const Script& script);
    int run(std::string_view text) { return run(parse_script(text)); }

    engine::World& world() { return tw_.world; }
    // The magnified view the script left.
    const host::ZoomView& zoom() const { return host_.zoom().view(); }
    void dump();
    // Called after every frame of a script, once the frame's dialogs are noted.
    void after_each_frame(std::function<void()> f) { after_frame_ = std::move(f); }

private:
    bool resolve(const Point& p, double& x, double& y, std::string& error);
    void fail(int line, const std::string& message);
    void note_dialogs();
    void pinch(const Command& c);

    Output own_out_, own_err_; // where the streams' text goes through
    Output& out_;
    Output& err_;
    ShotFn shot_;
    HeadlessWorld tw_;
    // Fingers and the magnified view go the program's way, through a host with nothing to draw on.
    class NoDisplay : public host::Backend {
    public:
        bool draw(const host::DrawList&) override { return false; }
        engine::TextMetrics& metrics() override { return metrics_; }
        void wait(host::Host& h, bool) override { h.cancel_modal(); }
        void panels_changed(bool, bool, bool) override {}
        bool open_url(const std::string&) override { return false; }

    private:
        struct Metrics : engine::TextMetrics {
            double text_width(const std::string&, engine::Font) override { return 0; }
            double line_height(engine::Font) override { return 0; }
        } metrics_;
    } no_display_;
    host::Host host_{no_display_};
    std::function<void()> after_frame_;
    std::size_t dialogs_seen_ = 0, dialogs_noted_ = 0;
    bool failed_ = false;
};

struct Result {
    std::string out, err;
    int code = 0;
};

// Runs a script on a fresh world of the screens without screenshots.
Result run_script(std::string_view text, engine::Screens screens);

// Texts as the dump prints them: in double quotes, with '"' and '\' escaped.
std::string dump_text(const std::string& s);

} // namespace driver
