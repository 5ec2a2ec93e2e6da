/*
 * Builds two models, a boundary sign and a sculpture, from simple shapes and writes each as an OBJ
 * file. A part is made, gets its texture coordinates from boardFaces or projected, and is then
 * appended to one mesh, with a translation where it has to move. The atlas rectangles used here
 * are the same constants the texture painter fills, so a part shows whatever is painted in its
 * rectangle.
 */
#include "arena_models.h"

#include "arena_atlas.h"
#include "obj_writer.h"
#include "shapes.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

namespace velkor::content {

namespace {

// Takes the mesh by value, so the caller's copy keeps its old coordinates. The projection is
// centred on the middle of the part's own bounds, and callers move the part only afterwards, so
// its place in the model does not shift its texture.
Mesh projected(Mesh mesh, const UvRect& rect, float scale) {
    const Bounds b = boundsOf(mesh);
    boxProjectUv(mesh, rect, (b.min + b.max) * 0.5f, scale);
    return mesh;
}

// Both faces of the board show the picture the right way round from their own side.
Mesh boardFaces(float halfWidth, float height, float halfDepth) {
    Mesh faces;
    const UvRect& r = signAtlas.board;
    // v grows downwards in the picture, so the board's lower edge takes the rectangle's larger v.
    const glm::vec2 tl = r.min, tr{r.max.x, r.min.y}, br = r.max, bl{r.min.x, r.max.y};
    faces.addQuad({-halfWidth, 0.0f, halfDepth}, {halfWidth, 0.0f, halfDepth}, {halfWidth, height, halfDepth},
                  {-halfWidth, height, halfDepth}, bl, br, tr, tl);
    // Starts at +halfWidth, which is the left end when seen from behind. That keeps the text
    // unmirrored and the corners anticlockwise from this side too.
    faces.addQuad({halfWidth, 0.0f, -halfDepth}, {-halfWidth, 0.0f, -halfDepth}, {-halfWidth, height, -halfDepth},
                  {halfWidth, height, -halfDepth}, bl, br, tr, tl);
    return faces;
}

}  // namespace

Mesh boundarySign() {
    const float halfWidth = 2.2f, height = 1.75f, halfDepth = 0.05f;
    Mesh sign = boardFaces(halfWidth, height, halfDepth);
    // Frame around the board's edge.
    const float f = 0.07f;
    const UvRect& frame = signAtlas.frame;
    sign.append(projected(box({-halfWidth - f, -f, -halfDepth - 0.02f}, {halfWidth + f, 0.0f, halfDepth + 0.02f}), frame, 0.05f));
    sign.append(projected(box({-halfWidth - f, height, -halfDepth - 0.02f}, {halfWidth + f, height + f, halfDepth + 0.02f}), frame, 0.05f));
    // The side bars run only from 0 to height, between the lower and upper bars. For side -1 the
    // outer edge is the smaller x (-2.27 against -2.2), hence the min and max that keep the box's
    // corners in order.
    for (float side : {-1.0f, 1.0f}) {
        const float inner = side * halfWidth, outer = side * (halfWidth + f);
        sign.append(projected(box({std::min(inner, outer), 0.0f, -halfDepth - 0.02f},
                                  {std::max(inner, outer), height, halfDepth + 0.02f}),
                              frame, 0.05f));
        // Square wooden posts behind the board.
        sign.append(projected(box({side * 1.5f - 0.1f, -3.6f, -0.29f}, {side * 1.5f + 0.1f, height + 0.1f, -0.09f}),
                              signAtlas.post, 0.04f));
    }
    // A red warning lamp on top, which glows.
    Mesh lamp = sphere(0.14f, 8, 12);
    sign.append(projected(std::move(lamp), signAtlas.lamp, 0.4f), translation({0.0f, height + f + 0.1f, 0.0f}));
    sign.append(projected(cylinder(0.05f, height + f, height + f + 0.06f, 8), signAtlas.frame, 0.3f));
    // Comes after the last append. Index 0 is the single material that writeArenaModels lists for
    // this model.
    sign.setMaterial(0);
    return sign;
}

Mesh artInstallation() {
    Mesh art;
    // Octagonal stone plinth with a wider top slab.
    std::vector<glm::vec3> plinth, slab;
    for (int i = 0; i < 8; ++i) {
        // The half step puts corners at 22.5, 67.5 degrees and so on, which turns flat sides
        // towards the x and z axes.
        const float a = glm::two_pi<float>() * (static_cast<float>(i) + 0.5f) / 8.0f;
        const glm::vec2 d(std::cos(a), std::sin(a));
        for (float y : {-2.8f, -1.0f}) {
            plinth.emplace_back(1.8f * d.x, y, 1.8f * d.y);
        }
        // The slab starts 0.1 below the plinth's top at -1.0, so the two overlap and leave no
        // seam.
        for (float y : {-1.1f, -0.9f}) {
            slab.emplace_back(2.0f * d.x, y, 2.0f * d.y);
        }
    }
    art.append(projected(convexHull(plinth), artAtlas.stone, 0.12f));
    art.append(projected(convexHull(slab), artAtlas.stone, 0.12f));
    // Bronze column carrying a trefoil knot.
    art.append(projected(lathe({{0.0f, -0.9f}, {0.45f, -0.9f}, {0.3f, -0.7f}, {0.16f, -0.5f}, {0.16f, 0.9f},
                                {0.0f, 0.9f}},
                               20),
                         artAtlas.bronze, 0.12f));
    std::vector<glm::vec3> knot;
    const int samples = 180;
    // Stops one step short of a full turn, as closedTube joins the last point to the first. The
    // curve's lowest point, at half a turn, is y = 1.95 - 3 * 0.46 = 0.57 on the axis, below the
    // column's top at 0.9, so the knot sits on the column.
    for (int i = 0; i < samples; ++i) {
        const float t = glm::two_pi<float>() * static_cast<float>(i) / samples;
        knot.emplace_back(0.46f * (std::sin(t) + 2.0f * std::sin(2.0f * t)),
                          1.95f + 0.46f * (std::cos(t) - 2.0f * std::cos(2.0f * t)), 0.46f * -std::sin(3.0f * t));
    }
    art.append(projected(closedTube(knot, 0.24f, 16), artAtlas.bronze, 0.12f));
    // Four orbs on thin rods, one per kind colour.
    for (int i = 0; i < 4; ++i) {
        const float a = glm::half_pi<float>() * static_cast<float>(i) + glm::quarter_pi<float>();
        const glm::vec3 base(1.5f * std::cos(a), -0.9f, 1.5f * std::sin(a));
        // The rods end at 0.2, 0.65, 1.1 and 1.55. An orb of radius 0.3 is centred 0.25 above its
        // rod's end, so the rod reaches 0.05 into it.
        const float top = 0.2f + 0.45f * static_cast<float>(i);
        art.append(projected(cylinder(0.04f, -0.9f, top, 8), artAtlas.bronze, 0.12f), translation({base.x, 0.0f, base.z}));
        art.append(projected(sphere(0.3f, 12, 18), artAtlas.orbs[i], 0.15f), translation({base.x, top + 0.25f, base.z}));
    }
    art.setMaterial(0);
    return art;
}

void writeArenaModels(const std::filesystem::path& folder) {
    // The picture names here must agree with the base names and extension that writeSign and
    // writeArt give to writeTextureSet.
    writeModel(folder / "sign.obj", boundarySign(), {{"sign", "sign.png"}});
    writeModel(folder / "art_installation.obj", artInstallation(), {{"art", "art_installation.png"}});
}

}  // namespace velkor::content
