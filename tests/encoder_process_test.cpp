#include "app/encoder_process.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

using velkor::EncoderProcess;

std::span<const std::byte> bytesOf(const std::string& text) {
    return std::as_bytes(std::span<const char>(text.data(), text.size()));
}

std::string fileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

std::string tempPath(const std::string& name) {
    return testing::TempDir() + "encoder_process_" + name;
}

// A stand-in encoder that copies what arrives on descriptors 3 and 4 into two files.
TEST(EncoderProcess, ChildReadsFramesAndSoundFromTheirOwnDescriptorsUntilFinished) {
    const std::string video = tempPath("video");
    const std::string audio = tempPath("audio");
    EncoderProcess::Started started =
        EncoderProcess::start({"sh", "-c", "cat <&3 > \"$0\"; cat <&4 > \"$1\"", video, audio});
    ASSERT_NE(started.process, nullptr) << started.error;
    EXPECT_TRUE(started.process->writeVideo(bytesOf("frame one|")));
    EXPECT_TRUE(started.process->writeAudio(bytesOf("sound")));
    EXPECT_TRUE(started.process->writeVideo(bytesOf("frame two")));
    EXPECT_EQ(started.process->finish(), std::nullopt);
    EXPECT_EQ(fileText(video), "frame one|frame two");
    EXPECT_EQ(fileText(audio), "sound");
    std::remove(video.c_str());
    std::remove(audio.c_str());
}

// Ctrl+C in a terminal signals the game's whole process group; the encoder must not end with it
// before the game has sent the last frames. The child leads a group of its own (field 5 of its
// stat line is its group).
TEST(EncoderProcess, ChildRunsInAProcessGroupOfItsOwn) {
    EncoderProcess::Started started =
        EncoderProcess::start({"sh", "-c", "set -- $(cat /proc/$$/stat); test \"$5\" = \"$$\""});
    ASSERT_NE(started.process, nullptr) << started.error;
    EXPECT_EQ(started.process->finish(), std::nullopt);
}

TEST(EncoderProcess, MissingProgramIsNamedWithTheReason) {
    EncoderProcess::Started started = EncoderProcess::start({"velkor-no-such-encoder", "-i", "x"});
    EXPECT_EQ(started.process, nullptr);
    EXPECT_NE(started.error.find("\"velkor-no-such-encoder\""), std::string::npos) << started.error;
    EXPECT_NE(started.error.find("No such file or directory"), std::string::npos) << started.error;
}

// An encoder that ends while frames still come: writing fails instead of killing the game,
// and finishing says how the encoder ended.
TEST(EncoderProcess, EncoderThatEndsEarlyFailsTheWritesAndSaysHowItEnded) {
    const struct {
        const char* script;
        const char* ending;
    } cases[] = {
        {"exit 3", "ended with status 3"},
        {"kill -9 $$", "was killed by signal 9 (Killed)"},
    };
    // More than any pipe holds, so the write meets the closed end.
    const std::string frame(4 << 20, 'x');
    for (const auto& testCase : cases) {
        EncoderProcess::Started started = EncoderProcess::start({"sh", "-c", testCase.script});
        ASSERT_NE(started.process, nullptr) << started.error;
        EXPECT_FALSE(started.process->writeVideo(bytesOf(frame))) << testCase.script;
        EXPECT_FALSE(started.process->writeAudio(bytesOf(frame))) << testCase.script;
        EXPECT_EQ(started.process->finish(), testCase.ending) << testCase.script;
        // Finishing twice waits once.
        EXPECT_EQ(started.process->finish(), std::nullopt) << testCase.script;
    }
}

// Abandoning ends even an encoder that would wait for its input forever, and drops what waits.
TEST(EncoderProcess, AbandonEndsTheChildAndDropsWhatWaits) {
    EncoderProcess::Started started = EncoderProcess::start({"sh", "-c", "exec sleep 600"});
    ASSERT_NE(started.process, nullptr) << started.error;
    EXPECT_TRUE(started.process->writeAudio(bytesOf("sound")));
    started.process->abandon();
    EXPECT_EQ(started.process->finish(), std::nullopt);
}

TEST(DescribeChildEnd, NormalEndIsNothingAndEverythingElseIsNamed) {
    EXPECT_EQ(velkor::describeChildEnd(0), std::nullopt);
    EXPECT_EQ(velkor::describeChildEnd(1 << 8), "ended with status 1");
    EXPECT_EQ(velkor::describeChildEnd(255 << 8), "ended with status 255");
    EXPECT_EQ(velkor::describeChildEnd(15), "was killed by signal 15 (Terminated)");
}

}  // namespace
