#include "game/bot_steering.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace velkor::scene {
namespace {

// Headings tried, as turns away from the wanted one (degrees), nearest first.
constexpr std::array<float, 11> headingOffsets = {0, 25, -25, 50, -50, 75, -75, 105, -105, 140, -140};
// Turn angle (radians) that asks for full steering.
constexpr float fullSteerAngle = 0.5f;
// Seconds of motion the limit check looks ahead.
constexpr float limitLookAhead = 2.0f;
// Within this distance of its destination a bot slows down.
constexpr float arrivalDistance = 12.0f;

glm::vec2 flat(glm::vec3 v) {
    return {v.x, v.z};
}

bool insideHalfSize(glm::vec3 p, float halfSize) {
    return std::abs(p.x) < halfSize && std::abs(p.z) < halfSize;
}

glm::vec3 towardsCentre(glm::vec3 position) {
    return glm::vec3(-position.x, 0.0f, -position.z);
}

}  // namespace

float turnAngle(glm::vec3 forward, glm::vec3 direction) {
    const glm::vec2 f = flat(forward);
    const glm::vec2 d = flat(direction);
    // Facing +x, the tank's left is -z: a turn to the left has a positive cross product's y.
    const float cross = f.y * d.x - f.x * d.y;
    return std::atan2(cross, glm::dot(f, d));
}

glm::vec3 turnedBy(glm::vec3 direction, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {direction.x * c + direction.z * s, direction.y, -direction.x * s + direction.z * c};
}

bool headingClear(glm::vec3 position, glm::vec3 direction, const BotTerrain* terrain) {
    const glm::vec2 d = flat(direction);
    if (glm::length(d) < 1e-6f) {
        return true;
    }
    const glm::vec2 unit = glm::normalize(d);
    const glm::vec3 ahead = position + botLookAhead * glm::vec3(unit.x, 0.0f, unit.y);
    // A tank already outside the free area may still head back in.
    const bool limitOk = insideHalfSize(ahead, botDriveHalfSize) ||
                         glm::length(flat(ahead)) < glm::length(flat(position));
    return limitOk && steepestSlope(terrain, position, ahead) <= botSteepestSlope;
}

DriveCommand driveTowards(const BotSelf& self, glm::vec3 destination, const BotTerrain* terrain) {
    const float reach = botDriveHalfSize - botLookAhead;
    destination.x = std::clamp(destination.x, -reach, reach);
    destination.z = std::clamp(destination.z, -reach, reach);
    const glm::vec3 wanted = destination - self.position;
    glm::vec3 heading = towardsCentre(self.position);
    for (const float offset : headingOffsets) {
        const glm::vec3 candidate = turnedBy(wanted, glm::radians(offset));
        if (headingClear(self.position, candidate, terrain)) {
            heading = candidate;
            break;
        }
    }
    const float angle = turnAngle(self.forward, heading);
    DriveCommand drive;
    drive.steer = std::clamp(angle / fullSteerAngle, -1.0f, 1.0f);
    drive.throttle = 1.0f - 0.6f * std::abs(angle) / glm::pi<float>();
    if (glm::length(flat(wanted)) < arrivalDistance) {
        drive.throttle *= 0.5f;
    }
    return drive;
}

DriveCommand keepInsideArena(const BotSelf& self, DriveCommand drive, float halfSize) {
    const glm::vec3 coming = self.position + limitLookAhead * self.velocity;
    const glm::vec3 inward = towardsCentre(self.position);
    const bool returning = glm::dot(flat(self.velocity), flat(inward)) > 0.0f;
    if (insideHalfSize(coming, halfSize) || returning) {
        return drive;
    }
    const bool facingOut = glm::dot(flat(self.forward), flat(inward)) < 0.0f;
    const float steer = std::clamp(turnAngle(facingOut ? -self.forward : self.forward, inward) / fullSteerAngle, -1.0f, 1.0f);
    // Backing up turns the hull the other way round for the same steering.
    return {facingOut ? -1.0f : 1.0f, facingOut ? -steer : steer};
}

StuckWatch watchProgress(StuckWatch watch, glm::vec3 position, bool wantsToMove, float dt) {
    if (watch.escapeLeft > 0.0f) {
        watch.escapeLeft -= dt;
        watch.anchor = position;
        return watch;
    }
    if (glm::length(flat(position - watch.anchor)) > botProgressDistance || !wantsToMove) {
        watch.anchor = position;
        watch.sinceProgress = 0.0f;
        return watch;
    }
    watch.sinceProgress += dt;
    if (watch.sinceProgress >= botStuckSeconds) {
        watch.sinceProgress = 0.0f;
        watch.escapeLeft = botEscapeSeconds;
        // The next escape turns the other way, in case this one leads nowhere.
        watch.escapeSteer = -watch.escapeSteer;
    }
    return watch;
}

DriveCommand escapeDrive(const StuckWatch& watch, const BotSelf& self) {
    const glm::vec3 behind = self.position - botEscapeLookBehind * glm::vec3(self.forward.x, 0.0f, self.forward.z);
    if (!insideHalfSize(behind, botEscapeHalfSize)) {
        return {1.0f, watch.escapeSteer};
    }
    return {-1.0f, watch.escapeSteer};
}

}  // namespace velkor::scene
