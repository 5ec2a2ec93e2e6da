/*
 * Builds the four pick-up items as meshes and writes each as a model with one material. Each item
 * is put together from simple shapes, such as hulls, tubes, spheres and curved sheets, in a frame
 * that suits its modelling. Each part gets its texture coordinates from a rectangle in
 * item_atlas.h before it is appended, so parts with different looks can share one picture. The
 * finished mesh goes through centredItem last, which fits it to the spin centre and the allowed
 * reach.
 */
#include "item_models.h"

#include "item_atlas.h"
#include "noise.h"
#include "obj_writer.h"
#include "shapes.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

namespace velkor::content {

namespace {

// Samples a rectangle's middle with one flat look (see the tank's detail parts).
Mesh flatPaint(Mesh mesh, const UvRect& rect) {
    const Bounds b = boundsOf(mesh);
    // The longest side of the part is made to span 0.4 of the rectangle's shorter side, which
    // keeps the samples clear of neighbouring rectangles. For the 0.5 by 0.5 scissors handle that
    // is 0.2 of the picture. The floor of 0.01 avoids dividing by zero for a part without size.
    const float extent = glm::max(glm::max(b.max.x - b.min.x, b.max.y - b.min.y), b.max.z - b.min.z);
    boxProjectUv(mesh, rect, (b.min + b.max) * 0.5f,
                 0.4f * glm::min(rect.size().x, rect.size().y) / glm::max(extent, 0.01f));
    return mesh;
}

// Moves the model's box centre to the origin and shrinks it to stay within itemReach.
Mesh centredItem(const Mesh& mesh) {
    const Bounds b = boundsOf(mesh);
    const glm::vec3 centre = (b.min + b.max) * 0.5f;
    // Reach is the distance to the farthest corner, not half the box, so the limit holds at each
    // angle of the spin. A reach of 2.875 gives a scale of 0.8; a smaller item than itemReach
    // keeps its size, since the scale is capped at 1.
    float reach = 0.0f;
    for (const Triangle& t : mesh.triangles) {
        for (const Corner& c : t.corners) {
            reach = glm::max(reach, glm::length(c.position - centre));
        }
    }
    const float scale = glm::min(1.0f, itemReach / reach);
    Mesh out;
    // The translation on the right acts first, so the shrinking happens about the new centre.
    out.append(mesh, scaling(glm::vec3(scale)) * translation(-centre));
    // writeItemModels gives each model a single material, which is number 0.
    out.setMaterial(0);
    return out;
}

// Places 26 points round each end, three rings of eight at latitudes of -45, 0 and 45 degrees and
// two poles, and lets the convex hull join the two ends. The hull needs no point order and works
// for any direction from a to b.
Mesh capsule(glm::vec3 a, glm::vec3 b, float radius) {
    std::vector<glm::vec3> points;
    for (glm::vec3 end : {a, b}) {
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 8; ++j) {
                const float lat = glm::pi<float>() * (static_cast<float>(i) - 1.0f) / 4.0f;
                const float lon = glm::two_pi<float>() * static_cast<float>(j) / 8.0f;
                points.push_back(end + radius * glm::vec3(std::cos(lat) * std::cos(lon), std::sin(lat),
                                                          std::cos(lat) * std::sin(lon)));
            }
        }
        points.push_back(end + glm::vec3(0, radius, 0));
        points.push_back(end - glm::vec3(0, radius, 0));
    }
    Mesh m = convexHull(points);
    smoothNormals(m, 50.0f);
    return m;
}

// Points run once round the ellipse in the z = 0 plane. The last stops one step short of the
// first, because closedTube joins the ends and a repeated point would give a piece of no length.
std::vector<glm::vec3> ellipse(glm::vec2 centre, glm::vec2 radii, int count) {
    std::vector<glm::vec3> points;
    for (int i = 0; i < count; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / count;
        points.emplace_back(centre.x + radii.x * std::cos(a), centre.y + radii.y * std::sin(a), 0.0f);
    }
    return points;
}

// One half of the scissors in its own frame: the blade points up +y from the pivot at the
// origin, the shank and finger ring hang below; the cutting edge faces -x.
Mesh scissorsHalf() {
    const ScissorsAtlas& atlas = scissorsAtlas;
    Mesh half;
    std::vector<glm::vec3> blade;
    const glm::vec2 spine[] = {{0.17f, -0.32f}, {0.2f, 0.4f}, {0.13f, 1.4f}, {0.03f, 2.05f}};
    const glm::vec2 edge[] = {{-0.15f, -0.32f}, {-0.13f, 0.3f}, {-0.09f, 1.2f}, {-0.02f, 1.95f}};
    // The spine is 0.11 thick, while the edge narrows to 0.055 and leans outward by 0.03 on one
    // face, which gives a bevel. The hull of these 16 points is the blade.
    for (glm::vec2 p : spine) {
        blade.emplace_back(p.x, p.y, 0.055f);
        blade.emplace_back(p.x, p.y, -0.055f);
    }
    for (glm::vec2 p : edge) {
        blade.emplace_back(p.x, p.y, 0.045f);
        blade.emplace_back(p.x - 0.03f, p.y, -0.01f);
    }
    Mesh bladeMesh = convexHull(blade);
    // The origin at y 0.85 is near the blade's middle. At 0.2 its length of 2.37 takes about 0.47
    // of the picture, which fits even the blade rectangle's width of 0.5.
    boxProjectUv(bladeMesh, atlas.blade, {0.0f, 0.85f, 0.0f}, 0.2f);
    half.append(bladeMesh);
    // Shank and finger ring in red plastic.
    half.append(flatPaint(capsule({0.02f, -0.25f, 0.0f}, {0.2f, -0.85f, 0.0f}, 0.12f), atlas.handle));
    std::vector<glm::vec3> ring;
    // The ring passes about 0.2 from the shank's end at (0.2, -0.85). Both have a radius of 0.12,
    // so they overlap and leave no gap.
    for (glm::vec3 p : ellipse({0.42f, -1.42f}, {0.5f, 0.4f}, 40)) {
        ring.push_back(p);
    }
    half.append(flatPaint(closedTube(ring, 0.12f, 12), atlas.handle));
    return half;
}

}  // namespace

Mesh scissorsItem() {
    Mesh scissors;
    const float open = 0.26f;
    const Mesh half = scissorsHalf();
    // Each half is turned by 0.26 about the pivot, and the second is then mirrored in x, so the
    // blades cross and open by 0.52, about 30 degrees. The shifts of 0.07 in z exceed half a
    // blade's thickness of 0.055 and keep the two blades from cutting into each other.
    scissors.append(half, translation({0.0f, 0.0f, 0.07f}) * rotation(open, {0, 0, 1}));
    scissors.append(half, translation({0.0f, 0.0f, -0.07f}) * scaling({-1.0f, 1.0f, 1.0f}) * rotation(open, {0, 0, 1}));
    // The screw spans 0.16 to either side, past the blades' outer faces at 0.125, so its heads
    // show. The quarter turn lays it along z.
    Mesh screw = cylinder(0.11f, -0.16f, 0.16f, 16);
    scissors.append(flatPaint(std::move(screw), scissorsAtlas.screw), rotation(glm::half_pi<float>(), {1, 0, 0}));
    // Stood up at a slight tilt so that the spinning item shows both blades.
    Mesh tilted;
    tilted.append(scissors, rotation(0.35f, {0, 1, 0}));
    return centredItem(tilted);
}

Mesh rockItem() {
    // The fixed seed gives the same rock on each run.
    Random random(1234u);
    std::vector<glm::vec3> points;
    const int count = 44;
    for (int i = 0; i < count; ++i) {
        // Points spread evenly over a sphere (golden spiral), pushed in and out.
        const float y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / count;
        const float r = std::sqrt(1.0f - y * y);
        const float a = 2.39996323f * static_cast<float>(i);
        const glm::vec3 dir(r * std::cos(a), y, r * std::sin(a));
        // The random factor dents the ellipsoid; a point pushed far in can end up inside the hull
        // and leave a larger flat face.
        points.push_back(dir * glm::vec3(1.75f, 1.3f, 1.45f) * random.range(0.82f, 1.08f));
    }
    Mesh rock = convexHull(points);
    // Smoothing and projection come before the crystals are appended, or they would overwrite the
    // crystals' sharp edges and their own texture rectangle.
    smoothNormals(rock, 28.0f);
    boxProjectUv(rock, rockAtlas.stone, {0.0f, 0.0f, 0.0f}, rockAtlas.stoneScale);
    // Green crystals growing out of the stone.
    const struct {
        glm::vec3 base;
        glm::vec3 axis;
        float length, radius;
    } crystals[] = {{{0.2f, 0.9f, 0.1f}, {0.15f, 1.0f, 0.1f}, 1.1f, 0.26f},
                    {{-0.5f, 0.75f, 0.45f}, {-0.6f, 0.8f, 0.4f}, 0.8f, 0.2f},
                    {{0.65f, 0.6f, -0.5f}, {0.7f, 0.7f, -0.5f}, 0.75f, 0.18f},
                    {{-0.2f, 0.8f, -0.55f}, {-0.2f, 0.9f, -0.7f}, 0.6f, 0.15f}};
    for (const auto& c : crystals) {
        const glm::vec3 axis = glm::normalize(c.axis);
        // side and other span the plane across the axis. The helper vector must not be parallel to
        // a crystal's axis, or the cross product is zero and cannot be normalised.
        const glm::vec3 side = glm::normalize(glm::cross(axis, glm::vec3(0.3f, 0.1f, 1.0f)));
        const glm::vec3 other = glm::cross(axis, side);
        std::vector<glm::vec3> prism;
        for (int i = 0; i < 6; ++i) {
            const float a = glm::two_pi<float>() * static_cast<float>(i) / 6.0f;
            const glm::vec3 offset = c.radius * (std::cos(a) * side + std::sin(a) * other);
            // The foot starts 0.4 behind the base so that it is sunk in the stone. The tip stands
            // 1.6 radii beyond the shaft: for the first crystal 1.1 + 1.6 * 0.26, about 1.52 from
            // its base.
            prism.push_back(c.base - axis * 0.4f + offset);
            prism.push_back(c.base + axis * c.length + offset);
        }
        prism.push_back(c.base + axis * (c.length + c.radius * 1.6f));
        rock.append(flatPaint(convexHull(prism), rockAtlas.crystal));
    }
    return centredItem(rock);
}

Mesh paperItem() {
    // A sheet in the proportions of A4, bowed like a page held up, with a little thickness.
    const float width = 2.1f, height = 2.97f, bow = 1.9f, thickness = 0.025f;
    // Maps u across and v down the page to a point on a cylinder of radius bow, where the arc is
    // as long as width. offset moves along the radius to give thickness. curl grows with v squared
    // and has opposite signs left and right, so the top stays even and the bottom corners twist by
    // 0.11 in z.
    auto sheet = [&](float u, float v, float offset) {
        const float angle = (u - 0.5f) * width / bow;
        const float curl = 0.22f * v * v * (u - 0.5f);
        return glm::vec3((bow + offset) * std::sin(angle), (0.5f - v) * height,
                         bow - (bow + offset) * std::cos(angle) + curl);
    };
    Mesh front = parametricSurface([&](float u, float v) { return sheet(u, v, thickness * 0.5f); }, 24, 6);
    // Running u backwards turns this surface to face the other way from the front.
    Mesh back = parametricSurface([&](float u, float v) { return sheet(1.0f - u, v, -thickness * 0.5f); }, 24, 6);
    // Both sides read left to right when seen from their own side.
    for (Mesh* side : {&front, &back}) {
        for (Triangle& t : side->triangles) {
            for (Corner& c : t.corners) {
                c.uv.x = 1.0f - c.uv.x;
            }
        }
        fitUv(*side, paperAtlas.page);
    }
    Mesh paper;
    paper.append(front);
    paper.append(back);
    // The four thin edges, each facing away from the middle of the sheet.
    Mesh edges;
    const int steps = 24;
    const float half = thickness * 0.5f;
    // Closes the gap between front and back along one stretch of the rim. The outward direction
    // decides which way the quad faces, so the callers need not care about corner order.
    auto edgeQuad = [&](glm::vec2 from, glm::vec2 to, glm::vec3 outward) {
        edges.addQuadFacing(outward, sheet(from.x, from.y, half), sheet(to.x, to.y, half), sheet(to.x, to.y, -half),
                            sheet(from.x, from.y, -half), {0, 0}, {1, 0}, {1, 1}, {0, 1});
    };
    for (int i = 0; i < steps; ++i) {
        const float a = static_cast<float>(i) / steps, b = static_cast<float>(i + 1) / steps;
        edgeQuad({a, 0.0f}, {b, 0.0f}, {0, 1, 0});
        edgeQuad({a, 1.0f}, {b, 1.0f}, {0, -1, 0});
        // On the bent sheet the sideways direction changes with height, so it is taken from the
        // middle of the sheet to the rim at the same v.
        edgeQuad({0.0f, a}, {0.0f, b}, sheet(0.0f, a, 0.0f) - sheet(0.5f, a, 0.0f));
        edgeQuad({1.0f, a}, {1.0f, b}, sheet(1.0f, a, 0.0f) - sheet(0.5f, a, 0.0f));
    }
    fitUv(edges, paperAtlas.edge);
    paper.append(edges);
    Mesh tilted;
    tilted.append(paper, rotation(-0.12f, {1, 0, 0}));
    return centredItem(tilted);
}

Mesh duckItem() {
    const DuckAtlas& atlas = duckAtlas;
    Mesh duck;
    const Mesh ball = sphere(1.0f, 16, 28);
    // Copies the shared unit ball, scaled, then turned, then moved, as the matrices read from the
    // right. Painting follows placing because flatPaint measures the part's final size.
    auto part = [&](const UvRect& rect, glm::mat4 place) {
        Mesh m;
        m.append(ball, place);
        duck.append(flatPaint(std::move(m), rect));
    };
    part(atlas.body, translation({-0.1f, -0.45f, 0.0f}) * scaling({1.3f, 0.85f, 0.98f}));
    part(atlas.body, translation({-1.15f, -0.05f, 0.0f}) * rotation(0.7f, {0, 0, 1}) * scaling({0.45f, 0.3f, 0.4f}));
    part(atlas.body, translation({0.62f, 0.72f, 0.0f}) * scaling(glm::vec3(0.7f)));
    // The sign mirrors wing, eye and highlight across z. The eye stands only about 0.03 out of the
    // head, and the highlight about as far out of the eye, so small changes to a position or
    // radius can bury them.
    for (float side : {-1.0f, 1.0f}) {
        part(atlas.body, translation({-0.25f, -0.3f, side * 0.82f}) * rotation(-0.25f, {0, 0, 1}) *
                             rotation(side * 0.25f, {1, 0, 0}) * scaling({0.62f, 0.36f, 0.16f}));
        part(atlas.eye, translation({1.0f, 0.92f, side * 0.37f}) * scaling(glm::vec3(0.16f)));
        part(atlas.shine, translation({1.1f, 0.99f, side * 0.43f}) * scaling(glm::vec3(0.05f)));
    }
    part(atlas.beak, translation({1.28f, 0.66f, 0.0f}) * rotation(-0.12f, {0, 0, 1}) * scaling({0.42f, 0.12f, 0.3f}));
    part(atlas.beak, translation({1.2f, 0.54f, 0.0f}) * rotation(0.1f, {0, 0, 1}) * scaling({0.34f, 0.08f, 0.25f}));
    Mesh turned;
    turned.append(duck, rotation(-0.3f, {0, 1, 0}));
    return centredItem(turned);
}

void writeItemModels(const std::filesystem::path& folder) {
    // The picture names must match those that item_textures.cpp writes.
    writeModel(folder / "sissors.obj", scissorsItem(), {{"scissors", "item_scissors.png"}});
    writeModel(folder / "rock.obj", rockItem(), {{"rock", "item_rock.png"}});
    writeModel(folder / "paper.obj", paperItem(), {{"paper", "item_paper.png"}});
    writeModel(folder / "duck.obj", duckItem(), {{"duck", "item_duck.png"}});
}

}  // namespace velkor::content
