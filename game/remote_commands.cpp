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

void applyRemoteCommand(float code, float amount, PlayerInput& input) {
    // Codes are exact values: anything between them means nothing.
    if (code != std::floor(code) || code < 0.0f || code > 11.0f) {
        return;
    }
    // Codes 1 to 8 press and release forward, reverse, left and right.
    switch (static_cast<int>(code)) {
    case 0: input.fire = true; break;
    case 1: input.throttle = amount; break;
    case 2: release(input.throttle, 1.0f); break;
    case 3: input.throttle = -amount; break;
    case 4: release(input.throttle, -1.0f); break;
    case 5: input.steer = amount; break;
    case 6: release(input.steer, 1.0f); break;
    case 7: input.steer = -amount; break;
    case 8: release(input.steer, -1.0f); break;
    case 9: input.toggleHeadlights = !input.toggleHeadlights; break;
    case 10: input.throttle = 0.0f; input.steer = 0.0f; break;
    case 11: input.explode = true; break;
    }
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
