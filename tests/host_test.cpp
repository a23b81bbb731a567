// The host both backends share: the key table and its repeat rules, where input goes while a panel is open, the
// answers of the panels, what is handed to the backend to draw, and the frames counted at 60 a second.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/pictures.h"
#include "engine/world.h"
#include "host/host.h"

namespace {

class FakeBackend : public host::Backend {
public:
    struct Metrics : engine::TextMetrics {
        double text_width(const std::string& t, engine::Font) override { return 10.0 * static_cast<double>(t.size()); }
        double line_height(engine::Font) override { return 20; }
    };

    bool draw(const host::DrawList& list) override {
        ++draws;
        overlay = list.overlay;
        return false;
    }
    engine::TextMetrics& metrics() override { return metrics_; }
    // A modal panel waits here; the test's events arrive as the platform's would.
    void wait(host::Host& h, bool) override {
        ++waits;
        if (on_wait)
            on_wait(h);
        else
            h.cancel_modal();
    }
    void panels_changed(bool o, bool t, bool n) override {
        open = o;
        text = t;
        number = n;
    }
    bool open_url(const std::string&) override { return true; }
    bool window_action(host::Action a) override {
        window_actions.push_back(a);
        return true;
    }

    int draws = 0, waits = 0;
    bool open = false, text = false, number = false;
    std::vector<engine::DrawOp> overlay;
    std::vector<host::Action> window_actions;
    std::function<void(host::Host&)> on_wait;

private:
    Metrics metrics_;
};

// Records what reaches the screen; asks a modal prompt when told to; draws its version.
class Probe : public engine::Element {
public:
    Probe() : Element("probe") {}
    void on_back() override { ++backs; }
    void on_press_anywhere() override { ++presses; }
    void on_release_anywhere() override { ++releases; }
    void on_async_answer(const engine::AsyncAnswer& a) override { answers.push_back(a); }
    void step() override {
        for (auto k : input().keys()) keys.push_back(k);
        if (ask) {
            ask = false;
            answer = world().prompt("Resistance/Widerstandswert", "10");
            asked = true;
        }
    }
    void draw(engine::Canvas& c) const override { c.text(10, 10, std::to_string(version), {}); }

    int backs = 0, presses = 0, releases = 0, version = 0;
    bool ask = false, asked = false;
    std::optional<std::string> answer;
    std::vector<engine::Key> keys;
    std::vector<engine::AsyncAnswer> answers;
};

struct Fixture {
    Fixture() : pictures(EE_PICTURE_DIR), host(backend), world(screens(), pictures, host) {
        host.show(world);
        world.goto_screen("probe");
        probe = world.find_first<Probe>();
        tick();
    }
    static const engine::Screens& screens() {
        static engine::Screens s = [] {
            engine::Screens out;
            out.add({"probe", [](engine::World& w) { w.create<Probe>(640, 384); }});
            return out;
        }();
        return s;
    }
    // One display frame at 60 Hz: exactly one world frame.
    void tick() {
        now += host::Pacer::frame_ms;
        host.tick(now);
    }

    engine::PictureCatalog pictures;
    FakeBackend backend;
    host::Host host;
    engine::World world;
    Probe* probe = nullptr;
    double now = 0;
};

TEST(Host, TheKeyTableWithItsModifiersAndRepeats) {
    using host::Key;
    using host::Mod;
    enum class Effect { none, engine_key, back, handler, window };
    struct Case {
        const char* what;
        Key key;
        unsigned mods;
        bool repeat;
        bool used;
        Effect effect;
        engine::Key engine_key = engine::Key::next;
        host::Action action = host::Action::undo;
    } cases[] = {
        {"Tab", Key::tab, Mod::none, false, true, Effect::engine_key, engine::Key::next},
        {"a held Tab walks on", Key::tab, Mod::none, true, true, Effect::engine_key, engine::Key::next},
        {"Shift+Tab", Key::tab, Mod::shift, false, true, Effect::engine_key, engine::Key::previous},
        {"Ctrl+Tab stays with the system", Key::tab, Mod::ctrl, false, false, Effect::none},
        {"a held arrow walks on", Key::left, Mod::none, true, true, Effect::engine_key, engine::Key::left},
        {"Enter", Key::enter, Mod::none, false, true, Effect::engine_key, engine::Key::activate},
        {"a held Space presses once", Key::space, Mod::none, true, true, Effect::none},
        {"Escape", Key::escape, Mod::none, false, true, Effect::back},
        {"a held Escape is no new Back", Key::escape, Mod::none, true, true, Effect::none},
        {"Backspace", Key::backspace, Mod::none, false, true, Effect::back},
        {"the browser's Back", Key::browser_back, Mod::none, false, true, Effect::back},
        {"Ctrl+Z", Key::z, Mod::ctrl, false, true, Effect::handler, {}, host::Action::undo},
        {"Ctrl+Shift+Z", Key::z, Mod::ctrl | Mod::shift, false, true, Effect::handler, {}, host::Action::redo},
        {"Ctrl+Y", Key::y, Mod::ctrl, false, true, Effect::handler, {}, host::Action::redo},
        {"Ctrl+V", Key::v, Mod::ctrl, false, true, Effect::handler, {}, host::Action::paste},
        {"Delete", Key::delete_key, Mod::none, false, true, Effect::handler, {}, host::Action::remove},
        {"a plain z does nothing", Key::z, Mod::none, false, false, Effect::none},
        {"Ctrl+Alt+Z does nothing", Key::z, Mod::ctrl | Mod::alt, false, false, Effect::none},
        {"F11", Key::f11, Mod::none, false, true, Effect::window, {}, host::Action::fullscreen},
        {"Ctrl+Q", Key::q, Mod::ctrl, false, true, Effect::window, {}, host::Action::quit},
    };
    for (auto& c : cases) {
        Fixture f;
        std::vector<host::Action> handled;
        for (auto a : {host::Action::undo, host::Action::redo, host::Action::paste, host::Action::remove})
            f.host.on(a, [&handled, a] { handled.push_back(a); });
        EXPECT_EQ(f.host.key(c.key, c.mods, c.repeat), c.used) << c.what;
        f.tick();
        EXPECT_EQ(f.probe->keys.size(), c.effect == Effect::engine_key ? 1u : 0u) << c.what;
        if (c.effect == Effect::engine_key && !f.probe->keys.empty()) {
            EXPECT_EQ(f.probe->keys[0], c.engine_key) << c.what;
        }
        EXPECT_EQ(f.probe->backs, c.effect == Effect::back ? 1 : 0) << c.what;
        EXPECT_EQ(handled, c.effect == Effect::handler ? std::vector{c.action} : std::vector<host::Action>{}) << c.what;
        EXPECT_EQ(f.backend.window_actions,
                  c.effect == Effect::window ? std::vector{c.action} : std::vector<host::Action>{})
            << c.what;
        EXPECT_EQ(f.host.quitting(), c.action == host::Action::quit && c.effect == Effect::window) << c.what;
    }
}

TEST(Host, AKeyWithoutAHandlerIsLeftToTheSystemAndEveryKeyHasItsName) {
    Fixture f;
    EXPECT_FALSE(f.host.key(host::Key::z, host::Mod::ctrl, false));
    int handled = 0;
    f.host.on(host::Action::undo, [&] { ++handled; });
    EXPECT_TRUE(f.host.key(host::Key::z, host::Mod::ctrl, false));
    EXPECT_TRUE(f.host.key(host::Key::z, host::Mod::ctrl, true)); // a held Ctrl+Z goes on undoing
    EXPECT_EQ(handled, 2);
    f.host.on(host::Action::undo, nullptr);
    EXPECT_FALSE(f.host.key(host::Key::z, host::Mod::ctrl, false));
    // The page sends the names: each key is found under its own.
    for (int k = 0; k <= static_cast<int>(host::Key::f11); ++k) {
        auto key = static_cast<host::Key>(k);
        ASSERT_FALSE(host::key_name(key).empty()) << k;
        EXPECT_EQ(host::key_named(host::key_name(key)), key) << host::key_name(key);
    }
    EXPECT_EQ(host::key_named("shift-tab"), std::nullopt);
}

TEST(Host, AnOpenPanelTakesTheInputAndItsAnswerArrivesInALaterFrame) {
    Fixture f;
    int id = f.world.async_prompt("What's your name?", "Ann", engine::AnswerKind::text);
    EXPECT_TRUE(f.backend.open && f.backend.text && !f.backend.number);
    f.tick();
    EXPECT_FALSE(f.backend.overlay.empty()); // the panel is drawn over the screen
    EXPECT_FALSE(f.host.key(host::Key::tab, host::Mod::none, false)) << "not the panel's: left to the system";
    EXPECT_TRUE(f.host.key(host::Key::escape, host::Mod::none, true)) << "a held Escape does not close it";
    f.host.pointer_move(10, 10, 10, 10);
    f.host.wheel(1);
    f.host.text("x");
    EXPECT_TRUE(f.host.key(host::Key::backspace, host::Mod::none, false));
    f.host.text("y");
    EXPECT_TRUE(f.host.key(host::Key::backspace, host::Mod::none, true)) << "a held Backspace goes on erasing";
    f.host.text("B");
    f.host.text("o");
    // The press on OK answers; its release stays with the panel although the panel is gone by then.
    double ok_x = 0, ok_y = 0;
    ASSERT_TRUE(f.host.panel()->key_centre("OK", ok_x, ok_y));
    f.host.pointer_down(ok_x, ok_y, ok_x, ok_y);
    EXPECT_FALSE(f.backend.open);
    EXPECT_TRUE(f.probe->answers.empty()) << "answers arrive with the next frame";
    f.host.pointer_move(ok_x + 5, ok_y, ok_x + 5, ok_y);
    f.host.pointer_up(ok_x + 5, ok_y, ok_x + 5, ok_y);
    f.tick();
    ASSERT_EQ(f.probe->answers.size(), 1u);
    EXPECT_EQ(f.probe->answers[0].id, id);
    EXPECT_TRUE(f.probe->answers[0].confirmed);
    EXPECT_EQ(f.probe->answers[0].text, "Bo"); // typing replaced the selected default, Backspace erased x and y
    EXPECT_EQ(f.probe->presses + f.probe->releases + f.probe->backs, 0);
    EXPECT_TRUE(f.probe->keys.empty());
    EXPECT_EQ(f.world.input().x(), 0) << "no move reached the world";
    // A newer prompt replaces an open one, which is answered with cancel.
    int first = f.world.async_prompt("A", "", engine::AnswerKind::number);
    EXPECT_TRUE(f.backend.number);
    f.world.async_prompt("B", "", engine::AnswerKind::number);
    f.tick();
    ASSERT_EQ(f.probe->answers.size(), 2u);
    EXPECT_EQ(f.probe->answers[1].id, first);
    EXPECT_FALSE(f.probe->answers[1].confirmed);
}

TEST(Host, AModalPanelBlocksItsFrameUntilAnsweredOrTheWindowCloses) {
    Fixture f;
    f.backend.on_wait = [](host::Host& h) {
        h.key(host::Key::escape, host::Mod::none, true); // the repeat of an Escape held before it opened
        h.key(host::Key::enter, host::Mod::none, false);
    };
    f.probe->ask = true;
    f.tick();
    EXPECT_TRUE(f.probe->asked);
    EXPECT_EQ(f.probe->answer, "10");
    EXPECT_EQ(f.probe->backs, 0);
    EXPECT_EQ(f.backend.waits, 1);
    EXPECT_FALSE(f.backend.open);
    EXPECT_FALSE(f.host.modal_open());

    f.backend.on_wait = [](host::Host& h) { h.quit(); };
    f.probe->ask = true;
    long long frames = f.world.frame_count();
    f.now += 3 * host::Pacer::frame_ms; // three frames owed: the first one asks, then the window closes
    f.host.tick(f.now);
    EXPECT_EQ(f.probe->answer, std::nullopt);
    EXPECT_EQ(f.world.frame_count(), frames + 1);
    EXPECT_TRUE(f.host.quitting());
}

TEST(Host, TheBackendDrawsOnlyWhatChanged) {
    Fixture f;
    int draws = f.backend.draws;
    for (int i = 0; i < 5; ++i) f.tick();
    EXPECT_EQ(f.backend.draws, draws) << "the same frame is not handed over again";
    f.probe->version = 1;
    f.tick();
    EXPECT_EQ(f.backend.draws, draws + 1);
    f.world.view().x = 20;
    f.tick();
    EXPECT_EQ(f.backend.draws, draws + 2);
    f.host.redraw();
    f.tick();
    EXPECT_EQ(f.backend.draws, draws + 3);
    // Half a second of the same picture and no input: at rest, until an event or an open panel.
    EXPECT_FALSE(f.host.resting());
    for (int i = 0; i < 30; ++i) f.tick();
    EXPECT_TRUE(f.host.resting());
    f.host.pointer_move(5, 5, 5, 5);
    f.tick();
    EXPECT_FALSE(f.host.resting());
    for (int i = 0; i < 30; ++i) f.tick();
    f.world.async_prompt("A", "", engine::AnswerKind::number);
    EXPECT_FALSE(f.host.resting());
}

TEST(Pacer, SixtyFramesASecondOnEveryDisplayAndNoBurstAfterAStall) {
    // Display frames at their rates, each a little early or late.
    for (double hz : {30.0, 60.0, 75.0, 144.0}) {
        host::Pacer p;
        int frames = 0;
        for (int i = 0; i < static_cast<int>(hz) * 4; ++i) frames += p.due(i * 1000.0 / hz + ((i % 3) - 1) * 1.5);
        EXPECT_NEAR(frames, 240, 2) << hz << " Hz";
    }
    // The desktop sleeps for wait_ms, in whole milliseconds.
    host::Pacer p;
    double t = 0;
    int frames = 0;
    while (t < 2000) {
        frames += p.due(t);
        t += std::ceil(p.wait_ms(t)) + 0.2;
    }
    EXPECT_NEAR(frames, 120, 2);
    EXPECT_EQ(p.due(t + 1000), 1) << "after a stall";
    p.restart();
    EXPECT_EQ(p.due(t + 1001), 1);
}

} // namespace
