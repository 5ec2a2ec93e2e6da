#pragma once
// One tank's controls for one simulation tick, as plain data. The keyboard and mouse, a
// gamepad, a bot's brain, a remote-controlled tank's script and a machine across the network
// all fill this record; the tank reads it in its own update and nothing else reaches into the
// tank. The drive, the aim, fire and self-destruct go over the wire (net/messages.h); the test
// keys' kind, the explode key and the headlights stay on the machine that pressed them.

#include "game/kind.h"

namespace velkor::scene {

struct PlayerInput {
    float throttle = 0.0f;  // -1 full reverse .. 1 full forward
    float steer = 0.0f;     // -1 full right .. 1 full left
    // The turret's and barrel's new targets, taken only when `aim` is set (a local player's
    // tank aims along its owner's view itself).
    float turretAngle = 0.0f;
    float barrelPitch = 0.0f;
    // Discrete commands: each is done once, by the update that reads it, which clears it.
    bool aim = false;
    bool fire = false;
    bool selfDestruct = false;
    bool explode = false;
    bool toggleHeadlights = false;
    Kind kind = Kind::None;  // the test keys' kind (None: keep the kind)
};

// How far a tank's engine and steering go at full throttle and full steer.
struct DriveLimits {
    float maxForwardForce;
    float maxReverseForce;
    float steeringFactor;
};

// What the controls ask of a tank's engine and steering, in its own force and angle.
struct DriveRequests {
    float engineForce = 0.0f;
    float steering = 0.0f;
    bool fireRequested = false;
};

// The tank's reading of a record: forward throttle scales the forward force, reverse throttle
// the reverse force, steer the steering factor.
DriveRequests driveRequests(const PlayerInput& input, const DriveLimits& limits);

// The record with its discrete commands taken out (they are done once); the drive stays
// until its controller changes it.
PlayerInput withoutDiscreteCommands(PlayerInput input);

}  // namespace velkor::scene
