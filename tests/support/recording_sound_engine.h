#pragma once
// A sound engine for tests: plays nothing, remembers every play and what the game did with
// the handles it got back. Assign it to velkor::soundEngine before building tanks or items.

#include "audio/sound_engine.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace velkor::test {

// What a tracked handle saw. Lives in the engine, so tests can read it after the game
// dropped the handle.
struct RecordedSoundState {
    float volume = 1.0f;
    float speed = 1.0f;
    bool paused = false;
    bool dropped = false;
    int volumeCalls = 0;
    int speedCalls = 0;
};

// The handle a tracked play returns.
class RecordingSound : public audio::Sound {
public:
    explicit RecordingSound(RecordedSoundState& state) : state_(state) {}
    void setVolume(float volume) override;
    void setPlaybackSpeed(float speed) override;
    void setIsPaused(bool paused) override;
    void drop() override;

private:
    RecordedSoundState& state_;
};

// One play2D call with its arguments; `sound` is null for one-shot plays.
struct RecordedPlay {
    std::string file;
    bool looped = false;
    bool startPaused = false;
    bool track = false;
    bool enableSoundEffects = false;
    RecordedSoundState* sound = nullptr;
};

class RecordingSoundEngine : public audio::SoundEngine {
public:
    audio::Sound* play2D(const std::string& file, bool looped = false, bool startPaused = false,
                         bool track = false, bool enableSoundEffects = false) override;
    // Marks the engine as dropped; the object stays alive for the test to inspect.
    void drop() override { dropped_ = true; }

    // Records never move, so a test may keep a pointer to one while the game plays on.
    const std::deque<RecordedPlay>& plays() const { return plays_; }
    // Number of plays of a file, e.g. count("content/shoot.ogg").
    int count(const std::string& file) const;
    // The most recent play of a file, or nullptr when it never played; valid until clear().
    const RecordedPlay* lastPlay(const std::string& file) const;
    bool dropped() const { return dropped_; }
    void clear();

private:
    std::deque<RecordedPlay> plays_;
    // Handle states and handles stay put while the test runs (the game keeps pointers).
    std::vector<std::unique_ptr<RecordedSoundState>> states_;
    std::vector<std::unique_ptr<RecordingSound>> sounds_;
    bool dropped_ = false;
};

}  // namespace velkor::test
