// The dialogs a backend offers: modal prompt and message box (the frame waits for them), asynchronous prompts
// (answered in a later frame) and opening a web address.
#pragma once

#include <optional>
#include <string>

namespace engine {

// What a prompt asks for: any text, or a number (its keypad has digits and prefixes only).
enum class AnswerKind { text, number };

// How a link to share was handed over.
enum class Offered { copied, shared, failed };

struct AsyncAnswer {
    int id = 0;
    bool confirmed = false;
    std::string text;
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
    // Hands a link to share over: the share sheet where the device has one, else the clipboard.
    virtual Offered offer_link(const std::string& link) {
        (void)link;
        return Offered::failed;
    }
};

} // namespace engine
