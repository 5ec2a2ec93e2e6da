/*
 * Clamps an orbiting camera's distance and pitch, wraps its yaw and plays a queue of timed camera
 * commands. The queue runner hands each step to the callback without applying those limits. It
 * edits the commands in place, so the deque itself carries the script's progress between frames.
 */
#include "scene/orbit_rules.h"

#include <cmath>
#include <utility>

namespace velkor::scene {

namespace {

constexpr double fullTurn = 6.283185307179586;

// A frame this long is a hitch (loading, a debugger): the script waits for a real frame.
constexpr float longestScriptFrame = 1.0f;

float keepWithin(float value, float low, float high) {
    if (value > high) {
        return high;
    }
    if (value < low) {
        return low;
    }
    return value;
}

}  // namespace

float limitOrbitDistance(float distance) { return keepWithin(distance, minOrbitDistance, maxOrbitDistance); }

float limitOrbitPitch(float pitch) { return keepWithin(pitch, minOrbitPitch, maxOrbitPitch); }

// The yaw 6.4 becomes about 0.117 and -0.1 about 6.183.
float wrapOrbitYaw(float yaw) {
    if (static_cast<double>(yaw) > fullTurn) {
        yaw = static_cast<float>(static_cast<double>(yaw) - fullTurn);
    }
    if (yaw < 0.0f) {
        yaw = static_cast<float>(static_cast<double>(yaw) + fullTurn);
    }
    return yaw;
}

void runDueCameraCommands(std::deque<CameraCommand>& commands, float clockTime, float dt,
                          const ApplyCameraStep& apply) {
    while (!commands.empty()) {
        if (dt >= longestScriptFrame) {
            return;
        }
        CameraCommand& command = commands.front();
        // A command without start, kind, amount and step cannot run; it is dropped.
        if (command.size() < 4) {
            commands.pop_front();
            continue;
        }
        // Only the front command is tested; those behind it wait even when their own start has
        // passed.
        if (!(clockTime > command[0])) {
            return;
        }
        const float step = command[3];
        apply(command[1], step);
        // The last step is applied whole, so amount 0.25 with step 0.1 moves 0.3 in total.
        if (command[2] - std::abs(step) <= 0.0f) {
            commands.pop_front();
            continue;
        }
        // The loop then tests the new start, so a late command catches up within one call: clock
        // 1.0, start 0.5 and dt 0.1 allow four steps.
        command[0] = static_cast<float>(static_cast<double>(command[0]) + 1.5 * static_cast<double>(dt));
        command[2] -= std::abs(step);
        // Lets two overlapping commands take turns; only the next one is compared.
        if (commands.size() >= 2 && commands[1].size() >= 1 && commands[0][0] > commands[1][0]) {
            std::swap(commands[0], commands[1]);
        }
    }
}

}  // namespace velkor::scene
