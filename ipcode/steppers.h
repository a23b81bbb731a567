// The four stepper buttons of the IP code screen; changeip1 and changeip3 also draw the code and its meaning.
#pragma once

#include <string>
#include <vector>

#include "engine/element.h"
#include "shell/stepper.h"

namespace ipcode {

// The character a stepper changes: the first (ipchange1, solids) or the second (ipchange2, water).
enum class Character { first, second };

struct StepperRow {
    const char* kind;
    const char* picture;
    Character character;
    int step; // +1 or -1
};

inline constexpr StepperRow changeip1{"changeip1", "changeip_up_sprite", Character::first, +1};
inline constexpr StepperRow changeip2{"changeip2", "changeip_down_sprite", Character::first, -1};
inline constexpr StepperRow changeip3{"changeip3", "changeip_up_sprite", Character::second, +1};
inline constexpr StepperRow changeip4{"changeip4", "changeip_down_sprite", Character::second, -1};

// Points where the meaning of the characters is written.
inline constexpr double first_text_x = 80, first_text_y = 400;
inline constexpr double second_text_x = 80, second_text_y = 500;
inline constexpr double second_line2_x = 140, second_line2_y = 600;

// The up buttons carry the display: every visit starts them at 1, and they draw the code and its meaning.
class Stepper : public shell::Stepper {
public:
    explicit Stepper(const StepperRow& row);
    void draw(engine::Canvas& c) const override;
    void fields(engine::FieldWriter& out) const override;

private:
    // ausgabe, the line for its character (changeip1, changeip3), and ausgabe2, the second line of the second
    // character (changeip3), as they stand.
    struct Lines {
        std::string ausgabe, ausgabe2;
    };
    Lines lines() const;
    double& setting() const override;
    bool shows() const { return row_.step > 0; }
    const StepperRow& row_;
};

// A card of explanatory lines beside the code; no behaviour.
class Legend : public engine::Element {
public:
    explicit Legend(std::vector<std::string> lines) : Element("legend"), lines_(std::move(lines)) {}
    void on_create() override { set_picture("legend_card"); }
    void draw(engine::Canvas& c) const override;

private:
    std::vector<std::string> lines_;
};

} // namespace ipcode
