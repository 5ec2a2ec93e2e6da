#pragma once
// The sound engine over OpenAL Soft: OGG Vorbis files decoded once and cached, one-shots on a
// bounded pool of sources, tracked sounds on sources of their own. Finished sounds are
// reclaimed at the next play; OpenAL mixes on its own thread, we add none.
// One engine at a time: it makes its context the current one.

#include "audio/al_handle.h"
#include "audio/sound_buffer_cache.h"
#include "audio/sound_engine.h"
#include "audio/source_pool.h"
#include "audio/tracked_sound.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace velkor::audio {

class OpenAlSoundEngine : public SoundEngine {
public:
    static constexpr std::size_t oneShotCapacity = 32;
    // Tracked sounds beyond this many at once get silent handles.
    static constexpr std::size_t trackedCapacity = 64;

    // Nothing when no output device or context can be opened.
    static std::unique_ptr<OpenAlSoundEngine> create();
    // An engine on a loopback device (audio/loopback_device.h): it mixes only when
    // renderLoopbackSamples is called on device(). Nothing when the library cannot loop back.
    static std::unique_ptr<OpenAlSoundEngine> createLoopback();

    Sound* play2D(const std::string& file, bool looped = false, bool startPaused = false,
                  bool track = false, bool enableSoundEffects = false) override;
    void drop() override { delete this; }
    void setMasterVolume(float gain) override;
    void setAllPaused(bool paused) override;

    std::size_t oneShotSourceCount() const { return oneShots_.sourceCount(); }
    std::size_t trackedSourceCount() const { return tracked_.size(); }
    std::size_t activeSourceCount() const { return oneShotSourceCount() + trackedSourceCount(); }
    std::size_t cachedSoundCount() const { return buffers_.loadedCount(); }
    ALCdevice* device() const { return device_.get(); }

private:
    OpenAlSoundEngine(AlDevice device, AlContext context);
    // Nothing when there is no context.
    static std::unique_ptr<OpenAlSoundEngine> adopt(AlDevice device, AlContext context);
    void reclaimFinished();
    void playOneShot(ALuint buffer, bool looped, bool startPaused);
    std::weak_ptr<TrackedVoice> startTracked(ALuint buffer, bool looped, bool startPaused);

    // Members are destroyed bottom-up: sources before buffers, buffers before the context.
    AlDevice device_;
    AlContext context_;
    SoundBufferCache buffers_;
    SourcePool oneShots_{oneShotCapacity};
    std::vector<std::shared_ptr<TrackedVoice>> tracked_;
    // Sources held by setAllPaused, to be let go again (names only: the owners above keep them).
    std::vector<ALuint> held_;
};

}  // namespace velkor::audio
