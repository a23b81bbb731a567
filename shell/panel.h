// The in-app dialog panel fit for a finger: a prompt with an answer field and a keypad (or a letter keyboard),
// or a message with OK. Platform-free: a backend feeds it presses and keys and draws it through a Canvas.
#pragma once

#include <string>
#include <vector>

#include "engine/canvas.h"
#include "engine/dialogs.h"

namespace shell {

class Panel {
public:
    enum class Result { none, ok, cancel };
    // The physical keys the panel understands; back is Escape or the device's Back key.
    enum class Key { enter, back, backspace };

    // number: a keypad of digits and prefixes; otherwise a letter keyboard.
    void open_prompt(const std::string& caption, const std::string& default_text,
                     engine::AnswerKind kind = engine::AnswerKind::number);
    void open_message(const std::string& text);
    bool is_message() const { return message_; }
    const std::string& answer() const { return text_; }
    // The prompt's caption, or the message's text.
    const std::string& caption() const { return caption_; }

    // Events in logical screen coordinates.
    Result press(double x, double y);
    Result key(Key k);
    void text_input(const std::string& utf8);

    // The centre of the on-screen key with this label; false when there is none.
    bool key_centre(const std::string& label, double& x, double& y) const;

    // The dimmed screen, the card and its keys, in logical coordinates.
    void draw(engine::Canvas& canvas, engine::TextMetrics& metrics) const;

private:
    struct Button {
        std::string label, insert;
        enum class Act { insert, erase, ok, cancel, shift } act;
        double x, y, w, h;
    };
    void layout();
    void layout_letters(double top);
    Result act(const Button& b);
    void erase();

    bool message_ = false;
    bool number_ = true;
    bool shift_ = false;    // the next letter is a capital
    bool selected_ = false; // the default answer is selected: typing replaces it
    std::string caption_, text_;
    std::vector<Button> buttons_;
    double px_ = 0, py_ = 0, pw_ = 0, ph_ = 0;
};

} // namespace shell
