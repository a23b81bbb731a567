/*
 * Lays out, draws and runs a dialog in a fixed logical space of 1280 x 768. Opening a prompt or
 * message sets the state and rebuilds the key rectangles, which both drawing and hit testing read,
 * so a key is touched exactly where it is seen. On-screen keys and a real keyboard end in the same
 * two edits, text_input and erase. The panel keeps no open or closed state: it returns ok or
 * cancel, and the caller then reads the answer.
 */
#include "platform/sdl/panel.h"

namespace platform::sdl {

namespace {

const engine::Colour ink{0x22, 0x30, 0x3c}, accent{0x1f, 0x6f, 0xb2}, card{0xe6, 0xf0, 0xfa}, paper{0xff, 0xff, 0xff},
    soft{0x4a, 0x5a, 0x6a}, selection{0xc4, 0xdc, 0xf4};

// In logical pixels. Six keys, five gaps and a 24 margin on both sides make the panel 6 * 116 + 5
// * 8 + 48 = 784 wide.
constexpr double key_w = 116, key_h = 96, gap = 8;

// Breaks text into lines no wider than width: at new lines, spaces and after a '/' between the two languages.
std::string wrap(Renderer& r, const std::string& text, engine::Font f, double width) {
    // A word keeps its closing space or slash, and that counts in the measured width. A word wider
    // than the limit is not cut: it gets a line of its own and runs over.
    std::string out, line, word;
    auto flush_word = [&]() {
        if (word.empty()) return;
        std::string candidate = line + word;
        // An empty line takes the word whatever its width, so an overlong first word does not
        // leave a blank line above it.
        if (!line.empty() && r.text_width(candidate, f) > width) {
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
        if (c == ' ' || c == '/') flush_word();
    }
    // The last word has no separator after it to flush it.
    flush_word();
    return out + line;
}

} // namespace

void Panel::open_prompt(const std::string& caption, const std::string& default_text, bool number) {
    message_ = false;
    number_ = number;
    // A name starts with a capital; the first letter typed on the panel turns this off again.
    shift_ = true;
    caption_ = caption;
    text_ = default_text;
    selected_ = true;
    // Comes last, as it picks the keys by message_ and number_.
    layout();
}

void Panel::open_message(const std::string& text) {
    message_ = true;
    caption_ = text;
    // A message has no answer, so answer() is empty after it rather than left from an earlier
    // prompt.
    text_.clear();
    layout();
}

void Panel::layout() {
    keys_.clear();
    pw_ = 6 * key_w + 5 * gap + 48;
    if (message_) {
        ph_ = 300;
        px_ = (1280 - pw_) / 2;
        py_ = (768 - ph_) / 2;
        keys_.push_back(
            {"OK", "", Key::Act::ok, px_ + pw_ - 24 - 2 * key_w - gap, py_ + ph_ - 24 - key_h, 2 * key_w + gap, key_h});
        return;
    }
    // 150 for caption and field, four rows of keys with their gaps, and the bottom margin: 150 +
    // 384 + 24 + 24 = 582, which puts py_ at 93 and the first row at 243.
    ph_ = 150 + 4 * key_h + 3 * gap + 24;
    px_ = (1280 - pw_) / 2;
    py_ = (768 - ph_) / 2;
    using A = Key::Act;
    double top = py_ + 150;
    if (!number_) {
        layout_letters(top);
        return;
    }
    const char* rows[4][6] = {{"7", "8", "9", "k", "M", "\xE2\x8C\xAB"},
                              {"4", "5", "6", "m", "\xC2\xB5", "-"},
                              {"1", "2", "3", "n", "p", "."},
                              {"0", "", "", "", "", ""}};
    // Only the first three rows follow the grid; the bottom one is laid below from three keys,
    // each two columns and the gap between them wide (240).
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 6; ++c) {
            std::string l = rows[r][c];
            A act = l == "\xE2\x8C\xAB" ? A::erase : A::insert;
            keys_.push_back({l, l, act, px_ + 24 + c * (key_w + gap), top + r * (key_h + gap), key_w, key_h});
        }
    double y4 = top + 3 * (key_h + gap);
    keys_.push_back({"0", "0", A::insert, px_ + 24, y4, 2 * key_w + gap, key_h});
    keys_.push_back({"Cancel", "", A::cancel, px_ + 24 + 2 * (key_w + gap), y4, 2 * key_w + gap, key_h});
    keys_.push_back({"OK", "", A::ok, px_ + 24 + 4 * (key_w + gap), y4, 2 * key_w + gap, key_h});
}

// Three rows of letters, then shift, space, delete, Cancel and OK: enough for a name on a screen with no keyboard.
void Panel::layout_letters(double top) {
    using A = Key::Act;
    const char* rows[3] = {"qwertzuiop", "asdfghjkl", "yxcvbnm"};
    // Ten keys and nine gaps fill the inner width: (736 - 72) / 10 = 66.4 for a key.
    double inner = pw_ - 48, w = (inner - 9 * gap) / 10;
    for (int r = 0; r < 3; ++r) {
        std::string row = rows[r];
        // Centres a shorter row: nine letters take 9 * 66.4 + 8 * 8 = 661.6 of 736, so the row
        // starts 37.2 further in.
        double indent = (inner - (row.size() * w + (row.size() - 1) * gap)) / 2;
        for (std::size_t c = 0; c < row.size(); ++c) {
            std::string l(1, row[c]);
            keys_.push_back({l, l, A::insert, px_ + 24 + indent + c * (w + gap), top + r * (key_h + gap), w, key_h});
        }
    }
    double y4 = top + 3 * (key_h + gap), x = px_ + 24;
    // Places a key at x and moves x past it, so the order of the calls is the order on the screen.
    auto add = [&](const char* label, const char* insert, A act, double width) {
        keys_.push_back({label, insert, act, x, y4, width, key_h});
        x += width + gap;
    };
    add("\xE2\x87\xA7", "", A::shift, w * 1.5);
    add("", " ", A::insert, w * 3.5 + 2 * gap);
    add("\xE2\x8C\xAB", "", A::erase, w * 1.5);
    // What the first three keys leave up to the right margin, 264.4, is shared by Cancel and OK at
    // 128.2 each.
    double rest = px_ + pw_ - 24 - x;
    add("Cancel", "", A::cancel, (rest - gap) / 2);
    add("OK", "", A::ok, (rest - gap) / 2);
}

void Panel::erase() {
    // A selected answer goes as a whole, as in a desktop text field.
    if (selected_) {
        text_.clear();
        selected_ = false;
        return;
    }
    // remove one UTF-8 character
    while (!text_.empty()) {
        unsigned char c = static_cast<unsigned char>(text_.back());
        text_.pop_back();
        // Continuation bytes are 10xxxxxx, so bytes go until one that is not. For the two bytes C2
        // B5, B5 is removed and the loop goes on, then C2 is removed and ends it.
        if ((c & 0xC0) != 0x80) break;
    }
}

Panel::Result Panel::act(const Key& k) {
    switch (k.act) {
    case Key::Act::ok:
        return Result::ok;
    case Key::Act::cancel:
        return Result::cancel;
    case Key::Act::erase:
        erase();
        return Result::none;
    case Key::Act::shift:
        shift_ = !shift_;
        return Result::none;
    case Key::Act::insert:
        // Shift holds for one letter. Space fails this test and goes in below without using it up.
        if (!number_ && shift_ && k.insert.size() == 1 && k.insert[0] >= 'a' && k.insert[0] <= 'z') {
            std::string upper(1, static_cast<char>(k.insert[0] - 'a' + 'A'));
            text_input(upper.c_str());
            shift_ = false;
            return Result::none;
        }
        text_input(k.insert.c_str());
        return Result::none;
    }
    return Result::none;
}

Panel::Result Panel::press(double x, double y) {
    // Left and top edges belong to a key, right and bottom ones do not; a press in a gap hits
    // nothing.
    for (auto& k : keys_)
        if (x >= k.x && x < k.x + k.w && y >= k.y && y < k.y + k.h) return act(k);
    return Result::none;
}

Panel::Result Panel::key(SDL_Keycode k) {
    switch (k) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Result::ok;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        // A message offers OK alone, so escape and back acknowledge it.
        return message_ ? Result::ok : Result::cancel;
    case SDLK_BACKSPACE:
        if (!message_) erase();
        return Result::none;
    default:
        return Result::none;
    }
}

void Panel::text_input(const char* utf8) {
    if (message_) return;
    if (selected_) text_.clear();
    selected_ = false;
    // The limit is in bytes and is tested before the append, so a multi-byte character is never
    // cut: 63 bytes and a two-byte one give 65. Emptying a selected answer first lets typing
    // replace even a full one.
    if (text_.size() < 64) text_ += utf8;
}

void Panel::draw(Renderer& r) {
    r.fill_rect(0, 0, 1280, 768, engine::Colour{0x10, 0x18, 0x20}, 120);
    r.round_rect(px_ + 4, py_ + 6, pw_, ph_, 18, engine::Colour{0, 0, 0}, 50);
    r.round_rect(px_, py_, pw_, ph_, 18, paper);
    if (message_) {
        r.text(px_ + 32, py_ + 40, wrap(r, caption_, engine::Font::fnt_input, pw_ - 64), engine::Font::fnt_input,
               engine::Align::left, ink);
    } else {
        r.text(px_ + 28, py_ + 20, caption_, engine::Font::resistor_font, engine::Align::left, ink);
        double fx = px_ + 24, fy = py_ + 72, fw = pw_ - 48, fh = 62;
        r.round_rect(fx, fy, fw, fh, 10, accent);
        // The same shape again, 2 smaller on each side, leaves the accent colour as a border 2
        // wide.
        r.round_rect(fx + 2, fy + 2, fw - 4, fh - 4, 9, paper);
        double tw = r.text_width(text_, engine::Font::resistor_font);
        double th = r.line_height(engine::Font::resistor_font);
        // Drawn before the text so as to lie under it, and 2 wider at either end.
        if (selected_ && !text_.empty()) r.fill_rect(fx + 16, fy + (fh - th) / 2, tw + 4, th, selection);
        r.text(fx + 18, fy + (fh - th) / 2, text_, engine::Font::resistor_font, engine::Align::left, ink);
        if (!selected_) r.fill_rect(fx + 20 + tw, fy + 14, 2, fh - 28, ink);
    }
    for (auto& k : keys_) {
        bool strong = k.act == Key::Act::ok || (k.act == Key::Act::shift && shift_);
        r.round_rect(k.x, k.y, k.w, k.h, 14, strong ? accent : card);
        double th = r.line_height(engine::Font::resistor_font);
        std::string label = k.label;
        // The same test as in act(), so the label shows the letter a press will insert. Only this
        // copy changes; the key itself stays lower case.
        if (!number_ && shift_ && label.size() == 1 && label[0] >= 'a' && label[0] <= 'z')
            label[0] = static_cast<char>(label[0] - 'a' + 'A');
        engine::Colour colour = strong ? paper : k.act == Key::Act::cancel ? soft : ink;
        r.text(k.x + k.w / 2, k.y + (k.h - th) / 2, label, engine::Font::resistor_font, engine::Align::centre, colour);
    }
}

} // namespace platform::sdl
