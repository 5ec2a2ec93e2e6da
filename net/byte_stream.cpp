/*
 * Writes and reads unsigned numbers, least significant byte first; each width goes through append
 * or take, which keeps both directions in one byte order.
 */
#include "net/byte_stream.h"

namespace velkor::net {

namespace {

void append(std::vector<std::uint8_t>& bytes, std::uint64_t value, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        // 0x1234 in two bytes goes out as 0x34, then 0x12.
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

}  // namespace

void ByteWriter::u8(std::uint8_t value) { append(bytes_, value, 1); }
void ByteWriter::u16(std::uint16_t value) { append(bytes_, value, 2); }
void ByteWriter::u32(std::uint32_t value) { append(bytes_, value, 4); }
void ByteWriter::u64(std::uint64_t value) { append(bytes_, value, 8); }

std::uint64_t ByteReader::take(std::size_t count) {
    if (failed_ || remaining() < count) {
        // The position stays put, and the flag also stops later, shorter reads that would still
        // fit.
        failed_ = true;
        return 0;
    }
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // Widened before the shift, because a byte promoted to int cannot be shifted by up to 56
        // bits.
        value |= static_cast<std::uint64_t>(bytes_[position_ + i]) << (8 * i);
    }
    position_ += count;
    return value;
}

std::uint8_t ByteReader::u8() { return static_cast<std::uint8_t>(take(1)); }
std::uint16_t ByteReader::u16() { return static_cast<std::uint16_t>(take(2)); }
std::uint32_t ByteReader::u32() { return static_cast<std::uint32_t>(take(4)); }
std::uint64_t ByteReader::u64() { return take(8); }

}  // namespace velkor::net
