#pragma once
// Puts a new tank into the match: the same steps for players, computer tanks and the demo.

#include "game/kind.h"

#include <glm/glm.hpp>

#include <memory>
#include <random>

namespace velkor {

struct PlayerState;

namespace scene {
class Tank;
}

// Where the next tank starts: the spawn point farthest from the tanks already placed.
glm::mat4 farthestSpawn();

// Gives the tank to `player`, starts its engine, gives it `kind` and a copy of `rng`, and enters
// it in the arena and the scene tree, which owns it from now on; returns it for use. A new tank
// has no kind yet, so its first kind plays no sound.
scene::Tank* enterTank(std::unique_ptr<scene::Tank> tank, PlayerState& player, scene::Kind kind,
                       const std::mt19937& rng);

}  // namespace velkor
