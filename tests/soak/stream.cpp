// The random stream: a learner's taps, drags, holds, wheel steps, Back keys and prompt answers.
#include "soak/stream.h"

#include <algorithm>
#include <cmath>

#include "engine/house.h"
#include "engine/number_text.h"
#include "soak/navigation.h"

namespace soak {

namespace {

// Answers a learner gives to a value prompt.
constexpr const char* answer_texts[] = {"470",
                                        "10",
                                        "0",
                                        "-5",
                                        "-0",
                                        "1",
                                        "4.7k",
                                        "4k7",
                                        "2.2M",
                                        "470m",
                                        "10u",
                                        "10\xC2\xB5",
                                        "100n",
                                        "22p",
                                        "1e15",
                                        "1e16",
                                        "9.99e14",
                                        "1e-15",
                                        "1e-16",
                                        "1e300",
                                        "-1e300",
                                        "1e-300",
                                        "5e-324",
                                        "1.7976931348623157e308",
                                        "1e99999",
                                        "-1e99999",
                                        "",
                                        "abc",
                                        "nan",
                                        "NaN",
                                        "inf",
                                        "-inf",
                                        "Infinity",
                                        "1,5",
                                        "12.5.3",
                                        "0x1F",
                                        "1/3",
                                        "--5",
                                        "+7",
                                        "1e",
                                        "e5",
                                        ".",
                                        "-.5",
                                        "4.7k\xCE\xA9",
                                        "\xD9\xA3",
                                        "\xC2\xBD",
                                        "12 Ohm",
                                        "99999999999999999999999999",
                                        "0.000000000000000000001",
                                        "1e-5",
                                        "3.3333333333",
                                        "7",
                                        "+",
                                        "-",
                                        "1k2k",
                                        "0.5",
                                        "1000000",
                                        "0.001",
                                        "0.0005",
                                        "999999",
                                        "33",
                                        "1e-3m",
                                        " 8",
                                        "5\t",
                                        "  -12.5k"};

} // namespace

// Every choice comes from this one generator, so a seed gives the same lines again as long as the
// world answers alike. The standard distributions may draw differently in another standard
// library, so a seed is only comparable within one.
Stream::Stream(std::uint64_t seed) : rng_(seed) {}

// Handed out by reference: the routes and the interlude draw from the same sequence, so one draw
// more or less there changes all later gestures.
std::mt19937_64& Stream::rng() { return rng_; }

// About 12 % cancel, 62 % (0.88 x 0.7) come from the table and the remaining 26 % are made up.
std::string Stream::answer_line() {
    if (chance(0.12)) return "cancel";
    if (chance(0.7)) return std::string("answer ") + answer_texts[between(0, std::size(answer_texts) - 1)];
    return "answer " + made_up_answer();
}

// Only builds lines and runs none, so all positions are those at the start of the gesture, even if
// an element moves while the lines run.
std::vector<std::string> Stream::gesture(engine::World& w) {
    std::vector<std::string> out;
    bool held = w.input().held();
    // The index drawn is the case label, and the last one, 10, falls to default. The weights add
    // up to 393: a drag comes about once in four gestures, the Back key alone once in 393.
    int g = weighted({56, 40, 48, 104, 20, 24, 1, 20, 24, 16, 40});
    // An earlier hold or mixed gesture may have left the pointer down. Only case 8 can go on from
    // there; the others begin with a press or expect a free pointer.
    if (held && g != 8) out.push_back("release");
    switch (g) {
    case 0: { // tap
        out.push_back("press " + point(near_element(w)));
        if (chance(0.5)) out.push_back("frames " + std::to_string(between(1, 4)));
        out.push_back("release");
        break;
    }
    case 1: // click: down and up in one frame
        out.push_back("click " + point(near_element(w)));
        break;
    case 2: { // long hold, sometimes sliding off
        P p = chance(0.7) ? exact_element(w) : near_element(w);
        out.push_back("press " + point(p));
        int total = chance(0.75) ? between(35, 90) : between(5, 30);
        while (total > 0) {
            // The hold is cut into pieces so that moves can fall between them. The minimum makes
            // the pieces add up to total exactly: of 35 frames, a piece of 20 leaves 15, and a
            // draw of 22 is then cut to 15.
            int f = std::min(total, between(3, 25));
            out.push_back("frames " + std::to_string(f));
            total -= f;
            // Measured from the first point and not from the last move, so small slides stay
            // within 8 pixels of it and do not add up. After a jump to anywhere, the next small
            // slide comes back.
            if (chance(0.25)) out.push_back("move " + point(clamp({p.x + between(-8, 8), p.y + between(-8, 8)})));
            if (chance(0.05)) out.push_back("move " + point(any_point()));
        }
        // One hold in ten stays down into the next gesture.
        if (chance(0.9)) out.push_back("release");
        break;
    }
    case 3: { // drag from an element to a place
        P a = chance(0.6) ? exact_element(w) : near_element(w);
        P b = drop_target(w);
        out.push_back("press " + point(a));
        int steps = between(1, 12);
        for (int i = 1; i <= steps; ++i) {
            // t ends at exactly 1, so the last move is on the target: four steps from x 100 to 300
            // give 150, 200, 250 and 300.
            double t = static_cast<double>(i) / steps;
            out.push_back("move " + point(clamp({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t})));
            if (chance(0.08)) out.push_back("frames " + std::to_string(between(1, 40)));
            if (chance(0.03)) out.push_back(chance(0.5) ? "wheel up" : "wheel down");
            // If this leaves the screen, run() drops the rest of the drag with its release, and
            // the next way in lets the pointer go first.
            if (chance(0.002)) out.push_back("key back");
        }
        if (chance(0.3)) out.push_back("frames " + std::to_string(between(1, 5)));
        out.push_back("release");
        break;
    }
    case 4: { // swipe along the strip
        P a{static_cast<double>(between(60, 800)), static_cast<double>(between(20, 200))};
        out.push_back("press " + point(a));
        int steps = between(2, 15);
        // The sideways step is fixed for the whole swipe, while the height is drawn anew at each
        // step and scaled by i, so the path zigzags wider as it goes: up to 6 pixels at step 1, up
        // to 90 at step 15.
        double dx = between(-60, 60);
        for (int i = 1; i <= steps; ++i)
            out.push_back("move " + point(clamp({a.x + dx * i, a.y + between(-6, 6) * i})));
        out.push_back("release");
        break;
    }
    case 5: // wheel
        for (int i = between(1, 6); i > 0; --i) out.push_back(chance(0.5) ? "wheel up" : "wheel down");
        break;
    case 6:
        out.push_back("key back");
        break;
    case 7:
        out.push_back("frames " + std::to_string(between(1, 20)));
        break;
    case 8: { // anything in any order
        // The world does not change while the lines are made, so the pointer's state is followed
        // here. It starts from the real one, and each press or release added must update it, or a
        // press could follow a press.
        bool down = held;
        for (int i = between(3, 10); i > 0; --i) {
            if (down) {
                int c = weighted({50, 30, 10, 5, 2});
                if (c == 0) out.push_back("move " + point(chance(0.5) ? near_element(w) : any_point()));
                if (c == 1) out.push_back("release"), down = false;
                if (c == 2) out.push_back("frames " + std::to_string(between(1, 40)));
                if (c == 3) out.push_back(chance(0.5) ? "wheel up" : "wheel down");
                if (c == 4) out.push_back("key back");
            } else {
                int c = weighted({35, 20, 25, 10, 10});
                if (c == 0) out.push_back("press " + point(chance(0.7) ? near_element(w) : any_point())), down = true;
                if (c == 1) out.push_back("click " + point(chance(0.7) ? near_element(w) : any_point()));
                if (c == 2) out.push_back("move " + point(any_point()));
                if (c == 3) out.push_back("frames " + std::to_string(between(1, 10)));
                if (c == 4) out.push_back(chance(0.5) ? "wheel up" : "wheel down");
            }
        }
        break;
    }
    case 9: // the pointer moves without a press
        for (int i = between(1, 5); i > 0; --i)
            out.push_back("move " + point(chance(0.5) ? near_element(w) : any_point()));
        break;
    default: { // take a new part from the palette to a place that takes it
        auto* item = palette_item(w);
        auto to = place(w);
        // Most screens have no such place, and the gesture is then empty, or just the release
        // added above. The caller simply asks for the next one.
        if (!item || !to) break;
        P a{item->x + between(-20, 20), item->y + between(-20, 20)};
        out.push_back("press " + point(a));
        int steps = between(2, 8);
        for (int i = 1; i <= steps; ++i) {
            double t = static_cast<double>(i) / steps;
            // Not clamped here, as point() clamps whatever it is given.
            out.push_back("move " + point({a.x + (to->x - a.x) * t, a.y + (to->y - a.y) * t}));
        }
        out.push_back("release");
        break;
    }
    }
    return out;
}

// The draw is at least 0 and below 1, so 0 never happens and 1 always does.
bool Stream::chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }

// Both ends can be drawn, hence the size minus 1 where a table is indexed. a must not be above b,
// and both must fit an int.
int Stream::between(long long a, long long b) {
    return static_cast<int>(std::uniform_int_distribution<long long>(a, b)(rng_));
}

// Draws a number below the total and walks the weights until it falls inside one. With {30, 30,
// 15, 25, 15} a draw of 70 leaves 40, then 10, which is below 15, so the result is 2. The weights
// must add up to at least 1.
int Stream::weighted(std::initializer_list<int> w) {
    int total = 0;
    for (int x : w) total += x;
    int r = between(0, total - 1), i = 0;
    for (int x : w) {
        if (r < x) return i;
        r -= x;
        ++i;
    }
    return i - 1;
}

Stream::P Stream::clamp(P p) {
    return {std::clamp(p.x, 0.0, engine::logical_width), std::clamp(p.y, 0.0, engine::logical_height)};
}

std::string Stream::point(P p) {
    auto text = [](double v) { return engine::shortest(std::round(v * 2) / 2); };
    p = clamp(p);
    return text(p.x) + " " + text(p.y);
}

Stream::P Stream::any_point() {
    return {static_cast<double>(between(0, static_cast<long long>(engine::logical_width))),
            static_cast<double>(between(0, static_cast<long long>(engine::logical_height)))};
}

const engine::Element* Stream::some_element(engine::World& w) {
    std::vector<const engine::Element*> picked;
    for (auto& e : w.elements()) {
        // The limits are 64 pixels outside a 1280 x 768 screen, half a press square, so an element
        // whose centre is just off the edge can still be picked by the part that shows.
        if (e->removed() || !e->visible || e->y < -64 || e->y > 832 || e->x < -64 || e->x > 1344) continue;
        // the ways off the screen are pressed now and then, the rest far more often, so that what the
        // learner builds on a screen has time to grow before the next entry starts it afresh
        int weight = nav_targets().count(e->kind()) ? 1 : e->picture().empty() ? 2 : 12;
        // The weight is the number of copies in the list, so an even draw favours the heavier.
        // With one way off the screen, one element without a picture and one with, the list has 15
        // entries and the last is picked 12 times in 15.
        for (int i = 0; i < weight; ++i) picked.push_back(e.get());
    }
    if (picked.empty()) return nullptr;
    return picked[static_cast<std::size_t>(between(0, static_cast<long long>(picked.size()) - 1))];
}

// Goes by the end of the kind's name: and_menu is taken, menu_logic is not.
const engine::Element* Stream::palette_item(engine::World& w) {
    std::vector<const engine::Element*> items;
    for (auto& e : w.elements()) {
        auto& k = e->kind();
        if (e->removed() || !e->visible || e->y < 0 || e->y > 768 || nav_targets().count(k)) continue;
        // The length is tested first because size() - 4 would wrap round for a shorter name.
        if (k.size() >= 4 && k.compare(k.size() - 4, 4, "menu") == 0) items.push_back(e.get());
    }
    if (items.empty()) return nullptr;
    return items[static_cast<std::size_t>(between(0, static_cast<long long>(items.size()) - 1))];
}

Stream::P Stream::exact_element(engine::World& w) {
    auto* e = some_element(w);
    // An element's position is its centre. With nothing to pick, the gesture still gets a point.
    return e ? P{e->x, e->y} : any_point();
}

Stream::P Stream::near_element(engine::World& w) {
    auto* e = some_element(w);
    if (!e) return any_point();
    P p{e->x, e->y};
    // The weights add up to 115 and follow the case labels, not the order in which the cases stand
    // below.
    switch (weighted({30, 30, 15, 25, 15})) {
    case 0:
        return p;
    case 4: { // where the logic elements have their pins
        static constexpr P pins[] = {{-55, -35}, {-55, 35}, {-50, -2}, {50, -3}, {45, 0}, {-45, -20}, {-45, 20}};
        auto& pin = pins[between(0, std::size(pins) - 1)];
        return {p.x + pin.x + between(-5, 5), p.y + pin.y + between(-5, 5)};
    }
    case 1:
        return {p.x + between(-45, 45), p.y + between(-45, 45)};
    case 2: {
        // 63, 64 or 65 pixels from the centre on either side: just inside the border, on it, or
        // just past it. For an element at x 640 the right side gives 703, 704 or 705.
        double edge = (chance(0.5) ? 1 : -1) * (63 + between(0, 2));
        return chance(0.5) ? P{p.x + edge, p.y + between(-30, 30)} : P{p.x + between(-30, 30), p.y + edge};
    }
    default:
        return {p.x + between(-100, 100), p.y + between(-100, 100)};
    }
}

Stream::P Stream::drop_target(engine::World& w) {
    // The weights add up to 100, so they read as percentages. Where place() has nothing to offer,
    // its 45 join the 20 of the last case, and 65 % of drags end anywhere.
    switch (weighted({20, 15, 20, 45})) {
    case 3:
        if (auto p = place(w)) return *p;
        return any_point();
    case 0: {
        P p = exact_element(w);
        return chance(0.5) ? p : P{p.x + between(-20, 20), p.y + between(-20, 20)};
    }
    case 1: {
        // Half the entries are 0, so half the draws lie exactly on the raster and the others just
        // beside it: near 320 also 321, 319 and 320.5. Each axis draws its own.
        double off[] = {0, 0, 0, 1, -1, 0.5};
        return {64.0 * between(0, 20) + off[between(0, 5)], 64.0 * between(0, 12) + off[between(0, 5)]};
    }
    default:
        return any_point();
    }
}

std::optional<Stream::P> Stream::place(engine::World& w) {
    const std::string& s = w.screen();
    P p;
    if (s == "easycircuit") {
        // Nine columns by four rows, 128 apart: centres from 128 to 1152 across and from 256 to
        // 640 down.
        p = {128.0 + 128 * between(0, 8), 256.0 + 128 * between(0, 3)};
    } else if (s == "easylogic") {
        p = {96.0 + 128 * between(0, 8), 320.0 + 128 * between(0, 3)};
    } else if (s == "spannungsteiler") {
        static constexpr P slots[] = {{576, 320}, {832, 320}, {320, 576}, {576, 576}, {832, 576}};
        p = slots[between(0, 4)];
    } else if (s == "stromteiler") {
        p = chance(0.5) ? P{896, 448} : P{1152, 448};
    } else {
        // No other screen takes a dropped part; both callers must handle the empty result.
        return std::nullopt;
    }
    // At most 60 pixels off, less than half the 128 between neighbours, so the point is still
    // nearest to the place it was drawn for.
    if (chance(0.3)) p = {p.x + between(-60, 60), p.y + between(-60, 60)};
    return p;
}

// Half the answers are built like a number, half from loose characters. Each part may be left out,
// so the text can be empty, a bare sign or an exponent with no digits before it.
std::string Stream::made_up_answer() {
    std::string s;
    if (chance(0.5)) {
        if (chance(0.3)) s += chance(0.5) ? "-" : "+";
        for (int i = between(0, 8); i > 0; --i) s += static_cast<char>('0' + between(0, 9));
        if (chance(0.5)) {
            s += chance(0.8) ? '.' : ',';
            for (int i = between(0, 6); i > 0; --i) s += static_cast<char>('0' + between(0, 9));
        }
        // Exponents reach well past the range of a double, roughly 1e-324 to 1e308, so overflow
        // and underflow both come up.
        if (chance(0.4)) s += (chance(0.5) ? "e" : "E") + std::to_string(between(-400, 400));
        if (chance(0.3)) s += "pnumkKMG"[between(0, 7)];
        if (chance(0.1)) s += "\xC2\xB5";
    } else {
        static const char garbage[] = "0123456789.,-+eEkKmMuµpnG xyz#@!%&*()[]{}/\\|\"'=~^<>?:;";
        // sizeof counts the closing zero, so the last character is at sizeof - 2. Single bytes are
        // drawn, so half of the two-byte µ can come alone and the answer need not be valid UTF-8.
        // There is no line break among them, which would split the script line.
        for (int i = between(0, 14); i > 0; --i) s += garbage[between(0, sizeof garbage - 2)];
    }
    return s;
}

// Looks only at the start of the line. Everything but a wait counts, including queued answers and
// the comment lines of an interlude.
bool is_event(const std::string& line) { return line.rfind("frames ", 0) != 0; }

} // namespace soak
