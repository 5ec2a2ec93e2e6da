/*
 * Plays generated tones through the real OpenAL engine and judges the result in two ways. Sound
 * tests let OpenAL Soft write to a wave file, close the engine and measure loudness or pitch in
 * that file. The others ask the engine for its source and cache counts, or a handle whether it is
 * audible. All engines share one capture path, so a capture has to be read before the next engine
 * opens. The last tests check the level limits and the Ogg decoder without an engine.
 */
#include "audio/ogg_decoder.h"
#include "audio/openal_sound_engine.h"
#include "audio/sound_levels.h"
#include "tests/audio/ogg_tone.h"
#include "tests/audio/wav_capture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <thread>

using velkor::audio::OpenAlSound;
using velkor::audio::OpenAlSoundEngine;
using velkor::audio::Sound;
using velkor::test::Tone;

namespace {

namespace fs = std::filesystem;

// The process id keeps test processes that run at the same time out of each other's files. The
// globals below are initialised in the order they are written, and captureConfigured needs both
// paths.
const fs::path scratch = fs::temp_directory_path() / ("velkor_sound_test_" + std::to_string(::getpid()));
const std::string wavPath = (scratch / "capture.wav").string();

// OpenAL Soft reads its configuration when the first device opens, so every engine in this
// process writes to the capture file instead of a sound card.
const bool captureConfigured = [] {
    fs::create_directories(scratch);
    velkor::test::captureSoundTo(wavPath, (scratch / "alsoft.conf").string());
    return true;
}();

// Statics are destroyed in reverse order, so the folder is removed at exit while scratch still
// holds its path.
struct ScratchCleanup {
    ~ScratchCleanup() { fs::remove_all(scratch); }
} scratchCleanup;

// Writes the tone on the first call for a name and reuses the file afterwards. The tone is not
// compared, so different tones need different names.
std::string toneFile(const std::string& name, const Tone& tone) {
    const std::string path = (scratch / name).string();
    if (!fs::exists(path)) {
        EXPECT_TRUE(velkor::test::writeToneOgg(path, tone));
    }
    return path;
}

const std::string& shortTone() {
    static const std::string path = toneFile("tone.ogg", Tone{});
    return path;
}

void sleepSeconds(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// A failed EXPECT does not stop the test and null is still returned, so callers check the pointer
// before they use it.
std::unique_ptr<OpenAlSoundEngine> makeEngine() {
    auto engine = OpenAlSoundEngine::create();
    EXPECT_NE(engine, nullptr) << "the wave backend should always open";
    return engine;
}

// What a scenario does with a fresh engine; a handle it returns is dropped after the engine.
using Scenario = std::function<Sound*(OpenAlSoundEngine&)>;

// Runs the scenario, lets the mixer write `seconds` of output, closes the engine and returns
// what was written.
velkor::test::WavCapture capture(const Scenario& play, double seconds) {
    // Stays null for one-shots and for scenarios that drop their own handle.
    Sound* kept = nullptr;
    if (auto engine = makeEngine()) {
        kept = play(*engine);
        sleepSeconds(seconds);
    }
    if (kept != nullptr) {
        kept->drop();
    }
    const auto wav = velkor::test::readWav(wavPath);
    EXPECT_TRUE(wav.has_value()) << "no readable capture in " << wavPath;
    return wav.value_or(velkor::test::WavCapture{});
}

// Returns the highest RMS among the 20 ms windows in the range, or 0 if the capture has none
// there. From 0.0 to 0.35 it reads windows 0 to 16, because 17.5 is cut to 17 and the end is
// exclusive.
float loudest(const velkor::test::WavCapture& wav, double from, double to) {
    const std::vector<float> rms = velkor::test::rmsPerWindow(wav, 0.02);
    float result = 0.0f;
    for (std::size_t i = static_cast<std::size_t>(from / 0.02); i < rms.size() && i < static_cast<std::size_t>(to / 0.02); ++i) {
        result = std::max(result, rms[i]);
    }
    return result;
}

// Heard sound lies well above this; silence is digital zero.
constexpr float audibleRms = 0.02f;

struct CaptureCase {
    const char* name;
    Scenario play;
    // Whether sound is expected in the first 0.35 s of the capture.
    bool audibleAtStart;
    // Whether sound is expected between 0.5 s and 0.7 s.
    bool audibleLate;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const CaptureCase& c, std::ostream* out) {
    *out << c.name;
}

class SoundCapture : public ::testing::TestWithParam<CaptureCase> {};

TEST_P(SoundCapture, OutputMatchesWhatWasPlayed) {
    const CaptureCase& c = GetParam();
    const auto wav = capture(c.play, 0.9);
    ASSERT_GT(wav.sampleRate, 0);
    // A capture that is too short would pass the silent cases, because loudest returns 0 where
    // there are no windows.
    ASSERT_GT(wav.samples.size(), static_cast<std::size_t>(wav.sampleRate * 0.7));
    EXPECT_EQ(loudest(wav, 0.0, 0.35) > audibleRms, c.audibleAtStart) << loudest(wav, 0.0, 0.35);
    EXPECT_EQ(loudest(wav, 0.5, 0.7) > audibleRms, c.audibleLate) << loudest(wav, 0.5, 0.7);
}

INSTANTIATE_TEST_SUITE_P(
    Plays, SoundCapture,
    ::testing::Values(
        CaptureCase{"OneShot", [](OpenAlSoundEngine& e) { return e.play2D(shortTone()); }, true, false},
        CaptureCase{"MissingFile", [](OpenAlSoundEngine& e) { return e.play2D("content/missing.ogg"); }, false, false},
        CaptureCase{"Looped",
                    [](OpenAlSoundEngine& e) { return e.play2D(shortTone(), true, false, true); }, true, true},
        CaptureCase{"StartedPaused",
                    [](OpenAlSoundEngine& e) { return e.play2D(shortTone(), false, true, true); }, false, false},
        CaptureCase{"PausedThenResumed",
                    [](OpenAlSoundEngine& e) {
                        Sound* sound = e.play2D(shortTone(), false, true, true);
                        // The pause outlasts the early window, which ends at 0.35 s, and the sound
                        // resumes before the late one starts at 0.5 s. The wait in capture comes
                        // on top of this one.
                        sleepSeconds(0.45);
                        sound->setIsPaused(false);
                        // Dropping the handle of a sound that is not looped lets it play to its
                        // end, so it is still heard late. A dropped loop stops instead.
                        sound->drop();
                        return nullptr;
                    },
                    false, true},
        CaptureCase{"VolumeZero",
                    [](OpenAlSoundEngine& e) {
                        Sound* sound = e.play2D(shortTone(), true, false, true);
                        sound->setVolume(0.0f);
                        return sound;
                    },
                    false, false},
        CaptureCase{"MasterVolumeZero",
                    [](OpenAlSoundEngine& e) {
                        // Set before the play, so the loop has to start with the master volume
                        // already applied.
                        e.setMasterVolume(0.0f);
                        return e.play2D(shortTone(), true, false, true);
                    },
                    false, false},
        CaptureCase{"EverythingHeldThenLetGo",
                    [](OpenAlSoundEngine& e) {
                        Sound* loop = e.play2D(shortTone(), true, false, true);
                        e.play2D(shortTone());
                        // Holds the tracked loop and the one-shot alike; silence in the early
                        // window needs both to stop.
                        e.setAllPaused(true);
                        sleepSeconds(0.45);
                        e.setAllPaused(false);
                        return loop;
                    },
                    false, true},
        CaptureCase{"HoldingKeepsASoundTheGamePausedItself",
                    [](OpenAlSoundEngine& e) {
                        Sound* loop = e.play2D(shortTone(), true, false, true);
                        loop->setIsPaused(true);
                        e.setAllPaused(true);
                        // Lifting the hold on everything must not resume a sound that was paused
                        // through its own handle.
                        e.setAllPaused(false);
                        return loop;
                    },
                    false, false},
        CaptureCase{"LoopStopsWhenItsHandleIsDropped",
                    [](OpenAlSoundEngine& e) {
                        Sound* sound = e.play2D(shortTone(), true, false, true);
                        // The loop runs for 0.2 s, long enough for the early window, and must be
                        // silent by 0.5 s.
                        sleepSeconds(0.2);
                        sound->drop();
                        return nullptr;
                    },
                    true, false}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Where a sound starts in a capture: the output runs before anything plays, and on a loaded
// machine the sound may start well into it.
double onset(const velkor::test::WavCapture& wav) {
    // The result is a multiple of 10 ms. If no window is loud enough, find_if gives the end and
    // the result is the capture's whole length.
    constexpr double window = 0.01;
    const std::vector<float> rms = velkor::test::rmsPerWindow(wav, window);
    const auto heard = std::find_if(rms.begin(), rms.end(), [](float level) { return level > audibleRms; });
    return static_cast<double>(heard - rms.begin()) * window;
}

TEST(SoundEngine, PlaybackSpeedRaisesThePitch) {
    const std::string tone = toneFile("long_tone.ogg", Tone{1.0, 440.0, 0.5, 1, 44100});
    for (const float speed : {1.0f, 2.0f}) {
        const auto wav = capture(
            [&](OpenAlSoundEngine& e) {
                Sound* sound = e.play2D(tone, false, false, true);
                sound->setPlaybackSpeed(speed);
                return sound;
            },
            0.8);
        // At double speed the tone lasts 0.5 s: the window lies well inside it.
        const double start = onset(wav);
        // The expected pitch is 440 Hz at speed 1 and 880 Hz at speed 2. The tolerance of 40 Hz is
        // far smaller than the gap, so an ignored speed fails.
        EXPECT_NEAR(velkor::test::zeroCrossingFrequency(wav, start + 0.05, start + 0.25), 440.0 * speed, 40.0)
            << "speed " << speed << ", tone from " << start << " s";
    }
}

TEST(SoundEngine, MasterVolumeScalesTheLevel) {
    std::vector<float> levels;
    for (const float gain : {1.0f, 0.5f}) {
        const auto wav = capture(
            [&](OpenAlSoundEngine& e) {
                e.setMasterVolume(gain);
                return e.play2D(shortTone(), true, false, true);
            },
            0.4);
        levels.push_back(loudest(wav, 0.1, 0.3));
    }
    // Makes sure there is a real level to divide by, since the next check is a ratio. Half the
    // master volume must give half the RMS, within 0.08.
    ASSERT_GT(levels[0], audibleRms);
    EXPECT_NEAR(levels[1] / levels[0], 0.5f, 0.08f);
}

TEST(SoundEngine, ThousandOneShotsKeepThePoolBoundedAndFinishedSourcesAreReclaimed) {
    auto engine = makeEngine();
    ASSERT_NE(engine, nullptr);
    for (int i = 0; i < 1000; ++i) {
        engine->play2D(shortTone());
        // Checked after each play, so the pool may not exceed its capacity even for a moment
        // between plays.
        ASSERT_LE(engine->oneShotSourceCount(), OpenAlSoundEngine::oneShotCapacity) << "after play " << i;
    }
    EXPECT_EQ(engine->oneShotSourceCount(), OpenAlSoundEngine::oneShotCapacity);
    // A thousand plays of one file share a single cached sound.
    EXPECT_EQ(engine->cachedSoundCount(), 1u);
    sleepSeconds(0.6);
    engine->play2D(shortTone());
    // The earlier tones have ended during the sleep, so the one source left belongs to the play
    // just made.
    EXPECT_EQ(engine->oneShotSourceCount(), 1u);
}

TEST(SoundEngine, TrackedSoundIsReleasedWhenItEndsWhetherOrNotItsHandleWasDropped) {
    auto engine = makeEngine();
    ASSERT_NE(engine, nullptr);
    Sound* kept = engine->play2D(shortTone(), false, false, true);
    Sound* dropped = engine->play2D(shortTone(), false, false, true);
    dropped->drop();
    // A missing file takes no source of its own, so this play can't raise the count. It gives the
    // engine a call in which to reclaim finished sources before they are counted.
    engine->play2D("content/missing.ogg");
    EXPECT_EQ(engine->trackedSourceCount(), 2u) << "a dropped sound plays to its end";
    sleepSeconds(0.6);
    engine->play2D("content/missing.ogg");
    EXPECT_EQ(engine->trackedSourceCount(), 0u);
    EXPECT_FALSE(dynamic_cast<OpenAlSound*>(kept)->isAudible());
    // The sound has ended and its source is gone, but the handle belongs to the caller until drop
    // and must still accept calls.
    kept->setVolume(1.0f);
    kept->setIsPaused(false);
    kept->drop();
}

TEST(SoundEngine, TrackedSoundsBeyondTheCapacityGetSilentHandles) {
    auto engine = makeEngine();
    ASSERT_NE(engine, nullptr);
    std::vector<Sound*> sounds;
    for (std::size_t i = 0; i < OpenAlSoundEngine::trackedCapacity + 5; ++i) {
        // Loops do not end by themselves, so no source comes free while the pool fills. The last
        // five plays find it full and still get a handle, only an inaudible one.
        sounds.push_back(engine->play2D(shortTone(), true, false, true));
        ASSERT_NE(sounds.back(), nullptr);
    }
    EXPECT_EQ(engine->trackedSourceCount(), OpenAlSoundEngine::trackedCapacity);
    EXPECT_FALSE(dynamic_cast<OpenAlSound*>(sounds.back())->isAudible());
    for (Sound* sound : sounds) {
        sound->drop();
    }
    engine->play2D("content/missing.ogg");
    EXPECT_EQ(engine->trackedSourceCount(), 0u) << "dropped loops stop";
}

class UnplayableFile : public ::testing::TestWithParam<std::string> {};

TEST_P(UnplayableFile, GivesASilentUsableHandle) {
    const std::string path = (scratch / GetParam()).string();
    if (GetParam() == "text.ogg") {
        std::ofstream(path) << "not a sound";
    } else if (GetParam() == "empty.ogg") {
        // Opening and closing the stream leaves an empty file. The braces matter: with parentheses
        // this statement would declare a new variable called path and create nothing.
        std::ofstream{path};
    }
    auto engine = makeEngine();
    ASSERT_NE(engine, nullptr);
    Sound* sound = engine->play2D(path, false, false, true);
    ASSERT_NE(sound, nullptr);
    EXPECT_FALSE(dynamic_cast<OpenAlSound*>(sound)->isAudible());
    sound->setVolume(0.5f);
    sound->setPlaybackSpeed(1.5f);
    sound->setIsPaused(true);
    sound->setIsPaused(false);
    sound->drop();
    // Without tracking there is no handle to give, so a failed play returns null here.
    EXPECT_EQ(engine->play2D(path), nullptr);
    EXPECT_EQ(engine->activeSourceCount(), 0u);
    // A file that could not be decoded must not leave an entry in the cache.
    EXPECT_EQ(engine->cachedSoundCount(), 0u);
}

// GoogleTest does not accept a dot in a test name, so "missing.ogg" becomes "missing".
INSTANTIATE_TEST_SUITE_P(Files, UnplayableFile, ::testing::Values("missing.ogg", "text.ogg", "empty.ogg"),
                         [](const auto& testCase) { return testCase.param.substr(0, testCase.param.find('.')); });

TEST(SoundEngine, HandlesStaySafeAfterTheEngineIsDropped) {
    // The unique_ptr gives up ownership because the engine is ended by its own drop below, while
    // both handles are still held.
    auto* engine = OpenAlSoundEngine::create().release();
    ASSERT_NE(engine, nullptr);
    Sound* loop = engine->play2D(shortTone(), true, false, true);
    Sound* paused = engine->play2D(shortTone(), false, true, true);
    // Shows that the loop really had a source, so that its silence after the engine's drop means
    // something.
    ASSERT_TRUE(dynamic_cast<OpenAlSound*>(loop)->isAudible());
    engine->drop();
    for (Sound* sound : {loop, paused}) {
        EXPECT_FALSE(dynamic_cast<OpenAlSound*>(sound)->isAudible());
        sound->setVolume(0.3f);
        sound->setPlaybackSpeed(2.0f);
        sound->setIsPaused(false);
        sound->drop();
    }
}

// Pitch is held between minPitch and maxPitch, and gain between 0 and 1: an input of 2.5 keeps its
// pitch but gives gain 1. NaN can't be ordered against limits, so it has results of its own, pitch
// 1 and gain 0.
TEST(SoundLevels, SpeedAndVolumeStayInsideWhatOpenAlAccepts) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case { float in; float pitch; float gain; };
    for (const Case& c : {Case{1.0f, 1.0f, 1.0f}, Case{0.5f, 0.5f, 0.5f}, Case{2.5f, 2.5f, 1.0f},
                          Case{0.0f, velkor::audio::minPitch, 0.0f}, Case{-3.0f, velkor::audio::minPitch, 0.0f},
                          Case{inf, velkor::audio::maxPitch, 1.0f}, Case{nan, 1.0f, 0.0f}}) {
        EXPECT_EQ(velkor::audio::pitchForSpeed(c.in), c.pitch) << c.in;
        EXPECT_EQ(velkor::audio::gainForVolume(c.in), c.gain) << c.in;
    }
}

TEST(OggDecoder, DecodesChannelsRateAndLengthAndCutsAtTheLimit) {
    const std::string stereo = toneFile("stereo.ogg", Tone{0.5, 300.0, 0.5, 2, 22050});
    const auto sound = velkor::audio::decodeOggFile(stereo);
    ASSERT_TRUE(sound.has_value());
    EXPECT_EQ(sound->channels, 2);
    EXPECT_EQ(sound->sampleRate, 22050);
    // Samples are counted per channel: 0.5 s at 22050 Hz is 11025 frames, or 22050 samples in
    // stereo. The cut at 0.1 s below leaves 2205 frames, or 4410 samples.
    EXPECT_EQ(sound->samples.size(), static_cast<std::size_t>(0.5 * 22050) * 2);
    const auto cut = velkor::audio::decodeOggFile(stereo, 0.1);
    ASSERT_TRUE(cut.has_value());
    EXPECT_EQ(cut->samples.size(), static_cast<std::size_t>(0.1 * 22050) * 2);
    EXPECT_FALSE(velkor::audio::decodeOggFile((scratch / "nothing_here.ogg").string()).has_value());
}

}  // namespace
