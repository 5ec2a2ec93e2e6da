/*
 * Builds triangle meshes in three ways: as a convex hull of points, as a profile turned about the
 * y axis, and as a grid of quads along a curve or over a function. The box shapes only supply
 * points for convexHull, and cylinder and sphere only supply profiles for lathe. Hull faces stay
 * flat, while the other builders end with smoothNormals, which has to run after the last triangle
 * is added. Triangles are wound so that they face outwards, so the order of corners matters
 * throughout.
 */
#include "shapes.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace velkor::content {

namespace {

// An absolute distance in model units, used both to merge points and to decide what lies on a
// plane. Details smaller than this vanish from a hull.
constexpr float planeTolerance = 1e-4f;

struct Plane {
    glm::vec3 normal;
    float offset;
};

// Normals must point the same way, so the two opposite sides of a very thin body remain separate
// planes.
bool samePlane(const Plane& a, const Plane& b) {
    return glm::dot(a.normal, b.normal) > 0.99999f && std::abs(a.offset - b.offset) < planeTolerance;
}

std::vector<glm::vec3> uniquePoints(const std::vector<glm::vec3>& points) {
    std::vector<glm::vec3> unique;
    for (glm::vec3 p : points) {
        const bool known = std::any_of(unique.begin(), unique.end(), [&](glm::vec3 q) {
            return glm::length(p - q) < planeTolerance;
        });
        if (!known) {
            unique.push_back(p);
        }
    }
    return unique;
}

// A plane through three points that has every point on its inner side, or none.
bool supportingPlane(const std::vector<glm::vec3>& pts, size_t i, size_t j, size_t k, Plane& out) {
    glm::vec3 n = glm::cross(pts[j] - pts[i], pts[k] - pts[i]);
    const float len = glm::length(n);
    // The cross product's length is twice the triangle's area; points in a line span no plane and
    // cannot be normalised.
    if (len < 1e-7f) {
        return false;
    }
    n /= len;
    const float d = glm::dot(n, pts[i]);
    bool anyAbove = false, anyBelow = false;
    for (glm::vec3 p : pts) {
        const float s = glm::dot(n, p) - d;
        anyAbove = anyAbove || s > planeTolerance;
        anyBelow = anyBelow || s < -planeTolerance;
    }
    if (anyAbove && anyBelow) {
        return false;
    }
    // Flipping the normal when points lie above makes it point out of the body, with the points at
    // or below the offset. If all points share the plane, neither flag is set and the normal keeps
    // the winding of i, j, k.
    out = anyAbove ? Plane{-n, -d} : Plane{n, d};
    return true;
}

// The face polygon of a hull plane: its points ordered counter-clockwise about the normal.
std::vector<glm::vec3> facePolygon(const std::vector<glm::vec3>& pts, const Plane& plane) {
    std::vector<glm::vec3> face;
    for (glm::vec3 p : pts) {
        if (std::abs(glm::dot(plane.normal, p) - plane.offset) < planeTolerance) {
            face.push_back(p);
        }
    }
    glm::vec3 centre(0.0f);
    for (glm::vec3 p : face) {
        centre += p;
    }
    centre /= static_cast<float>(face.size());
    // u and v span the face's plane with u x v along the normal, so rising angles run
    // counter-clockwise seen from outside. The fan in convexHull relies on this order.
    const glm::vec3 u = glm::normalize(face[0] - centre);
    const glm::vec3 v = glm::cross(plane.normal, u);
    std::sort(face.begin(), face.end(), [&](glm::vec3 a, glm::vec3 b) {
        return std::atan2(glm::dot(a - centre, v), glm::dot(a - centre, u)) <
               std::atan2(glm::dot(b - centre, v), glm::dot(b - centre, u));
    });
    // Points lying on an edge of the face add nothing but thin triangles.
    std::vector<glm::vec3> corners;
    for (size_t i = 0; i < face.size(); ++i) {
        const glm::vec3 prev = face[(i + face.size() - 1) % face.size()];
        const glm::vec3 next = face[(i + 1) % face.size()];
        // For neighbours (0,0), (1,0), (2,0) the two edges are parallel and their cross product is
        // zero, so the middle point is dropped.
        if (glm::length(glm::cross(face[i] - prev, next - face[i])) > 1e-7f) {
            corners.push_back(face[i]);
        }
    }
    return corners;
}

}  // namespace

Mesh box(glm::vec3 lo, glm::vec3 hi) {
    std::vector<glm::vec3> corners;
    for (int i = 0; i < 8; ++i) {
        // The three bits of i pick the low or high side per axis: i = 5 gives hi.x, lo.y, hi.z.
        // The order is free, because convexHull finds the winding itself.
        corners.emplace_back(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
    }
    return convexHull(corners);
}

// Tries each triple of points as a face plane and tests it against all points, so the work grows
// with the fourth power of the count. The 24 points of a bevelled box already make 2024 triples,
// so keep inputs small.
Mesh convexHull(const std::vector<glm::vec3>& points) {
    const std::vector<glm::vec3> pts = uniquePoints(points);
    std::vector<Plane> planes;
    for (size_t i = 0; i < pts.size(); ++i) {
        for (size_t j = i + 1; j < pts.size(); ++j) {
            for (size_t k = j + 1; k < pts.size(); ++k) {
                Plane plane;
                // supportingPlane must run first, as it fills the plane that the comparison reads.
                // A box side with four corners is found by four triples, of which three are
                // rejected here.
                if (supportingPlane(pts, i, j, k, plane) &&
                    std::none_of(planes.begin(), planes.end(),
                                 [&](const Plane& p) { return samePlane(p, plane); })) {
                    planes.push_back(plane);
                }
            }
        }
    }
    Mesh mesh;
    for (const Plane& plane : planes) {
        const std::vector<glm::vec3> face = facePolygon(pts, plane);
        // A fan from the first corner covers the face because it is convex: n corners give n - 2
        // triangles. Each triangle gets the same texture corners, whatever its size.
        for (size_t i = 1; i + 1 < face.size(); ++i) {
            mesh.addTriangle(face[0], face[i], face[i + 1], glm::vec2(0.0f), glm::vec2(1.0f, 0.0f),
                             glm::vec2(1.0f));
        }
    }
    return mesh;
}

std::vector<glm::vec3> beveledBoxPoints(glm::vec3 centre, glm::vec3 h, float bevel) {
    std::vector<glm::vec3> points;
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 s(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f);
        // Each corner becomes three points, each at full extent on one axis and drawn in on the
        // other two. With half size 1 and bevel 0.1 the positive corner gives (1, 0.9, 0.9), (0.9,
        // 1, 0.9) and (0.9, 0.9, 1). At bevel 0 the three coincide and convexHull merges them into
        // a plain box; a bevel above a half size would throw points across the centre.
        points.push_back(centre + s * glm::vec3(h.x, h.y - bevel, h.z - bevel));
        points.push_back(centre + s * glm::vec3(h.x - bevel, h.y, h.z - bevel));
        points.push_back(centre + s * glm::vec3(h.x - bevel, h.y - bevel, h.z));
    }
    return points;
}

Mesh lathe(const std::vector<glm::vec2>& profile, int segments, float creaseDegrees) {
    // Length travelled along the profile up to each point; divided by the total it becomes v, so
    // the texture is not stretched where profile points are far apart. The profile must not be
    // empty.
    std::vector<float> along(profile.size(), 0.0f);
    for (size_t i = 1; i < profile.size(); ++i) {
        along[i] = along[i - 1] + glm::length(profile[i] - profile[i - 1]);
    }
    const float total = std::max(along.back(), 1e-6f);
    auto point = [&](size_t i, int s) {
        // The modulo puts the last column exactly on the first, closing the seam, while u still
        // runs on to 1 there. Angle 0 lies on +z and turns towards +x.
        const float angle = glm::two_pi<float>() * static_cast<float>(s % segments) / segments;
        return glm::vec3(profile[i].x * std::sin(angle), profile[i].y, profile[i].x * std::cos(angle));
    };
    Mesh mesh;
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        const float v0 = along[i] / total, v1 = along[i + 1] / total;
        for (int s = 0; s < segments; ++s) {
            const float u0 = static_cast<float>(s) / segments;
            const float u1 = static_cast<float>(s + 1) / segments;
            // A point on the axis is shared by the whole ring: it takes the segment's middle u.
            const float um = (u0 + u1) * 0.5f;
            // At a point on the axis the ring shrinks to one position, so one of the segment's two
            // triangles would have no area and is left out. A cylinder of 8 segments thus gets 8
            // triangles per cap and 16 for the wall.
            const bool poleBelow = profile[i].x <= 0.0f;
            const bool poleAbove = profile[i + 1].x <= 0.0f;
            if (!poleBelow) {
                mesh.addTriangle(point(i, s), point(i, s + 1), point(i + 1, s + 1), {u0, v0},
                                 {u1, v0}, {poleAbove ? um : u1, v1});
            }
            if (!poleAbove) {
                mesh.addTriangle(point(i, s), point(i + 1, s + 1), point(i + 1, s),
                                 {poleBelow ? um : u0, v0}, {u1, v1}, {u0, v1});
            }
        }
    }
    smoothNormals(mesh, creaseDegrees);
    return mesh;
}

Mesh cylinder(float radius, float y0, float y1, int segments) {
    // Runs from the axis out, up and back in, so both caps are closed; y0 must be below y1 for the
    // faces to point outwards. The default crease of 50 degrees keeps the 90 degree rims sharp and
    // rounds the wall from 8 segments up, where facets meet at 45 degrees.
    return lathe({{0.0f, y0}, {radius, y0}, {radius, y1}, {0.0f, y1}}, segments);
}

Mesh sphere(float radius, int rings, int segments) {
    std::vector<glm::vec2> profile;
    for (int i = 0; i <= rings; ++i) {
        const float a = glm::pi<float>() * (static_cast<float>(i) / rings - 0.5f);
        // The ends are set to exactly 0, since the cosine of a rounded quarter turn leaves a tiny
        // remainder and lathe recognises a pole by a radius of zero or less.
        profile.emplace_back(i == 0 || i == rings ? 0.0f : radius * std::cos(a), radius * std::sin(a));
    }
    return lathe(profile, segments, 89.0f);
}

Mesh closedTube(const std::vector<glm::vec3>& curve, float radius, int sides) {
    const size_t n = curve.size();
    auto tangentAt = [&](size_t i) {
        // The direction between both neighbours, wrapping at the ends; adding n before subtracting
        // 1 keeps the unsigned index from underflowing. It takes at least three points, as with
        // two the neighbours are the same point.
        return glm::normalize(curve[(i + 1) % n] - curve[(i + n - 1) % n]);
    };
    // Parallel transport of a normal around the loop, then the twist left at the end is spread
    // evenly so that the last ring meets the first.
    std::vector<glm::vec3> normals(n + 1);
    glm::vec3 t0 = tangentAt(0);
    // Any direction not parallel to the tangent will do; near the vertical the y axis would give a
    // vanishing cross product, so x takes over.
    glm::vec3 seed = std::abs(t0.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    normals[0] = glm::normalize(glm::cross(glm::cross(t0, seed), t0));
    for (size_t i = 1; i <= n; ++i) {
        const glm::vec3 t = tangentAt(i % n);
        // Removing the part along the new tangent turns the previous normal as little as possible.
        // Entry n is the first ring reached again after a full round, usually turned against entry
        // 0.
        const glm::vec3 projected = normals[i - 1] - t * glm::dot(normals[i - 1], t);
        normals[i] = glm::normalize(projected);
    }
    const glm::vec3 b0 = glm::cross(t0, normals[0]);
    const float twist = std::atan2(glm::dot(normals[n], b0), glm::dot(normals[n], normals[0]));
    auto ring = [&](size_t i, int s) {
        const glm::vec3 t = tangentAt(i % n);
        // With a twist of 0.6 over 12 points each ring turns back 0.05 more than the one before;
        // ring 12 turns back the full 0.6 and lands on ring 0.
        const float correction = -twist * static_cast<float>(i) / n;
        const float angle = glm::two_pi<float>() * static_cast<float>(s % sides) / sides + correction;
        const glm::vec3 nn = normals[i];
        const glm::vec3 bb = glm::cross(t, nn);
        return curve[i % n] + radius * (std::cos(angle) * nn + std::sin(angle) * bb);
    };
    Mesh mesh;
    for (size_t i = 0; i < n; ++i) {
        const float u0 = static_cast<float>(i) / n, u1 = static_cast<float>(i + 1) / n;
        for (int s = 0; s < sides; ++s) {
            const float v0 = static_cast<float>(s) / sides, v1 = static_cast<float>(s + 1) / sides;
            mesh.addQuad(ring(i, s), ring(i, s + 1), ring(i + 1, s + 1), ring(i + 1, s), {u0, v0},
                         {u0, v1}, {u1, v1}, {u1, v0});
        }
    }
    smoothNormals(mesh, 89.0f);
    return mesh;
}

Mesh parametricSurface(const std::function<glm::vec3(float, float)>& surface, int nu, int nv,
                       float creaseDegrees) {
    Mesh mesh;
    for (int j = 0; j < nv; ++j) {
        for (int i = 0; i < nu; ++i) {
            const float u0 = static_cast<float>(i) / nu, u1 = static_cast<float>(i + 1) / nu;
            const float v0 = static_cast<float>(j) / nv, v1 = static_cast<float>(j + 1) / nv;
            // Inner grid points are evaluated once for each cell that touches them, so surface
            // must return the same point for the same u and v, or cracks open between cells.
            mesh.addQuad(surface(u0, v0), surface(u1, v0), surface(u1, v1), surface(u0, v1), {u0, v0},
                         {u1, v0}, {u1, v1}, {u0, v1});
        }
    }
    smoothNormals(mesh, creaseDegrees);
    return mesh;
}

}  // namespace velkor::content
