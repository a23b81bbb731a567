/*
 * Drives an engine world from code, one frame at a time. The pointer and key verbs set the input
 * and then go through frame, which hands over due dialog answers before the world runs and calls
 * the hook after it. The queries read back what the run left behind in the dialog log and on the
 * canvas.
 */
#include "driver/headless_world.h"

#include <algorithm>
#include <stdexcept>

#ifndef EE_PICTURE_DIR
#error "EE_PICTURE_DIR must name the pictures folder"
#endif

namespace driver {

// The three members passed to world are declared before it, so they are constructed first.
HeadlessWorld::HeadlessWorld(const std::string& start, engine::Screens s)
    : screens(std::move(s)), pictures(EE_PICTURE_DIR), world(screens, pictures, dialogs) {
    // The program draws a broken picture as a placeholder and goes on; here it is a fault of the screen that uses it.
    pictures.set_reporter([](const std::string& message) { throw std::runtime_error(message); });
    // Comes after the reporter is set, so a picture reported broken while the start screen is
    // entered already throws.
    world.goto_screen(start);
}

void HeadlessWorld::frame() {
    dialogs.deliver(world);
    world.frame();
    if (after_frame) after_frame();
}

void HeadlessWorld::press(double x, double y) {
    world.input().move_to(x, y);
    world.input().press();
    frame();
}

void HeadlessWorld::move(double x, double y) {
    world.input().move_to(x, y);
    frame();
}

void HeadlessWorld::release() {
    world.input().release();
    frame();
}

// Press and release fall into one frame here, whereas tap spreads them over two.
void HeadlessWorld::click(double x, double y) {
    world.input().move_to(x, y);
    world.input().press();
    world.input().release();
    frame();
}

void HeadlessWorld::tap(double x, double y) {
    press(x, y);
    release();
}

// Takes steps + 2 frames. From x 0 to 80 in 8 steps the pointer visits 10, 20 and so on up to
// exactly 80; with steps at 0 it is pressed and released without moving.
void HeadlessWorld::drag(double x1, double y1, double x2, double y2, long long steps) {
    press(x1, y1);
    for (long long i = 1; i <= steps; ++i) {
        double t = static_cast<double>(i), n = static_cast<double>(steps);
        move(x1 + (x2 - x1) * t / n, y1 + (y2 - y1) * t / n);
    }
    release();
}

void HeadlessWorld::frames(long long n) {
    for (long long i = 0; i < n; ++i) frame();
}

void HeadlessWorld::wheel(int steps) {
    world.input().wheel(steps);
    frame();
}

void HeadlessWorld::back() {
    world.input().back();
    frame();
}

// Asynchronous prompts have a record type of their own and are left out.
std::vector<std::pair<std::string, std::string>> HeadlessWorld::prompts() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (auto& r : dialogs.log)
        if (r.type == engine::ScriptedDialogs::Record::Type::prompt) out.emplace_back(r.caption, r.default_text);
    return out;
}

std::vector<std::string> HeadlessWorld::messages() const {
    std::vector<std::string> out;
    for (auto& r : dialogs.log)
        if (r.type == engine::ScriptedDialogs::Record::Type::message) out.push_back(r.caption);
    return out;
}

std::vector<std::string> HeadlessWorld::texts() const {
    std::vector<std::string> out;
    for (auto& op : world.canvas().ops())
        if (op.type == engine::DrawOp::Type::text) out.push_back(op.name);
    return out;
}

bool HeadlessWorld::drew_text(const std::string& t) const {
    auto all = texts();
    return std::find(all.begin(), all.end(), t) != all.end();
}

} // namespace driver
