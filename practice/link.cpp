/*
 * Packs the round on the screen into a short sealed text and opens such a text again. link writes
 * the set's name, level, seed and number of tasks as bits; open_link cuts the text out of an
 * address, reads the same fields back, seals them anew to compare, then enters the tool's screen
 * and starts that round. The order and widths of the fields in bits_of and of the reads in
 * open_link must stay the same.
 */
#include "practice/link.h"

#include "engine/tool.h"
#include "practice/round.h"
#include "share/link.h"
#include "share/tools.h"

namespace practice {

namespace {

// The set's short name in six bits a character: a-z, 0-9.
int code_of(char c) {
    // Letters give 0 to 25 and digits 26 to 35, so 'c' is 2 and '7' is 33; -1 marks a character
    // the link cannot carry.
    if (c >= 'a' && c <= 'z') return c - 'a';
    if (c >= '0' && c <= '9') return 26 + (c - '0');
    return -1;
}
char char_of(int v) { return v < 26 ? static_cast<char>('a' + v) : static_cast<char>('0' + (v - 26)); }

// Five bits could carry 0 to 31; open_link takes 1 to 30.
constexpr int max_count = 30;

engine::LinkBits bits_of(const std::string& set, int level, std::uint64_t seed, int count) {
    engine::LinkBits b;
    // Three bits of length allow names of up to 7 characters. A name of three takes 3 + 18 + 2 +
    // 24 + 5 = 52 bits in all.
    b.put(set.size(), 3);
    for (char c : set) b.put(static_cast<std::uint64_t>(code_of(c)), 6);
    b.put(static_cast<std::uint64_t>(level), 2);
    b.put(seed & 0xffffff, 24);
    b.put(static_cast<std::uint64_t>(count), 5);
    return b;
}

// Anything up to the last '#' is the address the link stands in.
std::string_view link_part(std::string_view text) {
    if (auto hash = text.rfind('#'); hash != std::string_view::npos) text = text.substr(hash + 1);
    while (!text.empty() && (text.front() == ' ' || text.front() == '\n' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

constexpr std::size_t header = 9; // version, letter, length (2), checksum (5)

} // namespace

std::optional<std::string> link(engine::World& w) {
    auto* r = find_round(w);
    if (!r || r->practice != 1 || !r->tasks || r->screen != w.screen()) return std::nullopt;
    // bits_of casts the code to unsigned, so a -1 has to be stopped here.
    for (char c : r->tasks->set)
        if (code_of(c) < 0) return std::nullopt;
    return share::seal(link_version, link_letter, bits_of(r->tasks->set, r->level, r->seed, r->count));
}

bool open_link(engine::World& w, std::string_view input) {
    auto text = link_part(input);
    // The one place that returns false: past it the text counts as a practice link, and a bad one
    // gets a message and true.
    if (text.size() < 2 || text[0] != link_version || text[1] != link_letter) return false;
    std::string set;
    int level = 0, count = 0;
    std::uint64_t seed = 0;
    bool ok = text.size() > header && text.size() <= 64;
    if (ok) {
        try {
            engine::LinkReader in(text.substr(header), text[0]);
            auto n = static_cast<int>(in.bits(3));
            for (int i = 0; i < n; ++i) {
                auto v = static_cast<int>(in.bits(6));
                // Six bits reach 63, but char_of is defined only for 0 to 35.
                engine::LinkReader::require(v < 36, engine::LinkError::out_of_range);
                set.push_back(char_of(v));
            }
            level = static_cast<int>(in.bits(2));
            seed = in.bits(24);
            count = static_cast<int>(in.bits(5));
            in.end();
        } catch (const engine::LinkFail&) {
            ok = false;
        }
    }
    // the same set sealed again gives the same text only when nothing in it was altered
    ok = ok && level >= 1 && level <= levels && count >= 1 && count <= max_count &&
         share::seal(link_version, link_letter, bits_of(set, level, seed, count)) == text;
    const engine::Tool* tool = nullptr;
    const engine::ToolScreen* screen = nullptr;
    if (ok)
        for (auto* t : w.screens().tools())
            for (auto& s : t->screens)
                if (s.practice && s.practice->tasks.set == set) {
                    tool = t;
                    screen = &s;
                }
    if (!tool) {
        // A wrong length, a field out of range or a changed text is told as a checksum error; a
        // well-formed link whose set no screen has, as an unknown tool.
        w.message(share::bad_link_message(ok ? engine::LinkError::unknown_tool : engine::LinkError::checksum));
        return true;
    }
    share::enter(w, *tool);
    if (w.screen() != screen->name) w.goto_screen(screen->name);
    auto& r = round(w);
    r.practice = 1;
    // Comes after the change of screen, so the link's level, seed and count replace a round that
    // the card may have begun on entry.
    start(w, screen->practice->tasks, level, seed, count);
    return true;
}

} // namespace practice
