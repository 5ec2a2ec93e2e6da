#include "scene/mesh_lod.h"

#include <meshoptimizer.h>
#include <glm/glm.hpp>

#include <algorithm>

namespace velkor::scene {

namespace {

constexpr int coarserLevels = 3;
// Each level aims at a quarter of the triangles before it, and is kept only below three quarters.
constexpr std::size_t reduction = 4;
constexpr double worthKeeping = 0.75;
// The collapses may move the surface by up to this share of the mesh's size: the level is only
// drawn where its error stays under a pixel anyway.
constexpr float largestRelativeError = 0.25f;

glm::vec3 at(const std::vector<float>& values, std::uint32_t vertex) {
    return {values[3 * vertex], values[3 * vertex + 1], values[3 * vertex + 2]};
}

// The mesh with the vertices that share a position joined: the models give every face its own
// vertices (for its normal and texture coordinates), which would leave the simplifier no edge
// it may collapse.
struct JoinedMesh {
    std::vector<std::uint32_t> indices;
    std::vector<float> positions;
    // The mesh's own vertices at each joined one.
    std::vector<std::vector<std::uint32_t>> vertices;
};

JoinedMesh joined(const std::vector<std::uint32_t>& indices, const std::vector<float>& positions) {
    const std::size_t vertexCount = positions.size() / 3;
    std::vector<unsigned int> remap(vertexCount);
    const std::size_t joinedCount = meshopt_generateVertexRemap(remap.data(), indices.data(), indices.size(),
                                                                positions.data(), vertexCount, 3 * sizeof(float));
    JoinedMesh mesh;
    mesh.indices.resize(indices.size());
    meshopt_remapIndexBuffer(mesh.indices.data(), indices.data(), indices.size(), remap.data());
    mesh.positions.resize(joinedCount * 3);
    meshopt_remapVertexBuffer(mesh.positions.data(), positions.data(), vertexCount, 3 * sizeof(float), remap.data());
    mesh.vertices.resize(joinedCount);
    for (std::uint32_t vertex = 0; vertex < vertexCount; ++vertex) {
        if (remap[vertex] != ~0u) {
            mesh.vertices[remap[vertex]].push_back(vertex);
        }
    }
    return mesh;
}

// The simplified triangles over the mesh's own vertices: at each corner the vertex whose normal
// lies closest to the triangle's, so a flat face keeps its own normal and texture coordinates.
std::vector<std::uint32_t> ownVertices(const std::vector<std::uint32_t>& simplified, const JoinedMesh& mesh,
                                       const std::vector<float>& normals) {
    std::vector<std::uint32_t> indices;
    indices.reserve(simplified.size());
    for (std::size_t i = 0; i + 2 < simplified.size(); i += 3) {
        const glm::vec3 a = at(mesh.positions, simplified[i]);
        const glm::vec3 faceNormal =
            glm::cross(at(mesh.positions, simplified[i + 1]) - a, at(mesh.positions, simplified[i + 2]) - a);
        if (glm::dot(faceNormal, faceNormal) == 0.0f) {
            continue;
        }
        for (std::size_t corner = 0; corner < 3; ++corner) {
            const std::vector<std::uint32_t>& candidates = mesh.vertices[simplified[i + corner]];
            const auto facing = [&](std::uint32_t vertex) { return glm::dot(at(normals, vertex), faceNormal); };
            indices.push_back(
                *std::max_element(candidates.begin(), candidates.end(),
                                  [&](std::uint32_t x, std::uint32_t y) { return facing(x) < facing(y); }));
        }
    }
    return indices;
}

}  // namespace

MeshLevels meshLevels(const std::vector<std::uint32_t>& indices, const std::vector<float>& positions,
                      const std::vector<float>& normals) {
    MeshLevels result;
    result.indices = indices;
    result.levels.push_back(MeshLevel{0, static_cast<std::uint32_t>(indices.size()), 0.0f});
    const std::size_t vertexCount = positions.size() / 3;
    if (vertexCount == 0 || indices.size() < 3 || normals.size() != positions.size() ||
        std::any_of(indices.begin(), indices.end(),
                    [vertexCount](std::uint32_t index) { return index >= vertexCount; })) {
        return result;
    }
    const std::vector<std::uint32_t> whole(indices.begin(),
                                           indices.end() - static_cast<std::ptrdiff_t>(indices.size() % 3));
    const JoinedMesh mesh = joined(whole, positions);
    const std::size_t joinedCount = mesh.vertices.size();
    const float scale = meshopt_simplifyScale(mesh.positions.data(), joinedCount, 3 * sizeof(float));
    std::vector<std::uint32_t> previous = mesh.indices;
    for (int level = 0; level < coarserLevels; ++level) {
        const std::size_t target = previous.size() / reduction / 3 * 3;
        if (target < 3) {
            break;
        }
        std::vector<std::uint32_t> coarser(previous.size());
        float relativeError = 0.0f;
        coarser.resize(meshopt_simplify(coarser.data(), previous.data(), previous.size(), mesh.positions.data(),
                                        joinedCount, 3 * sizeof(float), target, largestRelativeError, 0,
                                        &relativeError));
        if (coarser.empty() ||
            static_cast<double>(coarser.size()) > worthKeeping * static_cast<double>(previous.size())) {
            break;
        }
        const std::vector<std::uint32_t> own = ownVertices(coarser, mesh, normals);
        // Errors only grow from level to level, whatever each simplification reports.
        const float error = std::max(relativeError * scale, result.levels.back().error);
        result.levels.push_back(MeshLevel{static_cast<std::uint32_t>(result.indices.size()),
                                          static_cast<std::uint32_t>(own.size()), error});
        result.indices.insert(result.indices.end(), own.begin(), own.end());
        previous = std::move(coarser);
    }
    return result;
}

MeshLevel meshLevelFor(const std::vector<MeshLevel>& levels, float scale, float distance, float pixelsPerUnit,
                       float pixelError) {
    if (levels.empty()) {
        return {};
    }
    std::size_t chosen = 0;
    if (pixelsPerUnit > 0.0f) {
        for (std::size_t level = 1; level < levels.size(); ++level) {
            // error x scale x pixelsPerUnit / distance <= pixelError, without dividing by zero.
            if (levels[level].error * scale * pixelsPerUnit > pixelError * distance) {
                break;
            }
            chosen = level;
        }
    }
    return levels[chosen];
}

}  // namespace velkor::scene
