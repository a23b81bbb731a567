// The two menu screens and their buttons.
#pragma once

#include <string>

#include "engine/element.h"
#include "engine/screens.h"

namespace shell {

// Adds `menu` and `menu_other`.
void register_menus(engine::Screens& screens);

// Only http and https addresses are ever handed to the browser.
bool is_web_address(const std::string& url);

// The maker's page; its address is a build setting.
class menu_facebook : public engine::Element {
public:
    menu_facebook() : Element("menu_facebook") {}
    bool takes_focus() const override { return true; }
    void on_create() override { set_picture("menu_facebook_sprite"); }
    void on_press() override;
    void draw(engine::Canvas& c) const override;
};

// A plain button whose press creates a `menu_resistorcolor`.
class menu_colorcode : public engine::Element {
public:
    menu_colorcode() : Element("menu_colorcode") {}
    bool takes_focus() const override { return true; }
    void on_create() override { set_picture("menu_colorcode_sprite"); }
    void on_press() override;
    void draw(engine::Canvas& c) const override;
};

// On its first step: the colour code reset, the text style black/resistor_font/centred, and the switch to the
// 4-band reader. It needs no press.
class menu_resistorcolor : public engine::Element {
public:
    menu_resistorcolor() : Element("menu_resistorcolor") {}
    void step() override;

private:
    bool done_ = false;
};

} // namespace shell
