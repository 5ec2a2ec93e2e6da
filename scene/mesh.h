#pragma once
// A model mesh: its vertex data as built from the file, and its GL buffers and vertex array
// (location 0 position, 1 texture coordinate, 2 normal, 3 tangent, 4 bitangent).

#include "render/gl_handle.h"
#include "scene/mesh_lod.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace velkor::scene {

// The working form of a vertex while the tangent and bitangent sums are collected.
struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec2 texCoord{0.0f};
    glm::vec3 normal{0.0f};
    glm::vec3 tangentSum{0.0f};
    glm::vec3 bitangentSum{0.0f};
};

using Triangle = std::array<std::uint32_t, 3>;

// The attribute lists as uploaded, tightly packed floats.
struct MeshGeometry {
    std::vector<float> positions;
    std::vector<float> texCoords;
    std::vector<float> normals;
    std::vector<float> tangents;
    std::vector<float> bitangents;
    std::vector<std::uint32_t> indices;
    // The largest absolute position coordinate, x, y and z alike (0 for an empty mesh).
    float boundingRadius = 0.0f;
    // The box around the positions (both corners 0 for an empty mesh).
    glm::vec3 low{0.0f};
    glm::vec3 high{0.0f};
};

// Adds every triangle's frame to the sums of its three vertices (not normalised, not averaged)
// and splits the vertices into the attribute lists. Faces whose texture coordinates give no
// direction add nothing, so no infinity or NaN reaches the sums. Triangles that name a vertex past the end
// are left out.
MeshGeometry buildMeshGeometry(std::vector<Vertex> vertices, const std::vector<Triangle>& triangles);

float boundingRadius(const std::vector<float>& positions);

// A box from -1 to 1 on every axis, four vertices and two triangles a side, each side's
// picture spread over it: what stands in for a model that cannot be drawn.
MeshGeometry placeholderBoxGeometry();

// The mesh's GL objects, filled once with static usage.
struct MeshBuffers {
    gl::Buffer positions;
    gl::Buffer indices;
    gl::Buffer normals;
    gl::Buffer tangents;
    gl::Buffer bitangents;
    gl::Buffer texCoords;
    gl::VertexArray vertexArray;
    // The full mesh's index count; the element buffer holds the coarser levels after it.
    GLsizei indexCount = 0;
    std::vector<MeshLevel> levels;
};

// Leaves no buffer or vertex array bound.
MeshBuffers uploadMesh(const MeshGeometry& geometry);

}  // namespace velkor::scene
