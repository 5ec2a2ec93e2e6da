/*
 * Turns vertices and triangles into flat attribute lists and puts them into GL buffers.
 * buildMeshGeometry works on the CPU: it drops unusable triangles, sums the face tangents at their
 * vertices and measures the bounds. uploadMesh then needs a current GL context, and adds the
 * detail levels while filling the index buffer. The placeholder box goes through the same building
 * step as other geometry.
 */
#include "scene/mesh.h"

#include "render/gl_buffers.h"
#include "scene/tangent_space.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace velkor::scene {

// This is the largest absolute coordinate, not the distance to the farthest vertex: a vertex at
// (1, 1, 1) gives 1. It is half the side of an origin-centred cube that holds the mesh, and 0 for
// an empty list.
float boundingRadius(const std::vector<float>& positions) {
    float radius = 0.0f;
    for (const float coordinate : positions) {
        radius = std::max(radius, std::abs(coordinate));
    }
    return radius;
}

namespace {

void append(std::vector<float>& list, glm::vec3 value) { list.insert(list.end(), {value.x, value.y, value.z}); }

// A nearly degenerate mapping can still overflow; such a face adds nothing either.
FaceTangents triangleTangents(const std::vector<Vertex>& vertices, const Triangle& triangle) {
    const Vertex& v0 = vertices[triangle[0]];
    const Vertex& v1 = vertices[triangle[1]];
    const Vertex& v2 = vertices[triangle[2]];
    const FaceTangents face =
        faceTangents(v0.position, v1.position, v2.position, v0.texCoord, v1.texCoord, v2.texCoord);
    // An infinity or NaN in either vector carries into the sum, so one test covers both.
    const glm::vec3 sum = face.tangent + face.bitangent;
    if (!std::isfinite(sum.x) || !std::isfinite(sum.y) || !std::isfinite(sum.z)) {
        return {};
    }
    return face;
}

}  // namespace

// The vertices are taken by value because the tangent sums are gathered in them.
MeshGeometry buildMeshGeometry(std::vector<Vertex> vertices, const std::vector<Triangle>& triangles) {
    MeshGeometry geometry;
    geometry.indices.reserve(triangles.size() * 3);
    for (const Triangle& triangle : triangles) {
        // A triangle with an index past the end is skipped whole, before it can touch the vertices
        // or the index list. Its valid vertices stay in the output, so the other triangles'
        // indices still fit.
        if (std::any_of(triangle.begin(), triangle.end(),
                        [&](std::uint32_t index) { return index >= vertices.size(); })) {
            continue;
        }
        geometry.indices.insert(geometry.indices.end(), triangle.begin(), triangle.end());
        const FaceTangents frame = triangleTangents(vertices, triangle);
        // A vertex shared by several triangles collects the sum of their tangents, which is stored
        // without being normalised.
        for (const std::uint32_t index : triangle) {
            vertices[index].tangentSum += frame.tangent;
            vertices[index].bitangentSum += frame.bitangent;
        }
    }
    for (const Vertex& vertex : vertices) {
        append(geometry.positions, vertex.position);
        geometry.texCoords.insert(geometry.texCoords.end(), {vertex.texCoord.x, vertex.texCoord.y});
        append(geometry.normals, vertex.normal);
        append(geometry.tangents, vertex.tangentSum);
        append(geometry.bitangents, vertex.bitangentSum);
    }
    geometry.boundingRadius = boundingRadius(geometry.positions);
    if (!vertices.empty()) {
        // Starting from the first vertex instead of zero keeps the box tight when the mesh lies
        // away from the origin. Without vertices the bounds keep their defaults.
        geometry.low = geometry.high = vertices.front().position;
        for (const Vertex& vertex : vertices) {
            geometry.low = glm::min(geometry.low, vertex.position);
            geometry.high = glm::max(geometry.high, vertex.position);
        }
    }
    return geometry;
}

// The vertex array stays bound throughout, so that the attributes and the index buffer are
// recorded in it.
MeshBuffers uploadMesh(const MeshGeometry& geometry) {
    MeshBuffers mesh;
    mesh.vertexArray = gl::genVertexArray();
    glBindVertexArray(mesh.vertexArray.get());
    mesh.positions = gl::staticBuffer(GL_ARRAY_BUFFER, geometry.positions);
    mesh.texCoords = gl::staticBuffer(GL_ARRAY_BUFFER, geometry.texCoords);
    mesh.normals = gl::staticBuffer(GL_ARRAY_BUFFER, geometry.normals);
    mesh.tangents = gl::staticBuffer(GL_ARRAY_BUFFER, geometry.tangents);
    mesh.bitangents = gl::staticBuffer(GL_ARRAY_BUFFER, geometry.bitangents);
    gl::attachFloats(0, mesh.positions.get(), 3);
    gl::attachFloats(1, mesh.texCoords.get(), 2);
    gl::attachFloats(2, mesh.normals.get(), 3);
    gl::attachFloats(3, mesh.tangents.get(), 3);
    gl::attachFloats(4, mesh.bitangents.get(), 3);
    // The element buffer binding is part of the vertex array's state.
    MeshLevels detail = meshLevels(geometry.indices, geometry.positions, geometry.normals);
    mesh.indices = gl::staticBuffer(GL_ELEMENT_ARRAY_BUFFER, detail.indices);
    // This counts the geometry's own indices, while the buffer holds the list meshLevels returned,
    // which can have a different length.
    mesh.indexCount = static_cast<GLsizei>(geometry.indices.size());
    mesh.levels = std::move(detail.levels);
    // The vertex array is unbound first; clearing the element buffer while it was still bound
    // would remove the index buffer from it.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    return mesh;
}

// Builds a box from -1 to 1 on each axis. Each of the six faces has its own four vertices, since
// corners shared between faces could not carry separate normals; that makes 24 vertices and 12
// triangles.
MeshGeometry placeholderBoxGeometry() {
    std::vector<Vertex> vertices;
    std::vector<Triangle> triangles;
    const glm::vec2 corners[4] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
    for (int axis = 0; axis < 3; ++axis) {
        for (const float sign : {1.0f, -1.0f}) {
            glm::vec3 normal(0.0f);
            normal[axis] = sign;
            // Side axes with u x v pointing outwards, so the triangles turn counter-clockwise
            // seen from outside.
            glm::vec3 u(0.0f);
            glm::vec3 v(0.0f);
            u[(axis + 1) % 3] = 1.0f;
            v[(axis + 2) % 3] = 1.0f;
            if (sign < 0.0f) {
                std::swap(u, v);
            }
            const auto first = static_cast<std::uint32_t>(vertices.size());
            for (const glm::vec2& corner : corners) {
                // The corner's -1 to 1 range maps to texture coordinates 0 to 1. On the +x face,
                // corner (-1, -1) becomes position (1, -1, -1) with texture coordinate (0, 0).
                vertices.push_back(Vertex{normal + corner.x * u + corner.y * v, (corner + 1.0f) * 0.5f, normal});
            }
            // The face is cut along the diagonal from its first to its third corner; the second
            // face, starting at vertex 4, gives 4, 5, 6 and 4, 6, 7.
            triangles.push_back({first, first + 1, first + 2});
            triangles.push_back({first, first + 2, first + 3});
        }
    }
    return buildMeshGeometry(std::move(vertices), triangles);
}

}  // namespace velkor::scene
