#pragma once
// What the recorder asks of its encoder: the container a file name selects and the fixed
// argument vector of the ffmpeg child process (raw frames on one descriptor, raw sound on
// another). Plain functions of values, so they are tested without a process.

#include <optional>
#include <string>
#include <vector>

namespace velkor {

enum class RecordingContainer { Mp4, Webm, Mkv };

// By the file name's extension (any case): .mp4, .webm or .mkv; nothing for anything else.
std::optional<RecordingContainer> containerForFile(const std::string& file);

struct EncoderInput {
    std::string file;
    RecordingContainer container = RecordingContainer::Mp4;
    int width = 0;
    int height = 0;
    int framesPerSecond = 60;
    int sampleRate = 48000;
    int channels = 2;
    // Descriptors the child reads: RGBA frames, bottom row first; interleaved 16-bit sound.
    int videoDescriptor = 3;
    int audioDescriptor = 4;
};

// The whole command, program name first. The frames are flipped right side up, padded to even
// sizes where the video codec needs them, and the file name is passed so that it can never be
// read as an option or a protocol.
std::vector<std::string> encoderCommand(const EncoderInput& input);

}  // namespace velkor
