#pragma once
// Aiming a tank at a point: the turret's heading in the hull's frame and the barrel's pitch in
// the turret's frame. No value when the point gives no direction (straight above or below the
// pivot), so the part keeps its old aim.

#include <glm/glm.hpp>

#include <optional>

namespace velkor::scene {

// The turret target angle that points the barrel at `aimPoint` (the turret's local rotation is
// this angle plus pi/2 about +y).
std::optional<float> turretAngleTowards(const glm::mat4& hullWorld, glm::vec3 aimPoint);

// The barrel pitch that points the barrel, pivoting at `barrelPosition`, at `aimPoint`.
std::optional<float> barrelPitchTowards(const glm::mat4& turretWorld, glm::vec3 barrelPosition, glm::vec3 aimPoint);

}  // namespace velkor::scene
