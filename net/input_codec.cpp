/*
 * Writes and reads the body of an input message: a short header, then the controls frame by frame,
 * newest first, and player by player within a frame. Encoder and decoder must keep the same field
 * order, since nothing in the bytes names a field. Angles and drive values travel as whole steps,
 * so they arrive rounded.
 */
#include "net/codec_parts.h"
#include "net/quantization.h"

#include <algorithm>

namespace velkor::net {

namespace {

constexpr std::uint8_t fireBit = 1;
constexpr std::uint8_t selfDestructBit = 2;

void encodePlayerInput(ByteWriter& out, const PlayerInput& input) {
    out.i8(unitToSteps(input.throttle));
    out.i8(unitToSteps(input.steer));
    out.i16(angleToSteps(input.turretAngle));
    out.i16(angleToSteps(input.barrelPitch));
    out.u8(static_cast<std::uint8_t>((input.fire ? fireBit : 0) | (input.selfDestruct ? selfDestructBit : 0)));
}

DecodeError decodePlayerInput(ByteReader& in, PlayerInput& input) {
    const std::int8_t throttle = in.i8();
    const std::int8_t steer = in.i8();
    input.turretAngle = angleFromSteps(in.i16());
    input.barrelPitch = angleFromSteps(in.i16());
    const std::uint8_t buttons = in.u8();
    // One check after all the reads is enough, because the reader remembers a failure; nothing
    // read is judged before it.
    if (in.failed()) {
        return DecodeError::Truncated;
    }
    // Drive steps run from -127 to 127, so that both directions reach equally far. For buttons, 3
    // means both bits and passes, while 4 sets an unknown bit and fails.
    if (throttle == -128 || steer == -128 || (buttons & ~(fireBit | selfDestructBit)) != 0) {
        return DecodeError::BadValue;
    }
    input.throttle = unitFromSteps(throttle);
    input.steer = unitFromSteps(steer);
    // Not on the wire: the angles are always sent, so a received input always aims.
    input.aim = true;
    input.fire = (buttons & fireBit) != 0;
    input.selfDestruct = (buttons & selfDestructBit) != 0;
    return DecodeError::None;
}

}  // namespace

void encodeInput(ByteWriter& out, const InputMessage& message) {
    // The clamped counts are both written and looped over, so the header matches the records that
    // follow and the loops stay inside the arrays.
    const std::uint8_t players = std::min<std::uint8_t>(message.playerCount, maxLocalPlayers);
    const std::uint8_t frames = std::min<std::uint8_t>(message.frameCount, maxInputTicks);
    out.u32(message.tick);
    out.u8(message.viewDelay);
    out.u8(players);
    out.u8(frames);
    for (std::uint8_t frame = 0; frame < frames; ++frame) {
        for (std::uint8_t player = 0; player < players; ++player) {
            encodePlayerInput(out, message.frames[frame].players[player]);
        }
    }
}

DecodeError decodeInput(ByteReader& in, InputMessage& message) {
    message.tick = in.u32();
    message.viewDelay = in.u8();
    message.playerCount = in.u8();
    message.frameCount = in.u8();
    if (in.failed()) {
        return DecodeError::Truncated;
    }
    if (message.playerCount < 1 || message.playerCount > maxLocalPlayers || message.frameCount < 1 ||
        message.frameCount > maxInputTicks) {
        return DecodeError::BadCount;
    }
    // Frame i is tick - i: no frame may lie before tick 0.
    if (message.frameCount - 1u > message.tick) {
        // Four frames at tick 2 would reach back to tick -1: 3 > 2, so they are refused.
        // HostSession::apply relies on this when it subtracts the frame from the unsigned tick.
        return DecodeError::BadValue;
    }
    for (std::uint8_t frame = 0; frame < message.frameCount; ++frame) {
        for (std::uint8_t player = 0; player < message.playerCount; ++player) {
            const DecodeError error = decodePlayerInput(in, message.frames[frame].players[player]);
            if (error != DecodeError::None) {
                return error;
            }
        }
    }
    return DecodeError::None;
}

}  // namespace velkor::net
