// The in-app dialog panel fit for a finger: a prompt with an answer field and a keypad, or a message with OK.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/sdl/renderer.h"

namespace platform::sdl {

class Panel {
public:
    enum class Result { none, ok, cancel };

    // number: a keypad of digits and prefixes; otherwise a letter keyboard.
    void open_prompt(const std::string& caption, const std::string& default_text, bool number = true);
    void open_message(const std::string& text);
    bool is_message() const { return message_; }
    const std::string& answer() const { return text_; }

    // Events in logical coordinates.
    Result press(double x, double y);
    Result key(SDL_Keycode k);
    void text_input(const char* utf8);

    void draw(Renderer& r);

private:
    struct Key {
        std::string label, insert;
        enum class Act { insert, erase, ok, cancel, shift } act;
        double x, y, w, h;
    };
    void layout();
    Result act(const Key& k);
    void erase();

    void layout_letters(double top);

    bool message_ = false;
    bool number_ = true;
    bool shift_ = false;    // the next letter is a capital
    bool selected_ = false; // the default answer is selected: typing replaces it
    std::string caption_, text_;
    std::vector<Key> keys_;
    double px_ = 0, py_ = 0, pw_ = 0, ph_ = 0;
};

} // namespace platform::sdl
