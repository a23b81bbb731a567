// The command line: options, their errors, the start screen reached through the menus, and the program itself
// answering --help, --version, a bad option and --screenshot.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "app/command_line.h"
#include "app/start_screen.h"
#include "colorcode/code.h"
#include "harness.h"
#include "platform/sdl/backend.h"
#include "stardelta/globals.h"

namespace {

// The parser gets its screen names from the caller, so the CommandLine tests pass this short list
// and need no world or window; the Program tests further down run the built binary with its own
// screens instead. The order counts: the unknown-screen case expects the names in this sequence.
const std::vector<std::string> names = {"menu", "easycircuit", "easylogic"};

TEST(CommandLine, OptionsAreReadInTheGnuForms) {
    // Two rows depend on how names are matched. --screen is itself the start of --screenshot, so
    // an exact name has to win over a longer one, while --screens fits only --screenshot and
    // counts as its abbreviation.
    struct Case {
        std::vector<std::string> args;
        bool fullscreen, software;
        std::string screen, screenshot;
    } cases[] = {
        {{}, false, false, "menu", ""},
        {{"--fullscreen", "--software"}, true, true, "menu", ""},
        {{"--screen", "easylogic"}, false, false, "easylogic", ""},
        {{"--screen=easycircuit", "--screenshot=a.png"}, false, false, "easycircuit", "a.png"},
        {{"--full", "--soft", "--screens", "x.png"}, true, true, "menu", "x.png"},    // unambiguous abbreviations
        {{"--screenshot", "--odd-name.png"}, false, false, "menu", "--odd-name.png"}, // a value may start with -
    };
    for (const auto& c : cases) {
        auto r = app::parse_command_line(c.args, names);
        // -1 means there is no reason to exit and the program should go on with the options; 0 and
        // 2 in the next tests are statuses to end with.
        EXPECT_EQ(r.exit_status, -1) << r.err;
        EXPECT_EQ(r.options.fullscreen, c.fullscreen);
        EXPECT_EQ(r.options.software, c.software);
        EXPECT_EQ(r.options.screen, c.screen);
        EXPECT_EQ(r.options.screenshot, c.screenshot);
    }
}

TEST(CommandLine, BadArgumentsGiveOneLineOnStderrAndStatus2) {
    // says is a fragment of the message, not the whole of it. --s is refused because --software,
    // --screen and --screenshot all begin with it, -hV is reported whole rather than read as -h
    // and -V, and after -- even --help is a plain argument.
    struct Case {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-x"}, "unknown option '-x'"},
        {{"-hV"}, "unknown option '-hV'"},
        {{"--screen"}, "'--screen' needs a value"},
        {{"--screenshot="}, "'--screenshot' needs a value"},
        {{"--help=yes"}, "'--help' takes no value"},
        {{"--s", "menu"}, "ambiguous"},
        {{"stray"}, "unexpected argument 'stray'"},
        {{"--", "--help"}, "unexpected argument '--help'"},
        {{"-"}, "unexpected argument '-'"},
        {{"--bogus", "--help"}, "unknown option"}, // the first problem wins, as getopt has it
        {{"--screen", "nowhere"}, "unknown screen 'nowhere'; the screens are: menu, easycircuit, easylogic"},
    };
    for (const auto& c : cases) {
        auto r = app::parse_command_line(c.args, names);
        EXPECT_EQ(r.exit_status, 2) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // The first newline has to be the last character, which rules out both a second line and a
        // missing line end. An empty err would pass here, since npos equals size() - 1 wrapped
        // round, but the check above already fails on it.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
        EXPECT_TRUE(r.out.empty());
    }
}

TEST(CommandLine, HelpNamesEveryOptionAndVersionNamesTheProgram) {
    // A valid option before -h must not keep the help from being given.
    auto help = app::parse_command_line({"--screen", "menu", "-h"}, names);
    EXPECT_EQ(help.exit_status, 0);
    EXPECT_TRUE(help.err.empty());
    for (const char* o :
         {"--help", "--version", "--fullscreen", "--software", "--screen NAME", "--screenshot FILE", "easylogic"})
        EXPECT_NE(help.out.find(o), std::string::npos) << o;
    for (const char* v : {"--version", "-V"}) {
        auto r = app::parse_command_line({v}, names);
        EXPECT_EQ(r.exit_status, 0);
        // rfind with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(r.out.rfind("eetoolbox (EE Toolbox) ", 0), 0u) << r.out;
        EXPECT_NE(r.out.find(EE_VERSION), std::string::npos) << r.out;
    }
}

TEST(StartScreen, EveryScreenIsReachedThroughItsEntryButton) {
    test::Harness h;
    auto starts = app::start_screens(h.screens);
    EXPECT_EQ(std::count(starts.begin(), starts.end(), "blank"), 0);
    // A lower bound, so that a list that came back empty or short cannot pass by giving the loop
    // nothing to do.
    EXPECT_GE(starts.size(), 12u);
    for (const auto& name : starts) {
        // Leftovers of an earlier visit, which the entry resets clear.
        h.world.text_style() = {engine::Colour{1, 2, 3}, engine::Font::resistor_font, engine::Align::centre};
        h.world.state<stardelta::Globals>().trans_ra = 5;
        h.world.state<colorcode::Globals>().band1_color = 8;
        ASSERT_TRUE(app::open_screen(h.world, name)) << name;
        EXPECT_EQ(h.world.screen(), name);
        // The press that led to the screen has to be over on arrival, or the new screen would
        // start with the pointer down.
        EXPECT_FALSE(h.world.input().held()) << name;
    }
    app::open_screen(h.world, "easycircuit");
    EXPECT_EQ(h.world.text_style().font, engine::Font::fnt_input);
    EXPECT_EQ(h.world.text_style().align, engine::Align::left);
    app::open_screen(h.world, "deltastar");
    // With all three star resistors at 1 a delta side is 1 + 1 + 1*1/1 = 3. The 5 left in trans_ra
    // would give another value, so this shows that the reset comes before the conversion.
    EXPECT_EQ(h.world.state<stardelta::Globals>().trans_rab, 3); // star reset to 1, then converted
    app::open_screen(h.world, "resistorcolorcode5");
    EXPECT_EQ(h.world.state<colorcode::Globals>().band1_color, 2);
    EXPECT_TRUE(h.drew_text("100 Ohm +/- 1%")); // the first frame of the screen is drawn
}

// Runs the built program with args (no display), returning its status, stdout and stderr.
struct Run {
    // The exit status, or -1 if the command did not exit normally.
    int status;
    std::string out, err;
};
// May be called by each test in any order: create_directories accepts a folder that is already
// there.
std::filesystem::path run_dir() {
    auto dir = std::filesystem::path(EE_BUILD_DIR) / "program_runs";
    std::filesystem::create_directories(dir);
    return dir;
}
// args goes into a shell command as it is, so a caller must quote anything the shell would split
// or expand. Blocks until the program ends.
Run run(const std::string& args) {
    // ctest runs the tests in parallel processes: each run has files of its own
    static int n = 0;
    // The process id keeps parallel test processes apart, and the counter keeps apart the runs
    // within one process.
    auto stem = run_dir() / (std::to_string(getpid()) + "_" + std::to_string(++n));
    auto out = stem.string() + ".out", err = stem.string() + ".err";
    std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + std::string(EE_BUILD_DIR) +
                      "/eetoolbox " + args + " >" + out + " 2>" + err;
    int raw = std::system(cmd.c_str());
    auto slurp = [](const std::filesystem::path& p) {
        std::ifstream f(p);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    };
    // WEXITSTATUS has a meaning only when WIFEXITED holds, hence the test first.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out), slurp(err)};
}

TEST(Program, AnswersTheCommandLine) {
    auto help = run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--screenshot FILE"), std::string::npos);
    auto bad = run("--frobnicate");
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.err, "eetoolbox: unknown option '--frobnicate' (see 'eetoolbox --help')\n");
    auto screen = run("--screen nowhere");
    EXPECT_EQ(screen.status, 2);
    // iprotection is not in the short list above, so it can only come from the program's own
    // screens.
    EXPECT_NE(screen.err.find("iprotection"), std::string::npos);
}

TEST(Program, ScreenshotDrawsTheFirstFrameWithoutADisplay) {
    auto file = run_dir() / "stromteiler.png";
    // The name is the same on each run, so a picture left by an earlier one would hide a failure
    // to write.
    std::filesystem::remove(file);
    auto r = run("--screen stromteiler --screenshot " + file.string());
    ASSERT_EQ(r.status, 0) << r.err;
    SDL_Surface* s = IMG_Load(file.string().c_str());
    ASSERT_NE(s, nullptr) << IMG_GetError();
    EXPECT_EQ(s->w, 1280);
    EXPECT_EQ(s->h, 768);
    SDL_FreeSurface(s);
    // A file that cannot be written gives 1, apart from the 2 of a bad command line.
    EXPECT_EQ(run("--screenshot /no/such/dir/x.png").status, 1);
    // a write that fails only when the bytes go out (a full disk) is an error too, said in one line
    auto full = run("--screenshot /dev/full");
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err, "eetoolbox: cannot write /dev/full: No space left on device\n");
}

} // namespace

namespace {

TEST(Window, OpensAtTheLargestSizeThatFitsAtTheScreenAspect) {
    // The screen is 1280 x 768, or 5:3, and the tighter side decides. At 1366 x 741 the height
    // limits: 741 * 5/3 = 1235. At 1024 x 700 the width does: 1024 * 3/5 = 614.4, cut to 614.
    struct Case {
        int avail_w, avail_h, w, h;
    } cases[] = {
        {1920, 1050, 1280, 768}, // never larger than the screen by default
        {1366, 741, 1235, 741},  // a 1366 x 768 laptop less a 27 px title bar
        {1280, 768, 1280, 768},  {800, 480, 800, 480}, {1024, 700, 1024, 614}, {1024, 600, 1000, 600},
    };
    for (const auto& c : cases) {
        auto s = platform::sdl::fit_window(c.avail_w, c.avail_h);
        EXPECT_EQ(s.w, c.w) << c.avail_w << " x " << c.avail_h;
        EXPECT_EQ(s.h, c.h) << c.avail_w << " x " << c.avail_h;
    }
}

} // namespace
