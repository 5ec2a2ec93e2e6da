#include "tests/support/novice_player.h"

#include "game/bot_aim.h"
#include "game/bot_goal.h"
#include "game/bot_steering.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace velkor::test {
namespace {

using scene::BotItem;
using scene::BotRival;
using scene::BotSnapshot;

// The camera turns 0.03 radians a frame for a full push of the stick (see readGamepad); the
// player pushes in proportion to how far off the view is, up to its habit.
constexpr float stickPerRadian = 10.0f;

// Where to drive: at the rival when its kind beats it, else to the nearest item whose kind does.
glm::vec3 destinationFor(const BotSnapshot& seen, const BotRival& rival) {
    const scene::Kind own = seen.self.kind;
    if (scene::beats(own, rival.kind)) {
        return rival.position;
    }
    const BotItem* best = nullptr;
    for (const BotItem& item : seen.items) {
        if (scene::beats(item.kind, rival.kind) &&
            (best == nullptr ||
             glm::distance(item.position, seen.self.position) < glm::distance(best->position, seen.self.position))) {
            best = &item;
        }
    }
    return best != nullptr ? best->position : rival.position;
}

float elevation(glm::vec3 direction) {
    return std::atan2(direction.y, glm::length(glm::vec2(direction.x, direction.z)));
}

NoviceState retarget(NoviceState state, int target, const NoviceHabits& habits, float dt) {
    std::minstd_rand rng(state.seed);
    state.sinceDraw += dt;
    if (target != state.target) {
        state.target = target;
        state.heldFor = 0.0f;
    } else {
        state.heldFor += dt;
    }
    if (state.heldFor == 0.0f || state.sinceDraw >= habits.steadySeconds) {
        state.sinceDraw = 0.0f;
        std::uniform_real_distribution<float> error(-habits.aimError, habits.aimError);
        state.yawError = error(rng);
        state.pitchError = 0.5f * error(rng);
    }
    state.seed = static_cast<std::uint32_t>(rng());
    return state;
}

}  // namespace

float yawBetween(glm::vec3 from, glm::vec3 to) {
    const float cross = from.z * to.x - from.x * to.z;
    const float dot = from.x * to.x + from.z * to.z;
    return std::atan2(cross, dot);
}

NoviceStep noviceControl(const NoviceState& state, const NoviceView& view, const NoviceHabits& habits, float dt) {
    NoviceStep step{state, {}};
    const BotSnapshot& seen = view.seen;
    const int target = view.dead ? -1 : scene::nearestRival(seen, [](const BotRival&) { return true; });
    step.state = retarget(state, target, habits, dt);
    if (target < 0) {
        return step;
    }
    const BotRival& rival = seen.rivals[static_cast<std::size_t>(target)];
    const scene::DriveCommand drive = scene::keepInsideArena(
        seen.self, scene::driveTowards(seen.self, destinationFor(seen, rival), nullptr));
    step.pad.axes[0] = -drive.steer;
    step.pad.axes[1] = -drive.throttle;
    if (step.state.heldFor < habits.reactionTime) {
        return step;
    }
    const glm::vec3 wanted =
        rival.position + glm::vec3(0.0f, scene::botAimHeight, 0.0f) - view.cameraPosition;
    const float yawOff = yawBetween(view.viewDirection, wanted) + step.state.yawError;
    const float pitchOff = elevation(wanted) - elevation(view.viewDirection) + step.state.pitchError;
    // A push to the right (positive x) turns the view clockwise seen from above; a push up
    // (negative y) lowers the camera's eye and raises the view.
    step.pad.axes[4] = std::clamp(-stickPerRadian * yawOff, -habits.turnStick, habits.turnStick);
    step.pad.axes[3] = std::clamp(-stickPerRadian * pitchOff, -habits.turnStick, habits.turnStick);
    const bool onTarget = std::abs(yawOff) < habits.fireCone && std::abs(pitchOff) < habits.fireCone;
    step.pad.buttons[5] = onTarget && scene::beats(seen.self.kind, rival.kind) ? GLFW_PRESS : GLFW_RELEASE;
    return step;
}

}  // namespace velkor::test
