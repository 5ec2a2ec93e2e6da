/*
 * Checks the argument list that makes ffmpeg record raw frames and sound from two descriptors into
 * one file. The file name's extension picks the container, and commandFor feeds that choice with a
 * frame size and fixed descriptors to encoderCommand. ffmpeg gives meaning to the order of its
 * arguments, so the tests look up values by position: within the part before an input, or as the
 * last value in the whole command. Nothing is run here; only the strings are compared.
 */
#include "app/encoder_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using velkor::containerForFile;
using velkor::encoderCommand;
using velkor::EncoderInput;
using velkor::RecordingContainer;

// The value that follows `option` in the command (the last one, as ffmpeg takes the last).
std::optional<std::string> valueAfter(const std::vector<std::string>& command, const std::string& option) {
    std::optional<std::string> value;
    // Stopping one short of the end keeps index + 1 in range, so an option standing last has no
    // value; an empty command gives nothing.
    for (std::size_t index = 0; index + 1 < command.size(); ++index) {
        if (command[index] == option) {
            value = command[index + 1];
        }
    }
    return value;
}

// The file needs a known extension: value() throws for any other. Descriptors 3 and 4 are what the
// tests later find as pipe:3 and pipe:4.
std::vector<std::string> commandFor(const std::string& file, int width, int height) {
    EncoderInput input;
    input.file = file;
    input.container = containerForFile(file).value();
    input.width = width;
    input.height = height;
    input.videoDescriptor = 3;
    input.audioDescriptor = 4;
    return encoderCommand(input);
}

TEST(ContainerForFile, FollowsTheExtensionInAnyCaseAndRefusesOthers) {
    // Only the text after the last dot of the file name counts: "a.b.webm" is WebM, while "mp4"
    // has no dot and "folder.mp4/demo" has its dot in the folder.
    const struct {
        const char* file;
        std::optional<RecordingContainer> container;
    } cases[] = {
        {"demo.mp4", RecordingContainer::Mp4},
        {"clips/Match.MP4", RecordingContainer::Mp4},
        {"a.b.webm", RecordingContainer::Webm},
        {"/tmp/x.mkv", RecordingContainer::Mkv},
        {"demo.avi", std::nullopt},
        {"mp4", std::nullopt},
        {"demo.", std::nullopt},
        {"folder.mp4/demo", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(containerForFile(testCase.file), testCase.container) << testCase.file;
    }
}

TEST(EncoderCommand, ReadsRawFramesAndSoundFromTheTwoDescriptors) {
    const std::vector<std::string> command = commandFor("out.mp4", 320, 240);
    ASSERT_FALSE(command.empty());
    EXPECT_EQ(command.front(), "ffmpeg");
    const auto firstInput = std::find(command.begin(), command.end(), "pipe:3");
    const auto secondInput = std::find(command.begin(), command.end(), "pipe:4");
    // Both inputs must be found before the ranges below are built, since end() would make them
    // cover the wrong arguments.
    ASSERT_NE(firstInput, command.end());
    ASSERT_NE(secondInput, command.end());
    // Options before an input belong to it: the frames' format before pipe:3, the sound's after it.
    const std::vector<std::string> videoPart(command.begin(), firstInput);
    const std::vector<std::string> audioPart(firstInput, secondInput);
    EXPECT_EQ(valueAfter(videoPart, "-f"), "rawvideo");
    EXPECT_EQ(valueAfter(videoPart, "-pix_fmt"), "rgba");
    EXPECT_EQ(valueAfter(videoPart, "-video_size"), "320x240");
    EXPECT_EQ(valueAfter(videoPart, "-framerate"), "60");
    EXPECT_EQ(valueAfter(audioPart, "-f"), "s16le");
    EXPECT_EQ(valueAfter(audioPart, "-ar"), "48000");
    EXPECT_EQ(valueAfter(audioPart, "-ac"), "2");
    EXPECT_NE(std::find(command.begin(), command.end(), "-nostdin"), command.end());
    // An error (a file it cannot write) must end the encoder with a failing status.
    EXPECT_NE(std::find(command.begin(), command.end(), "-xerror"), command.end());
}

TEST(EncoderCommand, PicksCodecsByContainerFlipsAndPadsForH264) {
    const struct {
        const char* file;
        const char* format;
        const char* videoCodec;
        const char* audioCodec;
        const char* filter;
    } cases[] = {
        {"a.mp4", "mp4", "libx264", "aac", "vflip,pad=ceil(iw/2)*2:ceil(ih/2)*2"},
        {"a.mkv", "matroska", "libx264", "aac", "vflip,pad=ceil(iw/2)*2:ceil(ih/2)*2"},
        {"a.webm", "webm", "libvpx-vp9", "libopus", "vflip"},
    };
    for (const auto& testCase : cases) {
        // Both sides are odd to show the padding's purpose: ceil(161/2)*2 = 162 and ceil(121/2)*2
        // = 122. The video size stays 161x121 because it describes the frames coming in, before
        // the filter.
        const std::vector<std::string> command = commandFor(testCase.file, 161, 121);
        // The inputs have their own -f earlier in the command, so the last one is the output's
        // container.
        EXPECT_EQ(valueAfter(command, "-f"), testCase.format) << testCase.file;
        EXPECT_EQ(valueAfter(command, "-c:v"), testCase.videoCodec) << testCase.file;
        EXPECT_EQ(valueAfter(command, "-c:a"), testCase.audioCodec) << testCase.file;
        EXPECT_EQ(valueAfter(command, "-vf"), testCase.filter) << testCase.file;
        EXPECT_EQ(valueAfter(command, "-video_size"), "161x121") << testCase.file;
    }
}

TEST(EncoderCommand, PassesTheFileLastAndNeverAsAnOptionOrProtocol) {
    // Without the "file:" prefix ffmpeg would read the first name as an option and the second as a
    // network address. The space needs no quoting, as each argument is its own string.
    for (const std::string file : {"-y.mp4", "http://example.com/a.mp4", "my clip.mkv"}) {
        EXPECT_EQ(commandFor(file, 64, 64).back(), "file:" + file);
    }
    // A fragmented MP4, written packet by packet, plays up to where its encoder stopped.
    const std::optional<std::string> flags = valueAfter(commandFor("a.mp4", 64, 64), "-movflags");
    ASSERT_TRUE(flags.has_value());
    EXPECT_NE(flags->find("frag_keyframe"), std::string::npos);
    for (const std::string file : {"a.mp4", "a.webm", "a.mkv"}) {
        EXPECT_EQ(valueAfter(commandFor(file, 64, 64), "-flush_packets"), "1") << file;
    }
}

}  // namespace
