#pragma once
#include <glm/glm.hpp>

namespace velkor::scene {

// A tank's kind; the value is also the material index of the tank models.
enum class Kind : int { None = -1, Scissors = 1, Rock = 2, Paper = 3, Duck = 4 };

// Whether a shot of the shooter's kind destroys a target of the target's kind.
bool beats(Kind shooter, Kind target);

// The colour of a kind's muzzle flash and impact sparks.
glm::vec3 kindColor(Kind kind);

}  // namespace velkor::scene
