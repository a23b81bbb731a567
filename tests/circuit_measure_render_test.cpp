// The circuit editor's Measure view through the SDL backend, at 1280 x 768 and at 800 x 480, to
// build/screens/NAME.png and NAME_800.png: every text the view adds stands inside the screen, clear of every other
// text and, in the grid, clear of the parts' pictures, their + signs, the wires and the values' texts.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include <filesystem>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "circuit/measure.h"
#include "circuit_grid.h"
#include "platform/sdl/offscreen.h"
#include "shell/working.h"
#include "support/screens_png.h"
#include "support/test_world.h"
#include "support/text_boxes.h"

namespace {

struct Scene {
    const char* name;
    std::vector<std::string> rows;
    std::map<int, double> values;
    bool working;
    int touched; // the cell tapped first, 0 for none
};

// A battery, resistors, a T, a diode, a lamp, a capacitor, a fuse and a switch; a short circuit; the first again with
// the working and its laws for the resistor.
const std::vector<Scene> scenes = {
    {"easycircuit_measure", {"BRWDHW...", "W.C..F...", "WSWWWW...", "........."}, {{2, 4700}}, false, 3 * 9 + 0},
    {"easycircuit_measure_short", {"WWRW.....", "WB.H.....", "WWWW.....", "........."}, {}, false, 0},
    {"easycircuit_measure_working", {"BRWDHW...", "W.C..F...", "WSWWWW...", "........."}, {}, true, 2},
    // a supply beside a corner lead in the second column, and three neighbouring resistors with long readings
    {"easycircuit_measure_neighbours",
     {".BRRRW...", ".W...W...", ".WWWWW...", "........."},
     {{3, 999999}, {4, 4.7e-5}, {5, 1e6}},
     false,
     0},
    // a glowing lamp beside a fuse that blew on a short; a diode the wrong way round and a resistor with open ends
    {"easycircuit_measure_lamp", {"BHW.BFW..", "W.W.W.W..", "WWW.WWW.."}, {{6, 0.1}}, false, 0},
    {"easycircuit_measure_diode", {"BdRW..R..", "W..W.....", "WWWW....."}, {}, true, 3},
    // every cell filled: two rails of wire and eighteen parts of every kind between them, all standing
    {"easycircuit_measure_dense",
     {"WWWWWWWWW", "BRLHDQCFS", "RCFSdRHLD", "WWWWWWWWW"},
     {{11, 4.7e-5}, {13, 3300}, {19, 999999}, {23, 0.47}},
     false,
     0},
    // two full rows of lying parts, a source against the battery
    {"easycircuit_measure_dense_lying",
     {"WBRLFHSDW", "W.......W", "WQRCRdRRW", "........."},
     {{3, 4.7e-5}, {21, 22}, {23, 999999}, {25, 0.47}},
     false,
     0},
    // the same with the working and a touched part
    {"easycircuit_measure_dense_working",
     {"WWWWWWWWW", "BRLHDQCFS", "RCFSdRHLD", "WWWWWWWWW"},
     {{11, 4.7e-5}, {13, 3300}, {19, 999999}, {23, 0.47}},
     true,
     12},
    {"easycircuit_measure_wide",
     {"BRWRWRWRW", "W.......R", "W.......W", "WWWRWRWRW"},
     {{2, 999999}, {4, 0.001}, {6, 4.7e-5}, {8, 12}, {18, 1e6}, {31, 0.47}, {33, 3300}, {35, 22}},
     false,
     0},
};

using support::pixels_of;

// Dark ink (a part's picture, its + sign, a wire, a value's text) of the frame inside the box.
int ink_in(const std::vector<Uint32>& px, int w, double left, double top, double right, double bottom) {
    int n = 0;
    for (int y = static_cast<int>(top) + 1; y < static_cast<int>(bottom); ++y)
        for (int x = static_cast<int>(left) + 1; x < static_cast<int>(right); ++x) {
            if (x < 0 || y < 0 || x >= w || static_cast<std::size_t>(y * w + x) >= px.size()) continue;
            Uint32 p = px[static_cast<std::size_t>(y * w + x)];
            n += ((p >> 16) & 255) < 0x60 && ((p >> 8) & 255) < 0x60 && (p & 255) < 0x70;
        }
    return n;
}

TEST(Render, MeasureScreensFitAtBothSizes) {
    for (auto& scene : scenes) {
        SCOPED_TRACE(scene.name);
        test::Harness h;
        test::place_grid(h, scene.rows, scene.values);
        auto hidden = h.world.canvas().ops();
        // the plain frame, to find each reading's ground free of the parts' ink
        std::string plain_file =
            (std::filesystem::temp_directory_path() / (std::string(scene.name) + "_plain.png")).string();
        std::string plain_error;
        ASSERT_TRUE(platform::sdl::render_to_png(h.world, plain_file, plain_error)) << plain_error;
        int plain_w = 0;
        auto plain = pixels_of(plain_file, plain_w);
        ASSERT_FALSE(plain.empty());
        h.world.state<circuit::Measure>().messen = 1;
        if (scene.working) h.world.state<shell::Working>().working = 1;
        h.frames(2);
        if (scene.touched) h.tap(circuit::centre_x(scene.touched), circuit::centre_y(scene.touched));
        h.frames(30);
        auto shown = h.world.canvas().ops();

        // the texts' extents as the renderer draws them at each size
        for (auto [w, hgt] : {std::pair{1280, 768}, {800, 480}}) {
            SCOPED_TRACE(w);
            std::string error;
            auto screen =
                platform::sdl::Offscreen::open(h.world.pictures(), w, hgt, platform::sdl::Renderer::Options{}, error);
            ASSERT_TRUE(screen) << error;
            std::set<std::tuple<std::string, double, double>> before;
            for (auto& op : hidden)
                if (op.type == engine::DrawOp::Type::text) before.insert({op.name, op.x1, op.y1});
            std::vector<support::DrawnText> texts;
            for (auto& op : shown) {
                if (op.type != engine::DrawOp::Type::text) continue;
                double width = screen->renderer().text_width(op.name, op.font);
                double lh = screen->renderer().line_height(op.font);
                double left = op.align == engine::Align::left     ? op.x1
                              : op.align == engine::Align::centre ? op.x1 - width / 2
                                                                  : op.x1 - width;
                texts.push_back({op.name,
                                 {left, op.y1 + 0.1 * lh, left + width, op.y1 + 0.8 * lh},
                                 !before.count({op.name, op.x1, op.y1})});
            }
            int added = 0;
            for (std::size_t i = 0; i < texts.size(); ++i) {
                if (!texts[i].added) continue;
                ++added;
                auto& a = texts[i].ink;
                EXPECT_TRUE(a.left >= 0 && a.right <= 1280 && a.bottom <= 768) << texts[i].text << " leaves the screen";
                // on one side of each of the grid's borders
                for (double x : {circuit::grid_left, circuit::grid_right})
                    EXPECT_FALSE(a.left < x && a.right > x && a.bottom > circuit::grid_top &&
                                 a.top < circuit::grid_bottom)
                        << texts[i].text << " crosses the grid's side";
                for (double y : {circuit::grid_top, circuit::grid_bottom})
                    EXPECT_FALSE(a.top < y && a.bottom > y && a.right > circuit::grid_left &&
                                 a.left < circuit::grid_right)
                        << texts[i].text << " crosses the grid's top or bottom";
                if (w == 1280 && a.top < circuit::grid_bottom) { // the band's hint stands where the lines stand
                    EXPECT_EQ(ink_in(plain, plain_w, a.left, a.top, a.right, a.bottom), 0)
                        << texts[i].text << " at " << a.left << "," << a.top << " covers a part, a wire or a value";
                }
                for (std::size_t j = 0; j < texts.size(); ++j) {
                    if (j == i || (j < i && texts[j].added)) continue;
                    EXPECT_FALSE(a.overlaps(texts[j].ink))
                        << texts[i].text << " and " << texts[j].text << " overlap: " << a.left << "," << a.top << " "
                        << texts[j].ink.left << "," << texts[j].ink.top;
                }
            }
            EXPECT_GE(added, 2); // the lines below the grid at least
        }
        // every part is named and shows its readings beside it
        auto* v = static_cast<circuit::MeasureView*>(h.find("measureview"));
        std::map<int, int> placed;
        for (auto& t : v->placed_texts()) ++placed[t.cell];
        for (auto& e : h.world.elements())
            if (auto* p = dynamic_cast<circuit::Component*>(e.get())) {
                EXPECT_EQ(placed[p->selffeld], p->shown ? 3 : 1) << "cell " << p->selffeld;
            }
        for (auto [w, hgt, suffix] : {std::tuple{1280, 768, ""}, {800, 480, "_800"}}) {
            std::string file = (support::screens_dir() / (std::string(scene.name) + suffix + ".png")).string();
            std::string error;
            ASSERT_TRUE(platform::sdl::render_to_png(h.world, file, error, w, hgt)) << error;
            EXPECT_GT(support::colours(file), 8);
        }
    }
}

// A leader line ties a reading that stands off to its part: it crosses no other name or reading as the renderer draws
// them, in every scene above and in crowded grids of mixed parts where a leader has texts on either side of it.
TEST(Render, LeaderLinesCrossNoOtherText) {
    auto all = scenes;
    for (auto rows : std::vector<std::vector<std::string>>{{"LFDL.WC.L", "dLL..DRBD", "HB.W.dCH.", "HDRSDHQSR"},
                                                           {"R.FRRSHBC", "BW.FdRD.C", "RRd.DS.Cd", "FWD..B.RW"},
                                                           {"BSFRdD..B", "CF.H.RQ..", "CFH.QS.FH", "LC.R.SW.d"}})
        all.push_back({"crowded", rows, {}, false, 0});
    int leaders = 0;
    for (auto& scene : all) {
        SCOPED_TRACE(scene.name);
        test::Harness h;
        test::place_grid(h, scene.rows, scene.values);
        auto hidden = h.world.canvas().ops();
        h.world.state<circuit::Measure>().messen = 1;
        if (scene.working) h.world.state<shell::Working>().working = 1;
        h.frames(2);
        if (scene.touched) h.tap(circuit::centre_x(scene.touched), circuit::centre_y(scene.touched));
        h.frames(30);
        std::vector<support::DrawnText> texts;
        std::string error;
        ASSERT_TRUE(support::drawn_texts(h.world, hidden, h.world.canvas().ops(), texts, error)) << error;
        auto* v = static_cast<circuit::MeasureView*>(h.find("measureview"));
        for (auto& t : v->placed_texts()) {
            if (!t.leader) continue;
            ++leaders;
            // along the line a half pixel at a time: no point inside another text's ink
            double length = std::hypot(t.lx2 - t.lx1, t.ly2 - t.ly1);
            int steps = std::max(1, static_cast<int>(2 * length));
            for (auto& other : texts) {
                if (!other.added) continue;
                bool own = false;
                for (std::size_t k = 0; k < t.lines.size(); ++k)
                    own = own || (other.text == t.lines[k] && std::abs(other.ink.left - t.x) < 0.5);
                if (own) continue;
                auto& b = other.ink;
                bool crossed = false;
                for (int k = 0; k <= steps && !crossed; ++k) {
                    double x = t.lx1 + (t.lx2 - t.lx1) * k / steps, y = t.ly1 + (t.ly2 - t.ly1) * k / steps;
                    crossed = x > b.left + 0.5 && x < b.right - 0.5 && y > b.top + 0.5 && y < b.bottom - 0.5;
                }
                EXPECT_FALSE(crossed) << "the leader of " << t.lines.front() << " (cell " << t.cell << ") crosses "
                                      << other.text << " at " << b.left << "," << b.top;
            }
        }
    }
    EXPECT_GE(leaders, 3);
}

// The driver's text lines carry the box each text is drawn in: as wide as the renderer draws it, and in the Measure
// view no two of them overlap.
TEST(Render, TheDumpsTextBoxesAreTheDrawnOnes) {
    auto r = support::run_script("goto menu\nclick @menu_eplan\nframes 1\ndrag @supply_menu 128 256\n"
                                 "drag @Widerstand_menu 256 256\ndrag @leiter_menu 384 256\ndrag @leiter_menu 384 384\n"
                                 "drag @leiter_menu 384 512\ndrag @leiter_menu 256 512\ndrag @leiter_menu 128 512\n"
                                 "drag @leiter_menu 128 384\nclick @measurebutton\nframes 2\ndump\n");
    ASSERT_EQ(r.code, 0) << r.err;
    test::Harness h;
    const std::regex text_line(
        R"re(^text (\S+) (\S+) (\S+) (\S+) #\w+ "(.*)" box=([-\d.]+),([-\d.]+),([-\d.]+),([-\d.]+)$)re");
    std::istringstream lines(r.out);
    std::string line;
    struct Seen {
        std::string text;
        circuit::Box box;
    };
    std::vector<Seen> measured;
    int texts = 0;
    while (std::getline(lines, line)) {
        if (line.rfind("text ", 0) != 0) continue;
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, text_line)) << line;
        ++texts;
        double left = std::stod(m[6]), top = std::stod(m[7]), w = std::stod(m[8]), hgt = std::stod(m[9]);
        engine::Font font = m[3] == "label"           ? engine::Font::label
                            : m[3] == "fnt_input"     ? engine::Font::fnt_input
                            : m[3] == "resistor_font" ? engine::Font::resistor_font
                                                      : engine::Font::title;
        std::string text = m[5];
        double real_w = 0, real_h = 0;
        std::string error;
        ASSERT_TRUE(platform::sdl::text_size(h.world, text, font, real_w, real_h, error)) << error;
        EXPECT_NEAR(w, real_w, 2 + 0.04 * real_w) << line;
        EXPECT_NEAR(hgt, real_h, 1.5) << line;
        EXPECT_EQ(top, std::stod(m[2]));
        double x = std::stod(m[1]);
        EXPECT_NEAR(m[4] == "left" ? left : m[4] == "centre" ? left + w / 2 : left + w, x, 0.1) << line;
        // the view's own texts within the grid: the parts' names and readings
        if (m[3] == "label" && top > circuit::grid_top && top + hgt < circuit::grid_bottom)
            measured.push_back({text, {left, top + 0.1 * hgt, left + w, top + 0.8 * hgt}});
    }
    EXPECT_GT(texts, 20);
    EXPECT_GE(measured.size(), 6u); // two parts: a name and two readings each
    for (std::size_t i = 0; i < measured.size(); ++i)
        for (std::size_t j = i + 1; j < measured.size(); ++j)
            EXPECT_FALSE(measured[i].box.overlaps(measured[j].box)) << measured[i].text << " / " << measured[j].text;
}

} // namespace
