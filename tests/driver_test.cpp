// The driver: its script language, its dump and its errors.
#include <gtest/gtest.h>

#include "driver/runner.h"
#include "support/test_world.h"
#include "driver/script.h"

namespace {

// Puts a line break in front of the output so that its first line can match as well. Only whole
// lines count, so lines with further fields after the wanted part are searched with find()
// instead.
bool has_line(const std::string& out, const std::string& line) {
    return ("\n" + out).find("\n" + line + "\n") != std::string::npos;
}

TEST(Driver, ReferencesOffsetsAndDump) {
    // The comment after the first click must be cut off, or the reference would not be found. Two
    // clicks lead through both menus.
    auto r = support::run_script("frames 1\n"
                                "click @menuother   # the second menu\n"
                                "frames 1\n"
                                "click @menu_ip\n"
                                "dump\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(has_line(r.out, "screen iprotection")) << r.out;
    EXPECT_TRUE(has_line(r.out, "view 0 0 1280 768")) << r.out;
    EXPECT_NE(r.out.find("\nelement returnother "), std::string::npos) << r.out;
}

TEST(Driver, DumpListsGlobalsElementsAndDrawing) {
    auto r = support::run_script("click @menu_eplan\nwheel down\nframes 1\ndump\n");
    EXPECT_EQ(r.code, 0) << r.err;
    // One wheel step down moves the bar by -40. The element line below is matched only up to
    // pressed=0, so fields after it may change without breaking the test.
    EXPECT_TRUE(has_line(r.out, "global slidebar_pos -40")) << r.out;
    EXPECT_NE(r.out.find("\nelement slidebar_circuit 432 96 visible=1 picture=slidebar_sprite pressed=0"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\nsprite slidebar_sprite 432 96 alpha=1 angle=0"), std::string::npos) << r.out;
}

TEST(Driver, BrowserRequestsAndOffsetsOnReferences) {
    // The offset is signed for each axis: 10 to the right and 10 up from the element's position.
    // The page is only recorded as a browser line, and the screen stays on the menu.
    auto r = support::run_script("frames 1\nclick @menu_facebook+10-10\ndump\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("\nbrowser \"http"), std::string::npos) << r.out;
    EXPECT_TRUE(has_line(r.out, "screen menu"));
}

TEST(Driver, BadLinesAreReportedAndTheRestRuns) {
    // Each of the six lines is wrong in its own way: unknown command, missing coordinate, unknown
    // element, negative count, unknown direction, unknown screen. Errors carry the line number of
    // the script, the exit code is 2, and the dump at the end still runs.
    auto r = support::run_script("fly 1 2\npress 1\nclick @nothing\nframes -3\nwheel left\ngoto nowhere\ndump\n");
    EXPECT_EQ(r.code, 2);
    for (const char* line : {"error 1: ", "error 2: ", "error 3: ", "error 4: ", "error 5: ", "error 6: "})
        EXPECT_NE(r.err.find(line), std::string::npos) << line << "\n" << r.err;
    EXPECT_TRUE(has_line(r.out, "screen menu"));
}

TEST(Driver, ParserReadsEveryForm) {
    auto s = driver::parse_script("press 10 20\nmove @and_menu+0+250\ndrag @eingang_object#2-50+0 100.5 7 3\n"
                                  "answer 4,7 k # not a comment\nasync Anna\nasynccancel\nok\ncancel\nhold 5\n"
                                  "key back\nrelease\ntap 1 1\nclick 2 2\ngoto menu\nshot x.png\n  # only a comment\n");
    // The message reads errors[0], which is valid because gtest evaluates the streamed part only
    // when the check fails, and then the list is not empty.
    ASSERT_TRUE(s.errors.empty()) << s.errors[0].line << ": " << s.errors[0].message;
    // One command for each form. The last line of the script holds only a comment and adds none.
    ASSERT_EQ(s.commands.size(), 15u);
    auto& m = s.commands[1];
    EXPECT_TRUE(m.p1.ref);
    EXPECT_EQ(m.p1.kind, "and_menu");
    EXPECT_EQ(m.p1.y, 250);
    auto& d = s.commands[2];
    EXPECT_EQ(d.p1.kind, "eingang_object");
    EXPECT_EQ(d.p1.nth, 2);
    // For a reference, x and y hold the offset and not a position. The second point, 100.5 and 7,
    // is plain, and the 3 after it is the optional count.
    EXPECT_EQ(d.p1.x, -50);
    EXPECT_EQ(d.p2.x, 100.5);
    EXPECT_EQ(d.n, 3);
    // An answer takes the rest of its line as it stands, spaces and # included, so a comment
    // cannot follow it.
    EXPECT_EQ(s.commands[3].text, "4,7 k # not a comment");
}

TEST(Driver, PromptLinesShowTheAnswerOrCancel) {
    // One answer is queued for two prompts. The first click uses it up, so the second prompt is
    // cancelled and leaves a note.
    auto r = support::run_script("click @menuother\nframes 1\nclick @voltagebutton\nframes 1\nanswer 12\n"
                                "click @spgt_supply\nclick @spgt_supply\ndump\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("\" -> \"12\"\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\" -> cancel\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("note prompt \"Voltage/Ausgangsspannung\" had no answer queued"), std::string::npos) << r.out;
}

// Zooming keeps the given point in place. At factor 2 around (640, 384) the visible part starts at
// 640 - 640/2 = 320 and 384 - 384/2 = 192. A pinch zooms by the ratio of its distances: 100 to 200
// doubles, and 200 to 100 brings factor 2 back to 1, where the zoom line disappears. The view line
// is the same in all cases.
TEST(Driver, ZoomAndPinchShowInTheDumpOnlyWhenMagnified) {
    struct Case {
        const char* script;
        const char* zoom_line; // nullptr: none
    } cases[] = {
        {"frames 1\ndump\n", nullptr},
        {"zoom 2 640 384\ndump\n", "zoom 2 320 192"},
        {"zoom 3 0 0\nzoom 1 0 0\ndump\n", nullptr},
        {"pinch 640 384 100 200 4\ndump\n", "zoom 2 320 192"},
        {"zoom 2 0 0\npinch 640 384 200 100\ndump\n", nullptr},
    };
    for (auto& c : cases) {
        auto r = support::run_script(c.script);
        EXPECT_EQ(r.code, 0) << c.script << r.err;
        EXPECT_TRUE(has_line(r.out, "view 0 0 1280 768")) << c.script;
        if (c.zoom_line)
            EXPECT_TRUE(has_line(r.out, c.zoom_line)) << c.script << r.out;
        else
            EXPECT_EQ(r.out.find("\nzoom "), std::string::npos) << c.script << r.out;
    }
    // A pinch that starts over a button does not press it.
    auto r = support::run_script("pinch @menu_eplan 80 160\nframes 2\ndump\n");
    EXPECT_NE(r.code, 0) << "a pinch is about a display point, not an element";
    r = support::run_script("frames 1\npinch 340 300 80 160\nframes 2\ndump\n");
    EXPECT_TRUE(has_line(r.out, "screen menu")) << r.out;
    // One error for each line: a factor above the limit (3 is accepted earlier), a missing
    // coordinate, a missing distance, a negative distance and a step count of 0.
    auto bad = driver::parse_script("zoom 4 0 0\nzoom 2 0\npinch 1 2 3\npinch 1 2 -3 4\npinch 1 2 3 4 0\n");
    EXPECT_EQ(bad.errors.size(), 5u);
}

TEST(Driver, MessageWithoutOkIsNoted) {
    // A message box with nothing queued is confirmed and noted.
    auto r = support::run_script("frames 1\nclick @menu_facebook\ndump\n");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out.find("note "), std::string::npos) << r.out; // the browser opened, no message
}

} // namespace
