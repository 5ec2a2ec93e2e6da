#pragma once
// Coarser versions of a model mesh for the lit pass, where a part far away covers a few pixels:
// each level keeps the mesh's vertices and names fewer triangles of them, made by edge collapses
// that keep texture seams and stay within a known distance of the full surface. A part is drawn
// at the coarsest level whose distance to the full surface, seen from the eye, stays within a
// pixel or so; shadows and close parts keep every triangle.

#include <cstdint>
#include <vector>

namespace velkor::scene {

struct MeshLevel {
    // The level's run in the mesh's index list.
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    // How far its surface may lie from the full one, in the mesh's own units (0 for the full mesh).
    float error = 0.0f;
};

struct MeshLevels {
    // The full index list followed by the coarser levels' runs.
    std::vector<std::uint32_t> indices;
    // Finest first; the first is the full mesh.
    std::vector<MeshLevel> levels;
};

// The full mesh (`indices` over `positions` and `normals`, three floats a vertex each) and up to
// three coarser levels, each with about a quarter of the triangles of the one before; a level
// that would keep more than three quarters of them is not made. The simplification joins the
// vertices that share a position; each corner of a coarse triangle then takes the vertex there
// whose normal is closest to the triangle's.
MeshLevels meshLevels(const std::vector<std::uint32_t>& indices, const std::vector<float>& positions,
                      const std::vector<float>& normals);

// The coarsest level whose error, scaled by `scale` (model to world units) and seen from
// `distance`, covers at most `pixelError` pixels in a view with `pixelsPerUnit` pixels for one
// unit at unit distance; the full mesh when that is not known (`pixelsPerUnit` 0), nothing
// without levels.
MeshLevel meshLevelFor(const std::vector<MeshLevel>& levels, float scale, float distance, float pixelsPerUnit,
                       float pixelError);

}  // namespace velkor::scene
