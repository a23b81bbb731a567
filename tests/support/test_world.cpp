/*
 * Feeds pointer, wheel and back input to a world and runs it frame by frame, so a caller can check
 * the effect of an input as soon as the call returns. The input verbs end in frame(), which hands
 * over dialog answers before the world steps and calls the hook afterwards. The readers below work
 * from what is left behind: the dialog log, which they filter by record type, and the drawing
 * operations the canvas holds at that moment.
 */
#include "support/test_world.h"

#include <algorithm>
#include <stdexcept>

#ifndef EE_PICTURE_DIR
#error "EE_PICTURE_DIR must name the pictures folder"
#endif

namespace support {

TestWorld::TestWorld(const std::string& start, engine::Screens s)
    : screens(std::move(s)), pictures(EE_PICTURE_DIR), world(screens, pictures, dialogs) {
    // The program draws a broken picture as a placeholder and goes on; here it is a fault of the screen that uses it.
    pictures.set_reporter([](const std::string& message) { throw std::runtime_error(message); });
    // Comes after the reporter is set, so a broken picture reported while the start screen opens
    // throws as well.
    world.goto_screen(start);
}

void TestWorld::frame() {
    dialogs.deliver(world);
    world.frame();
    if (after_frame) after_frame();
}

void TestWorld::press(double x, double y) {
    world.input().move_to(x, y);
    world.input().press();
    frame();
}

void TestWorld::move(double x, double y) {
    world.input().move_to(x, y);
    frame();
}

void TestWorld::release() {
    world.input().release();
    frame();
}

// Puts the press and the release into one frame, whereas tap() gives each a frame of its own.
void TestWorld::click(double x, double y) {
    world.input().move_to(x, y);
    world.input().press();
    world.input().release();
    frame();
}

void TestWorld::tap(double x, double y) {
    press(x, y);
    release();
}

// Runs steps + 2 frames: from 0 to 100 in 4 steps the moves go to 25, 50, 75 and 100. With steps
// at 0 it is a tap at the start point.
void TestWorld::drag(double x1, double y1, double x2, double y2, long long steps) {
    press(x1, y1);
    for (long long i = 1; i <= steps; ++i) {
        double t = static_cast<double>(i), n = static_cast<double>(steps);
        move(x1 + (x2 - x1) * t / n, y1 + (y2 - y1) * t / n);
    }
    release();
}

void TestWorld::frames(long long n) {
    for (long long i = 0; i < n; ++i) frame();
}

void TestWorld::wheel(int steps) {
    world.input().wheel(steps);
    frame();
}

void TestWorld::back() {
    world.input().back();
    frame();
}

std::vector<std::pair<std::string, std::string>> TestWorld::prompts() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (auto& r : dialogs.log)
        if (r.type == engine::ScriptedDialogs::Record::Type::prompt) out.emplace_back(r.caption, r.default_text);
    return out;
}

std::vector<std::string> TestWorld::messages() const {
    std::vector<std::string> out;
    for (auto& r : dialogs.log)
        if (r.type == engine::ScriptedDialogs::Record::Type::message) out.push_back(r.caption);
    return out;
}

std::vector<std::string> TestWorld::texts() const {
    std::vector<std::string> out;
    for (auto& op : world.canvas().ops())
        if (op.type == engine::DrawOp::Type::text) out.push_back(op.name);
    return out;
}

// Matches a whole drawn text, not a part of one.
bool TestWorld::drew_text(const std::string& t) const {
    auto all = texts();
    return std::find(all.begin(), all.end(), t) != all.end();
}

} // namespace support
