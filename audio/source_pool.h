#pragma once
// The sources that play one-shot sounds. Finished sources are released before each new play,
// and at most `capacity` exist at once: when all of them still play, the oldest sound is cut
// off for the new one. However long the game fires, the pool never grows past its capacity.

#include "audio/al_handle.h"

#include <cstddef>
#include <deque>
#include <vector>

namespace velkor::audio {

class SourcePool {
public:
    explicit SourcePool(std::size_t capacity) : capacity_(capacity) {}

    // Starts the buffer from its beginning at full volume and normal speed.
    void play(ALuint buffer);
    // Releases the sources whose sounds have ended.
    void reclaimFinished();
    std::size_t sourceCount() const { return sources_.size(); }
    // The names of the sources in the pool, oldest play first.
    std::vector<ALuint> sourceNames() const;
    std::size_t capacity() const { return capacity_; }

private:
    AlSource takeSource();

    std::size_t capacity_;
    // Oldest play first.
    std::deque<AlSource> sources_;
};

}  // namespace velkor::audio
