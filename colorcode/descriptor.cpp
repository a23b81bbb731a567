/*
 * Builds the tool description of the colour code: its three screens, the kind that opens it, the
 * practice for the two readers and the bilingual words for its elements. descriptor() assembles it
 * once, on the first call, and returns the same object afterwards; register_screens hands that
 * object to the engine. mirror_words() supplies the words, with a function that derives a band's
 * colour from its current picture.
 */
#include "colorcode/descriptor.h"

#include "colorcode/practice.h"

namespace colorcode {

namespace {

// The bands, the colours to give them, the steppers and the navigation; a band says the colour it shows.
engine::MirrorWords mirror_words() {
    engine::MirrorWords m;
    m.elements = {
        {"returncolorcode", "Back to the colour code/Zurück zum Farbcode"},
        {"color_band1", "1st band/1. Ring"},
        {"color_band2", "2nd band/2. Ring"},
        {"color_band3", "3rd band/3. Ring"},
        {"color_band4", "Multiplier band/Multiplikatorring"},
        {"color_band5", "Tolerance band/Toleranzring"},
        {"color_black", "Black/Schwarz"},
        {"color_brown", "Brown/Braun"},
        {"color_red", "Red/Rot"},
        {"color_orange", "Orange/Orange"},
        {"color_yellow", "Yellow/Gelb"},
        {"color_green", "Green/Grün"},
        {"color_blue", "Blue/Blau"},
        {"color_violet", "Violet/Violett"},
        {"color_gray", "Grey/Grau"},
        {"color_white", "White/Weiß"},
        {"color_gold", "Gold/Gold"},
        {"color_silver", "Silver/Silber"},
        {"changeres1_object", "Hundreds up/Hunderter höher"},
        {"changeres2_object", "Hundreds down/Hunderter niedriger"},
        {"changeres3_object", "Tens up/Zehner höher"},
        {"changeres4_object", "Tens down/Zehner niedriger"},
        {"cahngeres5_object", "Ones up/Einer höher"},
        {"changeres6_object", "Ones down/Einer niedriger"},
        {"changeres7_object", "Multiplier up/Multiplikator höher"},
        {"changeres8_object", "Multiplier down/Multiplikator niedriger"},
        {"changeres9_object", "Tolerance up/Toleranz höher"},
        {"changeres10_object", "Tolerance down/Toleranz niedriger"},
        {"changerescalc_object", "Generate bands/Ringe erzeugen"},
        {"band4selector", ""},
        {"band5selector", ""},
    };
    // The two tabs must stay the last rows of the list, because they are marked as toggles by
    // position: size() - 2 is band4selector and back() is band5selector. A row added after them
    // would shift the marks by one.
    m.elements[m.elements.size() - 2].toggle = m.elements.back().toggle = true;
    m.screens = {{"resistorcolorcode4", "Colour code, 4 bands/Farbcode, 4 Ringe", ""},
                 {"resistorcolorcode5", "Colour code, 5 bands/Farbcode, 5 Ringe", ""},
                 {"resistorcolorcodere", "Value to bands/Wert zu Ringen", ""}};
    m.state = [](const engine::Element& e) -> std::string {
        struct Colour {
            const char* word;
            const char* name;
        };
        // Both "gray" and "grey" are listed, so either spelling in a picture's name gives the same
        // words.
        static constexpr Colour colours[] = {
            {"black", "black/schwarz"},  {"brown", "brown/braun"},     {"red", "red/rot"},
            {"orange", "orange/orange"}, {"yellow", "yellow/gelb"},    {"green", "green/grün"},
            {"blue", "blue/blau"},       {"violet", "violet/violett"}, {"gray", "grey/grau"},
            {"grey", "grey/grau"},       {"white", "white/weiß"},      {"gold", "gold/gold"},
            {"silver", "silver/silber"}, {"none", "none/keiner"},
        };
        if (!e.kind().starts_with("color_band")) return {};
        // In "colorsprite_black2" just "black" is found, so the result is "black/schwarz". A name
        // with none of the words leaves the string empty.
        std::string said; // the last of the words the picture's name holds
        for (auto& c : colours)
            if (e.picture().find(c.word) != std::string::npos) said = c.name;
        return said;
    };
    return m;
}

} // namespace

const engine::Tool& descriptor() {
    static const engine::Tool t = [] {
        engine::Tool t;
        t.name = "colour code";
        // The practice screens are function-local statics completed while this tool is being
        // built, so they outlive it and the pointers stay valid. The generator has no practice.
        t.screens = {{"resistorcolorcode4", std::nullopt, &practice_screen(Bands::four)},
                     {"resistorcolorcode5", std::nullopt, &practice_screen(Bands::five)},
                     {"resistorcolorcodere", std::nullopt, nullptr}};
        t.entry = "menu_resistorcolor";
        t.mirror = mirror_words();
        return t;
    }();
    return t;
}

} // namespace colorcode
