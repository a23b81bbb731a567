// A World on the real screens with scripted dialogs and a scripted pointer, for tests.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/all_screens.h"
#include "engine/pictures.h"
#include "engine/scripted_dialogs.h"
#include "engine/world.h"

#ifndef EE_PICTURE_DIR
#error "EE_PICTURE_DIR must name the pictures folder"
#endif

namespace test {

class Harness {
public:
    explicit Harness(const std::string& start = "menu")
        : screens(with_blank(app::all_screens())), pictures(EE_PICTURE_DIR), world(screens, pictures, dialogs) {
        world.goto_screen(start);
    }

    // Each of these runs one frame, as the driver's commands do.
    void press(double x, double y) {
        world.input().move_to(x, y);
        world.input().press();
        frame();
    }
    void move(double x, double y) {
        world.input().move_to(x, y);
        frame();
    }
    void release() {
        world.input().release();
        frame();
    }
    void click(double x, double y) {
        world.input().move_to(x, y);
        world.input().press();
        world.input().release();
        frame();
    }
    void tap(double x, double y) {
        press(x, y);
        release();
    }
    void drag(double x1, double y1, double x2, double y2, int steps = 8) {
        press(x1, y1);
        for (int i = 1; i <= steps; ++i) move(x1 + (x2 - x1) * i / steps, y1 + (y2 - y1) * i / steps);
        release();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void wheel(int steps) {
        world.input().wheel(steps);
        frame();
    }
    void back() {
        world.input().back();
        frame();
    }
    void answer(const std::string& text) { dialogs.answers.push_back(text); }
    void cancel() { dialogs.answers.push_back(std::nullopt); }

    void frame() {
        dialogs.deliver(world);
        world.frame();
    }

    engine::Element* find(const std::string& kind, int n = 1) const { return world.find(kind, n); }

    // The prompts asked so far, as (caption, default) pairs.
    std::vector<std::pair<std::string, std::string>> prompts() const {
        std::vector<std::pair<std::string, std::string>> out;
        for (auto& r : dialogs.log)
            if (r.type == engine::ScriptedDialogs::Record::Type::prompt) out.emplace_back(r.caption, r.default_text);
        return out;
    }
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (auto& r : dialogs.log)
            if (r.type == engine::ScriptedDialogs::Record::Type::message) out.push_back(r.caption);
        return out;
    }
    // The texts drawn in the last frame.
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (auto& op : world.canvas().ops())
            if (op.type == engine::DrawOp::Type::text) out.push_back(op.name);
        return out;
    }
    bool drew_text(const std::string& t) const {
        for (auto& s : texts())
            if (s == t) return true;
        return false;
    }

    // An empty screen for tests that place their own elements.
    static engine::Screens with_blank(engine::Screens s) {
        s.add({"blank", {}});
        return s;
    }

    engine::Screens screens;
    engine::PictureCatalog pictures;
    engine::ScriptedDialogs dialogs;
    engine::World world;
};

} // namespace test
