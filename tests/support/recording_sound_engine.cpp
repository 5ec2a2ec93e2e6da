/*
 * Records sound calls in place of playing them. Each play2D call adds an entry to plays_, and a
 * tracked one also creates a state and a handle that writes into it, so the entry's pointer shows
 * later volume, speed, pause and drop calls.
 */
#include "tests/support/recording_sound_engine.h"

#include <algorithm>

namespace velkor::test {

void RecordingSound::setVolume(float volume) {
    state_.volume = volume;
    ++state_.volumeCalls;
}

void RecordingSound::setPlaybackSpeed(float speed) {
    state_.speed = speed;
    ++state_.speedCalls;
}

void RecordingSound::setIsPaused(bool paused) {
    state_.paused = paused;
}

void RecordingSound::drop() {
    // Only a mark: the engine still owns the handle and its state.
    state_.dropped = true;
}

audio::Sound* RecordingSoundEngine::play2D(const std::string& file, bool looped, bool startPaused,
                                           bool track, bool enableSoundEffects) {
    RecordedPlay play{file, looped, startPaused, track, enableSoundEffects, nullptr};
    RecordingSound* handle = nullptr;
    // An untracked play returns null, so the caller has no handle to control it with.
    if (track) {
        auto& state = states_.emplace_back(std::make_unique<RecordedSoundState>());
        state->paused = startPaused;
        play.sound = state.get();
        handle = sounds_.emplace_back(std::make_unique<RecordingSound>(*state)).get();
    }
    plays_.push_back(play);
    return handle;
}

int RecordingSoundEngine::count(const std::string& file) const {
    return static_cast<int>(
        std::count_if(plays_.begin(), plays_.end(), [&](const RecordedPlay& play) { return play.file == file; }));
}

const RecordedPlay* RecordingSoundEngine::lastPlay(const std::string& file) const {
    // Searching from the back finds the newest matching play first.
    const auto found = std::find_if(plays_.rbegin(), plays_.rend(),
                                    [&](const RecordedPlay& play) { return play.file == file; });
    return found == plays_.rend() ? nullptr : &*found;
}

void RecordingSoundEngine::clear() {
    // Handles already given out stay valid: only the record of plays is forgotten.
    plays_.clear();
}

}  // namespace velkor::test
