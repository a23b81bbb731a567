/*
 * Joins links to the running world: it finds the tool behind the current screen and lets that
 * tool's descriptor read, order or put back the content. offer() runs the way out, from the screen
 * through read() and encode() to the platform. On the way in, decode() gives the content, enter()
 * opens its tool and put() fills the screen, in that order, since put() needs the tool's screen
 * shown.
 */
#include "share/tools.h"

#include "practice/link.h"
#include "shell/buttons.h"

namespace share {

const engine::Tool* tool_of_screen(const engine::World& w, const std::string& screen) {
    auto* t = w.screens().tool_of_screen(screen);
    // A tool that holds no content counts as none, so read() and placed_order() have one test for
    // both cases.
    return t && t->holds_content() ? t : nullptr;
}

std::optional<Content> read(engine::World& w) {
    auto* t = tool_of_screen(w, w.screen());
    if (!t) return std::nullopt;
    return t->read(w);
}

void enter(engine::World& w, const engine::Tool& t) {
    auto style = shell::style_black_input_left();
    if (t.entry_sets_colour_only)
        w.text_style().colour = style.colour;
    else
        w.text_style() = style;
    // The reset runs before the change of screen. The tool must have at least one screen, for the
    // first is where it is entered.
    w.screens().run_reset(t.entry, w);
    w.goto_screen(t.screens.front().name);
}

std::vector<int> placed_order(engine::World& w) {
    auto* t = tool_of_screen(w, w.screen());
    // An empty list also means no given order to put().
    return t ? t->placed_order(w) : std::vector<int>{};
}

void put(engine::World& w, const Content& c, const std::vector<int>& order) {
    if (auto* t = c.tool()) t->put(w, c, order);
}

Decoded decode(engine::World& w, std::string_view text) { return share::decode(text, w.screens()); }

std::string bad_link_message(Error e) {
    // A link of another version may be perfectly whole, so it is not called incomplete or changed.
    if (e == Error::wrong_version)
        return "This link was made by another version of the toolbox and cannot be opened here./"
               "Dieser Link stammt aus einer anderen Version der Toolbox und kann hier nicht ge\u00f6ffnet werden.";
    return "This link cannot be opened: it is incomplete, changed or not a toolbox link./"
           "Dieser Link kann nicht ge\u00f6ffnet werden: Er ist unvollst\u00e4ndig, ver\u00e4ndert oder kein "
           "Toolbox-Link.";
}

std::optional<engine::World::LinkOffer> offer(engine::World& w) {
    // in practice the link holds the set being practised
    if (auto set = practice::link(w)) return w.offer_link(*set);
    auto c = read(w);
    if (!c) return std::nullopt;
    return w.offer_link(encode(*c));
}

} // namespace share
