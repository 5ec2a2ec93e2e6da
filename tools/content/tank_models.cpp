/*
 * Builds the tank's parts as meshes from convex hulls, lathed profiles, boxes and cylinders, gives
 * each piece texture coordinates in a shared atlas, and writes them as OBJ models. The helpers at
 * the top shape, project and place pieces; each builder appends those pieces to one mesh and sets
 * material 0 at the end. Many dimensions are repeated between pieces so that they meet or overlap,
 * so moving one surface usually means moving its neighbours. writeTankModels() runs the builders
 * and binds their picture names.
 */
#include "tank_models.h"

#include "obj_writer.h"
#include "shapes.h"
#include "tank_atlas.h"

#include <glm/gtc/constants.hpp>

#include <cmath>
#include <string>

namespace velkor::content {

namespace {

const glm::vec3 hullUvCentre(0.0f, 0.5f, 0.0f);

// Takes the mesh by value and hands it back, so a shape can be built, projected and appended in
// one expression.
Mesh painted(Mesh mesh, const UvRect& rect, glm::vec3 centre, float scale) {
    boxProjectUv(mesh, rect, centre, scale);
    return mesh;
}

// The order of the points does not matter, since the convex hull is taken. A hull cannot have a
// hollow, so concave bodies are put together from several calls.
Mesh armour(const std::vector<glm::vec3>& points, glm::vec3 centre = hullUvCentre) {
    return painted(convexHull(points), tankAtlas.armour, centre, tankAtlas.armourScale);
}

// Small parts that take one flat colour of the atlas: they sample around the rectangle's
// middle without touching its border.
Mesh detail(Mesh mesh, const UvRect& rect) {
    const Bounds b = boundsOf(mesh);
    const float extent = glm::max(glm::max(b.max.x - b.min.x, b.max.y - b.min.y), b.max.z - b.min.z);
    // The longest side covers 35% of the rectangle's shorter side. The driver's vision block is
    // 0.46 long and its rubber rectangle 0.25 wide, so the scale is 0.0875 / 0.46, about 0.19. The
    // floor of 0.01 avoids a division by zero for a mesh without extent.
    const float scale = 0.35f * glm::min(rect.size().x, rect.size().y) / glm::max(extent, 0.01f);
    return painted(std::move(mesh), rect, (b.min + b.max) * 0.5f, scale);
}

// Lathed and cylindrical parts are built about +y. This turns +y into +x, and alongZ() turns +y
// into +z.
glm::mat4 alongX() { return rotation(-glm::half_pi<float>(), {0, 0, 1}); }
glm::mat4 alongZ() { return rotation(glm::half_pi<float>(), {1, 0, 0}); }

// A profile extruded across z between -halfWidth and +halfWidth.
std::vector<glm::vec3> extrudedZ(const std::vector<glm::vec2>& profile, float halfWidth) {
    std::vector<glm::vec3> points;
    for (glm::vec2 p : profile) {
        points.emplace_back(p.x, p.y, -halfWidth);
        points.emplace_back(p.x, p.y, halfWidth);
    }
    return points;
}

// Each point also mirrored to -z.
std::vector<glm::vec3> mirroredZ(const std::vector<glm::vec3>& half) {
    std::vector<glm::vec3> points = half;
    for (glm::vec3 p : half) {
        points.emplace_back(p.x, p.y, -p.z);
    }
    return points;
}

// The kind stripe along one sponson: a thin plate on the sloped side plate.
Mesh sponsonStripe(float side) {
    // Follows the upper hull's side plate in tankHull(): z is 1.98 at y = 0.4 and 1.98 - 0.5 * 0.4
    // = 1.78 at y = 0.9. If that plate changes, this line must change with it. The stripe stands
    // 0.012 proud of the plate and reaches 0.03 into it, so no gap shows.
    auto outer = [](float y) { return 1.98f - (y - 0.4f) * 0.4f; };
    std::vector<glm::vec3> points;
    for (float x : {-2.45f, 1.55f}) {
        for (float y : {0.56f, 0.68f}) {
            points.emplace_back(x, y, side * (outer(y) + 0.012f));
            points.emplace_back(x, y, side * (outer(y) - 0.03f));
        }
    }
    return detail(convexHull(points), tankAtlas.stripe);
}

Mesh headlight(float side) {
    Mesh lamp;
    // Profile points are radius and height. The housing ends at radius 0.11, height 0.1, exactly
    // where the lens profile begins, so the lens closes its open front. They are separate meshes
    // because each takes its own atlas rectangle.
    Mesh housing = lathe({{0.0f, -0.16f}, {0.12f, -0.16f}, {0.14f, 0.0f}, {0.14f, 0.08f}, {0.11f, 0.1f}}, 16);
    lamp.append(detail(std::move(housing), tankAtlas.steel));
    lamp.append(detail(lathe({{0.11f, 0.1f}, {0.07f, 0.115f}, {0.0f, 0.12f}}, 16), tankAtlas.lens));
    Mesh placed;
    placed.append(lamp, translation({2.62f, 0.74f, side * 1.48f}) * alongX());
    return placed;
}

Mesh exhaustPipe(float side) {
    // The last four points fold inwards from the rim at 1.26 to a floor at 1.2, which leaves a
    // mouth 0.06 deep.
    Mesh pipe = lathe({{0.0f, 0.3f}, {0.1f, 0.3f}, {0.13f, 0.36f}, {0.13f, 1.2f}, {0.1f, 1.26f},
                       {0.06f, 1.26f}, {0.06f, 1.2f}, {0.0f, 1.2f}},
                      16);
    Mesh placed;
    // Read from right to left: the pipe is laid along z, sent to its side of the tank, then moved
    // to the rear. It covers 0.3 to 1.26 from the centre line.
    placed.append(pipe, translation({-2.62f, 1.02f, 0.0f}) * scaling({1, 1, side}) * alongZ());
    return painted(std::move(placed), tankAtlas.exhaust, {-2.62f, 1.02f, 0.0f}, 0.2f);
}

}  // namespace

// The lower hull is 1.5 wide to each side and the upper 1.98. They stay separate convex pieces
// because one hull around both would fill the room for the tracks under the sponsons.
Mesh tankHull() {
    Mesh hull;
    // Lower hull between the tracks: belly, sloped lower nose and rear plate.
    hull.append(armour(extrudedZ({{-2.7f, -0.55f}, {2.35f, -0.55f}, {2.95f, 0.05f}, {2.95f, 0.45f},
                                  {-2.95f, 0.45f}, {-2.95f, -0.2f}},
                                 1.5f)));
    // Upper hull over the tracks: long sloped glacis and sloped sponson sides.
    hull.append(armour(mirroredZ({{2.98f, 0.4f, 1.98f}, {-2.95f, 0.4f, 1.98f}, {1.75f, 0.9f, 1.78f},
                                  {-2.85f, 0.9f, 1.78f}})));
    // Driver's hatch and vision block on the glacis.
    hull.append(armour(beveledBoxPoints({1.45f, 0.93f, -0.75f}, {0.32f, 0.05f, 0.32f}, 0.03f)));
    hull.append(detail(box({1.62f, 0.9f, -0.98f}, {1.72f, 1.0f, -0.52f}), tankAtlas.rubber));
    // Engine deck grille, tool boxes, exhausts and tow hooks.
    hull.append(painted(box({-2.35f, 0.88f, -1.05f}, {-1.25f, 0.96f, 1.05f}), tankAtlas.grille,
                        {-1.8f, 0.96f, 0.0f}, 0.16f));
    for (float side : {-1.0f, 1.0f}) {
        // Stowage bins stay below the turret's underside (0.98) so the turret clears them.
        hull.append(armour(beveledBoxPoints({-0.9f, 0.94f, side * 1.52f}, {0.55f, 0.04f, 0.2f}, 0.015f)));
        hull.append(exhaustPipe(side));
        hull.append(detail(box({2.86f, -0.2f, side * 0.95f - 0.1f}, {3.0f, 0.0f, side * 0.95f + 0.1f}),
                           tankAtlas.steel));
        hull.append(headlight(side));
        hull.append(sponsonStripe(side));
    }
    hull.setMaterial(0);
    return hull;
}

// The ring reaches from y = 0.86, just under the deck at 0.9, to 1.0, just above the turret's
// underside at 0.98, so it closes the gap between them from any angle.
Mesh tankTurret() {
    Mesh turret;
    // The turret floats just above the deck on its ring, clear of everything on the deck.
    turret.append(painted(cylinder(1.3f, 0.86f, 1.0f, 28), tankAtlas.steel, {0.0f, 0.9f, 0.0f}, 0.09f));
    turret.append(armour(mirroredZ({{1.85f, 0.98f, 0.75f}, {1.25f, 0.98f, 1.35f}, {-1.25f, 0.98f, 1.4f},
                                    {-1.65f, 0.98f, 1.05f}, {1.45f, 1.85f, 0.55f}, {0.95f, 1.85f, 1.05f},
                                    {-1.15f, 1.85f, 1.1f}, {-1.55f, 1.85f, 0.8f}})));
    // Rear bustle.
    turret.append(armour(mirroredZ({{-1.4f, 1.05f, 0.95f}, {-2.1f, 1.12f, 0.85f}, {-2.25f, 1.34f, 0.85f},
                                    {-2.2f, 1.78f, 0.8f}, {-1.4f, 1.82f, 0.95f}})));
    // Kind band around the turret: the turret's outline between two heights, a little larger.
    std::vector<glm::vec3> band;
    for (float y : {1.26f, 1.4f}) {
        // The fraction of the way from the turret's underside at 0.98 to its roof at 1.85. For y =
        // 1.26 it is 0.28 / 0.87, about 0.32.
        const float t = (y - 0.98f) / 0.87f;
        // These corners repeat the x and z of the turret armour above and must follow it when it
        // changes.
        const glm::vec3 low[] = {{1.85f, 0, 0.75f}, {1.25f, 0, 1.35f}, {-1.25f, 0, 1.4f}, {-1.65f, 0, 1.05f}};
        const glm::vec3 high[] = {{1.45f, 0, 0.55f}, {0.95f, 0, 1.05f}, {-1.15f, 0, 1.1f}, {-1.55f, 0, 0.8f}};
        for (int i = 0; i < 4; ++i) {
            // Only x and z grow by 2.5%; the height is zeroed and then set to y. At y = 1.26 the
            // front corner's x is 1.72 on the armour and about 1.76 on the band.
            const glm::vec3 p = glm::mix(low[i], high[i], t) * glm::vec3(1.025f, 0, 1.025f) + glm::vec3(0, y, 0);
            band.push_back(p);
        }
    }
    // The hull of both outlines is a solid slab, but only its rim shows; the rest lies inside the
    // turret.
    turret.append(detail(convexHull(mirroredZ(band)), tankAtlas.stripe));
    // Commander's cupola with its hatch, loader's hatch, periscope and antenna.
    Mesh cupola = lathe({{0.0f, 0.0f}, {0.42f, 0.0f}, {0.42f, 0.2f}, {0.38f, 0.26f}, {0.0f, 0.26f}}, 20);
    turret.append(painted(std::move(cupola), tankAtlas.armour, {0.0f, 0.0f, 0.0f}, tankAtlas.armourScale),
                  translation({-0.55f, 1.8f, 0.5f}));
    // The cupola stands from 1.8, sunk 0.05 into the roof, up to 2.06, and the lid is placed at
    // exactly that height. Both are projected before they are moved, so their paint does not
    // depend on where they stand.
    Mesh lid = lathe({{0.0f, 0.0f}, {0.34f, 0.0f}, {0.34f, 0.05f}, {0.0f, 0.08f}}, 20);
    turret.append(detail(std::move(lid), tankAtlas.hatch), translation({-0.55f, 2.06f, 0.5f}));
    turret.append(detail(convexHull(beveledBoxPoints({-0.45f, 1.88f, -0.55f}, {0.38f, 0.04f, 0.32f}, 0.03f)),
                         tankAtlas.hatch));
    turret.append(detail(box({0.7f, 1.82f, -0.75f}, {0.95f, 1.97f, -0.5f}), tankAtlas.rubber));
    turret.append(detail(cylinder(0.022f, 1.8f, 2.9f, 6), tankAtlas.steel),
                  translation({-1.95f, 0.0f, -0.62f}));
    // Smoke grenade dischargers, three a side, pointing forward and up.
    for (float side : {-1.0f, 1.0f}) {
        for (int i = 0; i < 3; ++i) {
            Mesh tube = lathe({{0.0f, 0.0f}, {0.07f, 0.0f}, {0.07f, 0.32f}, {0.05f, 0.32f}, {0.05f, 0.26f},
                               {0.0f, 0.26f}},
                              10);
            // Read from right to left: the turn about z tips the tube from +y forwards, the turn
            // about x leans it outwards. It ends up pointing along roughly (0.78, 0.55, 0.30 *
            // side). Each further tube sits 0.17 back and 0.05 out.
            const glm::mat4 place = translation({1.05f - 0.17f * i, 1.6f, side * (1.02f + 0.05f * i)}) *
                                    rotation(side * 0.5f, {1, 0, 0}) * rotation(-0.9f, {0, 0, 1});
            turret.append(detail(std::move(tube), tankAtlas.steel), place);
        }
    }
    turret.setMaterial(0);
    return turret;
}

Mesh tankGun() {
    Mesh gun;
    // Near the middle of the gun's length, so the armour parts, from x = -0.5 to 3.5, stay within
    // 2.3 of it, well inside the 4.3 that the armour rectangle spans to each side.
    const glm::vec3 centre(1.8f, 0.0f, 0.0f);
    gun.append(armour(beveledBoxPoints({-0.05f, 0.0f, 0.0f}, {0.45f, 0.36f, 0.55f}, 0.12f), centre));
    // Starts at 0.3, inside the mantlet that ends at 0.4, so the joint is hidden.
    Mesh barrel = lathe({{0.0f, 0.3f}, {0.18f, 0.3f}, {0.18f, 1.1f}, {0.135f, 1.25f}, {0.135f, 2.0f},
                         {0.19f, 2.08f}, {0.19f, 2.55f}, {0.135f, 2.63f}, {0.135f, 3.5f}, {0.0f, 3.5f}},
                        24);
    Mesh barrelAlongX;
    // Turned before the projection, so the barrel's paint is laid out in the gun frame with the
    // same centre as the mantlet's.
    barrelAlongX.append(barrel, alongX());
    gun.append(painted(std::move(barrelAlongX), tankAtlas.armour, centre, tankAtlas.armourScale));
    // Muzzle brake with its bore; its front face is the muzzle at x = 4.
    Mesh brake = lathe({{0.135f, 3.46f}, {0.21f, 3.5f}, {0.21f, 4.0f}, {0.085f, 4.0f}, {0.085f, 3.75f},
                        {0.0f, 3.75f}},
                       24);
    // The brake begins at 3.46, overlapping the barrel's end at 3.5 with the same radius of 0.135.
    // The bore is blind: radius 0.085, from the muzzle back to 3.75.
    Mesh brakeAlongX;
    brakeAlongX.append(brake, alongX());
    gun.append(detail(std::move(brakeAlongX), tankAtlas.steel));
    // The side plates start at 0.18, inside the brake's radius of 0.21. The bounds are swapped for
    // the left side so that the lower corner stays first.
    for (float side : {-1.0f, 1.0f}) {
        gun.append(detail(box({3.6f, -0.12f, side > 0 ? 0.18f : -0.27f}, {3.92f, 0.12f, side > 0 ? 0.27f : -0.18f}),
                          tankAtlas.steel));
    }
    gun.setMaterial(0);
    return gun;
}

Mesh trackLink() {
    Mesh link;
    const UvRect all{{0.0f, 0.0f}, {1.0f, 1.0f}};
    // The raised bar starts at y = 0.042, just inside the plate's top at 0.045. The pins reach z =
    // 0.31, a little beyond the plate's edge at 0.3.
    link.append(convexHull(beveledBoxPoints({0.0f, 0.0f, 0.0f}, {0.25f, 0.045f, 0.3f}, 0.02f)));
    link.append(convexHull(beveledBoxPoints({0.0f, 0.07f, 0.0f}, {0.05f, 0.028f, 0.27f}, 0.015f)));
    for (float x : {-0.22f, 0.22f}) {
        link.append(cylinder(0.035f, -0.31f, 0.31f, 8), translation({x, -0.02f, 0.0f}) * alongZ());
    }
    // Projected once after assembly, so all pieces share one layout. The farthest reach, 0.31 *
    // 0.8, is about 0.25 and stays within the picture's half-width.
    boxProjectUv(link, all, {0.0f, 0.0f, 0.0f}, 0.8f);
    link.setMaterial(0);
    return link;
}

Mesh roadWheel() {
    // Built about +y, then turned so that +y becomes +z (the outer face).
    Mesh shape = lathe({{0.0f, -0.12f}, {0.4f, -0.12f}, {0.44f, -0.18f}, {0.55f, -0.2f}, {0.6f, -0.15f},
                        {0.6f, 0.15f}, {0.55f, 0.2f}, {0.44f, 0.18f}, {0.4f, 0.13f}, {0.38f, 0.1f},
                        {0.2f, 0.1f}, {0.17f, 0.16f}, {0.15f, 0.25f}, {0.1f, 0.27f}, {0.0f, 0.27f}},
                       32, 40.0f);
    Mesh wheel;
    wheel.append(shape, alongZ());
    for (Triangle& t : wheel.triangles) {
        const glm::vec3 n = glm::cross(t.corners[1].position - t.corners[0].position,
                                       t.corners[2].position - t.corners[0].position);
        // Triangles whose normal lies within about 53 degrees of the axis, on either side of the
        // wheel, take the painted disc; the steeper ones take the tyre strip.
        const bool faceOn = std::abs(glm::normalize(n).z) > 0.6f;
        for (Corner& c : t.corners) {
            if (faceOn) {
                // The rim at radius 0.6 lands 0.363 from the rectangle's middle, inside its
                // half-width of 0.375. wheelDisc() paints with the same scale, so its radii in
                // metres match this shape.
                c.uv = wheelAtlas.disc.centre() + glm::vec2(c.position.x, -c.position.y) * wheelAtlas.discScale;
            } else {
                // Keeps the u that came with the lathed shape and replaces only v: the running
                // surface from z = -0.15 to 0.15 maps to 0.125 to 0.875 of the strip.
                c.uv = wheelAtlas.tyre.min + glm::vec2(c.uv.x, (c.position.z + 0.2f) / 0.4f) * wheelAtlas.tyre.size();
            }
        }
    }
    // Hub bolts.
    for (int i = 0; i < 6; ++i) {
        // The bolts are added after the loop above, which would otherwise overwrite their
        // coordinates. Their bases at 0.26 sit 0.01 inside the hub face at 0.27.
        const float a = glm::two_pi<float>() * static_cast<float>(i) / 6.0f;
        Mesh bolt = cylinder(0.024f, 0.0f, 0.035f, 6);
        wheel.append(detail(std::move(bolt), wheelAtlas.bolt),
                     translation({0.1f * std::cos(a), 0.1f * std::sin(a), 0.26f}) * alongZ());
    }
    wheel.setMaterial(0);
    return wheel;
}

void writeTankModels(const std::filesystem::path& folder) {
    std::vector<MaterialFile> looks;
    for (int kind = 0; kind < 5; ++kind) {
        // The names must match those writeTankLook() gives its pictures, and their order is the
        // kind value.
        const std::string name = "tank_kind" + std::to_string(kind);
        looks.push_back({name, name + ".png"});
    }
    writeModel(folder / "tank_chasis.obj", tankHull(), looks);
    writeModel(folder / "tank_turret.obj", tankTurret(), looks);
    writeModel(folder / "tank_gun.obj", tankGun(), looks);
    writeModel(folder / "chain.obj", trackLink(), {{"track", "tank_track.png"}});
    writeModel(folder / "wheel.obj", roadWheel(), {{"wheel", "tank_wheel.png"}});
}

}  // namespace velkor::content
