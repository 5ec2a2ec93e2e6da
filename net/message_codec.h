#pragma once
// Messages to bytes and back. Every received byte is untrusted: the decoder checks the size
// before reading, every count against its limit before looping, every enum value, index and
// flag bit, and that the message ends exactly where its fields end. It allocates nothing that
// a sender controls (the decoded message is fixed-size) and never reads past the buffer.

#include "net/messages.h"

#include <cstdint>
#include <span>
#include <vector>

namespace velkor::net {

enum class DecodeError : std::uint8_t {
    None = 0,
    Empty,          // no bytes at all
    Oversized,      // more than maxMessageBytes
    Truncated,      // ends inside a field
    TrailingBytes,  // bytes left after the last field
    UnknownType,    // no such message or event type
    BadCount,       // a count beyond its limit (or zero where one is needed)
    BadIndex,       // a slot, spot or pool index out of range, or given twice
    BadEnum,        // a kind, outcome, cause, reason or sound that does not exist
    BadValue,       // a flag bit or number no sender writes
};

// A short text for the log line of a dropped peer, e.g. "truncated".
const char* describe(DecodeError error);

struct DecodeResult {
    DecodeError error = DecodeError::None;
    Message message;
    bool ok() const { return error == DecodeError::None; }
};

std::vector<std::uint8_t> encodeMessage(const Message& message);
DecodeResult decodeMessage(std::span<const std::uint8_t> bytes);

}  // namespace velkor::net
