/*
 * Scales a control record to a tank's own limits and strips its one-shot commands.
 */
#include "game/player_input.h"

namespace velkor::scene {

DriveRequests driveRequests(const PlayerInput& input, const DriveLimits& limits) {
    // The throttle brings the sign: -0.5 with a reverse limit of 40 gives -20.
    const float force = input.throttle >= 0.0f ? limits.maxForwardForce : limits.maxReverseForce;
    return {input.throttle * force, input.steer * limits.steeringFactor, input.fire};
}

PlayerInput withoutDiscreteCommands(PlayerInput input) {
    input.aim = false;
    input.fire = false;
    input.selfDestruct = false;
    input.explode = false;
    input.toggleHeadlights = false;
    input.kind = Kind::None;
    return input;
}

}  // namespace velkor::scene
