// The World: the current screen and its elements, the input, the dialogs, the tools' globals and the text style.
// One call of frame() is one frame of the contract in element.h.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/canvas.h"
#include "engine/dialogs.h"
#include "engine/element.h"
#include "engine/focus.h"
#include "engine/house.h"
#include "engine/input.h"
#include "engine/pictures.h"
#include "engine/screens.h"
#include "engine/state.h"

namespace engine {

struct View {
    double x = 0, y = 0, w = logical_width, h = logical_height;
};

class World {
public:
    World(const Screens& screens, PictureCatalog& pictures, Dialogs& dialogs);
    ~World();

    // Switches now: the old elements are discarded without callbacks and the layout is built.
    void goto_screen(const std::string& name);
    // Switches at the end of the current frame.
    void switch_screen(const std::string& name);
    const std::string& screen() const { return screen_; }
    double screen_width() const { return screen_w_; }
    double screen_height() const { return screen_h_; }
    View& view() { return view_; }
    const View& view() const { return view_; }

    void frame();
    long long frame_count() const { return frames_; }
    // Runs f at the start of every frame, before any element callback, so that f may replace what stands on the
    // screen and the frame's steps and drawing already see it.
    void before_each_frame(std::function<void(World&)> f) { before_frame_.push_back(std::move(f)); }
    // True while any element's timeline run is under way (a long press being timed, for instance).
    bool timelines_running() const;

    template <class T, class... Args> T& create(double x, double y, Args&&... args) {
        auto e = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *e;
        adopt(std::move(e), x, y);
        return ref;
    }
    void remove(Element& e);

    const std::vector<std::unique_ptr<Element>>& elements() const { return elements_; }
    // The n-th element (from 1) of a kind in creation order, skipping removed ones; nullptr when there is none.
    Element* find(const std::string& kind, int n = 1) const;
    template <class T> T* find_first() const {
        for (auto& e : elements_)
            if (!e->removed_)
                if (auto* t = dynamic_cast<T*>(e.get())) return t;
        return nullptr;
    }
    int count(const std::string& kind) const;

    Input& input() { return input_; }
    const Focus& focus() const { return focus_; }
    const Input& input() const { return input_; }
    TextStyle& text_style() { return style_; }
    Canvas& canvas() { return canvas_; }
    const Canvas& canvas() const { return canvas_; }
    PictureCatalog& pictures() { return pictures_; }
    const Screens& screens() const { return screens_; }
    Dialogs& dialogs() { return dialogs_; }

    // Modal dialogs; both end the press that opened them.
    std::optional<std::string> prompt(const std::string& caption, const std::string& default_text);
    void message(const std::string& text);
    // Opens an asynchronous prompt and returns its identity.
    int async_prompt(const std::string& caption, const std::string& default_text, AnswerKind kind);
    // Hands a link to share to the platform: what became of it, or Offered::later and the identity of the
    // asynchronous answer that will tell.
    struct LinkOffer {
        int id;
        Offered offered;
    };
    LinkOffer offer_link(const std::string& link);
    // Queued by the backend; delivered to every element at the start of the next frame.
    void post_async_answer(AsyncAnswer a) { async_.push_back(std::move(a)); }

    // A tool's globals, made on first use.
    template <class T> T& state() {
        std::type_index key(typeid(T));
        for (auto& [k, s] : states_)
            if (k == key) return static_cast<T&>(*s);
        states_.emplace_back(key, std::make_unique<T>());
        return static_cast<T&>(*states_.back().second);
    }
    template <class F> void for_each_state(F&& f) const {
        for (auto& [k, s] : states_) f(*s);
    }

private:
    void adopt(std::unique_ptr<Element> e, double x, double y);
    void build(const std::string& name);
    template <class F> void each(F&& f);

    const Screens& screens_;
    PictureCatalog& pictures_;
    Dialogs& dialogs_;
    std::vector<std::unique_ptr<Element>> elements_;
    std::vector<std::pair<std::type_index, std::unique_ptr<State>>> states_;
    std::vector<AsyncAnswer> async_;
    std::vector<std::function<void(World&)>> before_frame_;
    std::string screen_, pending_;
    double screen_w_ = logical_width, screen_h_ = logical_height;
    View view_;
    Input input_;
    Focus focus_;
    TextStyle style_;
    Canvas canvas_;
    long long frames_ = 0;
    int next_prompt_id_ = 1; // asynchronous prompts and links offered share one count of identities
};

} // namespace engine
