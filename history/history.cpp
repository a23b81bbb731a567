#include "history/history.h"

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "engine/tool.h"
#include "history/buttons.h"
#include "practice/link.h"
#include "practice/round.h"
#include "share/tools.h"

namespace history {

namespace {

// One moment of a tool: what a link would hold, and a copy of the tool's whole globals struct, so that fields the
// tool gains later come back too.
struct Snapshot {
    std::string screen;
    share::Content content;
    std::vector<int> order; // of the placed parts, as they were made
    std::function<void(engine::World&)> globals;
};

// What the learner changes: the content without what the parts work out for themselves every frame, which would
// otherwise count as steps of their own.
share::Content learner_part(const share::Content& c) {
    auto* t = c.tool();
    return t && t->learner_part ? t->learner_part(c) : c;
}

struct History : engine::State {
    bool hooked = false;
    bool off = false;
    const engine::Tool* tool = nullptr; // the tool of the visit; none off the tools' screens
    Snapshot base;                      // the last moment at rest, the state the next step starts from
    share::Content last_key;            // the learner's part one frame ago, to tell when a change has settled
    std::deque<Snapshot> undo;
    std::deque<Snapshot> redo;
    std::optional<Request> pending;
    std::optional<std::string> link; // to open at the start of the next frame
};

History& state(engine::World& w) { return w.state<History>(); }

Snapshot capture(engine::World& w, const engine::Tool& t) {
    return {w.screen(), share::read(w).value_or(share::Content{}), share::placed_order(w), t.keep(w)};
}

void start_visit(engine::World& w, History& h) {
    h.tool = share::tool_of_screen(w, w.screen());
    h.undo.clear();
    h.redo.clear();
    h.pending.reset();
    if (!h.tool) return;
    h.base = capture(w, *h.tool);
    h.last_key = learner_part(h.base.content);
}

void restore(engine::World& w, const Snapshot& s) {
    if (w.screen() != s.screen) w.goto_screen(s.screen);
    share::put(w, s.content, s.order);
    s.globals(w);
}

void commit(History& h, Snapshot now) {
    h.undo.push_back(std::move(h.base));
    if (h.undo.size() > max_steps) h.undo.pop_front();
    h.redo.clear();
    h.base = std::move(now);
}

void before_frame(engine::World& w) {
    auto& h = state(w);
    if (h.link) {
        std::string text = std::move(*h.link);
        h.link.reset();
        open_link(w, text);
        return;
    }
    if (h.off) return;
    if (share::tool_of_screen(w, w.screen()) != h.tool) {
        start_visit(w, h);
        return;
    }
    if (!h.tool) return;
    // a practice round's tasks on the screen are no steps of the learner: the history waits until practice is off
    // and the learner's own content is back
    if (auto* r = practice::find_round(w); r && r->practice == 1) {
        h.pending.reset();
        return;
    }
    Snapshot now = capture(w, *h.tool);
    share::Content key = learner_part(now.content);
    const bool changed = key != learner_part(h.base.content);
    if (h.pending) {
        Request r = *h.pending;
        h.pending.reset();
        if (changed) commit(h, now); // the action just before the key press is a step of its own
        auto& from = r == Request::undo ? h.undo : h.redo;
        if (!from.empty()) {
            Snapshot target = std::move(from.back());
            from.pop_back();
            restore(w, target);
            (r == Request::undo ? h.redo : h.undo).push_back(std::move(now));
            h.base = std::move(target);
        }
        h.last_key = learner_part(h.base.content);
        return;
    }
    // At rest: no press under way, and none starting or ending in the frame about to run.
    auto& in = w.input();
    if (!in.held() && !in.went_down() && !in.went_up()) {
        if (!changed)
            h.base = std::move(now); // at rest: the derived values move on with the frames
        else if (key == h.last_key)
            commit(h, std::move(now));
    }
    h.last_key = std::move(key);
}

} // namespace

void attach(engine::World& w) {
    auto& h = state(w);
    if (h.hooked) return;
    h.hooked = true;
    w.before_each_frame(before_frame);
}

void request(engine::World& w, Request r) {
    attach(w);
    state(w).pending = r;
}

std::size_t undo_steps(engine::World& w) { return state(w).undo.size(); }
std::size_t redo_steps(engine::World& w) { return state(w).redo.size(); }

bool open_link(engine::World& w, std::string_view text) {
    // a teacher's practice set enters its tool with practice on; no undo goes back past it
    if (practice::open_link(w, text)) return true;
    auto d = share::decode(w, text);
    if (d.error != share::Error::none) {
        w.message(share::bad_link_message(d.error));
        return false;
    }
    attach(w);
    auto& h = state(w);
    share::enter(w, *d.content.tool());
    if (!h.off) start_visit(w, h); // the empty tool, which undo goes back to
    share::put(w, d.content);
    return true;
}

void open_later(engine::World& w, std::string text) {
    attach(w);
    state(w).link = std::move(text);
}

bool paste_link(engine::World& w, std::string_view clipboard) {
    auto& s = w.screen();
    if (s != "menu" && s != "menu_other" && !share::tool_of_screen(w, s)) return false;
    open_later(w, std::string(clipboard));
    return true;
}

void connect(host::Host& host, std::function<std::string()> clipboard) {
    host.on(host::Action::undo, [&host] { request(host.world(), Request::undo); });
    host.on(host::Action::redo, [&host] { request(host.world(), Request::redo); });
    if (clipboard) host.on(host::Action::paste, [&host, clipboard] { paste_link(host.world(), clipboard()); });
}

void set_enabled(engine::World& w, bool on) { state(w).off = !on; }

bool enabled(engine::World& w) { return !state(w).off; }

namespace {

void add_buttons(engine::World& w, const engine::HistoryPlaces& p) {
    if (!enabled(w)) return;
    w.create<HistoryButton>(p.undo_x, p.undo_y, Request::undo);
    w.create<HistoryButton>(p.redo_x, p.redo_y, Request::redo);
    w.create<ShareButton>(p.share_x, p.share_y, p.label_below);
}

} // namespace

void furnish(engine::Screens& screens) {
    for (auto* t : screens.tools()) {
        if (!t->holds_content()) continue;
        for (auto& s : t->screens) {
            auto* def = screens.find(s.name);
            if (!def || !s.buttons) continue;
            engine::ScreenDef with = *def;
            with.layout = [layout = def->layout, places = *s.buttons](engine::World& w) {
                layout(w);
                add_buttons(w, places);
            };
            screens.add(std::move(with));
        }
    }
}

} // namespace history
