/*
 * Works out targets, aim points and permission to fire from the values passed in; the random
 * generator is the one thing it changes. Rivals are named by their index in the snapshot's list,
 * so an index kept across snapshots relies on the list keeping its order.
 */
#include "game/bot_aim.h"

#include "game/bot_goal.h"

#include <cmath>

namespace velkor::scene {

glm::vec3 leadPoint(glm::vec3 targetPosition, glm::vec3 targetVelocity, float leadSeconds) {
    return targetPosition + targetVelocity * leadSeconds + glm::vec3(0.0f, botAimHeight, 0.0f);
}

// A positive yaw error turns +x towards -z. The pitch error adds height in proportion to the
// horizontal reach: 0.1 radians at 50 units raises the point by about 5.
glm::vec3 aimWithError(glm::vec3 shooter, glm::vec3 point, float yawError, float pitchError) {
    const glm::vec3 way = point - shooter;
    const float c = std::cos(yawError);
    const float s = std::sin(yawError);
    const glm::vec3 turned(way.x * c + way.z * s, way.y, -way.x * s + way.z * c);
    const float reach = glm::length(glm::vec2(way.x, way.z));
    return shooter + turned + glm::vec3(0.0f, reach * std::tan(pitchError), 0.0f);
}

int aimTarget(const BotSnapshot& snapshot, int hunted) {
    const auto inRange = [&](const BotRival& r) {
        return glm::distance(r.position, snapshot.self.position) < botAimRange;
    };
    // A living hunted rival is kept at any distance; the range limits just the fallbacks below.
    if (hunted >= 0 && hunted < static_cast<int>(snapshot.rivals.size()) &&
        snapshot.rivals[static_cast<std::size_t>(hunted)].alive) {
        return hunted;
    }
    const Kind own = snapshot.self.kind;
    const int prey = nearestRival(snapshot, [&](const BotRival& r) { return inRange(r) && beats(own, r.kind); });
    // The gun may follow a rival the bot cannot beat; mayFireAt still refuses the shot.
    return prey >= 0 ? prey : nearestRival(snapshot, inRange);
}

bool mayFireAt(const BotSnapshot& snapshot, int rival, float range) {
    if (snapshot.self.reloadLeft > 0.0f || rival < 0 || rival >= static_cast<int>(snapshot.rivals.size())) {
        return false;
    }
    const BotRival& r = snapshot.rivals[static_cast<std::size_t>(rival)];
    return r.alive && glm::distance(r.position, snapshot.self.position) <= range && beats(snapshot.self.kind, r.kind);
}

bool shouldFire(const BotSnapshot& snapshot, float range) {
    return snapshot.barrelHit && mayFireAt(snapshot, *snapshot.barrelHit, range);
}

bool gunOnAimPoint(const BotSnapshot& snapshot, glm::vec3 aimPoint, float tolerance) {
    const glm::vec3 way = aimPoint - snapshot.muzzle;
    const float barrel = glm::length(snapshot.barrelDirection);
    const float reach = glm::length(way);
    // A zero length would make the divisions below yield NaN.
    if (tolerance <= 0.0f || barrel <= 0.0f || reach <= 0.0f) {
        return false;
    }
    // Both vectors have unit length, so the dot product is the cosine of the angle between them,
    // and a larger cosine means a smaller angle: a tolerance of 0.1 needs about 0.995.
    return glm::dot(snapshot.barrelDirection / barrel, way / reach) >= std::cos(tolerance);
}

float drawAimError(std::mt19937& rng, float spread) {
    if (spread <= 0.0f) {
        return 0.0f;
    }
    return std::uniform_real_distribution<float>(-spread, spread)(rng);
}

}  // namespace velkor::scene
