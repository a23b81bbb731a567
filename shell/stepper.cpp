/*
 * A press reduces the setting to its ring index, adds the step modulo the ring's size and stores
 * the result.
 */
#include "shell/stepper.h"

#include <cmath>

namespace shell {

int ring_index(double v, Ring ring) {
    if (!std::isfinite(v)) return 0;
    const int n = ring.highest - ring.lowest + 1;
    // fmod keeps the dividend's sign: in ring 1 .. 4, 0 gives -1, then index 3.
    int i = static_cast<int>(std::fmod(std::floor(v) - ring.lowest, n));
    return i < 0 ? i + n : i;
}

double step_in_ring(double v, int step, Ring ring) {
    const int n = ring.highest - ring.lowest + 1;
    int i = (ring_index(v, ring) + step) % n;
    return ring.lowest + (i < 0 ? i + n : i);
}

void Stepper::on_create() {
    set_picture(picture_);
    if (start_) setting() = *start_;
}

void Stepper::on_press() {
    double& v = setting();
    v = step_in_ring(v, per_press_, ring_);
}

} // namespace shell
