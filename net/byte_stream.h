#pragma once
// Little-endian bytes for network messages. The writer appends to a growing buffer; the reader
// walks a received buffer and never reads past its end: a read beyond it yields 0 and marks
// the reader as failed for good, so a decoder checks once after a group of reads.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace velkor::net {

class ByteWriter {
public:
    // Room for `size` bytes before the buffer grows.
    void reserve(std::size_t size) { bytes_.reserve(size); }
    void u8(std::uint8_t value);
    void u16(std::uint16_t value);
    void u32(std::uint32_t value);
    void u64(std::uint64_t value);
    void i8(std::int8_t value) { u8(static_cast<std::uint8_t>(value)); }
    void i16(std::int16_t value) { u16(static_cast<std::uint16_t>(value)); }

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::vector<std::uint8_t> take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint8_t u8();
    std::uint16_t u16();
    std::uint32_t u32();
    std::uint64_t u64();
    std::int8_t i8() { return static_cast<std::int8_t>(u8()); }
    std::int16_t i16() { return static_cast<std::int16_t>(u16()); }

    // Whether a read went past the end.
    bool failed() const { return failed_; }
    std::size_t remaining() const { return bytes_.size() - position_; }

private:
    // The next `count` bytes as an unsigned number, or 0 (and failed) when too few are left.
    std::uint64_t take(std::size_t count);

    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
    bool failed_ = false;
};

}  // namespace velkor::net
