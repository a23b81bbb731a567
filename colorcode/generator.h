// The elements of the generator screen: the ten stepper buttons and the generate button.
#pragma once

#include "colorcode/code.h"
#include "engine/element.h"
#include "shell/stepper.h"

namespace colorcode {

// One row of the stepper table.
struct StepperRow {
    const char* kind;
    int global; // reschange1 ... reschange5
    int step;   // +1 up, -1 down
    int range;  // settings 0 .. range - 1, wrapping at both ends
    int start;  // set when an up button is created; -1 for down buttons
    enum class Shows { nothing, digit, multiplier, tolerance } shows;
};
extern const StepperRow stepper_table[10];

// An up or down button of one setting; the up button shows the setting under it.
class Stepper : public shell::Stepper {
public:
    explicit Stepper(const StepperRow& row);
    void draw(engine::Canvas& c) const override;

private:
    double& setting() const override;
    const StepperRow& row_;
};

// changerescalc_object: turns the dialled value into band colours and opens the matching reader.
class GenerateButton : public engine::Element {
public:
    GenerateButton() : Element("changerescalc_object") {}
    bool takes_focus() const override { return true; }
    void on_create() override { set_picture("changerescalc_sprite"); }
    void on_press() override;
};

// The dialled value in ohms with the unit word of its multiplier, as a hint above the generate button's result.
class DialledValue : public engine::Element {
public:
    DialledValue() : Element("dialledvalue") {}
    void draw(engine::Canvas& c) const override;
};

} // namespace colorcode
