#pragma once
// Reads a whole OGG Vorbis file into 16-bit samples for an OpenAL buffer.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velkor::audio {

struct DecodedSound {
    // Interleaved signed 16-bit samples in the machine's byte order.
    std::vector<std::int16_t> samples;
    int channels = 0;
    int sampleRate = 0;
};

// Nothing when the file is missing, is not OGG Vorbis, has no samples, or has a channel
// layout other than mono or stereo. Sounds longer than `maxSeconds` are cut there.
std::optional<DecodedSound> decodeOggFile(const std::string& path, double maxSeconds = 600.0);

}  // namespace velkor::audio
