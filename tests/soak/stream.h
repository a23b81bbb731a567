// The random stream: a learner's taps, drags, holds, wheel steps, Back keys and prompt answers, as driver lines.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/world.h"

namespace soak {

class Stream {
public:
    explicit Stream(std::uint64_t seed);

    std::mt19937_64& rng();
    // A line that queues an answer to the next prompt.
    std::string answer_line();
    // The lines of one gesture on the screen as it stands.
    std::vector<std::string> gesture(engine::World& w);

private:
    struct P {
        double x, y;
    };

    bool chance(double p);
    int between(long long a, long long b);
    int weighted(std::initializer_list<int> w);
    // The pointer stays on the screen, as the backend keeps it.
    static P clamp(P p);
    std::string point(P p);
    P any_point();
    // An element on the screen, more often one with a picture.
    const engine::Element* some_element(engine::World& w);
    // A palette item shown on the screen: a kind named ..menu that leads to no other screen.
    const engine::Element* palette_item(engine::World& w);
    P exact_element(engine::World& w);
    // Near an element: its centre, inside its square, on the border of its 128 x 128 press square, or around it.
    P near_element(engine::World& w);
    // Where a drag ends: on another element (the trash, a placed part), on the 64-pixel raster of cell centres and
    // borders, or anywhere.
    P drop_target(engine::World& w);
    // A place where the screen takes what is dropped: a grid cell, a divider slot, a free spot of the logic work
    // area (a raster that holds 36 elements).
    std::optional<P> place(engine::World& w);
    std::string made_up_answer();

    std::mt19937_64 rng_;
};

// A line that does something (not a wait).
bool is_event(const std::string& line);

} // namespace soak
