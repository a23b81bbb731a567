// The program's command line in the GNU form: long options, --name=value or --name value, unambiguous
// abbreviations, -h and -V.
#pragma once

#include <string>
#include <vector>

namespace app {

struct Options {
    bool fullscreen = false;
    bool software = false;
    std::string screen = "menu";
    std::string screenshot; // empty: open the window
    std::string open_link;  // a shared link to open once the start screen is shown; empty: none
};

struct CommandLine {
    Options options;
    // -1: go on and start; otherwise exit at once with this status after printing out (stdout) and err (stderr).
    int exit_status = -1;
    std::string out, err;
};

// args without the program name; screens are the names --screen accepts.
CommandLine parse_command_line(const std::vector<std::string>& args, const std::vector<std::string>& screens);

} // namespace app
