/*
 * Runs a parsed script against a headless world and writes the outcome as text: dumps and notes to
 * one output, errors to the other. run() takes the commands in order, turns references to elements
 * or buttons into coordinates with resolve(), and passes each command to the world, the host, the
 * dialogs or the history. A hook set in the constructor reports, after each frame, the dialogs
 * that found no answer queued. A failing command is recorded by fail() and the next one still
 * runs; the return value tells whether there was a failure.
 */
#include "driver/runner.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "driver/readers.h"
#include "engine/house.h"
#include "engine/number_text.h"
#include "history/history.h"
#include "practice/mode.h"
#include "share/tools.h"
#include "shell/value_text.h"

namespace driver {

namespace {

using engine::shortest;

// The box a text is drawn in, for scripts that check overlaps: its widest line by the font's advance widths, one
// line skip of DejaVu (1.164 of its size) a line, from the point it is drawn at by its alignment.
std::string drawn_box(const engine::DrawOp& op) {
    // lines counts the line breaks, since the break on the last line skips the loop's increment;
    // hence lines + 1 below. On that last line nl is npos and substr takes the rest. A text with
    // one break has two lines, an empty text one.
    double w = 0;
    int lines = 0;
    for (std::size_t start = 0;; ++lines) {
        auto nl = op.name.find('\n', start);
        w = std::max(w, shell::estimated_text_width(std::string_view(op.name).substr(start, nl - start), op.font));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    double h = (lines + 1) * std::round(1.164 * engine::font_px(op.font));
    // A centred text 100 wide drawn at x = 640 gets left = 590, a right-aligned one 540. y1 is
    // taken as the top of the box.
    double left = op.align == engine::Align::left     ? op.x1
                  : op.align == engine::Align::centre ? op.x1 - w / 2
                                                      : op.x1 - w;
    auto r = [](double v) { return std::round(v * 10) / 10; };
    return "box=" + shortest(r(left)) + "," + shortest(r(op.y1)) + "," + shortest(r(w)) + "," + shortest(r(h));
}

std::string hex(engine::Colour c) {
    static const char* digits = "0123456789abcdef";
    std::string s = "#";
    // Two digits a channel, the high half first: 26 gives digits[1] and digits[10], so 1a. Alpha
    // is not included; dump writes it separately for rectangles.
    for (auto v : {c.r, c.g, c.b}) {
        s += digits[v >> 4];
        s += digits[v & 15];
    }
    return s;
}

} // namespace

// Keeps a text on one line of the dump: quotes and backslashes get a backslash before them, and a
// line break becomes a backslash and an n. Other bytes, those of UTF-8 letters among them, go
// through unchanged.
std::string dump_text(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

Runner::Runner(Output& out, Output& err, engine::Screens screens, ShotFn shot)
    : out_(out), err_(err), shot_(std::move(shot)), tw_("menu", std::move(screens)) {
    host_.show(tw_.world);
    // The hook holds this, so a Runner must stay where it was built. Dialogs are noted first, so
    // after_frame_ finds the notes already written.
    tw_.after_frame = [this] {
        note_dialogs();
        if (after_frame_) after_frame_();
    };
}

void Runner::fail(int line, const std::string& message) {
    err_ << "error " << line << ": " << message << '\n';
    failed_ = true;
}

// A modal dialog that found nothing queued is said at once, so the script's author sees where it happened.
void Runner::note_dialogs() {
    using R = engine::ScriptedDialogs::Record;
    // This position is separate from dialogs_seen_, so noting a dialog does not take it out of the
    // next dump. Stopping at a pending record leaves the position on it, and the records behind it
    // wait too.
    for (; dialogs_noted_ < tw_.dialogs.log.size(); ++dialogs_noted_) {
        auto& r = tw_.dialogs.log[dialogs_noted_];
        if (r.pending) break; // said once its answer is handed over
        if (r.queued) continue;
        if (r.type == R::Type::prompt || r.type == R::Type::async_prompt)
            out_ << "note prompt " << dump_text(r.caption) << " had no answer queued: cancel\n";
        if (r.type == R::Type::message) out_ << "note message " << dump_text(r.caption) << " had no ok queued\n";
    }
}

// Handles a plain point, an element plus an offset, and a button of an element plus an offset. An
// element at (160, 448) with the offset (10, 0) gives (170, 448). On failure it returns false with
// the reason in error and leaves x and y alone.
bool Runner::resolve(const Point& p, double& x, double& y, std::string& error) {
    if (!p.ref) {
        x = p.x;
        y = p.y;
        return true;
    }
    engine::Element* e = tw_.world.find(p.kind, p.nth);
    if (!e) {
        error = "no element @" + p.kind + (p.nth > 1 ? "#" + std::to_string(p.nth) : "") + " on screen " +
                tw_.world.screen();
        return false;
    }
    if (p.button.empty()) {
        x = e->x + p.x;
        y = e->y + p.y;
        return true;
    }
    // a button the element draws, by the start of the name a screen reader hears, in any case
    auto lower = [](std::string s) {
        for (auto& c : s)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return s;
    };
    // The first stop, in the element's own order, whose name starts with the given text wins.
    // Where several names share a beginning, the script has to give more of it.
    std::vector<engine::FocusStop> stops;
    e->focus_stops(stops);
    for (auto& s : stops)
        if (lower(s.name).rfind(lower(p.button), 0) == 0) {
            x = s.x + p.x;
            y = s.y + p.y;
            return true;
        }
    error = "no button " + p.button + " on @" + p.kind;
    return false;
}

int Runner::run(const Script& script) {
    for (auto& e : script.errors) fail(e.line, e.message);
    // Parse errors are reported first; the good commands still run, in order.
    using T = Command::Type;
    for (auto& c : script.commands) {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        std::string error;
        bool needs1 =
            c.type == T::press || c.type == T::move || c.type == T::click || c.type == T::tap || c.type == T::drag;
        // A reference is resolved just before its command, so it sees the elements as the earlier
        // commands left them. If that fails, the command is skipped and not run at (0, 0).
        if (needs1 && !resolve(c.p1, x1, y1, error)) {
            fail(c.line, error);
            continue;
        }
        if (c.type == T::drag && !resolve(c.p2, x2, y2, error)) {
            fail(c.line, error);
            continue;
        }
        try {
            switch (c.type) {
            case T::press:
                tw_.press(x1, y1);
                break;
            case T::move:
                tw_.move(x1, y1);
                break;
            case T::release:
                tw_.release();
                break;
            case T::click:
                tw_.click(x1, y1);
                break;
            case T::tap:
                tw_.tap(x1, y1);
                break;
            case T::drag:
                tw_.drag(x1, y1, x2, y2, c.n);
                break;
            case T::frames:
            case T::hold:
                tw_.frames(c.n);
                break;
            case T::wheel:
                tw_.wheel(static_cast<int>(c.n));
                break;
            case T::key_back:
                tw_.back();
                break;
            // The key, undo, redo, paste and link commands use no pointer verb, so each runs a
            // frame itself, and the next command meets the world after that frame.
            case T::key_focus:
                tw_.world.input().key(static_cast<engine::Key>(c.n));
                tw_.frames(1);
                break;
            case T::key_undo:
            case T::key_redo:
                history::request(tw_.world, c.type == T::key_undo ? history::Request::undo : history::Request::redo);
                tw_.frames(1);
                break;
            case T::key_paste:
                history::paste_link(tw_.world, tw_.dialogs.clipboard);
                tw_.frames(1);
                break;
            case T::open_link:
                history::open_later(tw_.world, c.text);
                tw_.frames(1);
                break;
            case T::share:
                if (!share::offer(tw_.world)) fail(c.line, "nothing to share on screen " + tw_.world.screen());
                break;
            // A modal dialog takes what is queued when it opens, so its answer has to stand in the
            // script before the command that opens it. nullopt stands for cancel.
            case T::answer:
                tw_.dialogs.answers.push_back(c.text);
                break;
            case T::cancel:
                tw_.dialogs.answers.push_back(std::nullopt);
                break;
            case T::ok:
                ++tw_.dialogs.oks;
                break;
            case T::async_answer:
                tw_.dialogs.async_answers.push_back(c.text);
                break;
            case T::async_cancel:
                tw_.dialogs.async_answers.push_back(std::nullopt);
                break;
            case T::dump:
                dump();
                break;
            // The point is used as written: neither zoom nor pinch goes through resolve().
            case T::zoom:
                host_.zoom_at(c.amount, c.p1.x, c.p1.y);
                tw_.frames(1);
                break;
            case T::pinch:
                pinch(c);
                break;
            case T::goto_screen:
                if (!tw_.screens.find(c.text))
                    fail(c.line, "unknown screen '" + c.text + "'");
                else
                    tw_.world.goto_screen(c.text);
                break;
            case T::shot:
                if (!shot_)
                    fail(c.line, "shot is not available here");
                else if (!shot_(tw_.world, c.text, error))
                    fail(c.line, error);
                break;
            }
        } catch (const std::exception& ex) {
            // An exception ends only its own command; the loop goes on with the next.
            fail(c.line, ex.what());
        }
    }
    out_.flush();
    return failed_ ? 2 : 0;
}

// Writes the state in a fixed order: screen and view, globals, task and verdicts, elements,
// drawing operations, dialogs. Each dialog is listed once, because dialogs_seen_ moves on and a
// second dump starts behind the last one listed. This holds for a pending prompt too, so its later
// answer does not show up in a dump.
void Runner::dump() {
    auto& o = out_;
    auto& v = tw_.world.view();
    o << "screen " << tw_.world.screen() << '\n';
    o << "frame " << tw_.world.frame_count() << '\n';
    o << "view " << shortest(v.x) << ' ' << shortest(v.y) << ' ' << shortest(v.w) << ' ' << shortest(v.h) << '\n';
    if (auto& z = host_.zoom().view(); z.z != 1)
        o << "zoom " << shortest(z.z) << ' ' << shortest(z.x) << ' ' << shortest(z.y) << '\n';
    Globals globals(tw_.world);
    for (auto& g : globals.all())
        if (!g.table) o << "global " << g.name << ' ' << shortest(g.values[0]) << '\n';
    for (auto& g : globals.all())
        if (g.table) {
            o << "global " << g.name;
            for (double value : g.values) o << ' ' << shortest(value);
            o << '\n';
        }
    if (auto task = practice::task_line(tw_.world); !task.empty()) o << "task " << dump_text(task) << '\n';
    for (auto& [right, text] : practice::take_verdicts(tw_.world))
        o << "verdict " << (right ? "right " : "wrong ") << dump_text(text) << '\n';
    Fields fields;
    for (auto& e : tw_.world.elements()) {
        if (e->removed()) continue;
        // Hidden elements are listed as well, with visible=0. The dash for an empty picture name
        // keeps the value from being blank.
        o << "element " << e->kind() << ' ' << shortest(e->x) << ' ' << shortest(e->y)
          << " visible=" << (e->visible ? 1 : 0) << " picture=" << (e->picture().empty() ? "-" : e->picture());
        fields.read(*e);
        for (auto& f : fields.all()) {
            o << ' ' << f.name << '=';
            if (f.text)
                o << dump_text(*f.text);
            else
                o << shortest(f.number);
        }
        o << '\n';
    }
    using Op = engine::DrawOp::Type;
    for (auto& op : tw_.world.canvas().ops()) {
        switch (op.type) {
        case Op::sprite:
            o << "sprite " << op.name << ' ' << shortest(op.x1) << ' ' << shortest(op.y1)
              << " alpha=" << shortest(op.alpha) << " angle=" << shortest(op.angle) << '\n';
            break;
        case Op::text:
            o << "text " << shortest(op.x1) << ' ' << shortest(op.y1) << ' ' << engine::font_name(op.font) << ' '
              << engine::align_name(op.align) << ' ' << hex(op.colour) << ' ' << dump_text(op.name) << ' '
              << drawn_box(op) << '\n';
            break;
        case Op::line:
            o << "line " << shortest(op.x1) << ' ' << shortest(op.y1) << ' ' << shortest(op.x2) << ' '
              << shortest(op.y2) << ' ' << shortest(op.width) << ' ' << hex(op.colour) << '\n';
            break;
        case Op::point:
            o << "point " << shortest(op.x1) << ' ' << shortest(op.y1) << ' ' << hex(op.colour) << '\n';
            break;
        case Op::rect:
            o << "rect " << shortest(op.x1) << ' ' << shortest(op.y1) << ' ' << shortest(op.x2) << ' '
              << shortest(op.y2) << ' ' << hex(op.colour) << " alpha=" << shortest(op.alpha) << '\n';
            break;
        }
    }
    using R = engine::ScriptedDialogs::Record;
    for (; dialogs_seen_ < tw_.dialogs.log.size(); ++dialogs_seen_) {
        auto& r = tw_.dialogs.log[dialogs_seen_];
        switch (r.type) {
        case R::Type::prompt:
        case R::Type::async_prompt:
            o << "prompt " << dump_text(r.caption) << ' ' << dump_text(r.default_text) << " -> "
              << (r.pending  ? std::string("pending")
                  : r.answer ? dump_text(*r.answer)
                             : std::string("cancel"))
              << '\n';
            break;
        case R::Type::message:
            o << "message " << dump_text(r.caption) << '\n';
            break;
        case R::Type::browser:
            o << "browser " << dump_text(r.caption) << '\n';
            break;
        case R::Type::link:
            o << "link " << dump_text(r.caption) << '\n';
            break;
        }
    }
}

// Two fingers land together, spread or close in steps of a frame each, and lift: through the host, as the
// program takes them.
void Runner::pinch(const Command& c) {
    // The fingers lie on one horizontal line centred on p1: amount is their distance at the start,
    // p2.x the distance at the end and n the number of steps. From 100 to 200 around x = 640 in 4
    // steps, they land at 590 and 690, stand at 577.5 and 702.5 after the first step and end at
    // 540 and 740.
    double x = c.p1.x, y = c.p1.y;
    auto at = [&](double d, double& ax, double& bx) {
        ax = x - d / 2;
        bx = x + d / 2;
    };
    double ax = 0, bx = 0;
    at(c.amount, ax, bx);
    host_.touch_down(1, ax, y, ax, y);
    host_.touch_down(2, bx, y, bx, y);
    tw_.frames(1);
    // With n = 0 the loop is skipped, so nothing is divided by zero and the fingers lift where
    // they landed.
    for (long long i = 1; i <= c.n; ++i) {
        double t = static_cast<double>(i) / static_cast<double>(c.n);
        at(c.amount + (c.p2.x - c.amount) * t, ax, bx);
        host_.touch_move(1, ax, y, ax, y);
        host_.touch_move(2, bx, y, bx, y);
        tw_.frames(1);
    }
    host_.touch_up(1, ax, y, ax, y);
    host_.touch_up(2, bx, y, bx, y);
    tw_.frames(1);
}

Result run_script(std::string_view text, engine::Screens screens) {
    // Neither output has a sink, so both keep their text for str(). They are declared outside the
    // runner's block because they are read after the runner is gone.
    Output out, err;
    Result r;
    {
        Runner runner(out, err, std::move(screens));
        r.code = runner.run(text);
    }
    r.out = out.str();
    r.err = err.str();
    return r;
}

} // namespace driver
