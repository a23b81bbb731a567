/*
 * Steps a run through its moments by counting ticks.
 */
#include "engine/timeline.h"

namespace engine {

void TimelineRun::tick(World& w) {
    if (!running_) return;
    bool later = false;
    for (auto& m : timeline_->moments) {
        if (m.frame == position_) m.effect(w);
        if (m.frame > position_) later = true;
    }
    ++position_;
    // Moments at 0 and 5 end the run on its sixth tick.
    if (!later) running_ = false;
}

} // namespace engine
