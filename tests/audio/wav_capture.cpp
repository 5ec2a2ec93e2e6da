/*
 * Turns a recorded WAV file into float samples of its first channel and measures their loudness
 * and pitch. Reading walks the RIFF chunks, remembers the format chunk and uses it to decode the
 * data chunk that follows. The measuring functions work on the result alone, turning seconds into
 * sample indices with its sample rate. Separately, environment variables and a small config file
 * direct OpenAL Soft's output into such a file, which has to happen before a device is opened.
 */
#include "tests/audio/wav_capture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace velkor::test {

namespace {

constexpr std::uint16_t formatPcm = 1;
constexpr std::uint16_t formatFloat = 3;
constexpr std::uint16_t formatExtensible = 0xFFFE;

// Builds the little-endian value from its highest byte down, whatever the host's byte order: 44 AC
// 00 00 in hex gives 0xAC44, which is 44100. The caller makes sure that four bytes exist at the
// offset.
std::uint32_t readU32(const std::vector<char>& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

std::uint16_t readU16(const std::vector<char>& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

struct Format {
    std::uint16_t tag = 0;
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
};

float sampleAt(const std::vector<char>& bytes, std::size_t at, const Format& format) {
    if (format.tag == formatFloat) {
        float value = 0.0f;
        std::memcpy(&value, &bytes[at], sizeof(value));
        return value;
    }
    switch (format.bits) {
        // Eight-bit WAV samples are unsigned with silence at 128, so 0 becomes -1 and 255 becomes
        // 127/128. The wider integer formats are signed.
        case 8: return (static_cast<unsigned char>(bytes[at]) - 128) / 128.0f;
        case 16: return static_cast<std::int16_t>(readU16(bytes, at)) / 32768.0f;
        // The division is done in double, so rounding to float happens only once, at the end.
        case 32: return static_cast<float>(static_cast<std::int32_t>(readU32(bytes, at)) / 2147483648.0);
        default: return 0.0f;
    }
}

// Reads the tag, channels, rate and bits at offsets 0, 2, 4 and 14, passing over the byte rate and
// block alignment between them. Gives nothing for a chunk under 16 bytes, an unknown tag or no
// channels.
std::optional<Format> parseFormat(const std::vector<char>& bytes, std::size_t at, std::uint32_t size) {
    if (size < 16) {
        return std::nullopt;
    }
    Format format{readU16(bytes, at), readU16(bytes, at + 2), static_cast<int>(readU32(bytes, at + 4)),
                  readU16(bytes, at + 14)};
    // The sub-format GUID of an extensible header starts with the plain format tag.
    if (format.tag == formatExtensible && size >= 26) {
        format.tag = readU16(bytes, at + 24);
    }
    if ((format.tag != formatPcm && format.tag != formatFloat) || format.channels <= 0) {
        return std::nullopt;
    }
    return format;
}

}  // namespace

std::optional<WavCapture> readWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The length test comes first, because the two comparisons read the first 12 bytes.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(&bytes[8], "WAVE", 4) != 0) {
        return std::nullopt;
    }
    std::optional<Format> format;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint32_t size = readU32(bytes, at + 4);
        const std::size_t body = at + 8;
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && body + size <= bytes.size()) {
            format = parseFormat(bytes, body, size);
        } else if (std::memcmp(&bytes[at], "data", 4) == 0 && format) {
            // A size of zero, or one that reaches past the end, counts as never filled in.
            const std::size_t end = body + size <= bytes.size() && size != 0 ? body + size : bytes.size();
            const std::size_t frameBytes = static_cast<std::size_t>(format->channels * format->bits / 8);
            WavCapture wav{format->channels, format->sampleRate, {}};
            // Steps by whole frames but decodes only the sample at the start of each, which
            // belongs to the first channel. A cut-off last frame is left out.
            for (std::size_t frame = body; frame + frameBytes <= end; frame += frameBytes) {
                wav.samples.push_back(sampleAt(bytes, frame, *format));
            }
            return wav;
        }
        // RIFF pads odd chunks to an even length: a body of 5 bytes moves the position on by 8 + 5
        // + 1 = 14.
        at = body + size + (size % 2);
    }
    return std::nullopt;
}

std::vector<float> rmsPerWindow(const WavCapture& wav, double seconds) {
    // At least one sample per window, or the loop below would not advance.
    const auto window = static_cast<std::size_t>(std::max(1.0, seconds * wav.sampleRate));
    std::vector<float> result;
    // Only full windows count: 50000 samples in windows of 22050 give two results, and the last
    // 5900 samples are dropped.
    for (std::size_t start = 0; start + window <= wav.samples.size(); start += window) {
        double sum = 0.0;
        for (std::size_t i = start; i < start + window; ++i) {
            sum += static_cast<double>(wav.samples[i]) * wav.samples[i];
        }
        result.push_back(static_cast<float>(std::sqrt(sum / static_cast<double>(window))));
    }
    return result;
}

// A sine changes sign twice per period, so 440 crossings in half a second give 440 / (2 * 0.5) =
// 440 Hz. A zero sample counts as positive. The range is cut to the recording's end, and an empty
// range gives 0.
double zeroCrossingFrequency(const WavCapture& wav, double from, double to) {
    const auto first = static_cast<std::size_t>(from * wav.sampleRate);
    const auto last = std::min(wav.samples.size(), static_cast<std::size_t>(to * wav.sampleRate));
    int crossings = 0;
    for (std::size_t i = first + 1; i < last; ++i) {
        if ((wav.samples[i - 1] < 0.0f) != (wav.samples[i] < 0.0f)) {
            ++crossings;
        }
    }
    const double span = static_cast<double>(last - std::min(first, last)) / wav.sampleRate;
    return span > 0.0 ? crossings / (2.0 * span) : 0.0;
}

void captureSoundTo(const std::string& wavPath, const std::string& configPath) {
    // The temporary stream is closed at the end of this statement, so the config file is complete
    // before the variables point to it.
    std::ofstream(configPath) << "[wave]\nfile = " << wavPath << "\n";
    setenv("ALSOFT_DRIVERS", "wave", 1);
    setenv("ALSOFT_CONF", configPath.c_str(), 1);
}

}  // namespace velkor::test
