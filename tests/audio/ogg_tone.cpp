/*
 * Synthesises a sine wave and encodes it to an Ogg Vorbis file through libvorbis and libogg.
 * Samples go into the analysis state, come out as blocks, become packets and then pages, and the
 * pages are written to the file. The encoder must report ready before anything is written, and the
 * headers must go out before the samples because they share one Ogg stream.
 */
#include "tests/audio/ogg_tone.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>

namespace velkor::test {

namespace {

struct FileCloser {
    // unique_ptr skips the deleter for a null pointer, so a failed fopen never reaches fclose.
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The libvorbis encoder state, torn down in reverse order of set-up.
class VorbisEncoder {
public:
    // The analysis state is built from info_, so it is set up only when the encoder accepted the
    // channel count and sample rate; the destructor tests the same flag.
    explicit VorbisEncoder(const Tone& tone) {
        vorbis_info_init(&info_);
        ready_ = vorbis_encode_init_vbr(&info_, tone.channels, tone.sampleRate, 0.5f) == 0;
        vorbis_comment_init(&comment_);
        if (ready_) {
            vorbis_analysis_init(&dsp_, &info_);
            vorbis_block_init(&dsp_, &block_);
        }
        ogg_stream_init(&stream_, 1);
    }
    ~VorbisEncoder() {
        ogg_stream_clear(&stream_);
        if (ready_) {
            vorbis_block_clear(&block_);
            vorbis_dsp_clear(&dsp_);
        }
        vorbis_comment_clear(&comment_);
        vorbis_info_clear(&info_);
    }
    // A copy would share the C libraries' heap pointers and free them twice.
    VorbisEncoder(const VorbisEncoder&) = delete;
    VorbisEncoder& operator=(const VorbisEncoder&) = delete;

    bool ready() const { return ready_; }

    void writeHeaders(std::FILE* out) {
        ogg_packet header, comment, codebooks;
        vorbis_analysis_headerout(&dsp_, &comment_, &header, &comment, &codebooks);
        ogg_stream_packetin(&stream_, &header);
        ogg_stream_packetin(&stream_, &comment);
        ogg_stream_packetin(&stream_, &codebooks);
        ogg_page page;
        // Flushing forces out even a part-filled page, so the audio starts on a fresh page as
        // Vorbis in Ogg requires.
        while (ogg_stream_flush(&stream_, &page) != 0) {
            writePage(out, page);
        }
    }

    void writeSamples(std::FILE* out, const Tone& tone) {
        const auto frames = static_cast<long>(tone.seconds * tone.sampleRate);
        constexpr long chunk = 1024;
        // The last chunk may be short: 0.3 s at 44100 Hz is 13230 frames, twelve chunks of 1024
        // and one of 942.
        for (long start = 0; start < frames; start += chunk) {
            const long count = std::min(chunk, frames - start);
            float** channels = vorbis_analysis_buffer(&dsp_, static_cast<int>(count));
            for (long i = 0; i < count; ++i) {
                // Time counts from the start of the tone, not of the chunk, so the phase runs on
                // across chunk borders.
                const double t = static_cast<double>(start + i) / tone.sampleRate;
                const auto value = static_cast<float>(tone.amplitude * std::sin(2.0 * std::numbers::pi * tone.frequency * t));
                for (int c = 0; c < tone.channels; ++c) {
                    channels[c][i] = value;
                }
            }
            vorbis_analysis_wrote(&dsp_, static_cast<int>(count));
            drain(out);
        }
        // A count of zero tells libvorbis that the input has ended; the drain after it brings out
        // the remaining blocks and the final page.
        vorbis_analysis_wrote(&dsp_, 0);
        drain(out);
    }

private:
    static void writePage(std::FILE* out, const ogg_page& page) {
        std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), out);
        std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), out);
    }

    void drain(std::FILE* out) {
        while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
            vorbis_analysis(&block_, nullptr);
            vorbis_bitrate_addblock(&block_);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp_, &packet) != 0) {
                ogg_stream_packetin(&stream_, &packet);
                ogg_page page;
                // Only filled pages come out here; a partial one waits in stream_ for later
                // packets or the end of the stream.
                while (ogg_stream_pageout(&stream_, &page) != 0) {
                    writePage(out, page);
                }
            }
        }
    }

    vorbis_info info_{};
    vorbis_comment comment_{};
    vorbis_dsp_state dsp_{};
    vorbis_block block_{};
    ogg_stream_state stream_{};
    bool ready_ = false;
};

}  // namespace

bool writeToneOgg(const std::string& path, const Tone& tone) {
    VorbisEncoder encoder(tone);
    File out(std::fopen(path.c_str(), "wb"));
    if (!encoder.ready() || !out) {
        return false;
    }
    encoder.writeHeaders(out.get());
    encoder.writeSamples(out.get(), tone);
    return std::ferror(out.get()) == 0;
}

}  // namespace velkor::test
