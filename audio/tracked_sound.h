#pragma once
// Tracked sounds: the engine owns each one's source (a TrackedVoice); the game holds an
// OpenAlSound handle that only looks at it. When the sound ends, or the engine goes away,
// the voice is released and the handle turns into a harmless no-op until it is dropped.

#include "audio/al_handle.h"
#include "audio/sound_engine.h"

#include <memory>

namespace velkor::audio {

struct TrackedVoice {
    AlSource source;
    bool looped = false;
};

class OpenAlSound : public Sound {
public:
    // An empty `voice` gives a silent handle (used when a file cannot be played).
    explicit OpenAlSound(std::weak_ptr<TrackedVoice> voice) : voice_(std::move(voice)) {}

    void setVolume(float volume) override;
    void setPlaybackSpeed(float speed) override;
    void setIsPaused(bool paused) override;
    // Frees the handle. A one-shot still playing finishes first; a looped or paused sound
    // could never end on its own, so it stops here.
    void drop() override;

    // Whether the handle still reaches a live sound.
    bool isAudible() const { return !voice_.expired(); }

private:
    std::weak_ptr<TrackedVoice> voice_;
};

}  // namespace velkor::audio
