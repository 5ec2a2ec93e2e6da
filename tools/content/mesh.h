#pragma once

#include <glm/glm.hpp>

#include <array>
#include <vector>

namespace velkor::content {

struct Corner {
    glm::vec3 position{0.0f};
    glm::vec2 uv{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
};

struct Triangle {
    std::array<Corner, 3> corners;
    int material = 0;
};

// A rectangle of a texture atlas in the model's texture coordinates: u to the right and v
// downwards from the top of the picture as a person sees it.
struct UvRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{1.0f};
    glm::vec2 size() const { return max - min; }
    glm::vec2 centre() const { return (min + max) * 0.5f; }
};

// Counter-clockwise triangles (seen from outside) with per-corner normals and texture
// coordinates, each tagged with the index of its material.
struct Mesh {
    std::vector<Triangle> triangles;

    void addTriangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec2 ua, glm::vec2 ub, glm::vec2 uc);
    // Two triangles a-b-c and a-c-d.
    void addQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec2 ua, glm::vec2 ub,
                 glm::vec2 uc, glm::vec2 ud);
    // As addQuad, with the corner order reversed if needed so that the face looks along `outward`.
    void addQuadFacing(glm::vec3 outward, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec2 ua,
                       glm::vec2 ub, glm::vec2 uc, glm::vec2 ud);
    // Appends another mesh moved by transform (normals follow the inverse transpose).
    void append(const Mesh& other, const glm::mat4& transform = glm::mat4(1.0f));
    void setMaterial(int material);
};

// Normals averaged over triangles that share a position and meet at less than creaseDegrees;
// sharper edges stay hard. Every shape of the generator gets its normals this way.
void smoothNormals(Mesh& mesh, float creaseDegrees);

// Maps the mesh's own texture coordinates, taken as 0..1, into the rectangle.
void fitUv(Mesh& mesh, const UvRect& rect);

// Projects each triangle along its dominant normal axis: one metre covers metresToUv of the
// texture, the model point `centre` lands on the rectangle's centre.
void boxProjectUv(Mesh& mesh, const UvRect& rect, glm::vec3 centre, float metresToUv);

// Smallest box around all corners.
struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
};
Bounds boundsOf(const Mesh& mesh);

glm::mat4 translation(glm::vec3 offset);
glm::mat4 rotation(float radians, glm::vec3 axis);
glm::mat4 scaling(glm::vec3 factors);

}  // namespace velkor::content
