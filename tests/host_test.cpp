// The host both backends share: the key table and its repeat rules, where input goes while a panel is open, the
// answers of the panels, what is handed to the backend to draw, the frames counted at 60 a second, and the
// magnified view with the fingers that pinch it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/pictures.h"
#include "engine/world.h"
#include "host/host.h"

namespace {

// Stands in for a real platform window so that the tests can see what the host asks of it. It
// keeps the last draw list, the last panel state and a log of window actions, and it paints
// nothing. The host calls it during Host::tick, key and the pointer calls, so a test reads these
// fields after such a call.
class FakeBackend : public host::Backend {
public:
    // Fixed sizes make the layout the same on every machine: 10 px a character and 20 px a line
    // whatever the font, so "OK" is 20 px wide.
    struct Metrics : engine::TextMetrics {
        double text_width(const std::string& t, engine::Font) override { return 10.0 * static_cast<double>(t.size()); }
        double line_height(engine::Font) override { return 20; }
    };

    // Copies what the tests compare later. The counter matters as much as the copies: the host may
    // skip this call when nothing changed, and only draws tells a skipped frame from one drawn the
    // same.
    bool draw(const host::DrawList& list) override {
        ++draws;
        overlay = list.overlay;
        ops = list.ops;
        zoom = list.zoom;
        return false;
    }
    engine::TextMetrics& metrics() override { return metrics_; }
    // A modal panel waits here; the test's events arrive as the platform's would.
    void wait(host::Host& h, bool) override {
        ++waits;
        // A test that expects a modal prompt scripts its answer in on_wait. Without a script the
        // prompt is cancelled, so that a prompt no test planned for ends instead of waiting
        // forever.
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
    std::vector<engine::DrawOp> overlay, ops;
    host::ZoomView zoom;
    std::vector<host::Action> window_actions;
    // Runs inside World::prompt, in the middle of a world frame, and has to answer or quit before
    // it returns for the prompt to end.
    std::function<void(host::Host&)> on_wait;

private:
    Metrics metrics_;
};

// Records what reaches the screen; asks a modal prompt when told to; draws its version.
class Probe : public engine::Element {
public:
    Probe() : Element("probe") {}
    void on_back() override { ++backs; }
    void on_press_anywhere() override {
        ++presses;
        // The position is taken at the moment of the press, in the world's coordinates: zoom and a
        // moved view are already worked in. Later moves do not change it.
        pressed_at = {input().x(), input().y()};
    }
    void on_release_anywhere() override {
        ++releases;
        released_at = {input().x(), input().y()};
    }
    void on_wheel(int steps) override { wheel += steps; }
    void on_async_answer(const engine::AsyncAnswer& a) override { answers.push_back(a); }
    void step() override {
        // The world's key list is read frame by frame, so the keys are gathered here for a test to
        // check after several frames.
        for (auto k : input().keys()) keys.push_back(k);
        if (ask) {
            // Cleared before the prompt, so that one request asks once. prompt() does not return
            // until the panel is answered, so asked turning true shows that the same step went on
            // after the answer.
            ask = false;
            answer = world().prompt("Resistance/Widerstandswert", "10");
            asked = true;
        }
    }
    // The version is the only thing here that alters the picture. A test changes it to get a
    // different frame; presses, keys and answers leave the drawn operations as they were.
    void draw(engine::Canvas& c) const override { c.text(10, 10, std::to_string(version), {}); }

    int backs = 0, presses = 0, releases = 0, version = 0, wheel = 0;
    std::pair<double, double> pressed_at, released_at;
    bool ask = false, asked = false;
    std::optional<std::string> answer;
    std::vector<engine::Key> keys;
    std::vector<engine::AsyncAnswer> answers;
};

class FarButton : public engine::Element {
public:
    FarButton() : Element("far_button") {}
    void on_create() override { set_picture("delete_sprite"); }
    // Tab can land on this element, while its place near the bottom right is outside a view
    // magnified at the top left.
    bool takes_focus() const override { return true; }
};

// A part the keys can take up and carry.
class CarriedPart : public engine::Element {
public:
    CarriedPart() : Element("part") {}
    void on_create() override { set_picture("delete_sprite"); }
    void focus_stops(std::vector<engine::FocusStop>& out) const override {
        // Offers itself as a part and not as a button, which is what lets Enter take it up and the
        // arrows carry it.
        out.push_back(engine::FocusStop::at(engine::FocusStop::Role::part, x, y, 128, 128));
    }
};

struct Fixture {
    Fixture() : pictures(EE_PICTURE_DIR), host(backend), world(screens(), pictures, host) {
        host.show(world);
        world.goto_screen("probe");
        probe = world.find_first<Probe>();
        tick();
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) tick();
    }
    static const engine::Screens& screens() {
        static engine::Screens s = [] {
            engine::Screens out;
            out.add({"probe", [](engine::World& w) { w.create<Probe>(640, 384); }});
            // A button far at the bottom right, for the keyboard's focus.
            out.add({"far", [](engine::World& w) {
                         w.create<Probe>(640, 384);
                         w.create<FarButton>(1200, 700);
                     }});
            out.add({"pair", [](engine::World& w) {
                         w.create<FarButton>(600, 380);
                         w.create<FarButton>(720, 440);
                     }});
            out.add({"part", [](engine::World& w) { w.create<CarriedPart>(100, 100); }});
            return out;
        }();
        return s;
    }
    // One display frame at 60 Hz: exactly one world frame.
    void tick() {
        now += host::Pacer::frame_ms;
        host.tick(now);
    }

    // The order of these members counts: the host is built on the backend, and the world on the
    // pictures and the host. Destruction runs the other way, so the world goes before what it
    // refers to.
    engine::PictureCatalog pictures;
    FakeBackend backend;
    host::Host host;
    engine::World world;
    // Looked up once, on the probe screen. The tests that go to another screen do not use it
    // afterwards.
    Probe* probe = nullptr;
    double now = 0;
};

TEST(Host, TheKeyTableWithItsModifiersAndRepeats) {
    using host::Key;
    using host::Mod;
    enum class Effect { none, engine_key, escape, back, handler, window };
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
        {"Space", Key::space, Mod::none, false, true, Effect::engine_key, engine::Key::value},
        {"a held Space presses once", Key::space, Mod::none, true, true, Effect::none},
        {"Escape, Back while nothing is held", Key::escape, Mod::none, false, true, Effect::escape},
        {"a held Escape is no new Back", Key::escape, Mod::none, true, true, Effect::none},
        {"Backspace", Key::backspace, Mod::none, false, true, Effect::back},
        {"the browser's Back", Key::browser_back, Mod::none, false, true, Effect::back},
        {"Ctrl+Z", Key::z, Mod::ctrl, false, true, Effect::handler, {}, host::Action::undo},
        {"Ctrl+Shift+Z", Key::z, Mod::ctrl | Mod::shift, false, true, Effect::handler, {}, host::Action::redo},
        {"Ctrl+Y", Key::y, Mod::ctrl, false, true, Effect::handler, {}, host::Action::redo},
        {"Ctrl+V", Key::v, Mod::ctrl, false, true, Effect::handler, {}, host::Action::paste},
        {"Delete", Key::delete_key, Mod::none, false, true, Effect::engine_key, engine::Key::remove},
        {"a held Delete removes once", Key::delete_key, Mod::none, true, true, Effect::none},
        {"a plain z does nothing", Key::z, Mod::none, false, false, Effect::none},
        {"Ctrl+Alt+Z does nothing", Key::z, Mod::ctrl | Mod::alt, false, false, Effect::none},
        {"F11", Key::f11, Mod::none, false, true, Effect::window, {}, host::Action::fullscreen},
        {"a held F11 switches once", Key::f11, Mod::none, true, true, Effect::none},
        {"Ctrl+Q", Key::q, Mod::ctrl, false, true, Effect::window, {}, host::Action::quit},
        {"a plain q never quits", Key::q, Mod::none, false, false, Effect::none},
        {"Shift+Q never quits", Key::q, Mod::shift, false, false, Effect::none},
        {"a held Enter presses once", Key::enter, Mod::none, true, true, Effect::none},
    };
    for (auto& c : cases) {
        Fixture f;
        std::vector<host::Action> handled;
        for (auto a : {host::Action::undo, host::Action::redo, host::Action::paste})
            f.host.on(a, [&handled, a] { handled.push_back(a); });
        EXPECT_EQ(f.host.key(c.key, c.mods, c.repeat), c.used) << c.what;
        f.tick();
        const bool engine_key = c.effect == Effect::engine_key || c.effect == Effect::escape;
        EXPECT_EQ(f.probe->keys.size(), engine_key ? 1u : 0u) << c.what;
        if (engine_key && !f.probe->keys.empty()) {
            EXPECT_EQ(f.probe->keys[0], c.effect == Effect::escape ? engine::Key::escape : c.engine_key) << c.what;
        }
        EXPECT_EQ(f.probe->backs, c.effect == Effect::back || c.effect == Effect::escape ? 1 : 0) << c.what;
        EXPECT_EQ(handled, c.effect == Effect::handler ? std::vector{c.action} : std::vector<host::Action>{}) << c.what;
        EXPECT_EQ(f.backend.window_actions,
                  c.effect == Effect::window ? std::vector{c.action} : std::vector<host::Action>{})
            << c.what;
        EXPECT_EQ(f.host.quitting(), c.action == host::Action::quit && c.effect == Effect::window) << c.what;
    }
}

TEST(Host, AKeyWithoutAHandlerIsLeftToTheSystemAndEveryKeyHasItsName) {
    Fixture f;
    // The same Ctrl+Z is refused, taken and refused again as its handler comes and goes: the
    // answer of key() depends on whether someone is there to act.
    EXPECT_FALSE(f.host.key(host::Key::z, host::Mod::ctrl, false));
    int handled = 0;
    f.host.on(host::Action::undo, [&] { ++handled; });
    EXPECT_TRUE(f.host.key(host::Key::z, host::Mod::ctrl, false));
    EXPECT_TRUE(f.host.key(host::Key::z, host::Mod::ctrl, true)); // a held Ctrl+Z goes on undoing
    EXPECT_EQ(handled, 2);
    // An empty function takes the handler away again; it must not be kept and called.
    f.host.on(host::Action::undo, nullptr);
    EXPECT_FALSE(f.host.key(host::Key::z, host::Mod::ctrl, false));
    // The page sends the names: each key is found under its own.
    for (int k = 0; k <= static_cast<int>(host::Key::f11); ++k) {
        auto key = static_cast<host::Key>(k);
        ASSERT_FALSE(host::key_name(key).empty()) << k;
        // The way there and back also catches a name used twice: the lookup could return only one
        // of the two keys.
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
    EXPECT_FALSE(f.host.key(host::Key::q, host::Mod::none, false)) << "a q is typed, never the quit key";
    EXPECT_FALSE(f.host.quitting());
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
        // Had this repeat closed the panel, the answer would be empty and not the default "10"
        // that Enter confirms.
        h.key(host::Key::escape, host::Mod::none, true); // the repeat of an Escape held before it opened
        h.key(host::Key::enter, host::Mod::none, false);
    };
    f.probe->ask = true;
    f.tick();
    EXPECT_TRUE(f.probe->asked);
    EXPECT_EQ(f.probe->answer, "10");
    EXPECT_EQ(f.probe->backs, 0);
    // Both keys came within a single wait: the host returns to the prompt as soon as it is
    // answered.
    EXPECT_EQ(f.backend.waits, 1);
    EXPECT_FALSE(f.backend.open);
    EXPECT_FALSE(f.host.modal_open());

    f.backend.on_wait = [](host::Host& h) { h.quit(); };
    f.probe->ask = true;
    long long frames = f.world.frame_count();
    f.now += 3 * host::Pacer::frame_ms; // three frames owed: the first one asks, then the window closes
    f.host.tick(f.now);
    // The field still held "10" from the first prompt, so finding it empty shows that this prompt
    // did return, with nothing.
    EXPECT_EQ(f.probe->answer, std::nullopt);
    // Of the three frames owed only the one that asked is counted; the other two are dropped once
    // the host is quitting.
    EXPECT_EQ(f.world.frame_count(), frames + 1);
    EXPECT_TRUE(f.host.quitting());
}

TEST(Host, TheBackendDrawsOnlyWhatChanged) {
    Fixture f;
    // The fixture's own frame has been drawn already, so the count starts from there and not from
    // 0.
    int draws = f.backend.draws;
    for (int i = 0; i < 5; ++i) f.tick();
    EXPECT_EQ(f.backend.draws, draws) << "the same frame is not handed over again";
    f.probe->version = 1;
    f.tick();
    EXPECT_EQ(f.backend.draws, draws + 1);
    f.world.view().x = 20;
    f.tick();
    EXPECT_EQ(f.backend.draws, draws + 2);
    // Nothing in the picture changes here. A redraw request alone must make the host hand over the
    // same frame again.
    f.host.redraw();
    f.tick();
    EXPECT_EQ(f.backend.draws, draws + 3);
    // Half a second of the same picture and no input: at rest, until an event or an open panel.
    EXPECT_FALSE(f.host.resting());
    // 30 ticks at 60 a second are the half second after which the host counts as resting.
    for (int i = 0; i < 30; ++i) f.tick();
    EXPECT_TRUE(f.host.resting());
    f.host.pointer_move(5, 5, 5, 5);
    f.tick();
    EXPECT_FALSE(f.host.resting());
    for (int i = 0; i < 30; ++i) f.tick();
    f.world.async_prompt("A", "", engine::AnswerKind::number);
    // No tick lies between the prompt and this check: an open panel ends the rest by itself.
    EXPECT_FALSE(f.host.resting());
}

using Pair = std::pair<double, double>;

// A view is its magnification z and the screen point x, y at the display's top left. Zooming from
// the whole screen about a point p puts the corner at p - p / z: twice about 640, 384 gives 640 -
// 320 = 320 and 384 - 192 = 192.
TEST(Zoom, TheScreenPointUnderTheFingersStaysAndTheViewStaysOnTheScreen) {
    struct Case {
        const char* what;
        double z, x, y; // zoom_at
        host::ZoomView expected;
    } cases[] = {
        {"twice about the middle", 2, 640, 384, {2, 320, 192}},
        {"three times about the top-left", 3, 0, 0, {3, 0, 0}},
        {"about the bottom-right", 2, 1280, 768, {2, 640, 384}},
        {"no more than three times", 5, 640, 384, {3, 640 - 640.0 / 3, 384 - 384.0 / 3}},
        {"never less than the whole screen", 0.5, 100, 100, {1, 0, 0}},
    };
    for (auto& c : cases) {
        host::Zoom z;
        z.zoom_at(c.z, c.x, c.y);
        EXPECT_NEAR(z.view().z, c.expected.z, 1e-9) << c.what;
        EXPECT_NEAR(z.view().x, c.expected.x, 1e-9) << c.what;
        EXPECT_NEAR(z.view().y, c.expected.y, 1e-9) << c.what;
    }
    host::Zoom z;
    z.pan(100, 100);
    EXPECT_EQ(z.view(), host::ZoomView{}) << "the whole screen does not move";
    z.zoom_at(2, 0, 0);
    z.pan(-50, 5000);
    // At twice the size the display shows 640 x 384 of the 1280 x 768 screen, so x may run from 0
    // to 640 and y from 0 to 384. The pan asks for -50 and 5000 and gets 0 and 384.
    EXPECT_EQ(z.view(), (host::ZoomView{2, 0, 384})) << "held at the screen's edges";
    // Spreading two fingers doubles the view about their middle; moving them together carries it along.
    z.whole();
    // The fingers start 100 apart and spread to 200 about 400, 300, which doubles the view. Its
    // corner is then at 400 - 400 / 2 = 200, and the point under the middle is still 400.
    z.pinch_begin(350, 300, 450, 300);
    z.pinch_move(300, 300, 500, 300);
    EXPECT_NEAR(z.view().z, 2, 1e-9);
    EXPECT_NEAR(z.to_screen_x(400), 400, 1e-9);
    EXPECT_NEAR(z.to_screen_y(300), 300, 1e-9);
    // The distance stays 200, so the magnification does too. Only the middle moves, to 300, 250,
    // and the screen point 400, 300 has to move with it: the corner goes to 400 - 300 / 2 = 250
    // and 300 - 250 / 2 = 175.
    z.pinch_move(200, 250, 400, 250);
    EXPECT_NEAR(z.to_screen_x(300), 400, 1e-9);
    EXPECT_NEAR(z.to_screen_y(250), 300, 1e-9);
    z.limit(1.5);
    EXPECT_EQ(z.view().z, 1.5) << "a display's own limit holds at once";
    // A phone of 844 x 390 CSS px shows 0.51 CSS px per logical px: a 44 px button wants twice that.
    EXPECT_NEAR(host::finger_zoom(390.0 / 768), 768.0 / 390, 1e-9);
    // A display that is large enough needs no magnifying, and a tiny one would want 1 / 0.1 = 10
    // times but gets the upper limit of 3.
    EXPECT_EQ(host::finger_zoom(1), 1);
    EXPECT_EQ(host::finger_zoom(0.1), 3);
}

// A phone's long side leaves 191 logical px beside the letterbox each side (844 x 390 CSS px): magnified, the view
// spreads over them, so the display's edges show the screen and never a bar; at 1x the screen stays whole.
TEST(Zoom, TheMagnifiedViewUsesTheWholeDisplay) {
    const double m = (844.0 / 390 * 768 - 1280) / 2;
    host::Zoom z;
    z.margins(m, 0);
    EXPECT_EQ(z.view(), host::ZoomView{}) << "the whole screen, letterboxed";
    z.set({2, 0, 0});
    EXPECT_NEAR(z.to_screen_x(-m), 0, 1e-9) << "the display's left edge shows the screen's";
    z.pan(1e6, 0);
    EXPECT_NEAR(z.to_screen_x(1280 + m), 1280, 1e-9) << "and its right edge the screen's right edge";
    // the focus kept in sight counts the margins as shown: a box at the screen's right edge needs no move
    z.set({2, 0, 0});
    const double x = z.view().x;
    z.show(x + 600, 100, x + 700, 200);
    EXPECT_EQ(z.view().x, x);
    z.show(1200, 100, 1280, 200);
    EXPECT_NEAR(z.to_display_x(1280), 1280 + m, 1e-9);
    // less magnified than the display is wide: the screen stands in the middle
    z.margins(2000, 0);
    z.set({1.5, 0, 0});
    EXPECT_NEAR(z.to_display_x(640), 640, 1e-9);
}

TEST(Host, OneFingerActsOnTheToolInsideTheZoomedView) {
    Fixture f;
    // From here on a display point maps to the world in two steps: divide by 2 and add the zoom's
    // corner 100, 50, then add the world view's own 20 to x. The touch at 200, 100 thus lands at
    // 20 + 100 + 100 = 220 and 50 + 50 = 100.
    f.host.set_zoom({2, 100, 50});
    f.world.view().x = 20; // a screen larger than the display, moved
    f.host.touch_down(1, 200, 100, 0, 0);
    f.tick();
    EXPECT_EQ(f.probe->presses, 0) << "the press waits a moment for a second finger";
    // With the tick above, four frames have passed since the finger landed, enough for the wait to
    // run out with no second finger.
    f.ticks(3);
    ASSERT_EQ(f.probe->presses, 1);
    EXPECT_EQ(f.probe->pressed_at, (Pair{20 + 100 + 100, 50 + 50}));
    f.host.touch_move(1, 400, 300, 0, 0);
    f.tick();
    EXPECT_EQ(f.world.input().x(), 20 + 100 + 200);
    EXPECT_EQ(f.world.input().y(), 50 + 150);
    f.host.touch_up(1, 400, 300, 0, 0);
    f.tick();
    EXPECT_EQ(f.probe->releases, 1);
    // A quick tap, down and up between two frames, is a press and a release in one frame.
    f.host.touch_down(2, 0, 0, 0, 0);
    f.host.touch_up(2, 0, 0, 0, 0);
    // Lifting the finger ends the wait: the held-back press goes out in this very frame, followed
    // by its release, and neither is lost.
    f.tick();
    EXPECT_EQ(f.probe->presses, 2);
    EXPECT_EQ(f.probe->releases, 2);
    EXPECT_EQ(f.probe->released_at, (Pair{120, 50}));
    // A finger that sets off at once is a drag from where it landed.
    f.host.touch_down(3, 10, 10, 0, 0);
    // Moving 50 px settles that this is no start of a pinch, so the press goes out with the next
    // frame and not after the wait.
    f.host.touch_move(3, 60, 10, 0, 0);
    f.tick();
    EXPECT_EQ(f.probe->presses, 3);
    EXPECT_EQ(f.probe->pressed_at, (Pair{20 + 100 + 30, 50 + 5})) << "moved before the frame: drawn at its place";
    // The mouse is mapped the same way, at once.
    f.host.touch_up(3, 60, 10, 0, 0);
    // A mouse has no second finger to wait for, so one tick is enough to see the press.
    f.host.pointer_down(640, 384, 0, 0);
    f.tick();
    EXPECT_EQ(f.probe->pressed_at, (Pair{20 + 100 + 320, 50 + 192}));
}

TEST(Host, ASecondFingerEndsTheDragAndTwoFingersPinch) {
    Fixture f;
    f.host.touch_down(1, 100, 100, 0, 0);
    // The move makes the press go out, so there is a real drag for the second finger to interrupt.
    f.host.touch_move(1, 150, 100, 0, 0); // dragging
    f.tick();
    ASSERT_EQ(f.probe->presses, 1);
    f.host.touch_move(1, 200, 120, 0, 0);
    // The pinch starts from where both fingers are now: 200 apart, with the middle at 300, 120.
    // The drag has to be released first, or the tool would stay held during the pinch.
    f.host.touch_down(2, 400, 120, 0, 0);
    f.tick();
    EXPECT_EQ(f.probe->releases, 1) << "the drag ends as if the finger had lifted there";
    EXPECT_EQ(f.probe->released_at, (Pair{200, 120}));
    EXPECT_FALSE(f.world.input().held());
    // Spread to twice the distance about the same middle.
    f.host.touch_move(1, 100, 120, 0, 0);
    f.host.touch_move(2, 500, 120, 0, 0);
    f.tick();
    EXPECT_NEAR(f.host.zoom().view().z, 2, 1e-9);
    EXPECT_NEAR(f.host.zoom().to_screen_x(300), 300, 1e-9);
    EXPECT_EQ(f.backend.zoom, f.host.zoom().view()) << "the magnified view is drawn";
    // One finger lifts; the other one does nothing until it lifts too.
    f.host.touch_up(1, 100, 120, 0, 0);
    // A long move of the finger left behind must neither press, nor drag, nor change the zoom: a
    // pinch is over only when both fingers are up.
    f.host.touch_move(2, 700, 500, 0, 0);
    f.host.touch_up(2, 700, 500, 0, 0);
    f.ticks(5);
    EXPECT_EQ(f.probe->presses, 1);
    EXPECT_EQ(f.probe->releases, 1);
    EXPECT_NEAR(f.host.zoom().view().z, 2, 1e-9);
    // Two fingers that land together press nothing at all: a pinch over a button does not press it.
    f.host.touch_down(3, 640, 384, 0, 0);
    // The second finger comes one frame late, as real fingers do, and still within the time the
    // first press is held back.
    f.tick();
    f.host.touch_down(4, 700, 384, 0, 0);
    // Longer than a single finger's press is held back, so a press that was merely delayed and not
    // dropped would show up in the counts.
    f.ticks(5);
    f.host.touch_up(3, 640, 384, 0, 0);
    f.host.touch_up(4, 700, 384, 0, 0);
    f.ticks(5);
    EXPECT_EQ(f.probe->presses, 1);
    EXPECT_EQ(f.probe->releases, 1);
    // Afterwards one finger acts again.
    f.host.touch_down(5, 640, 384, 0, 0);
    f.host.touch_up(5, 640, 384, 0, 0);
    f.tick();
    EXPECT_EQ(f.probe->presses, 2);
}

TEST(Host, ATwoFingerDoubleTapShowsTheWholeScreen) {
    auto tap = [](Fixture& f, int fingers, int held_frames) {
        for (int i = 0; i < fingers; ++i) f.host.touch_down(i + 1, 600 + 100 * i, 300, 0, 0);
        f.ticks(held_frames);
        for (int i = 0; i < fingers; ++i) f.host.touch_up(i + 1, 600 + 100 * i, 300, 0, 0);
    };
    struct Case {
        const char* what;
        int fingers, held, gap; // frames
        bool whole;
    } cases[] = {
        {"a double tap", 2, 3, 6, true},
        {"two taps too far apart", 2, 3, 40, false},
        {"two long presses", 2, 30, 6, false},
        {"three fingers", 3, 3, 6, false},
    };
    for (auto& c : cases) {
        Fixture f;
        f.host.set_zoom({2.5, 200, 100});
        tap(f, c.fingers, c.held);
        f.ticks(c.gap);
        EXPECT_EQ(f.host.zoom().view().z, 2.5) << c.what << ": one tap changes nothing";
        tap(f, c.fingers, c.held);
        f.tick();
        EXPECT_EQ(f.host.zoom().view() == host::ZoomView{}, c.whole) << c.what;
        EXPECT_EQ(f.probe->presses, 0) << c.what;
    }
}

TEST(Host, CtrlWheelAndTheZoomKeysMagnifyAndMoveTheView) {
    Fixture f;
    // The key goes back to the system while the whole screen is shown, because there is no hidden
    // part to move to.
    EXPECT_FALSE(f.host.key(host::Key::right, host::Mod::ctrl, false)) << "nothing to move at the whole screen";
    f.host.pointer_move(100, 200, 0, 0);
    f.host.wheel(1, host::Mod::ctrl);
    // One wheel step multiplies the view by 1.25 and a step back divides by it, which ends exactly
    // at the whole screen.
    EXPECT_NEAR(f.host.zoom().view().z, 1.25, 1e-9);
    EXPECT_NEAR(f.host.zoom().to_screen_x(100), 100, 1e-9) << "about the pointer";
    f.host.wheel(-1, host::Mod::ctrl);
    EXPECT_EQ(f.host.zoom().view(), host::ZoomView{});
    f.host.wheel(-1, host::Mod::none);
    f.tick();
    // The two wheel steps with Ctrl belong to the zoom alone; had they reached the world as well,
    // they would show up in this sum.
    EXPECT_EQ(f.probe->wheel, -1) << "a plain wheel stays with the tools";

    EXPECT_TRUE(f.host.key(host::Key::plus, host::Mod::ctrl | host::Mod::shift, false)); // '+' is often shifted
    EXPECT_TRUE(f.host.key(host::Key::plus, host::Mod::ctrl, true));
    EXPECT_NEAR(f.host.zoom().view().z, 1.25 * 1.25, 1e-9);
    EXPECT_NEAR(f.host.zoom().to_screen_x(640), 640, 1e-9) << "about the display's middle";
    EXPECT_TRUE(f.host.key(host::Key::minus, host::Mod::ctrl, false));
    EXPECT_NEAR(f.host.zoom().view().z, 1.25, 1e-9);
    double x = f.host.zoom().view().x;
    EXPECT_TRUE(f.host.key(host::Key::right, host::Mod::ctrl, false));
    // An arrow moves the view by 160 display px, which is 160 / 1.25 = 128 px of the screen. The
    // view starts at 128, so this step ends at 256, just at the edge: 1280 - 1280 / 1.25.
    EXPECT_NEAR(f.host.zoom().view().x, x + 160 / 1.25, 1e-9);
    EXPECT_TRUE(f.host.key(host::Key::zero, host::Mod::ctrl, false));
    EXPECT_EQ(f.host.zoom().view(), host::ZoomView{});
    EXPECT_FALSE(f.host.key(host::Key::plus, host::Mod::none, false)) << "a plain + is not the zoom's";
    f.tick();
    // The zoom keys, and the plain + that was refused, leave nothing behind for the world's key
    // list.
    EXPECT_TRUE(f.probe->keys.empty());
}

// Ctrl+arrows move the view an eighth of the display each way (so less of the screen the more it is magnified);
// neither the keys, the wheel nor the fingers magnify past three times.
TEST(Host, CtrlArrowsMoveTheViewItsWayAndNothingMagnifiesPastThree) {
    struct Case {
        host::Key key;
        double dx, dy; // on the screen, at twice
    } cases[] = {
        {host::Key::left, -80, 0}, {host::Key::right, 80, 0}, {host::Key::up, 0, -48}, {host::Key::down, 0, 48}};
    for (auto& c : cases) {
        Fixture f;
        f.host.set_zoom({2, 300, 200});
        EXPECT_TRUE(f.host.key(c.key, host::Mod::ctrl, false));
        EXPECT_EQ(f.host.zoom().view(), (host::ZoomView{2, 300 + c.dx, 200 + c.dy})) << host::key_name(c.key);
    }
    Fixture f;
    f.host.limit_zoom(5); // a display that could show more still stops at three
    for (int i = 0; i < 20; ++i) f.host.key(host::Key::plus, host::Mod::ctrl, true);
    EXPECT_EQ(f.host.zoom().view().z, 3);
    for (int i = 0; i < 20; ++i) f.host.wheel(1, host::Mod::ctrl);
    EXPECT_EQ(f.host.zoom().view().z, 3);
    f.host.set_zoom({});
    f.host.touch_down(1, 600, 300, 0, 0);
    f.host.touch_down(2, 620, 300, 0, 0);
    f.host.touch_move(2, 1000, 300, 0, 0); // spread nineteen times
    EXPECT_EQ(f.host.zoom().view().z, 3);
    f.host.set_zoom({8, 0, 0});
    EXPECT_EQ(f.host.zoom().view().z, 3);
}

// The magnified view changes no operation of the frame, only where the backend puts them: unmagnified, the backend
// gets what it got before there was a zoom.
TEST(Host, TheZoomLeavesTheFrameAsItIs) {
    Fixture f;
    f.probe->version = 7;
    f.tick();
    EXPECT_EQ(f.backend.zoom, host::ZoomView{});
    EXPECT_EQ(f.backend.ops, f.world.canvas().ops());
    auto unmagnified = f.backend.ops;
    f.host.set_zoom({2, 100, 100});
    f.tick();
    // The operations are the same as before, yet the backend got a new list: a change of zoom
    // alone counts as a change of the frame.
    EXPECT_EQ(f.backend.zoom, (host::ZoomView{2, 100, 100}));
    EXPECT_EQ(f.backend.ops, unmagnified);
    EXPECT_TRUE(f.backend.overlay.empty());
}

TEST(Host, AnOpenPanelShowsTheWholeScreenAndTheViewComesBack) {
    Fixture f;
    f.host.set_zoom({2, 100, 100});
    f.tick();
    EXPECT_EQ(f.backend.zoom, (host::ZoomView{2, 100, 100}));
    f.world.async_prompt("A", "", engine::AnswerKind::number);
    f.tick();
    EXPECT_EQ(f.backend.zoom, host::ZoomView{}) << "the panel's keys where the panel draws them";
    f.host.touch_down(1, 300, 300, 0, 0);
    f.host.touch_down(2, 400, 300, 0, 0);
    f.host.touch_move(2, 600, 300, 0, 0);
    // The fingers went from 100 to 300 apart, which would have magnified further. The host's own
    // zoom is kept beside the whole screen drawn for the panel, and that is how the view can come
    // back after it closes.
    EXPECT_EQ(f.host.zoom().view(), (host::ZoomView{2, 100, 100})) << "no pinch while a panel is open";
    f.host.touch_up(1, 300, 300, 0, 0);
    f.host.touch_up(2, 600, 300, 0, 0);
    f.host.key(host::Key::escape, host::Mod::none, false);
    f.tick();
    EXPECT_EQ(f.backend.zoom, (host::ZoomView{2, 100, 100}));
}

TEST(Host, TheFocusIsKeptInSightWhileZoomed) {
    Fixture f;
    f.world.goto_screen("far");
    f.tick();
    // Three times at the top left shows only about 427 x 256 px of the screen, so the button at
    // 1200, 700 is far out of sight before Tab.
    f.host.set_zoom({3, 0, 0});
    f.host.key(host::Key::tab, host::Mod::none, false);
    f.ticks(2);
    auto* far = f.world.find("far_button");
    ASSERT_EQ(f.world.focus().focused(), far);
    // A reference, not a copy: the checks below must see the view as it is after each later key.
    auto& z = f.host.zoom();
    engine::Size s = far->picture_size();
    const double e = 1e-6;
    // The button's x and y are its middle, so half the picture on each side gives its edges. All
    // four must fall on the display, with a little room for rounding.
    EXPECT_GE(z.to_display_x(far->x - s.w / 2), -e);
    EXPECT_LE(z.to_display_x(far->x + s.w / 2), 1280 + e);
    EXPECT_GE(z.to_display_y(far->y - s.h / 2), -e);
    EXPECT_LE(z.to_display_y(far->y + s.h / 2), 768 + e);
    // Looking away with Ctrl+arrows is not undone while the focus stays put.
    f.host.key(host::Key::left, host::Mod::ctrl, false);
    double x = z.view().x;
    // The view follows the focus when it moves, not in every frame; otherwise these frames would
    // pull the view back to the button.
    f.ticks(2);
    EXPECT_EQ(z.view().x, x);
}

// Moving between two buttons both in sight leaves the magnified view where it is.
TEST(Host, AFocusMoveInSightLeavesTheViewAlone) {
    Fixture f;
    f.world.goto_screen("pair");
    f.tick();
    f.host.set_zoom({3, 500, 300}); // both near its middle
    const host::ZoomView shown = f.host.zoom().view();
    const engine::Element* seen = nullptr;
    for (int i = 0; i < 3; ++i) {
        f.host.key(host::Key::tab, host::Mod::none, false);
        f.ticks(2);
        ASSERT_NE(f.world.focus().focused(), seen);
        seen = f.world.focus().focused();
        EXPECT_EQ(f.host.zoom().view(), shown) << "move " << i;
    }
}

TEST(Host, APartTheKeysCarryIsKeptInSightWhileZoomed) {
    Fixture f;
    f.world.goto_screen("part");
    f.tick();
    f.host.set_zoom({3, 0, 0});
    f.host.key(host::Key::tab, host::Mod::none, false);
    f.ticks(2);
    // Enter on a focused part takes it up, and from then on the arrows carry it and do not move
    // the focus.
    f.host.key(host::Key::enter, host::Mod::none, false);
    f.ticks(2);
    ASSERT_TRUE(f.world.focus().carrying());
    // 960 px in 60 presses are 16 px a press. Each press gets its own frame, so the view has to
    // follow step by step.
    for (int i = 0; i < 60; ++i) { // 960 px to the right, the part itself staying where it was taken up
        f.host.key(host::Key::right, host::Mod::none, false);
        f.tick();
    }
    f.ticks(2);
    // The frame shows where the part is being carried. The part's own position would not do, as it
    // does not change until it is put down.
    auto frame = f.world.focus().frame();
    ASSERT_TRUE(frame);
    // Makes sure that the part went beyond the 427 px visible at the start. Without this the
    // checks below would also hold if nothing had moved.
    EXPECT_GT(frame->l, 900);
    auto& z = f.host.zoom();
    const double e = 1e-6;
    EXPECT_GE(z.to_display_x(frame->l), -e);
    EXPECT_LE(z.to_display_x(frame->r), 1280 + e);
}

TEST(Pacer, SixtyFramesASecondOnEveryDisplayAndNoBurstAfterAStall) {
    // Display frames at their rates, each a little early or late.
    for (double hz : {30.0, 60.0, 75.0, 144.0}) {
        host::Pacer p;
        int frames = 0;
        // The times are off by -1.5, 0 and 1.5 ms in turn. Four seconds must give 4 * 60 = 240
        // frames at every rate: at 30 Hz a call often owes two frames, at 144 Hz many calls owe
        // none.
        for (int i = 0; i < static_cast<int>(hz) * 4; ++i) frames += p.due(i * 1000.0 / hz + ((i % 3) - 1) * 1.5);
        EXPECT_NEAR(frames, 240, 2) << hz << " Hz";
    }
    // The desktop sleeps for wait_ms, in whole milliseconds.
    host::Pacer p;
    double t = 0;
    int frames = 0;
    while (t < 2000) {
        frames += p.due(t);
        // Rounding up means waking a little late and not too early, and 0.2 ms more stands for a
        // sleep that overruns. The pacer must not let these delays add up: two seconds still give
        // 120 frames.
        t += std::ceil(p.wait_ms(t)) + 0.2;
    }
    EXPECT_NEAR(frames, 120, 2);
    // A second's pause would owe 60 frames. Only one is run, so the world goes on from where it
    // was and does not race to catch up.
    EXPECT_EQ(p.due(t + 1000), 1) << "after a stall";
    p.restart();
    // Just 1 ms after the last frame none would be due yet, as a frame lasts about 16.7 ms. After
    // restart() the next call gives one at once.
    EXPECT_EQ(p.due(t + 1001), 1);
}

} // namespace
