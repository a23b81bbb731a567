// A button that steps one whole-number setting through a ring on every press: the colour code generator's ten and
// the IP code's four are rows of it.
#pragma once

#include <optional>
#include <string>

#include "engine/element.h"

namespace shell {

// The settings lowest .. highest; a step past either end wraps to the other.
struct Ring {
    int lowest, highest;
};

// Where v stands in the ring, counted from 0 at lowest; a value outside it is brought in by whole turns, one that is
// not finite stands at 0.
int ring_index(double v, Ring ring);
// v moved by step through the ring.
double step_in_ring(double v, int step, Ring ring);

class Stepper : public engine::Element {
public:
    // start: what the setting is set to when the button is created, if anything.
    Stepper(std::string kind, std::string picture, int step, Ring ring, std::optional<double> start)
        : Element(std::move(kind)), picture_(std::move(picture)), per_press_(step), ring_(ring), start_(start) {}
    bool takes_focus() const override { return true; }
    void on_create() override;
    void on_press() override;

protected:
    // The global this button steps.
    virtual double& setting() const = 0;
    Ring ring() const { return ring_; }

private:
    std::string picture_;
    int per_press_;
    Ring ring_;
    std::optional<double> start_;
};

} // namespace shell
