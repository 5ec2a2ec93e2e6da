#pragma once

#include "mesh.h"

#include <filesystem>

namespace velkor::content {

// The tank in its hull frame: +x front, +y up, tracks at z = +-2. The hull node stands 0.5
// above the physics body, whose box (half extents 3, 1.1, 2) is centred 1 above the body:
// in the hull frame the box spans x -3..3, y -0.6..1.6, z -2..2.
Mesh tankHull();
// Turns about the hull origin; the barrel's pivot is at (2, 1.5, 0) of this frame.
Mesh tankTurret();
// In the barrel frame: pivot at the origin, the muzzle exactly at x = 4.
Mesh tankGun();
// One track link centred on its origin: x along the track, +y outwards, z across.
Mesh trackLink();
// Road wheel of radius 0.6 about the z axis, hub and outer face towards +z.
Mesh roadWheel();

// Writes tank_chasis.obj, tank_turret.obj, tank_gun.obj (five looks each), chain.obj and
// wheel.obj with their material libraries.
void writeTankModels(const std::filesystem::path& folder);

}  // namespace velkor::content
