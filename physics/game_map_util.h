#pragma once
// The arena's bookkeeping: spawn transforms, the tanks that compete for them, and the pool of
// items that are currently off the field.

#include <glm/glm.hpp>

#include <cstddef>
#include <optional>
#include <random>
#include <vector>

namespace velkor::scene {
class Item;
class SceneObject;
}

namespace Util {

class GameMapUtil {
public:
    GameMapUtil();
    virtual ~GameMapUtil() = default;

    // A tank is known by its scene node: its position is all the arena needs.
    void addTank(velkor::scene::SceneObject* tank);
    void addSpawnPoint(glm::mat4 transform);
    void addIdleItem(velkor::scene::Item* item);
    // Removes and returns an item chosen uniformly at random.
    velkor::scene::Item* takeRandomIdleItem();
    // Removes and returns the item at `position`; later items move one place forward.
    velkor::scene::Item* takeIdleItemAt(std::size_t position);
    // The spawn transform whose nearest tank is farthest away; `out` unchanged without spawns.
    glm::mat4& farthestSpawnPoint(glm::mat4& out) const;

    std::vector<velkor::scene::Item*> idleItems;
    std::vector<glm::mat4> spawnPoints;
    std::vector<velkor::scene::SceneObject*> tanks;

private:
    std::mt19937 rng_;
};

// The position in `spawnPoints` of the spawn transform whose nearest tank is farthest away
// (distance in three dimensions; ties keep the earlier one; without tanks the first one).
// No value without spawn points.
std::optional<std::size_t> farthestSpawnIndex(const std::vector<glm::mat4>& spawnPoints,
                                              const std::vector<glm::vec3>& tankPositions);

// The arena of the running game (created by the scene set-up).
extern GameMapUtil* gameMapUtil;

}  // namespace Util
