/*
 * Encodes and decodes batches of game events. A batch is a 32-bit tick, a count byte and that many
 * events; an event is a type byte, an age byte and those fields that layoutOf assigns to its type.
 * Both directions consult layoutOf, which keeps them in step about what is on the wire. After
 * reading an event, decodeEvent passes it to checkEvent for the range checks, and decodeEvents
 * stops at the first fault, leaving the batch partly filled.
 */
#include "net/codec_parts.h"
#include "net/quantization.h"
#include "net/sound_table.h"

#include <algorithm>

namespace velkor::net {

namespace {

// Which fields an event type carries after its type and age bytes.
struct EventLayout {
    // Fields travel in this order: one byte each for the first three, then three 16-bit steps for
    // the point.
    bool slot;
    bool other;
    bool value;
    bool point;
};

// decodeEvent casts any value between these two to EventType, so the enum must run from Shot to
// MatchRestart without gaps.
constexpr std::uint8_t firstEventType = static_cast<std::uint8_t>(EventType::Shot);
constexpr std::uint8_t lastEventType = static_cast<std::uint8_t>(EventType::MatchRestart);

EventLayout layoutOf(EventType type) {
    switch (type) {
    case EventType::Shot:
        // The longest layout: 2 bytes of type and age, 3 single bytes and 6 for the point make 11.
        return {true, true, true, true};
    case EventType::ItemTaken:
        return {true, true, true, false};
    case EventType::Explosion:
    case EventType::KindChange:
    case EventType::Respawn:
    case EventType::Sound:
        return {true, false, true, false};
    case EventType::MatchWon:
        return {true, false, false, false};
    case EventType::MatchRestart:
        break;
    }
    return {false, false, false, false};
}

DecodeError checkShot(const GameEvent& event) {
    // noSlot passes for other here because a miss carries it; whether it fits the outcome is
    // settled last.
    if (!validSlot(event.slot) || !validSlot(event.other, true)) {
        return DecodeError::BadIndex;
    }
    if (event.value > static_cast<std::uint8_t>(ShotOutcome::Destroyed)) {
        return DecodeError::BadEnum;
    }
    // A miss names no target; a hit always names one.
    const bool miss = event.value == static_cast<std::uint8_t>(ShotOutcome::Miss);
    return miss == (event.other == noSlot) ? DecodeError::None : DecodeError::BadValue;
}

// The event's slot, other and value, each in the range its type allows.
DecodeError checkEvent(const GameEvent& event) {
    const bool slotValid = validSlot(event.slot);
    scene::Kind kind = scene::Kind::None;
    switch (event.type) {
    case EventType::Shot:
        return checkShot(event);
    case EventType::Explosion:
        return !slotValid ? DecodeError::BadIndex
               : event.value > static_cast<std::uint8_t>(ExplosionCause::SelfDestruct) ? DecodeError::BadEnum
                                                                                         : DecodeError::None;
    case EventType::KindChange:
        // None has a wire code of its own, so it is refused separately from codes that name no
        // kind.
        return !slotValid                                                          ? DecodeError::BadIndex
               : !kindFromCode(event.value, kind) || kind == scene::Kind::None ? DecodeError::BadEnum
                                                                                   : DecodeError::None;
    case EventType::ItemTaken:
        // Both numbers are indexes, so each reports BadIndex when out of range.
        return slotValid && event.other < fieldItemSpots && event.value < itemPoolSize ? DecodeError::None
                                                                                        : DecodeError::BadIndex;
    case EventType::Respawn:
        return slotValid && event.value < spawnPointCount ? DecodeError::None : DecodeError::BadIndex;
    case EventType::Sound:
        // A sound may carry noSlot, so slotValid is too strict here.
        return !validSlot(event.slot, true)       ? DecodeError::BadIndex
               : event.value >= soundFiles.size() ? DecodeError::BadEnum
                                                  : DecodeError::None;
    case EventType::MatchWon:
        return slotValid ? DecodeError::None : DecodeError::BadIndex;
    case EventType::MatchRestart:
        break;
    }
    return DecodeError::None;
}

void encodeEvent(ByteWriter& out, const GameEvent& event) {
    out.u8(static_cast<std::uint8_t>(event.type));
    out.u8(event.ticksAgo);
    const EventLayout layout = layoutOf(event.type);
    if (layout.slot) {
        out.u8(event.slot);
    }
    if (layout.other) {
        out.u8(event.other);
    }
    if (layout.value) {
        out.u8(event.value);
    }
    if (layout.point) {
        for (int axis = 0; axis < 3; ++axis) {
            out.i16(toStep16(event.point[axis], metresPerStep));
        }
    }
}

DecodeError decodeEvent(ByteReader& in, std::uint32_t batchTick, GameEvent& event) {
    const std::uint8_t type = in.u8();
    event.ticksAgo = in.u8();
    // Tested before the type, so that the 0 from a missing byte is reported as Truncated and not
    // judged as a type.
    if (in.failed()) {
        return DecodeError::Truncated;
    }
    if (type < firstEventType || type > lastEventType) {
        return DecodeError::UnknownType;
    }
    // Keeps batchTick minus the age from going below zero: in a batch of tick 5, an age of 6 is
    // refused.
    if (event.ticksAgo > batchTick) {
        return DecodeError::BadValue;
    }
    event.type = static_cast<EventType>(type);
    const EventLayout layout = layoutOf(event.type);
    // Fields the type does not carry get fixed values, so nothing stays behind from an event
    // object used before.
    event.slot = layout.slot ? in.u8() : noSlot;
    event.other = layout.other ? in.u8() : noSlot;
    event.value = layout.value ? in.u8() : 0;
    event.point = glm::vec3(0.0f);
    for (int axis = 0; layout.point && axis < 3; ++axis) {
        event.point[axis] = fromStep16(in.i16(), metresPerStep);
    }
    // One test covers all the reads above; without it, the zeros of a failed read could pass
    // checkEvent as real values.
    return in.failed() ? DecodeError::Truncated : checkEvent(event);
}

}  // namespace

void encodeEvents(ByteWriter& out, const EventBatch& batch) {
    // Events beyond the limit are dropped, not carried into another batch.
    const std::uint8_t count = std::min<std::uint8_t>(batch.count, maxEventsPerBatch);
    out.u32(batch.tick);
    out.u8(count);
    for (std::uint8_t i = 0; i < count; ++i) {
        encodeEvent(out, batch.events[i]);
    }
}

DecodeError decodeEvents(ByteReader& in, EventBatch& batch) {
    batch.tick = in.u32();
    batch.count = in.u8();
    if (in.failed()) {
        return DecodeError::Truncated;
    }
    // The count bounds the index into batch.events, so it is checked before the loop. Zero is
    // refused too, though encodeEvents would write it, so a sender needs at least one event in a
    // batch.
    if (batch.count < 1 || batch.count > maxEventsPerBatch) {
        return DecodeError::BadCount;
    }
    for (std::uint8_t i = 0; i < batch.count; ++i) {
        if (const DecodeError error = decodeEvent(in, batch.tick, batch.events[i]); error != DecodeError::None) {
            return error;
        }
    }
    return DecodeError::None;
}

}  // namespace velkor::net
