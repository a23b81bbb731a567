// The dialog panel both backends share: keys, the physical keyboard, the answer field and what it draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "shell/panel.h"

namespace {

using shell::Panel;

// Every byte 10 pixels wide, lines 20 high: enough to place the caret and wrap a message.
class FixedMetrics : public engine::TextMetrics {
public:
    double text_width(const std::string& text, engine::Font) override { return 10.0 * text.size(); }
    double line_height(engine::Font) override { return 20; }
};

Panel::Result press_key(Panel& p, const std::string& label) {
    double x = 0, y = 0;
    EXPECT_TRUE(p.key_centre(label, x, y)) << label;
    return p.press(x, y);
}

std::vector<std::string> texts(const Panel& p) {
    engine::Canvas c;
    FixedMetrics m;
    p.draw(c, m);
    std::vector<std::string> out;
    for (auto& op : c.ops())
        if (op.type == engine::DrawOp::Type::text) out.push_back(op.name);
    return out;
}

const std::string micro = "\xC2\xB5", erase = "\xE2\x8C\xAB", shift = "\xE2\x87\xA7", ellipsis = "\xE2\x80\xA6";

// Every character 22 pixels wide, as wide as the bold digits of the answer field.
class WideMetrics : public engine::TextMetrics {
public:
    double text_width(const std::string& text, engine::Font) override {
        double w = 0;
        for (unsigned char ch : text) w += (ch & 0xC0) == 0x80 ? 0 : 22;
        return w;
    }
    double line_height(engine::Font) override { return 38; }
};

TEST(Panel, KeypadTypesOverTheSelectedDefault) {
    struct Case {
        std::vector<std::string> keys;
        std::string answer;
    } cases[] = {
        {{}, "10"},                           // OK alone keeps the default
        {{"4", "k", "7"}, "4k7"},             // the first key replaces the default
        {{erase}, ""},                        // delete clears the selected default at once
        {{"1", "0", micro, erase}, "10"},     // delete takes a whole two-byte character
        {{"2", ".", "2", "-", erase}, "2.2"}, // and one byte at a time otherwise
        {{"0", "M", "n", "p", "m"}, "0Mnpm"},
    };
    for (auto& c : cases) {
        Panel p;
        p.open_prompt("Resistance/Widerstandswert", "10");
        for (auto& k : c.keys) EXPECT_EQ(press_key(p, k), Panel::Result::none);
        EXPECT_EQ(press_key(p, "OK"), Panel::Result::ok);
        EXPECT_EQ(p.answer(), c.answer);
    }
}

TEST(Panel, PhysicalKeysAnswerAndDelete) {
    Panel p;
    p.open_prompt("Current/Strom", "470");
    p.text_input("2");
    p.text_input("2");
    EXPECT_EQ(p.key(Panel::Key::backspace), Panel::Result::none);
    EXPECT_EQ(p.answer(), "2");
    EXPECT_EQ(p.key(Panel::Key::enter), Panel::Result::ok);
    EXPECT_EQ(p.key(Panel::Key::back), Panel::Result::cancel);
    EXPECT_EQ(press_key(p, "Cancel"), Panel::Result::cancel);

    Panel m;
    m.open_message("Sum/Summe: 10");
    m.text_input("x");
    EXPECT_EQ(m.answer(), "");
    EXPECT_EQ(m.key(Panel::Key::back), Panel::Result::ok); // Back only closes a message
    EXPECT_EQ(press_key(m, "OK"), Panel::Result::ok);
}

TEST(Panel, LettersStartWithACapitalAndShiftTogglesIt) {
    Panel p;
    p.open_prompt("What's your name?", "", engine::AnswerKind::text);
    for (auto* k : {"a", "n", "n", ""}) press_key(p, k);
    press_key(p, shift);
    press_key(p, "b");
    EXPECT_EQ(p.answer(), "Ann B");
    double x = 0, y = 0;
    EXPECT_FALSE(p.key_centre("M", x, y)); // no prefix keys on the letter keyboard
}

TEST(Panel, PressesOutsideTheKeysAndTooLongAnswersChangeNothing) {
    Panel p;
    p.open_prompt("Voltage/Ausgangsspannung", "1");
    EXPECT_EQ(p.press(5, 5), Panel::Result::none);
    EXPECT_EQ(p.answer(), "1");
    for (int i = 0; i < 100; ++i) p.text_input("9");
    EXPECT_EQ(p.answer(), std::string(64, '9'));
}

TEST(Panel, ALongAnswerScrollsToKeepItsEndAndTheCaretInTheField) {
    struct Case {
        std::string typed, shown_end; // what the learner typed; how the drawn answer ends
        bool more;                    // the start is hidden, and the field says so
    } cases[] = {
        {"4k7", "4k7", false},
        {std::string(30, '9'), std::string(30, '9'), false},
        {std::string(60, '1') + "2345", "12345", true},
        {[] {
             std::string s;
             for (int i = 0; i < 32; ++i) s += micro;
             return s;
         }(),
         micro + micro, true},
    };
    for (auto& c : cases) {
        Panel p;
        p.open_prompt("Resistance/Widerstandswert", "10");
        for (std::size_t i = 0; i < c.typed.size();) {
            std::size_t n = (static_cast<unsigned char>(c.typed[i]) & 0x80) ? 2 : 1;
            p.text_input(c.typed.substr(i, n));
            i += n;
        }
        ASSERT_EQ(p.answer(), c.typed);
        engine::Canvas canvas;
        WideMetrics m;
        p.draw(canvas, m);
        const engine::DrawOp *field = nullptr, *caret = nullptr;
        std::vector<const engine::DrawOp*> drawn;
        for (auto& op : canvas.ops()) {
            if (op.type == engine::DrawOp::Type::rect && op.width == 10) field = &op; // the rounded field
            if (op.type == engine::DrawOp::Type::rect && op.x2 == 2) caret = &op;
            if (op.type == engine::DrawOp::Type::text) drawn.push_back(&op);
        }
        ASSERT_TRUE(field && caret && drawn.size() >= 2) << c.typed;
        const engine::DrawOp& answer = *drawn[1];
        double right = field->x1 + field->x2;
        EXPECT_LE(answer.x1 + m.text_width(answer.name, engine::Font::resistor_font), right) << c.typed;
        EXPECT_GE(caret->x1, answer.x1) << c.typed;
        EXPECT_LE(caret->x1 + caret->x2, right) << c.typed;
        EXPECT_EQ(answer.name.rfind(c.shown_end), answer.name.size() - c.shown_end.size()) << answer.name;
        EXPECT_EQ(answer.name.rfind(ellipsis, 0) == 0, c.more) << answer.name;
        if (c.more) {
            // the field is used to its width, not cut down to a few characters
            EXPECT_GT(m.text_width(answer.name, engine::Font::resistor_font), field->x2 - 80) << answer.name;
            // and what follows the ellipsis is the answer's end from a whole character on
            std::string rest = answer.name.substr(ellipsis.size());
            ASSERT_FALSE(rest.empty());
            EXPECT_NE(static_cast<unsigned char>(rest[0]) & 0xC0, 0x80) << answer.name;
            EXPECT_EQ(c.typed.substr(c.typed.size() - rest.size()), rest);
        }
    }
}

TEST(Panel, DrawsCaptionAnswerAndKeyLabels) {
    Panel p;
    p.open_prompt("Resistance/Widerstandswert", "4.70");
    auto t = texts(p);
    ASSERT_GE(t.size(), 3u);
    EXPECT_EQ(t[0], "Resistance/Widerstandswert");
    EXPECT_EQ(t[1], "4.70");
    EXPECT_NE(std::find(t.begin(), t.end(), "OK"), t.end());

    // A long message is wrapped inside the card, after the '/' between the languages.
    Panel m;
    m.open_message("Series resistance of the closed ring/Reihenwiderstand des geschlossenen Rings: 1000000 Ohm");
    auto w = texts(m);
    ASSERT_FALSE(w.empty());
    EXPECT_NE(w[0].find('\n'), std::string::npos);
    for (std::size_t start = 0, end = 0; end != std::string::npos; start = end + 1) {
        end = w[0].find('\n', start);
        EXPECT_LE(w[0].substr(start, end - start).size() * 10, 6 * 116 + 5 * 8 + 48 - 64);
    }

    // A word wider than the card stands on a line of its own, with no empty line before it.
    const std::string wide(80, '9');
    struct Case {
        std::string text, wrapped;
    } cases[] = {{wide + " Ohm", wide + "\nOhm"}, {"Sum/Summe:\n" + wide, "Sum/Summe:\n" + wide}};
    for (auto& c : cases) {
        Panel n;
        n.open_message(c.text);
        EXPECT_EQ(texts(n).at(0), c.wrapped);
    }
}

} // namespace
