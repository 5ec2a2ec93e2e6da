/*
 * Encodes a mono signal as Ogg Vorbis and writes it to disk. Samples go in by chunks, the encoder
 * turns them into blocks and packets, and the Ogg stream packs those into pages that are appended
 * to a byte vector. The three header packets must come first, and a final write of zero samples
 * closes the stream. writeOgg clamps the signal and picks the serial number beforehand.
 */
#include "ogg_writer.h"

#include "image.h"
#include "noise.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <stdexcept>

namespace velkor::content {

namespace {

// The encoder's state, released in reverse order of creation.
struct VorbisEncoder {
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};

    explicit VorbisEncoder(uint32_t serial) {
        vorbis_info_init(&info);
        if (vorbis_encode_init_vbr(&info, 1, sampleRate, 0.5f) != 0) {
            // A throwing constructor never runs its own destructor, so info has to be released
            // here.
            vorbis_info_clear(&info);
            throw std::runtime_error("the Vorbis encoder refused its settings");
        }
        vorbis_comment_init(&comment);
        vorbis_comment_add_tag(&comment, "ENCODER", "velkor_content");
        vorbis_analysis_init(&dsp, &info);
        vorbis_block_init(&dsp, &block);
        // The mask clears the top bit, so the value fits a non-negative int.
        ogg_stream_init(&stream, static_cast<int>(serial & 0x7fffffff));
    }
    ~VorbisEncoder() {
        ogg_stream_clear(&stream);
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&dsp);
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    // The encoder structures hold pointers to one another, so a copy would point into the original
    // and free its memory twice.
    VorbisEncoder(const VorbisEncoder&) = delete;
    VorbisEncoder& operator=(const VorbisEncoder&) = delete;
};

void appendPage(std::vector<uint8_t>& out, const ogg_page& page) {
    // The page points into buffers owned by the stream, so its bytes are copied before the next
    // call on that stream.
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

void drainBlocks(VorbisEncoder& e, std::vector<uint8_t>& out) {
    ogg_packet packet;
    ogg_page page;
    while (vorbis_analysis_blockout(&e.dsp, &e.block) == 1) {
        vorbis_analysis(&e.block, nullptr);
        vorbis_bitrate_addblock(&e.block);
        while (vorbis_bitrate_flushpacket(&e.dsp, &packet) == 1) {
            ogg_stream_packetin(&e.stream, &packet);
            // Gives a page only once enough data has gathered; the remainder waits for later
            // packets or the final flush.
            while (ogg_stream_pageout(&e.stream, &page) != 0) {
                appendPage(out, page);
            }
        }
    }
}

}  // namespace

std::vector<uint8_t> encodeOgg(const Signal& signal, uint32_t serial) {
    VorbisEncoder e(serial);
    std::vector<uint8_t> out;
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&e.dsp, &e.comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&e.stream, &header);
    ogg_stream_packetin(&e.stream, &commentHeader);
    ogg_stream_packetin(&e.stream, &codeHeader);
    ogg_page page;
    // Flushing forces the headers out at once, so the first audio packet begins on a fresh page as
    // Vorbis requires.
    while (ogg_stream_flush(&e.stream, &page) != 0) {
        appendPage(out, page);
    }
    const size_t chunk = 4096;
    for (size_t start = 0; start < signal.size(); start += chunk) {
        // A signal of 10000 samples goes in as 4096, 4096 and 1808; an empty one skips the loop
        // and yields a stream without audio.
        const size_t n = std::min(chunk, signal.size() - start);
        float** buffer = vorbis_analysis_buffer(&e.dsp, static_cast<int>(n));
        std::copy(signal.begin() + static_cast<long>(start), signal.begin() + static_cast<long>(start + n), buffer[0]);
        vorbis_analysis_wrote(&e.dsp, static_cast<int>(n));
        drainBlocks(e, out);
    }
    // Zero samples mark the end of the signal, which lets the encoder release the blocks it was
    // still holding back.
    vorbis_analysis_wrote(&e.dsp, 0);
    drainBlocks(e, out);
    while (ogg_stream_flush(&e.stream, &page) != 0) {
        appendPage(out, page);
    }
    return out;
}

void writeOgg(const std::filesystem::path& path, const Signal& signal) {
    // The serial number only has to differ between files; derive it from the name.
    uint32_t serial = 2166136261u;
    for (char c : path.filename().string()) {
        // Only the file name counts, not the folder, so the bytes do not depend on the output
        // location. The cast makes the result independent of whether char is signed.
        serial = (serial ^ static_cast<uint8_t>(c)) * 16777619u;
    }
    Signal clamped = signal;
    for (float& s : clamped) {
        s = std::clamp(s, -1.0f, 1.0f);
    }
    writeBytes(path, encodeOgg(clamped, serial));
}

}  // namespace velkor::content
