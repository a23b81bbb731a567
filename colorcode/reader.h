// The elements of the two reader screens: bands, colour buttons, the selection marker and the value displays,
// with the resistor body and the texts that explain the screen.
#pragma once

#include <string>

#include "colorcode/code.h"
#include "engine/element.h"

namespace colorcode {

// The colour buttons in the order they are offered (the digits, then gold and silver), and the two rows they
// stand in: the offered ones fill centred rows without holes.
inline constexpr int colour_button_order[12] = {1, 2, 8, 7, 12, 6, 3, 10, 4, 11, 5, 9};
inline constexpr double colour_row_y[2] = {556, 692}, colour_button_pitch = 160, colour_rows_centre = 640;

// color_black ... color_yellow: sets the selected band to its colour; hidden until a band is selected.
class ColorButton : public engine::Element {
public:
    explicit ColorButton(int number);
    bool takes_focus() const override { return true; }
    void on_create() override;
    void on_press() override;
    void draw(engine::Canvas& c) const override;

private:
    const ColourRow& row_;
};

// color_band1 ... color_band5: shows its band's colour and, when touched, selects the band.
class ColorBand : public engine::Element {
public:
    explicit ColorBand(int band);
    bool takes_focus() const override { return true; }
    void on_create() override;
    void on_press() override;
    void on_release() override;
    void step() override;

private:
    void select();
    const BandRow& row_;
};

// object56: marks the selected band; hidden while none is.
class SelectionMarker : public engine::Element {
public:
    SelectionMarker() : Element("object56") {}
    void on_create() override;
    void step() override;
};

// resistorcode4bandc / resistorcode5bandc: draws the value text of the bands and nothing else.
class ValueDisplay : public engine::Element {
public:
    explicit ValueDisplay(Bands bands)
        : Element(bands == Bands::five ? "resistorcode5bandc" : "resistorcode4bandc"), bands_(bands) {}
    void draw(engine::Canvas& c) const override;
    void fields(engine::FieldWriter& out) const override;

private:
    Bands bands_;
};

// A bilingual caption ("digit/Ziffer") in the label font, English above German; shown always or only while no band
// is selected.
class Caption : public engine::Element {
public:
    enum class Shown { always, while_no_band_selected };
    explicit Caption(std::string text, Shown shown = Shown::always)
        : Element("caption"), text_(std::move(text)), shown_(shown) {}
    void draw(engine::Canvas& c) const override;

private:
    std::string text_;
    Shown shown_;
};

} // namespace colorcode
