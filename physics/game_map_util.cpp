/*
 * Chooses spawn points by distance from the tanks and hands out items from the idle pool. The
 * lists hold raw pointers that are never deleted here, so tanks must outlive their use in
 * farthestSpawnPoint.
 */
#include "physics/game_map_util.h"

#include "core/world_seed.h"
#include "scene/scene_object.h"

#include <algorithm>
#include <stdexcept>

namespace Util {

GameMapUtil* gameMapUtil = nullptr;

namespace {

// A tank farther away than this counts as no nearer.
constexpr float noTankDistance = 100000.0f;

}  // namespace

std::optional<std::size_t> farthestSpawnIndex(const std::vector<glm::mat4>& spawnPoints,
                                              const std::vector<glm::vec3>& tankPositions) {
    std::optional<std::size_t> best;
    // Below any real distance, so a spawn with a tank exactly on it can still be chosen.
    float bestDistance = -1.0f;
    for (std::size_t i = 0; i < spawnPoints.size(); ++i) {
        // Column 3 of the matrix is its translation.
        const glm::vec3 spawnPosition(spawnPoints[i][3]);
        float nearest = noTankDistance;
        for (const glm::vec3& tankPosition : tankPositions) {
            nearest = std::min(nearest, glm::distance(spawnPosition, tankPosition));
        }
        // With spawns at x = 0 and 10 and tanks at 2 and 7, the nearest distances are 2 and 3, so
        // the second spawn wins.
        if (nearest > bestDistance) {
            best = i;
            bestDistance = nearest;
        }
    }
    return best;
}

// Seeded once with the calendar time, so two picks in the same second differ.
GameMapUtil::GameMapUtil() : rng_(velkor::worldSeed()) {}

void GameMapUtil::addTank(velkor::scene::SceneObject* tank) { tanks.push_back(tank); }

void GameMapUtil::addSpawnPoint(glm::mat4 transform) { spawnPoints.push_back(transform); }

void GameMapUtil::addIdleItem(velkor::scene::Item* item) { idleItems.push_back(item); }

velkor::scene::Item* GameMapUtil::takeRandomIdleItem() {
    if (idleItems.empty()) {
        throw std::out_of_range("takeRandomIdleItem: the idle-item pool is empty");
    }
    // Both bounds are inclusive; on an empty pool the upper one would wrap, hence the check above.
    std::uniform_int_distribution<std::size_t> pick(0, idleItems.size() - 1);
    return takeIdleItemAt(pick(rng_));
}

velkor::scene::Item* GameMapUtil::takeIdleItemAt(std::size_t position) {
    // at() throws on a bad position before anything is erased.
    velkor::scene::Item* item = idleItems.at(position);
    idleItems.erase(idleItems.begin() + static_cast<std::ptrdiff_t>(position));
    return item;
}

glm::mat4& GameMapUtil::farthestSpawnPoint(glm::mat4& out) const {
    std::vector<glm::vec3> tankPositions;
    tankPositions.reserve(tanks.size());
    for (const velkor::scene::SceneObject* tank : tanks) {
        // Read afresh on each call, so the world matrices must be current.
        tankPositions.emplace_back(tank->worldMatrix[3]);
    }
    if (const auto best = farthestSpawnIndex(spawnPoints, tankPositions)) {
        out = spawnPoints[*best];
    }
    return out;
}

}  // namespace Util
