#include "app/recorder.h"

#include "app/encoder_command.h"
#include "app/recording_progress.h"
#include "audio/loopback_device.h"

#include <GL/glew.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <iostream>
#include <unistd.h>

namespace velkor {

namespace {

constexpr int soundSamplesPerFrame = audio::loopbackSampleRate / recordingFramesPerSecond;

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// A device such as /dev/null (or a link to one) holds nothing that recording could destroy.
bool isWritableDevice(const std::string& file) {
    struct stat status {};
    return stat(file.c_str(), &status) == 0 && S_ISCHR(status.st_mode) && access(file.c_str(), W_OK) == 0;
}

// The encoder creates the file when it starts; a recording that never got a frame takes it away.
void removeIfEmpty(const std::string& file) {
    struct stat status {};
    if (stat(file.c_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_size == 0) {
        unlink(file.c_str());
    }
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

std::optional<std::string> checkRecordingTarget(const std::string& file) {
    if (!containerForFile(file)) {
        return "ERROR: Cannot record to " + quoted(file) + ": the name must end in .mp4, .webm or .mkv.";
    }
    // Creating the name exclusively proves the folder can take the file and that nothing is
    // there to lose; the encoder makes the file again once it starts.
    const int descriptor = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (descriptor >= 0) {
        close(descriptor);
        unlink(file.c_str());
        return std::nullopt;
    }
    const int error = errno;
    if (error != EEXIST) {
        return "ERROR: Cannot write the recording " + quoted(file) + ": " + std::strerror(error) + ".";
    }
    if (isWritableDevice(file)) {
        return std::nullopt;
    }
    return "ERROR: Cannot record to " + quoted(file) +
           ": it exists, and a recording never replaces a file (remove it or choose another name).";
}

Recorder::Started Recorder::start(const std::string& file, int width, int height, ALCdevice* soundDevice,
                                  std::optional<int> frameLimit) {
    EncoderInput input;
    input.file = file;
    input.container = containerForFile(file).value_or(RecordingContainer::Mp4);
    input.width = width;
    input.height = height;
    input.framesPerSecond = recordingFramesPerSecond;
    input.sampleRate = audio::loopbackSampleRate;
    input.channels = audio::loopbackChannels;
    input.videoDescriptor = EncoderProcess::videoDescriptor;
    input.audioDescriptor = EncoderProcess::audioDescriptor;
    EncoderProcess::Started started = EncoderProcess::start(encoderCommand(input));
    if (!started.process) {
        return {nullptr, "ERROR: Cannot record: the video encoder " + started.error +
                             " (it comes with the ffmpeg package)."};
    }
    return {std::unique_ptr<Recorder>(
                new Recorder(file, std::move(started.process), width, height, soundDevice, frameLimit)),
            ""};
}

Recorder::Recorder(std::string file, std::unique_ptr<EncoderProcess> encoder, int width, int height,
                   ALCdevice* soundDevice, std::optional<int> frameLimit)
    : file_(std::move(file)),
      encoder_(std::move(encoder)),
      readback_(width, height),
      soundDevice_(soundDevice),
      frameLimit_(frameLimit),
      sound_(static_cast<std::size_t>(soundSamplesPerFrame * audio::loopbackChannels)),
      toTerminal_(isatty(STDOUT_FILENO) != 0),
      startTime_(std::chrono::steady_clock::now()),
      lastProgress_(startTime_) {}

bool Recorder::captureFrame() {
    // The recording's speed counts from its first frame, not from the game's set-up.
    if (framesCaptured_ == 0) {
        startTime_ = std::chrono::steady_clock::now();
        lastProgress_ = startTime_;
    }
    GLint readFramebuffer = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    readback_.start([this](std::span<const std::byte> pixels) { writeFrame(pixels); });
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFramebuffer));
    // The sound of this frame goes out now; its picture follows once read back. The two
    // streams are separate, so only their lengths have to agree.
    writeSound();
    ++framesCaptured_;
    printProgress(false);
    return encoderTakesInput_;
}

bool Recorder::done() const {
    return frameLimit_ && framesCaptured_ >= *frameLimit_;
}

void Recorder::writeFrame(std::span<const std::byte> pixels) {
    if (pixels.empty()) {
        blankFrame_.resize(readback_.frameBytes());
        pixels = blankFrame_;
    }
    if (encoderTakesInput_ && encoder_->writeVideo(pixels)) {
        ++framesWritten_;
    } else {
        encoderTakesInput_ = false;
    }
}

void Recorder::writeSound() {
    audio::renderLoopbackSamples(soundDevice_, sound_);
    const auto bytes = std::as_bytes(std::span<const std::int16_t>(sound_));
    encoderTakesInput_ = encoderTakesInput_ && encoder_->writeAudio(bytes);
}

void Recorder::printProgress(bool last) {
    const auto now = std::chrono::steady_clock::now();
    const std::string text = recordingProgressText(framesCaptured_, secondsSince(startTime_), frameLimit_);
    if (toTerminal_) {
        if (last || now - lastProgress_ >= std::chrono::milliseconds(250)) {
            std::cout << "\r" << text << "\033[K" << (last ? "\n" : "") << std::flush;
            lastProgress_ = now;
        }
        return;
    }
    // Into a file or a pipe: one line per second of video.
    if (progressLineDue(framesCaptured_, framesOfLastLine_, last)) {
        std::cout << text << std::endl;
        framesOfLastLine_ = framesCaptured_;
    }
}

std::optional<std::string> Recorder::finish(PendingFrames pending) {
    // Quit during the set-up: the encoder has nothing to finish and the file nothing to hold.
    if (framesCaptured_ == 0) {
        encoder_->abandon();
        removeIfEmpty(file_);
        std::cout << "Nothing recorded: the game ended before its first frame." << std::endl;
        return std::nullopt;
    }
    if (pending == PendingFrames::Write) {
        readback_.finishAll([this](std::span<const std::byte> pixels) { writeFrame(pixels); });
    }
    printProgress(true);
    const bool tookEverything = encoderTakesInput_;
    // The encoder's end decides: a file it could not write (a full disk) ends it with an error.
    const std::optional<std::string> end = encoder_->finish();
    if (end || !tookEverything) {
        // What it made of the frames sent before is unknown here (it may hold them back to encode
        // or to write a whole fragment), so no count of what the file holds is claimed.
        return "ERROR: The video encoder " + end.value_or("stopped taking frames") + " after " +
               std::to_string(framesWritten_) + " frames were sent to it; " + quoted(file_) + " is incomplete.";
    }
    std::cout << "Recorded " << framesWritten_ << " frames (" << framesWritten_ / double(recordingFramesPerSecond)
              << " s) to " << quoted(file_) << std::endl;
    return std::nullopt;
}

}  // namespace velkor
