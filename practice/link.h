// The teacher's link: a practice set (which screen's tasks, level, seed, number of tasks) in a share link, so that
// every learner who opens it gets the same tasks in the same order.
//
// It is a link of version 2 with the letter 'x' around the set's bits: programs that read only version 1 refuse it
// with their message for links of another version, and this one refuses links newer than 2 the same way. Links of
// the tools (version 1) open as before.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/world.h"

namespace practice {

inline constexpr char link_version = '2';
inline constexpr char link_letter = 'x';

// The link of the round on the screen shown; nullopt while practice is off.
std::optional<std::string> link(engine::World& w);

// Opens text when it is a practice link: the tool screen of its set with practice on and the set's first task, or
// the message of a bad link. False, and nothing done, for any other text. Between frames.
bool open_link(engine::World& w, std::string_view text);

} // namespace practice
