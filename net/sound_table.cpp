/*
 * Searches soundFiles in order; the index is the number, so "content/rock.ogg" gives 4.
 */
#include "net/sound_table.h"

namespace velkor::net {

std::optional<std::uint8_t> soundIdFor(std::string_view file) {
    for (std::size_t id = 0; id < soundFiles.size(); ++id) {
        if (soundFiles[id] == file) {
            return static_cast<std::uint8_t>(id);
        }
    }
    return std::nullopt;
}

}  // namespace velkor::net
