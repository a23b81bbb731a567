/*
 * Turns the argument strings into a CommandLine: either the options to start with, or an exit
 * status with the text to print. One table of options drives both the help text and the matching
 * of names, so the two agree on spelling and on which options take a value. Parsing runs left to
 * right and stops at the first error, or at help or version, without looking at what follows.
 * Nothing is printed here; the caller does that.
 */
#include "app/command_line.h"

#include <optional>

#ifndef EE_VERSION
#define EE_VERSION "unknown"
#endif

namespace app {

namespace {

// The value field does two jobs: its text is shown in the usage, and its being non-null makes the
// parser demand a value.
struct OptionDef {
    const char* name;
    char short_name;   // 0: none
    const char* value; // name of the value in the usage; nullptr: a flag
    const char* help;
};

// A new row is listed in the usage and accepted by the parser at once, but does nothing until
// parse_command_line also handles its name.
const OptionDef option_defs[] = {
    {"fullscreen", 0, nullptr, "open full screen (F11 toggles it)"},
    {"software", 0, nullptr, "draw without the graphics card"},
    {"screen", 0, "NAME", "open on the screen NAME instead of the main menu"},
    {"screenshot", 0, "FILE", "draw the first frame at 1280 x 768 into the PNG FILE, without a display, and exit"},
    {"open", 0, "LINK", "open a shared link (its text or its whole address) in its tool"},
    {"help", 'h', nullptr, "show this help and exit"},
    {"version", 'V', nullptr, "show the version and exit"},
};

std::string usage(const std::vector<std::string>& screens) {
    std::string s = "Usage: eetoolbox [OPTION]...\n"
                    "A study toolbox for electrical engineering learners: circuit plans, logic gates, the resistor\n"
                    "colour code, voltage and current dividers, star-delta conversion and IP codes.\n\n";
    for (const auto& o : option_defs) {
        std::string left = o.short_name ? std::string("  -") + o.short_name + ", --" : std::string("      --");
        left += o.name;
        if (o.value) left += std::string(" ") + o.value;
        // Both prefixes are eight characters wide, so the names line up. Help starts at column 26:
        // "      --screenshot FILE" is 23 long, 25 with the gap, and is padded to 26. A longer
        // entry keeps its two spaces and pushes its help to the right.
        left.resize(std::max<std::size_t>(left.size() + 2, 26), ' ');
        s += left + o.help + "\n";
    }
    s += "\nScreens:";
    for (const auto& n : screens) s += " " + n;
    s += "\n\nKeys: Escape or Backspace goes back, F11 toggles full screen, Ctrl+Q quits,\n"
         "Tab and Shift+Tab move the focus, Enter or Space presses the focused button;\n"
         "on the editors Enter takes up and drops a part, the arrows move it, Delete removes it;\n"
         "Ctrl+Z undoes, Ctrl+Shift+Z or Ctrl+Y redoes, Ctrl+V opens a shared link from the clipboard;\n"
         "Ctrl + and Ctrl - (or Ctrl with the wheel) magnify, Ctrl+0 shows the whole screen.\n"
         "\nEnvironment: EETOOLBOX_SOFTWARE=1 draws without the graphics card; EETOOLBOX_VERBOSE=1 names the\n"
         "renderer and where it draws and, at the end, what presenting the frames cost, on standard error.\n";
    return s;
}

std::string joined(const std::vector<std::string>& names) {
    std::string s;
    for (const auto& n : names) s += (s.empty() ? "" : ", ") + n;
    return s;
}

// Starts from a fresh CommandLine, so options parsed before the error are dropped. Status 2 marks
// a usage error; main returns 1 for failures at run time.
CommandLine failure(std::string message) {
    CommandLine c;
    c.exit_status = 2;
    c.err = "eetoolbox: " + message + " (see 'eetoolbox --help')\n";
    return c;
}

// The option a long name (or an unambiguous start of one) stands for; nullptr with an error otherwise.
const OptionDef* find_long(const std::string& name, std::string& error) {
    std::vector<const OptionDef*> starts;
    for (const auto& o : option_defs) {
        // An exact name wins at once. Without this, "screen" would be ambiguous, being also the
        // start of "screenshot".
        if (name == o.name) return &o;
        // rfind from position 0 can match only at the start, so this is a prefix test. An empty
        // name, as in "--=x", would match every row and is kept out, which makes it an unknown
        // option.
        if (!name.empty() && std::string(o.name).rfind(name, 0) == 0) starts.push_back(&o);
    }
    if (starts.size() == 1) return starts.front();
    if (starts.empty()) {
        error = "unknown option '--" + name + "'";
    } else {
        // For example "--scr" lists --screen and --screenshot, while "--scree" plus "nsh" fits
        // only the second.
        error = "option '--" + name + "' is ambiguous:";
        for (auto* o : starts) error += std::string(" --") + o->name;
    }
    return nullptr;
}

} // namespace

CommandLine parse_command_line(const std::vector<std::string>& args, const std::vector<std::string>& screens) {
    CommandLine result;
    Options& o = result.options;
    bool options_ended = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // The size test catches an empty argument and a lone "-". Once "--" has been seen,
        // whatever follows is refused, since the program takes no plain arguments.
        if (options_ended || arg.size() < 2 || arg[0] != '-') return failure("unexpected argument '" + arg + "'");
        if (arg == "--") {
            options_ended = true;
            continue;
        }
        const OptionDef* def = nullptr;
        std::string shown; // the option as the message names it
        std::optional<std::string> value;
        if (arg[1] == '-') {
            std::string name = arg.substr(2);
            auto eq = name.find('=');
            if (eq != std::string::npos) {
                // Split at the first '=', so "--open=a=b" gives the value "a=b". The value is
                // copied out before the name is cut short.
                value = name.substr(eq + 1);
                name.resize(eq);
            }
            std::string error;
            def = find_long(name, error);
            if (!def) return failure(error);
            shown = std::string("--") + def->name;
        } else {
            // Short options cannot be bundled: "-hV" is unknown.
            if (arg.size() != 2) return failure("unknown option '" + arg + "'");
            for (const auto& d : option_defs)
                if (d.short_name == arg[1]) def = &d;
            if (!def) return failure("unknown option '" + arg + "'");
            shown = arg;
        }
        if (def->value) {
            if (!value) {
                if (i + 1 >= args.size()) return failure("option '" + shown + "' needs a value " + def->value);
                // Takes the next argument as it stands, even one starting with '-', and steps i
                // past it so that it is not parsed as an option.
                value = args[++i];
            }
            // Catches "--screenshot=" as well as a separate empty argument; an empty screenshot
            // name would otherwise mean opening the window.
            if (value->empty()) return failure("option '" + shown + "' needs a value " + def->value);
        } else if (value) {
            // Reached even for "--fullscreen=", because an empty value after '=' still counts as
            // given.
            return failure("option '" + shown + "' takes no value");
        }
        // The table's full name, so an abbreviation such as "--full" reaches the same branch
        // below.
        const std::string name = def->name;
        if (name == "help") {
            result.exit_status = 0;
            result.out = usage(screens);
            return result;
        }
        if (name == "version") {
            result.exit_status = 0;
            result.out = std::string("eetoolbox (EE Toolbox) ") + EE_VERSION + "\n";
            return result;
        }
        // A repeated option is no error; the last value given stays.
        if (name == "fullscreen") o.fullscreen = true;
        if (name == "software") o.software = true;
        if (name == "screenshot") o.screenshot = *value;
        if (name == "open") o.open_link = *value;
        if (name == "screen") {
            bool known = false;
            for (const auto& s : screens) known = known || s == *value;
            if (!known) {
                // Clears the options gathered so far, as failure() does; this message lists the
                // valid names instead of pointing to the help.
                result = {};
                result.exit_status = 2;
                result.err = "eetoolbox: unknown screen '" + *value + "'; the screens are: " + joined(screens) + "\n";
                return result;
            }
            o.screen = *value;
        }
    }
    // exit_status is still -1 here, which tells main to go on.
    return result;
}

} // namespace app
