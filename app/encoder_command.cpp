#include "app/encoder_command.h"

#include <algorithm>
#include <cctype>

namespace velkor {

namespace {

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool usesH264(RecordingContainer container) {
    return container != RecordingContainer::Webm;
}

// Output options per container. An MP4 is written in fragments, so that a file whose encoder was
// stopped mid-way still plays up to there; its header waits for the first fragment so that it
// can say where the sound starts (the AAC encoder's lead-in), as a plain MP4 would.
std::vector<std::string> codecArguments(RecordingContainer container) {
    switch (container) {
    case RecordingContainer::Webm:
        return {"-c:v", "libvpx-vp9", "-deadline", "realtime", "-cpu-used", "8", "-row-mt", "1", "-b:v", "0",
                "-crf", "32", "-pix_fmt", "yuv420p", "-g", "60", "-c:a", "libopus", "-b:a", "128k", "-f", "webm"};
    case RecordingContainer::Mkv:
        return {"-c:v", "libx264", "-preset", "veryfast", "-crf", "20", "-pix_fmt", "yuv420p", "-g", "60",
                "-c:a", "aac", "-b:a", "160k", "-f", "matroska"};
    case RecordingContainer::Mp4:
        break;
    }
    return {"-c:v", "libx264", "-preset", "veryfast", "-crf", "20", "-pix_fmt", "yuv420p", "-g", "60", "-c:a", "aac",
            "-b:a", "160k", "-movflags", "+frag_keyframe+delay_moov+default_base_moof", "-f", "mp4"};
}

std::string videoFilter(RecordingContainer container) {
    // GL rows come bottom row first.
    std::string filter = "vflip";
    if (usesH264(container)) {
        filter += ",pad=ceil(iw/2)*2:ceil(ih/2)*2";
    }
    return filter;
}

}  // namespace

std::optional<RecordingContainer> containerForFile(const std::string& file) {
    const std::size_t dot = file.find_last_of("./");
    if (dot == std::string::npos || file[dot] != '.') {
        return std::nullopt;
    }
    const std::string extension = lowerCase(file.substr(dot + 1));
    if (extension == "mp4") {
        return RecordingContainer::Mp4;
    }
    if (extension == "webm") {
        return RecordingContainer::Webm;
    }
    if (extension == "mkv") {
        return RecordingContainer::Mkv;
    }
    return std::nullopt;
}

// Both inputs are raw with their formats given, so the encoder looks at no more than a packet of
// each before it reads them side by side (a longer look at one would wait for the other).
// "-xerror" makes an error end the encoder with a failing status: without it, ffmpeg reports a
// file it could not write (a full disk) and still ends with status 0.
std::vector<std::string> encoderCommand(const EncoderInput& input) {
    const std::string size = std::to_string(input.width) + "x" + std::to_string(input.height);
    std::vector<std::string> command = {
        "ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-nostats", "-xerror", "-y",
        "-f", "rawvideo", "-pix_fmt", "rgba", "-video_size", size, "-framerate", std::to_string(input.framesPerSecond),
        "-thread_queue_size", "64", "-probesize", "32", "-analyzeduration", "0",
        "-i", "pipe:" + std::to_string(input.videoDescriptor),
        "-f", "s16le", "-ar", std::to_string(input.sampleRate), "-ac", std::to_string(input.channels),
        "-thread_queue_size", "64", "-probesize", "32", "-analyzeduration", "0",
        "-i", "pipe:" + std::to_string(input.audioDescriptor),
        "-map", "0:v", "-map", "1:a", "-vf", videoFilter(input.container)};
    const std::vector<std::string> codecs = codecArguments(input.container);
    command.insert(command.end(), codecs.begin(), codecs.end());
    // Every packet goes to the file at once, so nothing waits in the encoder's buffer when it dies.
    command.insert(command.end(), {"-flush_packets", "1"});
    command.push_back("file:" + input.file);
    return command;
}

}  // namespace velkor
