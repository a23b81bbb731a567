/*
 * Answers dialogs from queues filled beforehand and logs each request. Modal prompts and messages
 * are settled at once, while asynchronous prompts wait in pending_ until deliver() posts their
 * answers to the World. An empty answer queue means cancel.
 */
#include "engine/scripted_dialogs.h"

#include "engine/world.h"

namespace engine {

namespace {
ScriptedDialogs::Record record(ScriptedDialogs::Record::Type type, const std::string& caption,
                               const std::string& default_text = "") {
    ScriptedDialogs::Record r;
    r.type = type;
    r.caption = caption;
    r.default_text = default_text;
    return r;
}
} // namespace

std::optional<std::string> ScriptedDialogs::prompt(const std::string& caption, const std::string& default_text) {
    Record r = record(Record::Type::prompt, caption, default_text);
    if (answers.empty()) {
        r.queued = false;
    } else {
        r.answer = answers.front();
        answers.pop_front();
    }
    log.push_back(r);
    return r.answer;
}

void ScriptedDialogs::message(const std::string& text) {
    Record r = record(Record::Type::message, text);
    // With oks at 1, the first of two messages is logged as queued and the second is not; the
    // count stops at 0.
    r.queued = oks > 0;
    if (oks > 0) --oks;
    log.push_back(r);
}

void ScriptedDialogs::async_prompt(int id, const std::string& caption, const std::string& default_text, AnswerKind) {
    Record r = record(Record::Type::async_prompt, caption, default_text);
    r.pending = true;
    r.queued = false;
    log.push_back(r);
    // An index rather than a pointer, since log may reallocate as it grows. Clearing log before
    // deliver() would leave the index out of range.
    pending_.push_back({id, log.size() - 1});
}

bool ScriptedDialogs::open_url(const std::string& url) {
    log.push_back(record(Record::Type::browser, url));
    return browser_available;
}

Offered ScriptedDialogs::offer_link(int id, const std::string& link) {
    log.push_back(record(Record::Type::link, link));
    link_id = id;
    if (share_sheet) return Offered::later;
    clipboard = link;
    return Offered::copied;
}

void ScriptedDialogs::deliver(World& w) {
    for (auto& p : pending_) {
        AsyncAnswer a{p.id, false, ""};
        Record& r = log[p.record];
        r.pending = false;
        if (!async_answers.empty()) {
            r.queued = true;
            r.answer = async_answers.front();
            // A queued nullopt cancels as an empty queue does, but its record keeps queued true,
            // which tells the two apart.
            if (r.answer) {
                a.confirmed = true;
                a.text = *r.answer;
            }
            async_answers.pop_front();
        }
        w.post_async_answer(a);
    }
    pending_.clear();
}

} // namespace engine
