// Dialogs answered from a queue, for tests and the driver: every dialog and browser request is logged.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/dialogs.h"

namespace engine {

class World;

class ScriptedDialogs : public Dialogs {
public:
    struct Record {
        enum class Type { prompt, message, async_prompt, browser, link } type = Type::prompt;
        std::string caption, default_text;
        std::optional<std::string> answer; // prompts: nullopt = cancel
        bool pending = false;              // an asynchronous prompt whose answer has not been handed over yet
        bool queued = true;                // false: nothing was queued, answered with cancel
    };

    // Modal answers, in order; nullopt = cancel.
    std::deque<std::optional<std::string>> answers;
    // Message boxes confirmed by `ok`; an unqueued one is confirmed as well but noted.
    int oks = 0;
    // Answers for asynchronous prompts, handed to the World in the frame after the prompt opened.
    std::deque<std::optional<std::string>> async_answers;
    // What the browser opener answers.
    bool browser_available = true;

    std::vector<Record> log;

    std::optional<std::string> prompt(const std::string& caption, const std::string& default_text) override;
    void message(const std::string& text) override;
    void async_prompt(int id, const std::string& caption, const std::string& default_text, AnswerKind kind) override;
    bool open_url(const std::string& url) override;
    // Logged as a link and put on the clipboard below.
    Offered offer_link(int id, const std::string& link) override;
    // True: a link offered is answered Offered::later, as a share sheet answers; the test posts the outcome to the
    // world with the offer's identity, kept here.
    bool share_sheet = false;
    int link_id = 0;

    // What a paste reads: the last link offered, or what a test put there.
    std::string clipboard;

    // Hands the answers of prompts opened so far to the world (called by the runner before each frame).
    void deliver(World& w);

private:
    struct Pending {
        int id;
        std::size_t record;
    };
    std::vector<Pending> pending_;
};

} // namespace engine
