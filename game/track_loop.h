#pragma once
// Where a track link sits on its loop: a straight upper run, a bend at the front, a straight
// lower run and a bend at the back, all in the frame of the link's base matrix
// (x along the hull, y up).

#include <glm/glm.hpp>

#include <optional>

namespace velkor::scene {

// Moves a phase by `speed * dt` around the loop, wrapping once into the other end.
float advanceTrackPhase(float phase, float speed, float dt);

// The link's placement (translation, then rotation about +z) at a phase in [0, 1);
// nothing at a phase of exactly 1, where the link keeps its last placement.
std::optional<glm::mat4> trackLoopPlacement(float phase);

}  // namespace velkor::scene
