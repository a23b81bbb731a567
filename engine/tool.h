// A tool's descriptor: the one place that says what a tool holds and how the shared rooms treat it. The tool makes
// it (in `<tool>/descriptor.cpp`) and registers it with its screens; history/ (undo), share/ (links) and the mirror
// work through it and never name a tool.
//
// A tool that shares and undoes its content fills the content functions with a plain struct of its own (compared
// with ==), wrapped in ToolContent:
//   read          what the screen shown holds (its placed parts and the globals a learner sets), as a link keeps it
//   put           puts such a content back on the tool's screen shown: its placed parts made anew (in `order` where
//                 given), its globals written; between frames
//   placed_order  where its placed parts stand (cells, slots), in the order they were made, so undo makes them so
//   learner_part  the content without what the parts work out for themselves each frame (a gate's value), so that
//                 only the learner's changes become undo steps; none when nothing is derived
//   keep          a copy of the tool's whole globals struct, which puts them back: fields the tool gains later come
//                 back with undo without a line here
//   write / read_link   the content as the link's bits, and back with every value checked against the ranges its
//                 prompts allow (LinkReader::require with the error to report)
// To add a field to a link and to undo: add it to the content struct (== then compares it, so a change of it
// alone is an undo step), fill it in read and use it in put, and write it in write; in read_link read it only from
// links of the version that has it (LinkReader::version(), share::link_version raised by one), so that links made
// before still open as they did.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/link_bits.h"
#include "engine/world.h"

namespace engine {

struct Tool;
namespace practice {
struct Screen;
}

// What a tool holds, in the tool's own type, for the rooms that do not know the type: copied, compared and handed
// back to the tool that made it. Empty (no tool) off the tools' screens.
class ToolContent {
public:
    ToolContent() = default;
    template <class T>
    ToolContent(const Tool& tool, T value) : tool_(&tool), held_(std::make_shared<const Held<T>>(std::move(value))) {}

    const Tool* tool() const { return tool_; }
    // The content as its tool's type; nullptr when it is another's.
    template <class T> const T* as() const {
        auto* h = dynamic_cast<const Held<T>*>(held_.get());
        return h ? &h->value : nullptr;
    }
    bool operator==(const ToolContent& o) const {
        return tool_ == o.tool_ && (held_ == o.held_ || (held_ && o.held_ && held_->same(*o.held_)));
    }

private:
    struct Base {
        virtual ~Base() = default;
        virtual bool same(const Base& o) const = 0;
    };
    template <class T> struct Held : Base {
        explicit Held(T v) : value(std::move(v)) {}
        bool same(const Base& o) const override {
            auto* h = dynamic_cast<const Held*>(&o);
            return h && h->value == value;
        }
        T value;
    };
    const Tool* tool_ = nullptr;
    std::shared_ptr<const Base> held_; // never changed once made, so copies share it
};

// Where a screen puts the undo, redo and share buttons (their centres). The share button is 108 wide with its
// label inside, or, with label_below, as narrow as the others with the label under it.
struct HistoryPlaces {
    double undo_x, undo_y, redo_x, redo_y, share_x, share_y;
    bool label_below = false;
    // The three in a row from the left edge x, centred on y (240 wide).
    static HistoryPlaces row_from(double x, double y) { return {x + 30, y, x + 96, y, x + 186, y}; }
};

// How the screen-reader mirror names one kind of a tool's elements (shell/describe.h), in both languages.
struct ElementWords {
    std::string kind;
    std::string name;                   // "Resistor/Widerstand"; empty: the label the element draws
    std::string role = "button";        // "button", "slider", "checkbox"
    std::vector<std::string> pins = {}; // its pins' names in the order of its pin stops; beyond them "pin N"
    bool off_the_parts = false;         // a palette item or a tool: never a placed part, even over the work area
    bool toggle = false;                // pressed while it shows its "_on_sprite" picture
    bool measures = false;              // a toggle that shows the readings: switched on, they are said in a summary
    bool source = false;                // a circuit's source: its current is the total current
    bool texts_with_parts = false;      // its texts are the parts' readings, which the parts say
};

// A screen's words for the mirror: its title and how it is used with the keys.
struct ScreenWords {
    std::string screen, title, keys; // bilingual; keys empty: the buttons' note
};

// The tool's names for the mirror, and what its placed elements show in words.
struct MirrorWords {
    std::vector<ElementWords> elements;
    std::vector<ScreenWords> screens;
    // What an element's picture or signal shows (a switch on, a band's colour), bilingual; empty for nothing.
    std::function<std::string(const Element&)> state;
    // A part's current and voltage while the readings are shown ("0.6 A, 6 V"); empty otherwise.
    std::function<std::string(const Element&)> reading;
};

struct ToolScreen {
    std::string name;
    std::optional<HistoryPlaces> buttons;       // none: the screen shows no undo, redo and share buttons
    const practice::Screen* practice = nullptr; // its practice tasks and where they stand (engine/practice.h)
};

struct Tool {
    std::string name;                    // "circuit"; for logs and tests
    char letter = 0;                     // its letter in links; 0 for a tool whose content is not shared
    std::vector<ToolScreen> screens;     // the first is the one its menu button opens
    std::string entry;                   // the menu button that enters it: its reset runs before the switch
    bool entry_sets_colour_only = false; // the entry sets only the text colour, not the whole text style

    std::function<ToolContent(World&)> read;
    std::function<void(World&, const ToolContent&, const std::vector<int>& order)> put;
    std::function<std::vector<int>(World&)> placed_order;
    std::function<ToolContent(const ToolContent&)> learner_part;
    std::function<std::function<void(World&)>(World&)> keep;
    std::function<void(LinkBits&, const ToolContent&)> write;
    std::function<ToolContent(LinkReader&)> read_link;

    MirrorWords mirror;

    // True for a tool with content to undo and share.
    bool holds_content() const { return static_cast<bool>(read); }
    bool owns_screen(const std::string& screen) const {
        for (auto& s : screens)
            if (s.name == screen) return true;
        return false;
    }
};

// The functions of a tool's content in its own type C, wrapped into the descriptor's.
template <class C> struct ContentFunctions {
    std::function<C(World&)> read;
    std::function<void(World&, const C&, const std::vector<int>& order)> put;
    std::function<std::vector<int>(World&)> placed_order;
    std::function<C(C)> learner_part; // may stay empty
    std::function<void(LinkBits&, const C&)> write;
    std::function<C(LinkReader&)> read_link;
};

// Fills t's content functions from f; G is the tool's globals struct, which undo copies whole.
template <class C, class G> void set_content(Tool& t, ContentFunctions<C> f) {
    const Tool* self = &t;
    t.read = [self, read = f.read](World& w) { return ToolContent(*self, read(w)); };
    t.put = [put = f.put](World& w, const ToolContent& c, const std::vector<int>& order) {
        if (auto* held = c.as<C>()) put(w, *held, order);
    };
    t.placed_order = f.placed_order;
    if (f.learner_part)
        t.learner_part = [self, part = f.learner_part](const ToolContent& c) {
            auto* held = c.as<C>();
            return held ? ToolContent(*self, part(*held)) : c;
        };
    else
        t.learner_part = [](const ToolContent& c) { return c; };
    t.keep = [](World& w) {
        G copy = w.state<G>();
        return std::function<void(World&)>([copy](World& to) { to.state<G>() = copy; });
    };
    t.write = [write = f.write](LinkBits& b, const ToolContent& c) {
        if (auto* held = c.as<C>()) write(b, *held);
    };
    t.read_link = [self, read = f.read_link](LinkReader& in) { return ToolContent(*self, read(in)); };
}

} // namespace engine
