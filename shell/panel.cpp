/*
 * Runs the dialog as a list of rectangles. Opening a prompt or a message sets the mode and
 * rebuilds the list through layout; press then finds the rectangle under the point and act carries
 * it out, while draw paints from the same list, so what is seen and what is hit agree. On-screen
 * and physical input both end in text_input and erase, which edit the answer. press and key return
 * a result; closing the dialog on it is left to the caller.
 */
#include "shell/panel.h"

#include "engine/house.h"

namespace shell {

namespace {

using engine::accent;
using engine::card;
using engine::ink;
using engine::paper;
const engine::Colour soft = engine::soft_ink, selection{0xc4, 0xdc, 0xf4}, shade{0x10, 0x18, 0x20};

constexpr double key_w = 116, key_h = 96, gap = 8;
constexpr double screen_w = engine::logical_width, screen_h = engine::logical_height;
// Counts bytes, not characters: a µ takes two.
constexpr std::size_t max_answer_bytes = 64;

const char* const erase_label = "\xE2\x8C\xAB";
const char* const more_marker = "\xE2\x80\xA6"; // an ellipsis: the answer goes on to the left
const char* const shift_label = "\xE2\x87\xA7";

// Only single ASCII letters qualify, so "OK", "Cancel" and multi-byte labels are not capitalised.
bool is_lower(const std::string& s) { return s.size() == 1 && s[0] >= 'a' && s[0] <= 'z'; }

// Breaks text into lines no wider than width: at new lines, spaces and after a '/' between the two languages.
std::string wrap(engine::TextMetrics& m, const std::string& text, engine::Font f, double width) {
    std::string out, line, word;
    auto flush_word = [&]() {
        if (word.empty()) return;
        std::string candidate = line + word;
        // The line breaks before the word that would overflow. On an empty line the word is placed
        // whatever its width, so an overlong one stays whole and no blank line comes before it.
        if (!line.empty() && m.text_width(candidate, f) > width) {
            while (!line.empty() && line.back() == ' ') line.pop_back();
            out += line + "\n";
            line = word;
        } else {
            line = candidate;
        }
        word.clear();
    };
    for (char c : text) {
        if (c == '\n') {
            flush_word();
            out += line + "\n";
            line.clear();
            continue;
        }
        word += c;
        // The space or slash stays with the word before it: "on/off now" is measured as "on/",
        // "off " and "now".
        if (c == ' ' || c == '/') flush_word();
    }
    flush_word();
    return out + line;
}

// The end of text that fits in width, where the caret is; when some of it does not fit, an ellipsis stands in for
// the hidden start. Whole UTF-8 characters only.
std::string visible_end(engine::TextMetrics& m, const std::string& text, engine::Font f, double width) {
    if (m.text_width(text, f) <= width) return text;
    std::size_t start = 0;
    std::string shown;
    while (start < text.size()) {
        // Drops one character: its first byte, then the continuation bytes (10xxxxxx) after it. If
        // nothing fits, the loop ends with the ellipsis alone.
        ++start;
        while (start < text.size() && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) ++start;
        shown = more_marker + text.substr(start);
        if (m.text_width(shown, f) <= width) break;
    }
    return shown;
}

} // namespace

void Panel::open_prompt(const std::string& caption, const std::string& default_text, engine::AnswerKind kind) {
    message_ = false;
    number_ = kind == engine::AnswerKind::number;
    // A letter answer opens with a capital; on the keypad the number_ tests keep this without
    // effect.
    shift_ = true;
    caption_ = caption;
    text_ = default_text;
    selected_ = true;
    layout();
}

void Panel::open_message(const std::string& text) {
    message_ = true;
    caption_ = text;
    text_.clear();
    layout();
}

void Panel::layout() {
    buttons_.clear();
    // Six keys, five gaps and a margin of 24 on both sides: 696 + 40 + 48 = 784.
    pw_ = 6 * key_w + 5 * gap + 48;
    if (message_) {
        ph_ = 300;
        px_ = (screen_w - pw_) / 2;
        py_ = (screen_h - ph_) / 2;
        buttons_.push_back({"OK", "", Button::Act::ok, px_ + pw_ - 24 - 2 * key_w - gap, py_ + ph_ - 24 - key_h,
                            2 * key_w + gap, key_h});
        return;
    }
    // 150 for caption and field, four key rows with three gaps, 24 below: 150 + 384 + 24 + 24 =
    // 582.
    ph_ = 150 + 4 * key_h + 3 * gap + 24;
    px_ = (screen_w - pw_) / 2;
    py_ = (screen_h - ph_) / 2;
    using A = Button::Act;
    double top = py_ + 150;
    if (!number_) {
        layout_letters(top);
        return;
    }
    const char* rows[3][6] = {
        {"7", "8", "9", "k", "M", erase_label}, {"4", "5", "6", "m", "\xC2\xB5", "-"}, {"1", "2", "3", "n", "p", "."}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 6; ++c) {
            std::string l = rows[r][c];
            A act = l == erase_label ? A::erase : A::insert;
            buttons_.push_back({l, l, act, px_ + 24 + c * (key_w + gap), top + r * (key_h + gap), key_w, key_h});
        }
    double y4 = top + 3 * (key_h + gap);
    // The bottom keys span two columns and the gap between them, 2 * 116 + 8 = 240, so their edges
    // line up with the keys above.
    buttons_.push_back({"0", "0", A::insert, px_ + 24, y4, 2 * key_w + gap, key_h});
    buttons_.push_back({"Cancel", "", A::cancel, px_ + 24 + 2 * (key_w + gap), y4, 2 * key_w + gap, key_h});
    buttons_.push_back({"OK", "", A::ok, px_ + 24 + 4 * (key_w + gap), y4, 2 * key_w + gap, key_h});
}

// Three rows of letters, then shift, space, delete, Cancel and OK: enough for a name on a screen with no keyboard.
void Panel::layout_letters(double top) {
    using A = Button::Act;
    const char* rows[3] = {"qwertzuiop", "asdfghjkl", "yxcvbnm"};
    // Ten keys and nine gaps fill the inner 736: w = (736 - 72) / 10 = 66.4.
    double inner = pw_ - 48, w = (inner - 9 * gap) / 10;
    for (int r = 0; r < 3; ++r) {
        std::string row = rows[r];
        // Shorter rows are centred: nine letters take 9 * 66.4 + 8 * 8 = 661.6, which leaves an
        // indent of 37.2.
        double indent = (inner - (row.size() * w + (row.size() - 1) * gap)) / 2;
        for (std::size_t c = 0; c < row.size(); ++c) {
            std::string l(1, row[c]);
            buttons_.push_back({l, l, A::insert, px_ + 24 + indent + c * (w + gap), top + r * (key_h + gap), w, key_h});
        }
    }
    double y4 = top + 3 * (key_h + gap), x = px_ + 24;
    // Each call moves x along, so the order of the calls is the order on the screen.
    auto add = [&](const char* label, const char* insert, A act, double width) {
        buttons_.push_back({label, insert, act, x, y4, width, key_h});
        x += width + gap;
    };
    add(shift_label, "", A::shift, w * 1.5);
    add("", " ", A::insert, w * 3.5 + 2 * gap);
    add(erase_label, "", A::erase, w * 1.5);
    // x now stands past the delete key and its gap: 736 - 471.6 = 264.4 remain, so Cancel and OK
    // get 128.2 each.
    double rest = px_ + pw_ - 24 - x;
    add("Cancel", "", A::cancel, (rest - gap) / 2);
    add("OK", "", A::ok, (rest - gap) / 2);
}

void Panel::erase() {
    if (selected_) {
        text_.clear();
        selected_ = false;
        return;
    }
    // remove one UTF-8 character
    while (!text_.empty()) {
        // Bytes go up to and including the lead byte: µ is C2 B5, so B5 is popped, then C2 ends
        // the loop.
        unsigned char c = static_cast<unsigned char>(text_.back());
        text_.pop_back();
        if ((c & 0xC0) != 0x80) break;
    }
}

Panel::Result Panel::act(const Button& b) {
    switch (b.act) {
    case Button::Act::ok:
        return Result::ok;
    case Button::Act::cancel:
        return Result::cancel;
    case Button::Act::erase:
        erase();
        return Result::none;
    case Button::Act::shift:
        shift_ = !shift_;
        return Result::none;
    case Button::Act::insert:
        // Shift lasts for one letter; a space leaves it on. The test of number_ keeps the keypad's
        // m and M apart.
        if (!number_ && shift_ && is_lower(b.insert)) {
            text_input(std::string(1, static_cast<char>(b.insert[0] - 'a' + 'A')));
            shift_ = false;
            return Result::none;
        }
        text_input(b.insert);
        return Result::none;
    }
    return Result::none;
}

Panel::Result Panel::press(double x, double y) {
    // Right and lower edges are excluded; a press in a gap or outside the card gives none.
    for (auto& b : buttons_)
        if (x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h) return act(b);
    return Result::none;
}

Panel::Result Panel::key(Key k) {
    switch (k) {
    case Key::enter:
        return Result::ok;
    case Key::back:
        // A message has nothing to cancel, so back confirms it.
        return message_ ? Result::ok : Result::cancel;
    case Key::backspace:
        if (!message_) erase();
        return Result::none;
    }
    return Result::none;
}

void Panel::text_input(const std::string& utf8) {
    if (message_) return;
    if (selected_) text_.clear();
    selected_ = false;
    // The size is tested before the append, so the input is added whole or not at all. Clearing a
    // selected default comes first, which lets typing replace even a full one.
    if (text_.size() < max_answer_bytes) text_ += utf8;
}

bool Panel::key_centre(const std::string& label, double& x, double& y) const {
    for (auto& b : buttons_)
        if (b.label == label) {
            x = b.x + b.w / 2;
            y = b.y + b.h / 2;
            return true;
        }
    return false;
}

void Panel::draw(engine::Canvas& c, engine::TextMetrics& m) const {
    using engine::Align;
    using engine::Font;
    // Later shapes cover earlier ones: the dimming, the card's shadow, the card, then its text and
    // keys.
    c.rect(0, 0, screen_w, screen_h, shade, 120 / 255.0);
    c.rect(px_ + 4, py_ + 6, pw_, ph_, engine::black, 50 / 255.0, 18);
    c.rect(px_, py_, pw_, ph_, paper, 1, 18);
    if (message_) {
        c.text(px_ + 32, py_ + 40, wrap(m, caption_, Font::fnt_input, pw_ - 64), {ink, Font::fnt_input, Align::left});
    } else {
        c.text(px_ + 28, py_ + 20, caption_, {ink, Font::resistor_font, Align::left});
        double fx = px_ + 24, fy = py_ + 72, fw = pw_ - 48, fh = 62;
        c.rect(fx, fy, fw, fh, accent, 1, 10);
        // Inset by 2 on each side, so the accent rectangle beneath remains as a border.
        c.rect(fx + 2, fy + 2, fw - 4, fh - 4, paper, 1, 9);
        // A long answer scrolls: the field keeps its end and the caret in view.
        std::string shown = visible_end(m, text_, Font::resistor_font, fw - 44);
        // Measured on the shown part, not on text_, so the caret and the selection follow what is
        // visible.
        double tw = m.text_width(shown, Font::resistor_font);
        double th = m.line_height(Font::resistor_font);
        if (selected_ && !text_.empty()) c.rect(fx + 16, fy + (fh - th) / 2, tw + 4, th, selection);
        c.text(fx + 18, fy + (fh - th) / 2, shown, {ink, Font::resistor_font, Align::left});
        if (!selected_) c.rect(fx + 20 + tw, fy + 14, 2, fh - 28, ink);
    }
    double th = m.line_height(Font::resistor_font);
    for (auto& b : buttons_) {
        bool strong = b.act == Button::Act::ok || (b.act == Button::Act::shift && shift_);
        c.rect(b.x, b.y, b.w, b.h, strong ? accent : card, 1, 14);
        std::string label = b.label;
        // The same test as in act, so a key shows the character it will insert.
        if (!number_ && shift_ && is_lower(label)) label[0] = static_cast<char>(label[0] - 'a' + 'A');
        engine::Colour colour = strong ? paper : b.act == Button::Act::cancel ? soft : ink;
        c.text(b.x + b.w / 2, b.y + (b.h - th) / 2, label, {colour, Font::resistor_font, Align::centre});
    }
}

} // namespace shell
