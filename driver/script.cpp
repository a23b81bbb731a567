/*
 * Turns script text into a list of commands plus a list of errors, one line at a time, without
 * touching a world or running anything. Each line has its comment cut and its ends trimmed, is
 * split into words, and is then matched on its first word, which decides how the rest is read.
 * Small readers for numbers, counts and points report failure by returning false, and the point
 * readers also fill in a message. A line ends up either as one command or as one error, and a bad
 * line does not stop the lines after it from being parsed.
 */
#include "driver/script.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/input.h"
#include "engine/number_text.h"

namespace driver {

namespace {

// Frame counts above this are refused: a script that asks for more is a mistake, not a scenario.
constexpr long long max_frames = 100000000;
// Shared by drag and pinch. Their error messages spell out the limit 100000 as text, so a change
// here needs the messages changed too.
constexpr int max_drag_steps = 100000;

// '\r' counts as blank, so scripts with Windows line endings parse the same as others.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The words are views into the script text, not copies, so they are valid only while that text
// lives; whatever a command keeps is copied into a std::string. No word is ever empty, which lets
// callers look at a word's first character unchecked.
std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        std::size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

// Accepts one leading '+', which is removed before the engine's reader sees the text. The value
// must be finite and strictly between -1e9 and 1e9.
bool number(std::string_view s, double& out) {
    if (s.empty()) return false;
    if (s.front() == '+') s.remove_prefix(1);
    return engine::read_double(s, out) && std::isfinite(out) && std::abs(out) < 1e9;
}

// Whole numbers from 0 to max. The end pointer must reach the end of the word, so "12x" is
// refused, and from_chars takes no leading '+', so "+5" is refused too. Digits too large for the
// type come back as an error code rather than a wrapped value. Callers that need at least 1 check
// that themselves.
bool count(std::string_view s, long long& out, long long max) {
    auto res = std::from_chars(s.data(), s.data() + s.size(), out);
    return res.ec == std::errc() && res.ptr == s.data() + s.size() && out >= 0 && out <= max;
}

// Reads a signed number at the front of s ("+250", "-50.5"); the sign is required.
bool signed_part(std::string_view& s, double& out) {
    if (s.empty() || (s[0] != '+' && s[0] != '-')) return false;
    std::size_t j = 1;
    while (j < s.size() && ((s[j] >= '0' && s[j] <= '9') || s[j] == '.')) ++j;
    if (j == 1) return false;
    // A '+' is left out of the part but a '-' stays in it: "+250-50.5" first yields "250" with j =
    // 4, then "-50.5" from what remains.
    std::string_view part = s.substr(s[0] == '+' ? 1 : 0, s[0] == '+' ? j - 1 : j);
    if (!number(part, out)) return false;
    // Consumes the number only on success, so a second call continues at the next sign.
    s.remove_prefix(j);
    return true;
}

// Reads the pieces in a fixed order: kind, #N, :NAME, offset. For "@gate#2:ok+10-5" that gives
// kind "gate", nth 2, button "ok", x 10 and y -5. The caller has already seen the '@' that is
// dropped first.
bool reference(std::string_view w, Point& p, std::string& err) {
    p.ref = true;
    w.remove_prefix(1);
    std::size_t end = 0;
    while (end < w.size() && w[end] != '#' && w[end] != ':' && w[end] != '+' && w[end] != '-') ++end;
    p.kind = std::string(w.substr(0, end));
    if (p.kind.empty()) {
        err = "a reference names no kind";
        return false;
    }
    w.remove_prefix(end);
    if (!w.empty() && w[0] == '#') {
        std::size_t j = 1;
        while (j < w.size() && w[j] >= '0' && w[j] <= '9') ++j;
        long long n = 0;
        // Elements are numbered from 1, so #0 is refused; without a #N, nth keeps its default of
        // 1.
        if (j == 1 || !count(w.substr(1, j - 1), n, 1000000) || n < 1) {
            err = "bad element number in reference";
            return false;
        }
        p.nth = static_cast<int>(n);
        w.remove_prefix(j);
    }
    if (!w.empty() && w[0] == ':') {
        std::size_t j = 1;
        while (j < w.size() && ((w[j] >= 'a' && w[j] <= 'z') || (w[j] >= 'A' && w[j] <= 'Z'))) ++j;
        if (j == 1) {
            err = "a button in a reference is named by letters: @KIND:NAME";
            return false;
        }
        p.button = std::string(w.substr(1, j - 1));
        w.remove_prefix(j);
    }
    if (!w.empty()) {
        // Both offsets are required and nothing may follow them: "@gate+5" is an error. The order
        // of the calls matters, as each one eats its part of w.
        if (!signed_part(w, p.x) || !signed_part(w, p.y) || !w.empty()) {
            err = "an offset is written +DX+DY with explicit signs";
            return false;
        }
    }
    return true;
}

// Takes one point from the words at i; advances i.
bool point(const std::vector<std::string_view>& ws, std::size_t& i, Point& p, std::string& err) {
    if (i >= ws.size()) {
        err = "a point is missing";
        return false;
    }
    // A reference takes one word and a plain point two, so i moves by a different amount in each
    // case.
    if (ws[i][0] == '@') return reference(ws[i++], p, err);
    if (i + 1 >= ws.size() || !number(ws[i], p.x) || !number(ws[i + 1], p.y)) {
        err = "a point is X Y or @KIND";
        return false;
    }
    i += 2;
    return true;
}

// A '#' at the start of a word begins a comment (inside a word, as in @kind#2, it does not); the text of answer
// and async is the rest of the line as it stands.
std::string_view strip_comment(std::string_view line) {
    std::string_view t = trim(line);
    // Tested on the trimmed line so that an indented answer keeps its '#' as well.
    if (t.rfind("answer ", 0) == 0 || t.rfind("async ", 0) == 0) return line;
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
    return line;
}

} // namespace

// Every command and error carries its line number, counted from 1 with blank and comment lines
// included.
Script parse_script(std::string_view text) {
    Script script;
    int line_no = 0;
    // The line_no test lets an empty script enter the loop once; it then leaves at the blank-line
    // break with no commands and no errors.
    while (!text.empty() || line_no == 0) {
        std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        // Moves past the line before anything can continue the loop; otherwise a blank line would
        // be read forever.
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        ++line_no;
        line = strip_comment(line);
        line = trim(line);
        if (line.empty()) {
            if (nl == std::string_view::npos) break;
            continue;
        }
        // The trimmed line is not empty here, so there is at least one word and ws[0] exists.
        auto ws = words(line);
        Command c;
        c.line = line_no;
        std::string err;
        std::string_view verb = ws[0];
        std::size_t i = 1;
        using T = Command::Type;
        // i is the number of words used so far. An earlier error is kept, so the first problem on
        // a line is the one reported.
        auto expect_end = [&]() {
            if (err.empty() && i != ws.size()) err = "unexpected words after the command";
        };
        // Drops just one separator after the verb, so further leading spaces belong to the text; a
        // verb standing alone gives an empty text.
        auto rest_text = [&]() {
            std::string_view r = line.substr(verb.size());
            if (!r.empty()) r.remove_prefix(1);
            return std::string(r);
        };
        if (verb == "press" || verb == "move" || verb == "click" || verb == "tap") {
            c.type = verb == "press" ? T::press : verb == "move" ? T::move : verb == "click" ? T::click : T::tap;
            if (point(ws, i, c.p1, err)) expect_end();
        } else if (verb == "release") {
            c.type = T::release;
            expect_end();
        } else if (verb == "drag") {
            c.type = T::drag;
            // The step count is optional. In "drag 10 20 @gate 5" the points take i from 1 to 3 to
            // 4, and the word left over, "5", replaces the 8.
            c.n = 8;
            if (point(ws, i, c.p1, err) && point(ws, i, c.p2, err)) {
                if (i < ws.size()) {
                    if (!count(ws[i], c.n, max_drag_steps) || c.n < 1) err = "drag steps must be 1 to 100000";
                    ++i;
                }
                expect_end();
            }
        } else if (verb == "frames" || verb == "hold") {
            c.type = verb == "frames" ? T::frames : T::hold;
            if (ws.size() != 2 || !count(ws[1], c.n, max_frames)) err = "expected a frame count";
        } else if (verb == "wheel") {
            c.type = T::wheel;
            if (ws.size() != 2 || (ws[1] != "up" && ws[1] != "down"))
                err = "expected wheel up or wheel down";
            else
                c.n = ws[1] == "up" ? 1 : -1;
        } else if (verb == "key") {
            // back, and the focus keys: tab, shift-tab, left, right, up, down, enter, space, delete, escape
            static const std::pair<const char*, engine::Key> focus_keys[] = {
                {"tab", engine::Key::next},       {"shift-tab", engine::Key::previous},
                {"left", engine::Key::left},      {"right", engine::Key::right},
                {"up", engine::Key::up},          {"down", engine::Key::down},
                {"enter", engine::Key::activate}, {"space", engine::Key::value},
                {"delete", engine::Key::remove},  {"escape", engine::Key::escape}};
            // and the editing keys: ctrl-z, ctrl-shift-z or ctrl-y, ctrl-v
            static const std::pair<const char*, T> edit_keys[] = {{"ctrl-z", T::key_undo},
                                                                  {"ctrl-shift-z", T::key_redo},
                                                                  {"ctrl-y", T::key_redo},
                                                                  {"ctrl-v", T::key_paste}};
            // Stands for "key back" and is overwritten when a name in either table matches; with
            // no match the error keeps the command out of the script.
            c.type = T::key_back;
            bool known = ws.size() == 2 && ws[1] == "back";
            for (auto& [name, type] : edit_keys)
                if (ws.size() == 2 && ws[1] == name) {
                    c.type = type;
                    known = true;
                }
            for (auto& [name, key] : focus_keys)
                if (ws.size() == 2 && ws[1] == name) {
                    c.type = T::key_focus;
                    c.n = static_cast<int>(key);
                    known = true;
                }
            if (!known)
                err = "expected key back, tab, shift-tab, left, right, up, down, enter, space, ctrl-z, ctrl-shift-z, "
                      "ctrl-y, "
                      "ctrl-v, delete or escape";
        } else if (verb == "answer") {
            c.type = T::answer;
            c.text = rest_text();
        } else if (verb == "async") {
            c.type = T::async_answer;
            c.text = rest_text();
        } else if (verb == "cancel" || verb == "ok" || verb == "asynccancel" || verb == "dump") {
            c.type = verb == "cancel" ? T::cancel : verb == "ok" ? T::ok : verb == "dump" ? T::dump : T::async_cancel;
            expect_end();
        } else if (verb == "zoom") {
            // zoom F X Y: F times (1 to 3), the display point X Y staying where it is
            c.type = T::zoom;
            // The word count is tested first because the later operands index ws up to 3. The
            // position must be two numbers; a reference is not accepted here.
            if (ws.size() != 4 || !number(ws[1], c.amount) || c.amount < 1 || c.amount > 3 || !number(ws[2], c.p1.x) ||
                !number(ws[3], c.p1.y))
                err = "expected zoom F X Y with F from 1 to 3";
        } else if (verb == "pinch") {
            // pinch X Y D1 D2 [N]: two fingers about the display point X Y, D1 apart, move to D2 apart in N steps
            c.type = T::pinch;
            // "pinch 640 360 100 200" stores the middle in p1, 100 in amount, 200 in p2.x, and
            // keeps these 8 steps.
            c.n = 8;
            if (ws.size() < 5 || ws.size() > 6 || !number(ws[1], c.p1.x) || !number(ws[2], c.p1.y) ||
                !number(ws[3], c.amount) || !number(ws[4], c.p2.x) || c.amount < 0 || c.p2.x < 0)
                err = "expected pinch X Y D1 D2 [N] with distances of 0 or more";
            else if (ws.size() == 6 && (!count(ws[5], c.n, max_drag_steps) || c.n < 1))
                err = "pinch steps must be 1 to 100000";
        } else if (verb == "share") {
            c.type = T::share;
            expect_end();
        } else if (verb == "open") {
            c.type = T::open_link;
            c.text = rest_text();
        } else if (verb == "goto") {
            c.type = T::goto_screen;
            if (ws.size() != 2)
                err = "expected a screen name";
            else
                c.text = std::string(ws[1]);
        } else if (verb == "shot") {
            c.type = T::shot;
            if (ws.size() != 2)
                err = "expected a file name";
            else
                c.text = std::string(ws[1]);
        } else {
            // Quotes at most 40 characters of the verb, so a long run of stray text cannot swell
            // the message.
            err = "unknown command '" + std::string(verb.substr(0, 40)) + "'";
        }
        if (err.empty())
            script.commands.push_back(std::move(c));
        else
            script.errors.push_back({line_no, err});
        if (nl == std::string_view::npos) break;
    }
    return script;
}

} // namespace driver
