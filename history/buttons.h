// The undo and redo buttons (curved arrows, drawn faint while there is nothing to take back or bring again) and
// the share button, which hands the screen's link to the platform and says briefly what became of it.
#pragma once

#include <optional>
#include <string>

#include "engine/element.h"
#include "history/history.h"

namespace history {

// The faint look of a button with nothing to do.
inline constexpr double disabled_alpha = 0.35;

class HistoryButton : public engine::Element {
public:
    explicit HistoryButton(Request r) : Element(r == Request::undo ? "undobutton" : "redobutton"), r_(r) {}
    bool takes_focus() const override { return true; }
    void on_create() override;
    void on_press() override;
    void step() override;
    void fields(engine::FieldWriter& out) const override { out.number("enabled", enabled_ ? 1 : 0); }

private:
    bool can() const;
    Request r_;
    bool enabled_ = false;
};

class ShareButton : public engine::Element {
public:
    explicit ShareButton(bool label_below = false) : Element("sharebutton"), label_below_(label_below) {}
    bool takes_focus() const override { return true; }
    void on_create() override;
    void on_press() override;
    // The outcome of a link the share sheet took, once the learner has chosen.
    void on_async_answer(const engine::AsyncAnswer& a) override;
    void step() override {
        if (note_frames > 0) --note_frames;
    }
    void draw(engine::Canvas& c) const override;
    void fields(engine::FieldWriter& out) const override { out.number("note_frames", note_frames); }

    // How long the note under the button stands: three seconds.
    static constexpr int shown_frames = 180;
    int note_frames = 0;
    std::string note; // what became of the link, bilingual

private:
    void tell(engine::Offered offered);
    bool label_below_;
    std::optional<int> waiting_; // the identity of the outcome still to come
};

} // namespace history
