#pragma once

#include "mesh.h"

#include <functional>
#include <vector>

namespace velkor::content {

// Every shape comes with its own texture coordinates in 0..1 (fitUv or boxProjectUv moves
// them into an atlas) and with normals smoothed below its crease angle.

Mesh box(glm::vec3 min, glm::vec3 max);

// The convex hull of the points, one flat face per plane.
Mesh convexHull(const std::vector<glm::vec3>& points);

// Points of a box whose edges are cut at 45 degrees by `bevel`; feed them to convexHull.
std::vector<glm::vec3> beveledBoxPoints(glm::vec3 centre, glm::vec3 halfSize, float bevel);

// Surface of revolution about +y of a profile of (radius, height) points; the profile runs
// so that the outside lies to its right when seen with +y up (bottom to top on the outside).
Mesh lathe(const std::vector<glm::vec2>& profile, int segments, float creaseDegrees = 50.0f);

Mesh cylinder(float radius, float y0, float y1, int segments);
Mesh sphere(float radius, int rings, int segments);

// A tube of circular section along a closed curve, twist-free (parallel transport frames).
Mesh closedTube(const std::vector<glm::vec3>& curve, float radius, int sides);

// A grid surface through surface(u, v) for u, v in 0..1, facing along dU x dV.
Mesh parametricSurface(const std::function<glm::vec3(float, float)>& surface, int nu, int nv,
                       float creaseDegrees = 60.0f);

}  // namespace velkor::content
