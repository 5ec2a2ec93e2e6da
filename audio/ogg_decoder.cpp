/*
 * Decodes an OGG Vorbis file through vorbisfile into one block of interleaved samples. The layout
 * is read from the stream first, because it sets both the sample limit and what later chunks are
 * compared with. A read that stops early keeps what it has, and only an empty result counts as
 * failure.
 */
#include "audio/ogg_decoder.h"

#include <vorbis/vorbisfile.h>

#include <bit>

namespace velkor::audio {

namespace {

// Owns an open vorbisfile stream.
class VorbisFile {
public:
    // file_ is declared before open_, so it is zeroed before ov_fopen fills it; the other order
    // would wipe the opened stream.
    explicit VorbisFile(const std::string& path) : open_(ov_fopen(path.c_str(), &file_) == 0) {}
    ~VorbisFile() {
        if (open_) {
            ov_clear(&file_);
        }
    }
    VorbisFile(const VorbisFile&) = delete;
    VorbisFile& operator=(const VorbisFile&) = delete;

    bool isOpen() const { return open_; }
    OggVorbis_File* get() { return &file_; }

private:
    OggVorbis_File file_{};
    bool open_ = false;
};

constexpr int bigEndianOutput = std::endian::native == std::endian::big ? 1 : 0;
constexpr int bytesPerSample = 2;
constexpr int signedSamples = 1;

// Appends samples until the end of the stream, a read error, a change of layout in a chained
// stream, or the length limit.
void readSamples(VorbisFile& file, DecodedSound& sound, std::size_t maxSamples) {
    // Aligned because the bytes are read back as 16-bit values below.
    alignas(std::int16_t) char chunk[16384];
    int bitstream = 0;
    while (sound.samples.size() < maxSamples) {
        const long bytes = ov_read(file.get(), chunk, sizeof(chunk), bigEndianOutput, bytesPerSample,
                                   signedSamples, &bitstream);
        // A hole is a gap in the data; decoding can go on after it.
        if (bytes == OV_HOLE) {
            continue;
        }
        if (bytes <= 0) {
            return;
        }
        const vorbis_info* info = ov_info(file.get(), bitstream);
        if (info == nullptr || info->channels != sound.channels || info->rate != sound.sampleRate) {
            return;
        }
        const auto* first = reinterpret_cast<const std::int16_t*>(chunk);
        sound.samples.insert(sound.samples.end(), first, first + bytes / bytesPerSample);
    }
    // Reached only at the limit. The last chunk may overshoot it by up to 8191 samples, which are
    // cut here.
    sound.samples.resize(maxSamples);
}

}  // namespace

std::optional<DecodedSound> decodeOggFile(const std::string& path, double maxSeconds) {
    VorbisFile file(path);
    if (!file.isOpen()) {
        return std::nullopt;
    }
    const vorbis_info* info = ov_info(file.get(), -1);
    if (info == nullptr || info->channels < 1 || info->channels > 2 || info->rate <= 0) {
        return std::nullopt;
    }
    DecodedSound sound;
    sound.channels = info->channels;
    sound.sampleRate = static_cast<int>(info->rate);
    // The limit is counted in frames, then multiplied by the channels: 600 s at 44100 Hz is
    // 26,460,000 frames, or 52,920,000 stereo samples.
    const auto maxFrames = static_cast<std::size_t>(maxSeconds * static_cast<double>(sound.sampleRate));
    readSamples(file, sound, maxFrames * static_cast<std::size_t>(sound.channels));
    if (sound.samples.empty()) {
        return std::nullopt;
    }
    return sound;
}

}  // namespace velkor::audio
