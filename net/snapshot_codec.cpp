/*
 * Writes and reads a snapshot as a fixed header followed by the tank records and then the item
 * records. Encoder and decoder must list the fields in the same order and widths, because nothing
 * in the bytes names a field. Decoding reads a whole record first, then checks for truncation,
 * then checks the values, and stops at the first error. After an error the output is partly filled
 * and must not be used.
 */
#include "net/codec_parts.h"
#include "net/quantization.h"

#include <algorithm>

namespace velkor::net {

namespace {

constexpr std::uint8_t runningBit = 1;
constexpr std::uint8_t deadBit = 0x40;
constexpr std::uint8_t takenBit = 0x80;

void writeVector(ByteWriter& out, const glm::vec3& value, float step) {
    for (int axis = 0; axis < 3; ++axis) {
        out.i16(toStep16(value[axis], step));
    }
}

glm::vec3 readVector(ByteReader& in, float step) {
    glm::vec3 value;
    for (int axis = 0; axis < 3; ++axis) {
        value[axis] = fromStep16(in.i16(), step);
    }
    return value;
}

// Kind in bits 0-2, the kind after a duck in bits 3-5, dead in bit 6.
std::uint8_t tankFlags(const TankState& tank) {
    // Each kind code must fit three bits. Codes 2 and 3 on a dead tank would give 2 + 24 + 64 =
    // 90. Bit 7 stays clear, and readTankFlags refuses a byte that has it set.
    return static_cast<std::uint8_t>(kindCode(tank.kind) | (kindCode(tank.kindAfterDuck) << 3) |
                                     (tank.dead ? deadBit : 0));
}

DecodeError readTankFlags(std::uint8_t flags, TankState& tank) {
    if ((flags & 0x80) != 0) {
        return DecodeError::BadValue;
    }
    if (!kindFromCode(flags & 7, tank.kind) || !kindFromCode((flags >> 3) & 7, tank.kindAfterDuck)) {
        return DecodeError::BadEnum;
    }
    tank.dead = (flags & deadBit) != 0;
    return DecodeError::None;
}

// Any change of order, width or step here needs the same change in decodeTank.
void encodeTank(ByteWriter& out, const TankState& tank) {
    out.u8(tank.slot);
    out.u8(tankFlags(tank));
    writeVector(out, tank.position, metresPerStep);
    for (std::int16_t component : quatToSteps(tank.orientation)) {
        out.i16(component);
    }
    writeVector(out, tank.velocity, speedPerStep);
    writeVector(out, tank.angularVelocity, turnSpeedPerStep);
    out.i16(angleToSteps(tank.turretAngle));
    out.i16(angleToSteps(tank.barrelPitch));
    out.i8(unitToSteps(tank.throttle));
    out.i8(unitToSteps(tank.steer));
    // The three times saturate instead of wrapping: 7 s since the shot is 350 steps, stored as 255
    // and read back as 5.1 s.
    out.u8(toStepU8(tank.timeSinceShot, reloadSecondsPerStep));
    out.u8(toStepU8(tank.duckTime, duckSecondsPerStep));
    out.u8(toStepU8(tank.respawnTime, respawnSecondsPerStep));
    out.i8(tank.score);
    out.u8(tank.killStreak);
}

DecodeError decodeTank(ByteReader& in, TankState& tank) {
    tank.slot = in.u8();
    const std::uint8_t flags = in.u8();
    tank.position = readVector(in, metresPerStep);
    std::array<std::int16_t, 4> rotation{};
    for (std::int16_t& component : rotation) {
        component = in.i16();
    }
    tank.velocity = readVector(in, speedPerStep);
    tank.angularVelocity = readVector(in, turnSpeedPerStep);
    tank.turretAngle = angleFromSteps(in.i16());
    tank.barrelPitch = angleFromSteps(in.i16());
    // Kept raw until the checks below, because -128 can only be recognised before the conversion
    // to float.
    const std::int8_t throttle = in.i8();
    const std::int8_t steer = in.i8();
    tank.timeSinceShot = fromStepU8(in.u8(), reloadSecondsPerStep);
    tank.duckTime = fromStepU8(in.u8(), duckSecondsPerStep);
    tank.respawnTime = fromStepU8(in.u8(), respawnSecondsPerStep);
    tank.score = in.i8();
    tank.killStreak = in.u8();
    // One check covers all the reads above, so it must come before any value is judged; otherwise
    // a short message could be reported as a bad value.
    if (in.failed()) {
        return DecodeError::Truncated;
    }
    if (!validSlot(tank.slot)) {
        return DecodeError::BadIndex;
    }
    if (const DecodeError error = readTankFlags(flags, tank); error != DecodeError::None) {
        return error;
    }
    // unitToSteps never produces -128, which would decode to slightly below -1. quatFromSteps
    // fills the orientation only when it succeeds.
    if (throttle == -128 || steer == -128 || !quatFromSteps(rotation, tank.orientation)) {
        return DecodeError::BadValue;
    }
    tank.throttle = unitFromSteps(throttle);
    tank.steer = unitFromSteps(steer);
    return DecodeError::None;
}

void encodeItem(ByteWriter& out, const ItemState& item) {
    out.u8(item.spot);
    // The pool index shares its byte with the taken flag, so it must stay below 128: index 5,
    // taken, is stored as 0x85.
    out.u8(static_cast<std::uint8_t>(item.poolIndex | (item.taken ? takenBit : 0)));
}

DecodeError decodeItem(ByteReader& in, ItemState& item) {
    item.spot = in.u8();
    const std::uint8_t poolByte = in.u8();
    if (in.failed()) {
        return DecodeError::Truncated;
    }
    item.poolIndex = poolByte & static_cast<std::uint8_t>(~takenBit);
    item.taken = (poolByte & takenBit) != 0;
    return item.spot < fieldItemSpots && item.poolIndex < itemPoolSize ? DecodeError::None : DecodeError::BadIndex;
}

DecodeError decodeHeader(ByteReader& in, Snapshot& snapshot) {
    snapshot.tick = in.u32();
    snapshot.lastInputTick = in.u32();
    const std::uint8_t flags = in.u8();
    snapshot.winner = in.u8();
    snapshot.tankCount = in.u8();
    snapshot.itemCount = in.u8();
    if (in.failed()) {
        return DecodeError::Truncated;
    }
    // Any bit other than the running one is refused, so a new flag must be added here as well as
    // in encodeSnapshot.
    if ((flags & ~runningBit) != 0) {
        return DecodeError::BadValue;
    }
    snapshot.matchRunning = (flags & runningBit) != 0;
    if (!validSlot(snapshot.winner, true)) {
        return DecodeError::BadIndex;
    }
    // Both counts are bounded here, before decodeSnapshot uses them to index the tank and item
    // arrays.
    return snapshot.tankCount <= maxTanks && snapshot.itemCount <= fieldItemSpots ? DecodeError::None
                                                                                   : DecodeError::BadCount;
}

}  // namespace

void encodeSnapshot(ByteWriter& out, const Snapshot& snapshot) {
    // The clamped counts are used both for the count bytes and for the loops, so the header always
    // matches the number of records that follow.
    const std::uint8_t tanks = std::min<std::uint8_t>(snapshot.tankCount, maxTanks);
    const std::uint8_t items = std::min<std::uint8_t>(snapshot.itemCount, fieldItemSpots);
    out.u32(snapshot.tick);
    out.u32(snapshot.lastInputTick);
    out.u8(snapshot.matchRunning ? runningBit : 0);
    out.u8(snapshot.winner);
    out.u8(tanks);
    out.u8(items);
    for (std::uint8_t i = 0; i < tanks; ++i) {
        encodeTank(out, snapshot.tanks[i]);
    }
    for (std::uint8_t i = 0; i < items; ++i) {
        encodeItem(out, snapshot.items[i]);
    }
}

DecodeError decodeSnapshot(ByteReader& in, Snapshot& snapshot) {
    if (const DecodeError error = decodeHeader(in, snapshot); error != DecodeError::None) {
        return error;
    }
    // Slots and spots each name one thing: a second mention is a forgery.
    unsigned slotsSeen = 0;
    for (std::uint8_t i = 0; i < snapshot.tankCount; ++i) {
        TankState& tank = snapshot.tanks[i];
        if (const DecodeError error = decodeTank(in, tank); error != DecodeError::None) {
            return error;
        }
        // The shift relies on decodeTank having already refused an invalid slot. Slot 3 is tracked
        // as bit value 8.
        if ((slotsSeen & (1u << tank.slot)) != 0) {
            return DecodeError::BadIndex;
        }
        slotsSeen |= 1u << tank.slot;
    }
    unsigned spotsSeen = 0;
    unsigned poolSeen = 0;
    for (std::uint8_t i = 0; i < snapshot.itemCount; ++i) {
        ItemState& item = snapshot.items[i];
        if (const DecodeError error = decodeItem(in, item); error != DecodeError::None) {
            return error;
        }
        // Spots and pool indices need separate masks: one item cannot lie on two spots, nor one
        // spot hold two items. decodeItem has already bounded both numbers.
        if ((spotsSeen & (1u << item.spot)) != 0 || (poolSeen & (1u << item.poolIndex)) != 0) {
            return DecodeError::BadIndex;
        }
        spotsSeen |= 1u << item.spot;
        poolSeen |= 1u << item.poolIndex;
    }
    return DecodeError::None;
}

}  // namespace velkor::net
