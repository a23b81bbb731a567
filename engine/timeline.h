// Per-element timelines: a named sequence of moments at set frame counts. An element starts its own run from the
// beginning and may stop it; a run does not loop.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class World;

struct Timeline {
    struct Moment {
        int frame;
        std::function<void(World&)> effect;
    };
    std::string name;
    std::vector<Moment> moments; // in frame order
};

class TimelineRun {
public:
    explicit TimelineRun(const Timeline& t) : timeline_(&t) {}
    void start() {
        position_ = 0;
        running_ = true;
    }
    void stop() { running_ = false; }
    bool running() const { return running_; }
    const Timeline& timeline() const { return *timeline_; }

    // One frame: the moments at the current position take effect, then the position moves on.
    void tick(World& w);

private:
    const Timeline* timeline_;
    int position_ = 0;
    bool running_ = false;
};

} // namespace engine
