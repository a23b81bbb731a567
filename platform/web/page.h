// The browser backend: the host's draw list handed to the page's canvas (site/app.js through library.js), the
// page's text metrics, the dialog state the page needs for its keyboard, and the wait for the next animation frame
// that lets a modal dialog block the frame that asked. The page's pointer, wheel and keys reach the host through
// the entry points in main.cpp. Nothing else in the program knows the browser.
#pragma once

#include <string>

#include "host/host.h"

namespace platform::web {

class Page : public host::Backend {
public:
    bool draw(const host::DrawList& list) override;
    engine::TextMetrics& metrics() override;
    // The page's animation frames go on meanwhile; its events reach the host as they come.
    void wait(host::Host& host, bool redraw) override;
    void panels_changed(bool open, bool text, bool number) override;
    bool open_url(const std::string& url) override;
    // The page's address with the link as its fragment, through the share sheet or onto the clipboard; the page tells
    // what became of it once the browser knows (ee_link_offered).
    engine::Offered offer_link_async(int id, const std::string& link) override;
};

// The host that the page's events go to and whose frames its animation frames run; nullptr until the program has
// started (or when it could not).
void attach(host::Host* host);

} // namespace platform::web
