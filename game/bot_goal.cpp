/*
 * Picks a goal by comparing ground distances to the nearest prey, the nearest threat and the
 * nearest useful item. It keeps no state, so the same snapshot and roam point give the same goal.
 * A missing rival has index -1 and counts as infinitely far, which lets the comparisons work
 * without extra tests. A useful item is weighed first, then nearer prey, flight, farther prey and
 * finally roaming.
 */
#include "game/bot_goal.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

namespace velkor::scene {
namespace {

constexpr float fleeStride = 45.0f;

float distanceBetween(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

bool insideSafeArea(glm::vec3 p) {
    return std::abs(p.x) < botSafeHalfSize && std::abs(p.z) < botSafeHalfSize;
}

// Whether taking an item of this kind helps against the nearest rival.
bool itemHelps(Kind item, Kind own, Kind nearestRivalKind) {
    // A duck wants no item, while a duck item helps each other kind whatever the rival is.
    if (own == Kind::Duck) {
        return false;
    }
    if (item == Kind::Duck) {
        return true;
    }
    return item != own && beats(item, nearestRivalKind);
}

// The nearest item that helps against the nearest rival (-1: none).
int usefulItem(const BotSnapshot& snapshot, int nearest) {
    const Kind rivalKind = nearest >= 0 ? snapshot.rivals[static_cast<std::size_t>(nearest)].kind : Kind::None;
    int best = -1;
    // Starting from the reach makes it the limit too: an item at exactly this distance or beyond
    // is not chosen.
    float bestDistance = botItemReach;
    for (int i = 0; i < static_cast<int>(snapshot.items.size()); ++i) {
        const BotItem& item = snapshot.items[static_cast<std::size_t>(i)];
        const float distance = distanceBetween(item.position, snapshot.self.position);
        if (itemHelps(item.kind, snapshot.self.kind, rivalKind) && insideSafeArea(item.position) &&
            distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

float distanceTo(const BotSnapshot& snapshot, int rival) {
    return rival < 0 ? INFINITY : distanceBetween(snapshot.rivals[static_cast<std::size_t>(rival)].position,
                                                   snapshot.self.position);
}

}  // namespace

// Tries eight points on a circle around the bot and keeps the safe one farthest from the threat:
// from the origin, with the threat at x = 10, that is x = -45 if it lies inside the safe area.
glm::vec3 fleePoint(glm::vec3 position, glm::vec3 threat) {
    // The arena's centre is the answer when none of the eight points is safe.
    glm::vec3 best = glm::vec3(0.0f, position.y, 0.0f);
    float bestDistance = -1.0f;
    for (int i = 0; i < 8; ++i) {
        const float angle = static_cast<float>(i) * glm::quarter_pi<float>();
        const glm::vec3 point = position + fleeStride * glm::vec3(std::cos(angle), 0.0f, std::sin(angle));
        const float distance = distanceBetween(point, threat);
        if (insideSafeArea(point) && distance > bestDistance) {
            best = point;
            bestDistance = distance;
        }
    }
    return best;
}

BotGoal chooseGoal(const BotSnapshot& snapshot, glm::vec3 roamPoint) {
    const Kind own = snapshot.self.kind;
    const int nearest = nearestRival(snapshot, [](const BotRival&) { return true; });
    const int prey = nearestRival(snapshot, [own](const BotRival& r) { return beats(own, r.kind); });
    // A rival that beats the bot but can also be beaten by it counts as prey, not as a threat.
    const int threat = nearestRival(snapshot, [own](const BotRival& r) { return beats(r.kind, own) && !beats(own, r.kind); });
    // When the nearest rival is already prey, or there is none, -1 makes usefulItem judge items
    // against Kind::None.
    const int item = usefulItem(snapshot, prey == nearest ? -1 : nearest);

    const float preyDistance = distanceTo(snapshot, prey);
    const float threatDistance = distanceTo(snapshot, threat);
    const bool endangered = threatDistance < botDangerRadius;
    const auto rivalAt = [&](int i) { return snapshot.rivals[static_cast<std::size_t>(i)].position; };

    // In danger, an item must be nearer than the threat: with the threat at 30, one at 20
    // qualifies and one at 35 does not.
    if (item >= 0 && (!endangered || distanceBetween(snapshot.items[static_cast<std::size_t>(item)].position,
                                                     snapshot.self.position) < threatDistance)) {
        // Prey nearer than the threat outranks an item, unless the item is a duck.
        if (prey < 0 || snapshot.items[static_cast<std::size_t>(item)].kind == Kind::Duck ||
            preyDistance > threatDistance) {
            return {BotGoalKind::TakeItem, snapshot.items[static_cast<std::size_t>(item)].position, -1};
        }
    }
    if (prey >= 0 && preyDistance < threatDistance) {
        return {BotGoalKind::Hunt, rivalAt(prey), prey};
    }
    // Endangered implies a threat exists, since an infinite distance is never below the radius, so
    // the index is valid here.
    if (endangered) {
        return {BotGoalKind::Flee, fleePoint(snapshot.self.position, rivalAt(threat)), threat};
    }
    // Reached when the threat is at least as near as the prey but outside the danger radius.
    if (prey >= 0) {
        return {BotGoalKind::Hunt, rivalAt(prey), prey};
    }
    return {BotGoalKind::Roam, roamPoint, -1};
}

}  // namespace velkor::scene
