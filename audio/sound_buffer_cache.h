#pragma once
// Decoded sounds, one OpenAL buffer per file, decoded on first use and kept until the engine
// goes. Files that cannot be played are remembered too, so they are not read again and again.

#include "audio/al_handle.h"

#include <string>
#include <unordered_map>

namespace velkor::audio {

class SoundBufferCache {
public:
    // The buffer holding the file's samples, or 0 when the file cannot be played.
    ALuint bufferFor(const std::string& file);
    // Files that decoded into a buffer.
    std::size_t loadedCount() const;

private:
    std::unordered_map<std::string, AlBuffer> buffers_;
};

}  // namespace velkor::audio
