/*
 * Plays each one-shot on a new source, or on the oldest one when no new source can be had. Sources
 * join at the back and are taken from the front, which keeps the deque in order of play.
 */
#include "audio/source_pool.h"

#include <algorithm>

namespace velkor::audio {

void SourcePool::play(ALuint buffer) {
    reclaimFinished();
    AlSource source = takeSource();
    // Empty only when the pool holds nothing to take over and no new source was given.
    if (!source) {
        return;
    }
    alSourcei(source.get(), AL_BUFFER, static_cast<ALint>(buffer));
    alSourcePlay(source.get());
    sources_.push_back(std::move(source));
}

std::vector<ALuint> SourcePool::sourceNames() const {
    std::vector<ALuint> names;
    for (const AlSource& source : sources_) {
        names.push_back(source.get());
    }
    return names;
}

void SourcePool::reclaimFinished() {
    std::erase_if(sources_, [](const AlSource& source) { return isStopped(source); });
}

AlSource SourcePool::takeSource() {
    if (sources_.size() < capacity_) {
        if (AlSource fresh = genAlSource()) {
            return fresh;
        }
    }
    if (sources_.empty()) {
        return AlSource();
    }
    // Every source is busy (or the library has none to spare): the oldest sound gives way.
    AlSource oldest = std::move(sources_.front());
    sources_.pop_front();
    // OpenAL refuses a new buffer on a playing or paused source, so it is stopped before play()
    // attaches one.
    alSourceStop(oldest.get());
    return oldest;
}

}  // namespace velkor::audio
