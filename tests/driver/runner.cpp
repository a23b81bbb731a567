/*
 * Plays a script against a world of screens and reports what happened as text. Commands become
 * pointer, wheel and key input followed by frames, while answers to dialogs are only queued and
 * must stand before the command that opens the dialog. Frames hand over waiting answers, step the
 * world and then note dialogs that found nothing queued. The dialog log is read through two
 * separate cursors, one for those notes and one for dumps. Notes and dumps go to one stream and
 * errors to the other; an error marks the run as failed but does not stop it.
 */
#include "runner.h"

#include <sstream>

#include "app/all_screens.h"
#include "engine/number_text.h"

#ifndef EE_PICTURE_DIR
#error "EE_PICTURE_DIR must name the pictures folder"
#endif

namespace driver {

namespace {

using engine::shortest;

// Takes the high four bits and then the low four of each channel, so 0xb3, 0x5c, 0x00 gives
// "#b35c00". The digit table has 16 entries, so a channel must not exceed 255.
std::string hex(engine::Colour c) {
    static const char* digits = "0123456789abcdef";
    std::string s = "#";
    for (auto v : {c.r, c.g, c.b}) {
        s += digits[v >> 4];
        s += digits[v & 15];
    }
    return s;
}

// Scalars and tables collect in separate streams because the states are dumped one after another;
// joining the two at the end puts the scalars of all states before the first table.
class Globals : public engine::GlobalWriter {
public:
    std::ostringstream scalars, tables;
    void scalar(const std::string& name, double v) override {
        scalars << "global " << name << ' ' << shortest(v) << '\n';
    }
    void table(const std::string& name, const double* v, std::size_t n) override {
        tables << "global " << name;
        for (std::size_t i = 0; i < n; ++i) tables << ' ' << shortest(v[i]);
        tables << '\n';
    }
};

// Each field brings its own leading space, so the collected text can be appended straight to an
// element line, and an element without fields adds nothing.
class Fields : public engine::FieldWriter {
public:
    std::ostringstream line;
    void number(const std::string& name, double v) override { line << ' ' << name << '=' << shortest(v); }
    void text(const std::string& name, const std::string& v) override { line << ' ' << name << '=' << dump_text(v); }
};

} // namespace

// Keeps any text on one dump line and its end recognisable: quotes and backslashes get a
// backslash, a line break becomes the two characters \n. So a"b followed by a line break comes out
// as "a\"b\n", outer quotes included. Without this a caption could break the one-record-per-line
// form.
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

// world_ is built from screens_, pictures_ and dialogs_, so the class has to declare those three
// before it: members are initialised in declaration order, whatever this list says.
Runner::Runner(std::ostream& out, std::ostream& err, ShotFn shot)
    : out_(out), err_(err), shot_(std::move(shot)), screens_(app::all_screens()), pictures_(EE_PICTURE_DIR),
      world_(screens_, pictures_, dialogs_) {
    world_.goto_screen("menu");
}

// The failed mark is never taken back, so one error decides the result of run() however many
// commands succeed after it.
void Runner::fail(int line, const std::string& message) {
    err_ << "error " << line << ": " << message << '\n';
    failed_ = true;
}

// The order matters: answers are delivered before the world steps, and the log is looked at last,
// so a dialog opened in this frame is noted before the next command runs.
void Runner::frame() {
    dialogs_.deliver(world_);
    world_.frame();
    note_dialogs();
}

// A modal dialog that found nothing queued is said at once, so the script's author sees where it happened.
void Runner::note_dialogs() {
    using R = engine::ScriptedDialogs::Record;
    // The cursor outlives the call, so a record already passed is not noted twice. Stopping at a
    // pending record, rather than skipping it, keeps it for a later frame; records behind it wait
    // too, which keeps the notes in log order.
    for (; dialogs_noted_ < dialogs_.log.size(); ++dialogs_noted_) {
        auto& r = dialogs_.log[dialogs_noted_];
        if (r.pending) break; // said once its answer is handed over
        if (r.queued) continue;
        if (r.type == R::Type::prompt || r.type == R::Type::async_prompt)
            out_ << "note prompt " << dump_text(r.caption) << " had no answer queued: cancel\n";
        if (r.type == R::Type::message) out_ << "note message " << dump_text(r.caption) << " had no ok queued\n";
    }
}

// For a reference, the point's numbers are an offset from the element: @menu_facebook+10-10 means
// its x plus 10 and its y minus 10. Otherwise they are the position itself. On failure x and y
// stay untouched and error holds the reason, with the #number shown only from the second element
// on.
bool Runner::resolve(const Point& p, double& x, double& y, std::string& error) {
    if (!p.ref) {
        x = p.x;
        y = p.y;
        return true;
    }
    engine::Element* e = world_.find(p.kind, p.nth);
    if (!e) {
        error =
            "no element @" + p.kind + (p.nth > 1 ? "#" + std::to_string(p.nth) : "") + " on screen " + world_.screen();
        return false;
    }
    x = e->x + p.x;
    y = e->y + p.y;
    return true;
}

int Runner::run(const Script& script) {
    for (auto& e : script.errors) fail(e.line, e.message);
    // Parse errors are reported first; the good commands still run, in order.
    using T = Command::Type;
    auto& in = world_.input();
    for (auto& c : script.commands) {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        std::string error;
        // The other commands carry no point to look up; release, for one, acts wherever the
        // pointer was last moved.
        bool needs1 =
            c.type == T::press || c.type == T::move || c.type == T::click || c.type == T::tap || c.type == T::drag;
        // Points are looked up when the command's turn comes, so they follow what earlier commands
        // did to the screen. A failure skips the command before any input is sent, so no press is
        // left half done.
        if (needs1 && !resolve(c.p1, x1, y1, error)) {
            fail(c.line, error);
            continue;
        }
        // Both ends of a drag are fixed before the press. If the target element moves during the
        // drag, the pointer still goes to where it stood at the start.
        if (c.type == T::drag && !resolve(c.p2, x2, y2, error)) {
            fail(c.line, error);
            continue;
        }
        try {
            switch (c.type) {
            case T::press:
                in.move_to(x1, y1);
                in.press();
                frame();
                break;
            case T::move:
                in.move_to(x1, y1);
                frame();
                break;
            case T::release:
                in.release();
                frame();
                break;
            // Press and release fall into the same frame here, whereas tap puts a frame between
            // them, so that the world steps once with the pointer held.
            case T::click:
                in.move_to(x1, y1);
                in.press();
                in.release();
                frame();
                break;
            case T::tap:
                in.move_to(x1, y1);
                in.press();
                frame();
                in.release();
                frame();
                break;
            case T::drag:
                in.move_to(x1, y1);
                in.press();
                frame();
                // Counting from 1 to n skips the start, which already had its frame, and ends on
                // the target. From x 100 to 400 with n = 3 the moves go to 200, 300 and 400,
                // making five frames with those of the press and the release. With n = 0 the loop
                // is skipped, so nothing is divided by zero.
                for (long long i = 1; i <= c.n; ++i) {
                    in.move_to(x1 + (x2 - x1) * static_cast<double>(i) / static_cast<double>(c.n),
                               y1 + (y2 - y1) * static_cast<double>(i) / static_cast<double>(c.n));
                    frame();
                }
                in.release();
                frame();
                break;
            case T::frames:
            // The same as frames: the pointer is held only if an earlier press has not been
            // released.
            case T::hold:
                for (long long i = 0; i < c.n; ++i) frame();
                break;
            case T::wheel:
                in.wheel(static_cast<int>(c.n));
                frame();
                break;
            case T::key_back:
                in.back();
                frame();
                break;
            case T::answer:
                dialogs_.answers.push_back(c.text);
                break;
            case T::cancel:
                // An empty optional is a queued cancel. It counts as an answer, unlike an empty
                // queue, which also cancels but is noted.
                dialogs_.answers.push_back(std::nullopt);
                break;
            case T::ok:
                ++dialogs_.oks;
                break;
            case T::async_answer:
                dialogs_.async_answers.push_back(c.text);
                break;
            case T::async_cancel:
                dialogs_.async_answers.push_back(std::nullopt);
                break;
            case T::dump:
                dump();
                break;
            case T::goto_screen:
                if (!screens_.find(c.text))
                    fail(c.line, "unknown screen '" + c.text + "'");
                else
                    world_.goto_screen(c.text);
                break;
            case T::shot:
                if (!shot_)
                    fail(c.line, "shot is not available here");
                else if (!shot_(world_, c.text, error))
                    fail(c.line, error);
                break;
            }
        } catch (const std::exception& ex) {
            // An exception ends only its own command: it is reported under that line and the
            // script goes on.
            fail(c.line, ex.what());
        }
    }
    out_.flush();
    return failed_ ? 2 : 0;
}

// Reads the world without running a frame, so the drawing listed is what the canvas holds from
// before.
void Runner::dump() {
    auto& o = out_;
    auto& v = world_.view();
    o << "screen " << world_.screen() << '\n';
    o << "frame " << world_.frame_count() << '\n';
    o << "view " << shortest(v.x) << ' ' << shortest(v.y) << ' ' << shortest(v.w) << ' ' << shortest(v.h) << '\n';
    Globals g;
    world_.for_each_state([&](const engine::State& s) { s.dump(g); });
    o << g.scalars.str() << g.tables.str();
    for (auto& e : world_.elements()) {
        // Removed elements can still be in the list and must not appear as living ones.
        if (e->removed()) continue;
        Fields f;
        e->fields(f);
        o << "element " << e->kind() << ' ' << shortest(e->x) << ' ' << shortest(e->y)
          << " visible=" << (e->visible ? 1 : 0) << " picture=" << (e->picture().empty() ? "-" : e->picture())
          << f.line.str() << '\n';
    }
    using Op = engine::DrawOp::Type;
    for (auto& op : world_.canvas().ops()) {
        switch (op.type) {
        case Op::sprite:
            o << "sprite " << op.name << ' ' << shortest(op.x1) << ' ' << shortest(op.y1)
              << " alpha=" << shortest(op.alpha) << " angle=" << shortest(op.angle) << '\n';
            break;
        case Op::text:
            o << "text " << shortest(op.x1) << ' ' << shortest(op.y1) << ' ' << engine::font_name(op.font) << ' '
              << engine::align_name(op.align) << ' ' << hex(op.colour) << ' ' << dump_text(op.name) << '\n';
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
    // Continues where the previous dump stopped, so each dialog appears in one dump only. A prompt
    // still waiting is printed as pending and passed as well.
    for (; dialogs_seen_ < dialogs_.log.size(); ++dialogs_seen_) {
        auto& r = dialogs_.log[dialogs_seen_];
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
        }
    }
}

Result run_script(std::string_view text) {
    std::ostringstream out, err;
    Result r;
    {
        // The inner block ends the runner and its world before the streams are read, so the
        // strings hold all that was written. Each call builds a new runner, so scripts share no
        // state.
        Runner runner(out, err);
        r.code = runner.run(text);
    }
    r.out = out.str();
    r.err = err.str();
    return r;
}

} // namespace driver
