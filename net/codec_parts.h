#pragma once
// The pieces of the message codec, one per kind of message, for message_codec.cpp. Each
// decoder reads the fields after the type byte and returns the first fault it finds.

#include "net/byte_stream.h"
#include "net/message_codec.h"

namespace velkor::net {

void encodeInput(ByteWriter& out, const InputMessage& message);
DecodeError decodeInput(ByteReader& in, InputMessage& message);

void encodeSnapshot(ByteWriter& out, const Snapshot& snapshot);
DecodeError decodeSnapshot(ByteReader& in, Snapshot& snapshot);

void encodeEvents(ByteWriter& out, const EventBatch& batch);
DecodeError decodeEvents(ByteReader& in, EventBatch& batch);

// Kinds on the wire: 0 for None, the kind's value otherwise.
std::uint8_t kindCode(scene::Kind kind);
// False for a code that names no kind.
bool kindFromCode(std::uint8_t code, scene::Kind& out);

// A tank slot, or noSlot when `allowNone`.
bool validSlot(std::uint8_t slot, bool allowNone = false);

}  // namespace velkor::net
