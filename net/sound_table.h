#pragma once
// The one-shot sounds a host tells other machines to play, by number. The engine's looped
// sound is not here: each machine runs it from the tanks' motion.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace velkor::net {

constexpr std::array<std::string_view, 13> soundFiles = {
    "content/shoot.ogg",  "content/explosion.ogg", "content/crash.ogg", "content/scissors.ogg",
    "content/rock.ogg",   "content/paper.ogg",     "content/duck.ogg",  "content/2kill.ogg",
    "content/3kill.ogg",  "content/4kill.ogg",     "content/5kill.ogg", "content/6kill.ogg",
    "content/10kill.ogg",
};

// The number of a sound file, none for a file that is not in the table.
std::optional<std::uint8_t> soundIdFor(std::string_view file);

}  // namespace velkor::net
