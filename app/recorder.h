#pragma once
// Records what the window shows, with the game's sound, into a video file: every frame is one
// step of the game. After each frame is drawn the recorder starts reading it back, sends the
// oldest finished frame to the encoder with exactly one frame's worth of mixed sound, and prints
// its progress. Finishing sends what is still being read and lets the encoder close the file.

#include "app/encoder_process.h"
#include "render/frame_readback.h"

#include <AL/alc.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velkor {

// Checks that a recording can go to `file` before anything else starts: its name selects a
// container, its folder can be written and nothing is there yet (a device such as /dev/null
// may be). The message names the cause; nothing when fine. The check leaves nothing behind.
std::optional<std::string> checkRecordingTarget(const std::string& file);

class Recorder {
public:
    struct Started {
        std::unique_ptr<Recorder> recorder;
        std::string error;
    };

    // Starts the encoder for frames of the given size; `soundDevice` is a loopback device
    // (audio/loopback_device.h). `frameLimit` is where the recording ends, if it ends by itself.
    static Started start(const std::string& file, int width, int height, ALCdevice* soundDevice,
                         std::optional<int> frameLimit);

    // Once the frame is drawn, before buffers are swapped. False when the encoder stopped
    // taking input (finish() then says why).
    bool captureFrame();
    // True once the frame limit has been recorded.
    bool done() const;
    int framesCaptured() const { return framesCaptured_; }
    int framesWritten() const { return framesWritten_; }

    // What finish() does with the frames still being read back: write them, or drop them when
    // GL can no longer be called (the display is gone).
    enum class PendingFrames { Write, Drop };

    // Closes the encoder and prints the last progress. Nothing when the encoder finished the
    // file well, else the message for the player. A recording that got no frame leaves no file.
    std::optional<std::string> finish(PendingFrames pending = PendingFrames::Write);

private:
    Recorder(std::string file, std::unique_ptr<EncoderProcess> encoder, int width, int height,
             ALCdevice* soundDevice, std::optional<int> frameLimit);
    void writeFrame(std::span<const std::byte> pixels);
    void writeSound();
    void printProgress(bool last);

    std::string file_;
    std::unique_ptr<EncoderProcess> encoder_;
    render::FrameReadback readback_;
    ALCdevice* soundDevice_;
    std::optional<int> frameLimit_;
    std::vector<std::int16_t> sound_;
    std::vector<std::byte> blankFrame_;
    bool encoderTakesInput_ = true;
    bool toTerminal_ = false;
    int framesCaptured_ = 0;
    int framesWritten_ = 0;
    // The frame count the last progress line told (into a file or a pipe).
    int framesOfLastLine_ = 0;
    std::chrono::steady_clock::time_point startTime_;
    std::chrono::steady_clock::time_point lastProgress_;
};

}  // namespace velkor
