// The dialogs a backend offers: modal prompt and message box (the frame waits for them), asynchronous prompts
// (answered in a later frame) and opening a web address.
#pragma once

#include <optional>
#include <string>

namespace engine {

// What a prompt asks for: any text, or a number (its keypad has digits and prefixes only).
enum class AnswerKind { text, number };

// How a link to share was handed over. dismissed: the learner closed the share sheet without sharing. later: the
// platform knows only later (a share sheet stays open until the learner chooses); the outcome then comes as the
// asynchronous answer with the offer's id.
enum class Offered { copied, shared, failed, dismissed, later };

struct AsyncAnswer {
    int id = 0;
    bool confirmed = false;
    std::string text;
    Offered offered = Offered::failed; // the outcome of a link offered with Offered::later
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Blocks until answered; nullopt when cancelled.
    virtual std::optional<std::string> prompt(const std::string& caption, const std::string& default_text) = 0;
    virtual void message(const std::string& text) = 0;
    // Opens a prompt that does not block; its answer is handed to World::post_async_answer with this id.
    virtual void async_prompt(int id, const std::string& caption, const std::string& default_text, AnswerKind kind) = 0;
    // Hands an http(s) address to the browser; false when no browser can be opened.
    virtual bool open_url(const std::string& url) = 0;
    // Hands a link to share over: the share sheet where the device has one, else the clipboard. id: the identity of
    // the asynchronous answer that brings the outcome when this returns Offered::later.
    virtual Offered offer_link(int id, const std::string& link) {
        (void)id;
        (void)link;
        return Offered::failed;
    }
};

} // namespace engine
