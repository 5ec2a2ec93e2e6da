/*
 * Turns a Message into one type byte and a body, and bytes back into a Message. Encoding visits
 * the variant, with typeOf choosing the type byte and an encodeBody overload the layout; decoding
 * checks the size and type byte, then lets decodeBody pick the matching decoder. Each pair of
 * encoder and decoder must agree on field order and widths. Decoders report the first problem they
 * find, and decodeMessage finally checks that the body used up all its bytes.
 */
#include "net/message_codec.h"

#include "net/codec_parts.h"

#include <algorithm>
#include <type_traits>

namespace velkor::net {

namespace {

void encodeHello(ByteWriter& out, const Hello& hello) {
    out.u16(hello.version);
    out.u64(hello.contentHash);
    out.u8(hello.localPlayers);
}

DecodeError decodeHello(ByteReader& in, Hello& hello) {
    hello.version = in.u16();
    hello.contentHash = in.u64();
    hello.localPlayers = in.u8();
    // Truncation is tested before the count, so a short message is not reported as a bad count.
    if (in.failed()) {
        return DecodeError::Truncated;
    }
    return hello.localPlayers >= 1 && hello.localPlayers <= maxLocalPlayers ? DecodeError::None
                                                                             : DecodeError::BadCount;
}

void encodeWelcome(ByteWriter& out, const Welcome& welcome) {
    out.u16(welcome.version);
    out.u32(welcome.worldSeed);
    out.u32(welcome.tick);
    const std::uint8_t count = std::min<std::uint8_t>(welcome.slotCount, maxLocalPlayers);
    out.u8(count);
    for (std::uint8_t i = 0; i < count; ++i) {
        out.u8(welcome.slots[i]);
    }
}

DecodeError decodeWelcome(ByteReader& in, Welcome& welcome) {
    welcome.version = in.u16();
    welcome.worldSeed = in.u32();
    welcome.tick = in.u32();
    welcome.slotCount = in.u8();
    if (in.failed()) {
        return DecodeError::Truncated;
    }
    if (welcome.slotCount < 1 || welcome.slotCount > maxLocalPlayers) {
        return DecodeError::BadCount;
    }
    // Bit n is set once slot n has been read. Slots 2, 5, 2 fail at the third, because bit 2 is
    // already set.
    unsigned seen = 0;
    for (std::uint8_t i = 0; i < welcome.slotCount; ++i) {
        const std::uint8_t slot = in.u8();
        if (in.failed()) {
            return DecodeError::Truncated;
        }
        // validSlot has to come first: it keeps the shift below maxTanks, whereas shifting by a
        // large received byte would be undefined.
        if (!validSlot(slot) || (seen & (1u << slot)) != 0) {
            return DecodeError::BadIndex;
        }
        seen |= 1u << slot;
        welcome.slots[i] = slot;
    }
    return DecodeError::None;
}

DecodeError decodeRefusal(ByteReader& in, Refusal& refusal) {
    const std::uint8_t reason = in.u8();
    if (in.failed()) {
        return DecodeError::Truncated;
    }
    // The range is tested on the raw byte, before the cast, and relies on the reasons being
    // numbered without gaps from Version to Garbage.
    if (reason < static_cast<std::uint8_t>(RefusalReason::Version) ||
        reason > static_cast<std::uint8_t>(RefusalReason::Garbage)) {
        return DecodeError::BadEnum;
    }
    refusal.reason = static_cast<RefusalReason>(reason);
    return DecodeError::None;
}

template <typename T>
MessageType typeOf() {
    if constexpr (std::is_same_v<T, Hello>) {
        return MessageType::Hello;
    } else if constexpr (std::is_same_v<T, Welcome>) {
        return MessageType::Welcome;
    } else if constexpr (std::is_same_v<T, Refusal>) {
        return MessageType::Refusal;
    } else if constexpr (std::is_same_v<T, InputMessage>) {
        return MessageType::Input;
    } else if constexpr (std::is_same_v<T, Snapshot>) {
        return MessageType::Snapshot;
    } else {
        // A new alternative in Message stops the build here until it is given its own type,
        // instead of being sent as Events.
        static_assert(std::is_same_v<T, EventBatch>);
        return MessageType::Events;
    }
}

void encodeBody(ByteWriter& out, const Hello& m) { encodeHello(out, m); }
void encodeBody(ByteWriter& out, const Welcome& m) { encodeWelcome(out, m); }
void encodeBody(ByteWriter& out, const Refusal& m) { out.u8(static_cast<std::uint8_t>(m.reason)); }
void encodeBody(ByteWriter& out, const InputMessage& m) { encodeInput(out, m); }
void encodeBody(ByteWriter& out, const Snapshot& m) { encodeSnapshot(out, m); }
void encodeBody(ByteWriter& out, const EventBatch& m) { encodeEvents(out, m); }

// Decodes the body into a fresh message of type T.
template <typename T>
DecodeResult decodeAs(ByteReader& in, DecodeError (*decode)(ByteReader&, T&)) {
    // The variant must hold a T before decoding, or std::get would throw. After an error it still
    // holds that T, perhaps half filled, so callers must look at ok() first.
    DecodeResult result{DecodeError::None, T{}};
    result.error = decode(in, std::get<T>(result.message));
    return result;
}

DecodeResult decodeBody(MessageType type, ByteReader& in) {
    switch (type) {
    case MessageType::Hello:
        return decodeAs<Hello>(in, decodeHello);
    case MessageType::Welcome:
        return decodeAs<Welcome>(in, decodeWelcome);
    case MessageType::Refusal:
        return decodeAs<Refusal>(in, decodeRefusal);
    case MessageType::Input:
        return decodeAs<InputMessage>(in, decodeInput);
    case MessageType::Snapshot:
        return decodeAs<Snapshot>(in, decodeSnapshot);
    case MessageType::Events:
        return decodeAs<EventBatch>(in, decodeEvents);
    }
    return {DecodeError::UnknownType, Hello{}};
}

}  // namespace

std::uint8_t kindCode(scene::Kind kind) {
    // None is always sent as 0, whatever its value in the enum; kindFromCode turns 0 back into
    // None.
    return kind == scene::Kind::None ? 0 : static_cast<std::uint8_t>(kind);
}

bool kindFromCode(std::uint8_t code, scene::Kind& out) {
    // Duck serves as the highest valid code, so a kind numbered above it would be refused. On
    // failure `out` is left untouched.
    if (code > static_cast<std::uint8_t>(scene::Kind::Duck)) {
        return false;
    }
    out = code == 0 ? scene::Kind::None : static_cast<scene::Kind>(code);
    return true;
}

// noSlot lies beyond maxTanks, so it passes only where the caller allows an event or state without
// a tank.
bool validSlot(std::uint8_t slot, bool allowNone) { return slot < maxTanks || (allowNone && slot == noSlot); }

const char* describe(DecodeError error) {
    switch (error) {
    case DecodeError::None:
        return "fine";
    case DecodeError::Empty:
        return "empty";
    case DecodeError::Oversized:
        return "oversized";
    case DecodeError::Truncated:
        return "truncated";
    case DecodeError::TrailingBytes:
        return "trailing bytes";
    case DecodeError::UnknownType:
        return "unknown type";
    case DecodeError::BadCount:
        return "bad count";
    case DecodeError::BadIndex:
        return "bad index";
    case DecodeError::BadEnum:
        return "bad enum value";
    case DecodeError::BadValue:
        return "bad value";
    }
    return "unknown error";
}

std::vector<std::uint8_t> encodeMessage(const Message& message) {
    ByteWriter out;
    out.reserve(maxMessageBytes);
    std::visit(
        [&out](const auto& body) {
            // The type byte goes first because decodeMessage needs it to choose a decoder. decay_t
            // strips the const reference, so that typeOf compares plain message types.
            out.u8(static_cast<std::uint8_t>(typeOf<std::decay_t<decltype(body)>>()));
            encodeBody(out, body);
        },
        message);
    return out.take();
}

DecodeResult decodeMessage(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) {
        return {DecodeError::Empty, Hello{}};
    }
    if (bytes.size() > maxMessageBytes) {
        return {DecodeError::Oversized, Hello{}};
    }
    ByteReader in(bytes);
    const std::uint8_t type = in.u8();
    // This range check comes before the cast and also needs MessageType to be numbered without
    // gaps. A new type after Events must move the upper bound.
    if (type < static_cast<std::uint8_t>(MessageType::Hello) || type > static_cast<std::uint8_t>(MessageType::Events)) {
        return {DecodeError::UnknownType, Hello{}};
    }
    DecodeResult result = decodeBody(static_cast<MessageType>(type), in);
    if (result.ok() && in.failed()) {
        result.error = DecodeError::Truncated;
    }
    // A refusal is a type byte and a reason byte, so 3, 2 decodes and 3, 2, 0 is refused. An error
    // found earlier is kept, since both last checks need ok().
    if (result.ok() && in.remaining() != 0) {
        result.error = DecodeError::TrailingBytes;
    }
    return result;
}

}  // namespace velkor::net
