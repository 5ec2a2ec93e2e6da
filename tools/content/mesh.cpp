/*
 * Builds triangle meshes in memory and gives them normals and texture coordinates. Quads reach the
 * list through addTriangle, which sets flat normals, while append copies finished triangles from
 * another mesh under a transform. The free functions then rework a whole mesh in place. Smoothing
 * and box projection start from the current corner positions, so the geometry should be final
 * before they run.
 */
#include "mesh.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace velkor::content {

namespace {

// Not normalised: addTriangle tests the length to spot empty triangles, and smoothNormals uses it
// as a weight.
glm::vec3 faceNormal(const Triangle& t) {
    return glm::cross(t.corners[1].position - t.corners[0].position,
                      t.corners[2].position - t.corners[0].position);
}

// Positions within a tenth of a millimetre count as the same point.
std::tuple<long, long, long> positionKey(glm::vec3 p) {
    return {std::lround(p.x * 10000.0f), std::lround(p.y * 10000.0f), std::lround(p.z * 10000.0f)};
}

}  // namespace

void Mesh::addTriangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec2 ua, glm::vec2 ub,
                       glm::vec2 uc) {
    Triangle t;
    t.corners[0].position = a;
    t.corners[1].position = b;
    t.corners[2].position = c;
    t.corners[0].uv = ua;
    t.corners[1].uv = ub;
    t.corners[2].uv = uc;
    const glm::vec3 n = faceNormal(t);
    const float len = glm::length(n);
    // Zero-area triangles have no normal and no tangent; they are never written.
    if (len < 1e-9f) {
        return;
    }
    for (Corner& corner : t.corners) {
        corner.normal = n / len;
    }
    triangles.push_back(t);
}

void Mesh::addQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec2 ua, glm::vec2 ub,
                   glm::vec2 uc, glm::vec2 ud) {
    addTriangle(a, b, c, ua, ub, uc);
    // Both halves share the diagonal a-c. If two neighbouring corners coincide, one half has no
    // area and addTriangle drops it, leaving a single triangle.
    addTriangle(a, c, d, ua, uc, ud);
}

void Mesh::addQuadFacing(glm::vec3 outward, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec2 ua,
                         glm::vec2 ub, glm::vec2 uc, glm::vec2 ud) {
    // With outward (0,1,0), a (0,0,0), b (1,0,0) and c (1,0,1), the cross product is (0,-1,0) and
    // the dot product -1, so the order becomes a, d, c, b. The texture coordinates are reordered
    // alongside to stay with their corners.
    if (glm::dot(glm::cross(b - a, c - a), outward) < 0.0f) {
        addQuad(a, d, c, b, ua, ud, uc, ub);
    } else {
        addQuad(a, b, c, d, ua, ub, uc, ud);
    }
}

void Mesh::append(const Mesh& other, const glm::mat4& transform) {
    // Under a scale of (2,1,1) a normal along (1,1,0) must become (0.5,1,0) to stay perpendicular
    // to the stretched surface; the plain matrix would tilt it wrongly. The transform must be
    // invertible.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    // A mirroring transform turns the triangles inside out unless the winding is swapped.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    // Each triangle is copied with its material tag, so tags set on a part survive the merge. The
    // other mesh must not be this one, because push_back can move the list being read.
    for (Triangle t : other.triangles) {
        for (Corner& corner : t.corners) {
            corner.position = glm::vec3(transform * glm::vec4(corner.position, 1.0f));
            corner.normal = glm::normalize(normalMatrix * corner.normal);
        }
        if (mirrored) {
            std::swap(t.corners[1], t.corners[2]);
        }
        triangles.push_back(t);
    }
}

void Mesh::setMaterial(int material) {
    for (Triangle& t : triangles) {
        t.material = material;
    }
}

void smoothNormals(Mesh& mesh, float creaseDegrees) {
    // Comparing cosines avoids an acos per pair: a limit of 30 degrees gives 0.866, so the faces
    // of a cube, whose dot product is 0, keep hard edges.
    const float cosLimit = std::cos(glm::radians(creaseDegrees));
    std::vector<glm::vec3> faceNormals;
    faceNormals.reserve(mesh.triangles.size());
    std::map<std::tuple<long, long, long>, std::vector<size_t>> trianglesAt;
    for (size_t i = 0; i < mesh.triangles.size(); ++i) {
        faceNormals.push_back(faceNormal(mesh.triangles[i]));
        for (const Corner& corner : mesh.triangles[i].corners) {
            trianglesAt[positionKey(corner.position)].push_back(i);
        }
    }
    for (size_t i = 0; i < mesh.triangles.size(); ++i) {
        const glm::vec3 own = glm::normalize(faceNormals[i]);
        for (Corner& corner : mesh.triangles[i].corners) {
            glm::vec3 sum(0.0f);
            for (size_t j : trianglesAt[positionKey(corner.position)]) {
                // Area-weighted: the cross product's length is twice the area.
                if (glm::dot(own, glm::normalize(faceNormals[j])) >= cosLimit) {
                    sum += faceNormals[j];
                }
            }
            // The triangle itself is among those at its corner, so the sum normally holds at least
            // its own normal; the fallback covers sums too short to normalise.
            corner.normal = glm::length(sum) > 1e-12f ? glm::normalize(sum) : own;
        }
    }
}

void fitUv(Mesh& mesh, const UvRect& rect) {
    for (Triangle& t : mesh.triangles) {
        for (Corner& corner : t.corners) {
            // Coordinate (0.5, 1) in a rectangle from (0.5, 0) to (1, 0.5) lands on (0.75, 0.5). A
            // second call would shrink the result again.
            corner.uv = rect.min + corner.uv * rect.size();
        }
    }
}

void boxProjectUv(Mesh& mesh, const UvRect& rect, glm::vec3 centre, float metresToUv) {
    for (Triangle& t : mesh.triangles) {
        const glm::vec3 n = glm::abs(faceNormal(t));
        for (Corner& corner : t.corners) {
            const glm::vec3 p = corner.position - centre;
            glm::vec2 planar;
            if (n.x >= n.y && n.x >= n.z) {
                // On the side faces y is negated because v runs downwards: at 0.25 per metre, a
                // point one metre above the centre gets a v 0.25 smaller.
                planar = glm::vec2(p.z, -p.y);
            } else if (n.y >= n.z) {
                planar = glm::vec2(p.x, p.z);
            } else {
                planar = glm::vec2(p.x, -p.y);
            }
            corner.uv = rect.centre() + planar * metresToUv;
        }
    }
}

Bounds boundsOf(const Mesh& mesh) {
    // Starts inside out so that the first corner replaces both ends; an empty mesh returns this
    // inverted box.
    Bounds b{glm::vec3(1e30f), glm::vec3(-1e30f)};
    for (const Triangle& t : mesh.triangles) {
        for (const Corner& corner : t.corners) {
            b.min = glm::min(b.min, corner.position);
            b.max = glm::max(b.max, corner.position);
        }
    }
    return b;
}

glm::mat4 translation(glm::vec3 offset) { return glm::translate(glm::mat4(1.0f), offset); }

glm::mat4 rotation(float radians, glm::vec3 axis) {
    return glm::rotate(glm::mat4(1.0f), radians, axis);
}

glm::mat4 scaling(glm::vec3 factors) { return glm::scale(glm::mat4(1.0f), factors); }

}  // namespace velkor::content
