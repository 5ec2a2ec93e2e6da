#include "audio/silent_sound_engine.h"
#include "tests/audio/wav_capture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>

using velkor::audio::SilentSoundEngine;
using velkor::audio::Sound;
using velkor::audio::SoundEngine;

namespace {

namespace fs = std::filesystem;

const fs::path scratch = fs::temp_directory_path() / ("velkor_silent_test_" + std::to_string(::getpid()));

// OpenAL Soft's wave backend cannot open a device whose file would lie in a folder that does
// not exist: this process has no sound device, as a machine without a sound card.
const bool deviceUnavailable = [] {
    fs::create_directories(scratch);
    velkor::test::captureSoundTo((scratch / "no_such_folder" / "out.wav").string(), (scratch / "alsoft.conf").string());
    return true;
}();

struct ScratchCleanup {
    ~ScratchCleanup() { fs::remove_all(scratch); }
} scratchCleanup;

struct EngineDropper {
    void operator()(SoundEngine* engine) const { engine->drop(); }
};

TEST(SilentSoundEngine, WithoutADeviceTheGameGetsASilentEngineAndOneWarningLine) {
    ASSERT_TRUE(deviceUnavailable);
    std::ostringstream warnings;
    std::unique_ptr<SoundEngine, EngineDropper> engine(velkor::audio::createSoundEngineOrSilent(warnings));
    ASSERT_NE(engine, nullptr);
    EXPECT_NE(dynamic_cast<SilentSoundEngine*>(engine.get()), nullptr);
    EXPECT_EQ(warnings.str(), std::string(velkor::audio::noSoundDeviceWarning) + "\n");
    EXPECT_NE(warnings.str().find("ALSOFT_DRIVERS"), std::string::npos);
    EXPECT_EQ(warnings.str().rfind("WARNING: ", 0), 0u);
}

TEST(SilentSoundEngine, TrackedPlaysGetHandlesThatAcceptEveryCallAndOneShotsNone) {
    SilentSoundEngine engine;
    struct Case {
        bool looped;
        bool startPaused;
        bool track;
    };
    const Case cases[] = {{false, false, false}, {true, false, false}, {false, false, true},
                          {true, true, true},    {false, true, true}};
    for (const Case& play : cases) {
        SCOPED_TRACE(testing::Message() << "looped " << play.looped << " paused " << play.startPaused << " tracked "
                                        << play.track);
        Sound* sound = engine.play2D("content/engine.ogg", play.looped, play.startPaused, play.track);
        if (!play.track) {
            EXPECT_EQ(sound, nullptr);
            continue;
        }
        ASSERT_NE(sound, nullptr);
        // The game turns its engine sounds up and down and pauses them every frame.
        sound->setVolume(0.5f);
        sound->setPlaybackSpeed(1.5f);
        sound->setIsPaused(!play.startPaused);
        sound->drop();
    }
}

}  // namespace
