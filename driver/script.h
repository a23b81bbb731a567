// The driver's script language: one command a line, '#' starts a comment. Parsing is separate from running so that
// any text can be parsed safely.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace driver {

// A point: X Y, or @KIND / @KIND#N / @KIND:NAME with an optional signed offset (+dx+dy).
struct Point {
    bool ref = false;
    std::string kind;
    int nth = 1;
    std::string button;  // @KIND:NAME: the element's button whose name starts with NAME
    double x = 0, y = 0; // absolute point, or offset from the element
};

struct Command {
    enum class Type {
        press,
        move,
        release,
        click,
        tap,
        drag,
        frames,
        hold,
        wheel,
        key_back,
        answer,
        cancel,
        ok,
        async_answer,
        async_cancel,
        dump,
        goto_screen,
        shot,
        key_focus, // n: the engine::Key
        zoom,      // amount: the magnification, p1: the display point that stays
        pinch,     // p1: the fingers' middle, amount and p2.x: their distance before and after, n: steps
        key_undo,  // ctrl-z
        key_redo,  // ctrl-shift-z, ctrl-y
        key_paste, // ctrl-v
        share,
        open_link // text: the link
    };
    Type type = Type::frames;
    Point p1, p2;
    long long n = 0;
    double amount = 0;
    std::string text;
    int line = 0;
};

struct ParseError {
    int line;
    std::string message;
};

struct Script {
    std::vector<Command> commands;
    std::vector<ParseError> errors;
};

Script parse_script(std::string_view text);

} // namespace driver
