/*
 * Puts undo, redo and share on the screen as pressable elements. A history press only leaves a
 * request, which the history's frame hook carries out before the next frame; the button's look
 * follows the step counts. A share press shows its outcome at once, or remembers an id until the
 * matching asynchronous answer arrives. Both paths end in a short bilingual note that counts down
 * by frames.
 */
#include "history/buttons.h"

#include "engine/house.h"
#include "engine/world.h"
#include "share/tools.h"
#include "shell/buttons.h"

namespace history {

void HistoryButton::on_create() {
    attach(world());
    set_picture(r_ == Request::undo ? "undobutton_sprite" : "redobutton_sprite");
    // Sets the faint or full look now, so the button need not wait for its first frame.
    step();
}

bool HistoryButton::can() const {
    auto& w = world();
    return r_ == Request::undo ? undo_steps(w) > 0 : redo_steps(w) > 0;
}

void HistoryButton::on_press() {
    // Counts afresh instead of relying on enabled_, which dates from the last step().
    if (can()) request(world(), r_);
}

void HistoryButton::step() {
    enabled_ = can();
    alpha = enabled_ ? 1 : disabled_alpha;
}

void ShareButton::on_create() {
    attach(world());
    set_picture(label_below_ ? "sharebutton_small_sprite" : "sharebutton_sprite");
}

void ShareButton::on_press() {
    auto offer = share::offer(world());
    if (!offer) return;
    note_frames = 0; // what became of an earlier link no longer matters
    // Overwriting the id means a late answer to an earlier link no longer matches and is ignored.
    waiting_ = offer->offered == engine::Offered::later ? std::optional<int>(offer->id) : std::nullopt;
    tell(offer->offered);
}

void ShareButton::on_async_answer(const engine::AsyncAnswer& a) {
    if (!waiting_ || a.id != *waiting_) return;
    waiting_.reset();
    tell(a.offered);
}

void ShareButton::tell(engine::Offered offered) {
    switch (offered) {
    case engine::Offered::copied:
        note = "Link copied/Link kopiert";
        break;
    case engine::Offered::shared:
        note = "Link shared/Link geteilt";
        break;
    case engine::Offered::failed:
        note = "Link not copied/Link nicht kopiert";
        break;
    case engine::Offered::dismissed: // the learner chose not to share: nothing to say
    case engine::Offered::later:     // the share sheet is still open
        return;
    }
    // step() takes one off per frame, and draw() hides the note at 0.
    note_frames = shown_frames;
}

void ShareButton::draw(engine::Canvas& c) const {
    draw_self(c);
    const double half = picture_size().h / 2;
    if (label_below_)
        shell::draw_label(c, x, y + half + 2, "Share/Teilen");
    else
        shell::draw_bilingual(c, x + 16, y - 21, {"Share/"}, {"Teilen"}, engine::Align::centre); // beside the icon
    if (note_frames == 0) return;
    auto slash = note.find('/');
    // The slash stays with the English half: "Link copied/" and "Link kopiert".
    std::vector<std::string> english{note.substr(0, slash + 1)}, german{note.substr(slash + 1)};
    if (label_below_) {
        // under the label, from the nearer edge of the screen
        bool left = x < engine::logical_width / 2;
        // On the 1280 wide screen, x = 200 starts the note at 4, while x = 1000 ends it at 1276.
        shell::draw_bilingual(c, left ? 4 : engine::logical_width - 4, y + half + 52, english, german,
                              left ? engine::Align::left : engine::Align::right);
        return;
    }
    // under the button, or above it near the bottom of the screen
    double top = y + half + 4 > engine::logical_height - 2 * shell::bilingual_line
                     ? y - half - 4 - 2 * shell::bilingual_line
                     : y + half + 4;
    shell::draw_bilingual(c, x, top, english, german, engine::Align::centre);
}

} // namespace history
