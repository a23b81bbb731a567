// The soak of one screen: the stream run on a checked runner, entered through the screen's buttons, and a failure
// shrunk to a driver script.
#include "soak/soak.h"

#include <chrono>
#include <cstdio>

#include "soak/navigation.h"
#include "soak/stream.h"

namespace soak {

// The order counts: the tests add a screen's index to its seed, so with SOAK_SEED 1 menu runs on
// seed 100 and iprotection on 111, and moving a name changes the stream its screen gets.
const std::array<const char*, 12> twelve_screens{"menu",
                                                 "menu_other",
                                                 "easycircuit",
                                                 "easylogic",
                                                 "resistorcolorcode4",
                                                 "resistorcolorcode5",
                                                 "resistorcolorcodere",
                                                 "spannungsteiler",
                                                 "stromteiler",
                                                 "stardelta",
                                                 "deltastar",
                                                 "iprotection"};

// All lines go through exec, so the recording holds the whole run and can be replayed. Gestures
// alternate with ways back in until the screen has had its frames or a check fails.
Report run(const Options& o) {
    auto started = std::chrono::steady_clock::now();
    Report r;
    r.screen = o.screen;
    r.seed = o.seed;
    CheckedRunner s(o.extra, o.after_frame);
    Stream stream(o.seed);
    std::vector<std::string> lines;
    std::vector<std::size_t> entries; // first line after each way in to the screen
    bool failed = false;

    // The line is recorded before it runs, so the one that breaks an invariant is the last of the
    // script.
    auto exec = [&](const std::string& line) {
        lines.push_back(line);
        if (is_event(line)) ++r.events;
        if (!s.run(line)) failed = true;
        return !failed;
    };
    // Keeps two answers waiting before a line that may open a prompt. They are recorded too, so a
    // replay answers alike.
    auto top_up = [&] {
        while (!failed && s.dialogs().answers.size() < 2) exec(stream.answer_line());
    };
    // Back into the screen under test through its buttons, now and then by way of the main menu.
    auto enter = [&] {
        // A gesture cut short by a change of screen can leave the pointer down.
        if (s.world().input().held() && !exec("release")) return false;
        bool home = o.screen != "menu" && stream.rng()() % 4 == 0;
        // Only the first button of the route is clicked, then the route is worked out again from
        // the screen really reached.
        for (int tries = 0; tries < 40 && s.world().screen() != o.screen; ++tries) {
            std::string from = s.world().screen();
            auto path =
                home && from != "menu" ? route(from, "menu", &stream.rng()) : route(from, o.screen, &stream.rng());
            // The detour ends at the menu; otherwise the next screen on the way would be sent back
            // to it.
            if (from == "menu") home = false;
            if (path.empty()) {
                failed = true;
                r.failure = Failure{"navigation", "no way from " + from + " to " + o.screen, s.world().frame_count()};
                return false;
            }
            top_up();
            if (failed || !exec("click @" + path.front())) return false;
        }
        if (s.world().screen() != o.screen) {
            failed = true;
            r.failure = Failure{"navigation", "the buttons do not lead to " + o.screen, s.world().frame_count()};
            return false;
        }
        ++r.entries;
        // Taken after the clicks that led in, so the lines from here on hold none of them.
        entries.push_back(lines.size());
        return true;
    };

    if (enter())
        while (!failed && s.frames_on(o.screen) < o.frames) {
            if (s.world().screen() != o.screen) {
                if (!enter()) break;
                continue;
            }
            if (o.interlude)
                for (auto& line : o.interlude(stream.rng()))
                    if (failed || !exec(line)) break;
            if (failed) break;
            // The whole gesture is made from the screen as it stands, so its remaining lines are
            // dropped once one of them leaves that screen.
            for (auto& line : stream.gesture(s.world())) {
                top_up();
                if (failed || !exec(line) || s.world().screen() != o.screen) break;
            }
        }

    using Record = engine::ScriptedDialogs::Record;
    for (auto& d : s.dialogs().log) {
        r.prompts += d.type == Record::Type::prompt;
        r.messages += d.type == Record::Type::message;
    }
    r.frames_on_screen = s.frames_on(o.screen);
    r.frames_total = s.frames();
    if (failed && !r.failure) r.failure = s.failure();
    // A replay has neither the navigation above nor after_frame, so their failures keep the full
    // script. This goes by name: what after_frame reports must begin with "draw", as "draw-fonts"
    // does.
    if (failed && r.failure && r.failure->check != "navigation" && r.failure->check.rfind("draw", 0) != 0) {
        std::string check = r.failure->check;
        // The same check must fail, or shrinking could drift to another fault.
        auto fails = [&](const std::vector<std::string>& candidate) {
            auto f = replay(candidate, o.extra);
            return f && f->check == check;
        };
        std::vector<std::string> base = lines;
        // most failures need only what followed one of the last ways in
        auto from_menu = route("menu", o.screen, nullptr);
        // Tries the last three entries, newest first: with 10 entries i is 10, 9, 8. If none of
        // them fails alone, the whole recording is shrunk.
        for (std::size_t i = entries.size(); i > 0 && i + 3 > entries.size(); --i) {
            std::vector<std::string> cut;
            for (auto& k : from_menu) cut.push_back("click @" + k);
            cut.insert(cut.end(), lines.begin() + static_cast<std::ptrdiff_t>(entries[i - 1]), lines.end());
            if (fails(cut)) {
                base = std::move(cut);
                break;
            }
        }
        r.script = shrink(base, fails, o.shrink_seconds);
        // Message and frame are taken from the shrunk script, so that the report matches what it
        // prints.
        if (auto f = replay(r.script, o.extra)) r.failure = f;
    } else if (failed) {
        r.script = lines;
    }
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return r;
}

std::string describe(const Report& r) {
    char figures[256];
    std::snprintf(figures, sizeof figures,
                  "soak %s seed %llu: %lld frames on the screen, %lld in all, %lld events, %lld entries, %lld prompts, "
                  "%lld messages, %.1f s",
                  r.screen.c_str(), static_cast<unsigned long long>(r.seed), r.frames_on_screen, r.frames_total,
                  r.events, r.entries, r.prompts, r.messages, r.seconds);
    std::string out = figures;
    if (r.failure) {
        out += "\nFAILED " + r.failure->check + ": " + r.failure->message + " (frame " +
               std::to_string(r.failure->frame) + ")\nscript that shows it (eetoolbox-driver):\n";
        for (auto& l : r.script) out += l + "\n";
    }
    return out;
}

} // namespace soak
