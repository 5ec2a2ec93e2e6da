#include "game/remote_commands.h"

#include <algorithm>
#include <cmath>

namespace velkor::scene {

namespace {

// A key release cancels a request only while it still points in the released direction.
void release(float& request, float direction) {
    if (request * direction > 0.0f) {
        request = 0.0f;
    }
}

}  // namespace

RemoteEffect applyRemoteCommand(float code, float amount, DriveRequests& requests, const DriveLimits& limits) {
    // Codes are exact values: anything between them means nothing.
    if (code != std::floor(code) || code < 0.0f || code > 11.0f) {
        return RemoteEffect::None;
    }
    // Codes 1 to 8 press and release forward, reverse, left and right.
    switch (static_cast<int>(code)) {
    case 0: requests.fireRequested = true; break;
    case 1: requests.engineForce = limits.maxForwardForce * amount; break;
    case 2: release(requests.engineForce, 1.0f); break;
    case 3: requests.engineForce = -(limits.maxReverseForce * amount); break;
    case 4: release(requests.engineForce, -1.0f); break;
    case 5: requests.steering = limits.steeringFactor * amount; break;
    case 6: release(requests.steering, 1.0f); break;
    case 7: requests.steering = -(limits.steeringFactor * amount); break;
    case 8: release(requests.steering, -1.0f); break;
    case 9: return RemoteEffect::ToggleHeadlights;
    case 10: requests.engineForce = 0.0f; requests.steering = 0.0f; break;
    case 11: return RemoteEffect::Explode;
    }
    return RemoteEffect::None;
}

bool remoteCommandDue(const RemoteCommand& command, float clockTime) {
    return clockTime > command[0];
}

float remoteCommandAmount(const RemoteCommand& command) {
    return command.size() > 2 ? command[2] : 1.0f;
}

bool remoteScriptValid(const std::vector<RemoteCommand>& commands) {
    return std::all_of(commands.begin(), commands.end(),
                       [](const RemoteCommand& command) { return command.size() >= 2; });
}

}  // namespace velkor::scene
