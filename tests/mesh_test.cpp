/*
 * Checks the geometry work done on models without drawing them: tangents and index lists built
 * from vertices and triangles, the placeholder box, the bounding radius, the folder a model lies
 * in, and the test that skips cubes outside the view. A textured unit square is the common input
 * of the tangent tests, and the folder and culling checks run from parameter tables. The radius
 * and the culling size belong together, since cullingHalfSize turns a radius and a world matrix
 * into the half size that cubeOutsideView takes.
 */
#include "scene/camera.h"
#include "scene/mesh.h"
#include "scene/model_cache.h"
#include "scene/view_culling.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using velkor::scene::MeshGeometry;
using velkor::scene::Triangle;
using velkor::scene::Vertex;

namespace {

// Attributes are stored as flat lists of three floats a vertex, so vertex 2 starts at index 6.
glm::vec3 attribute(const std::vector<float>& list, std::size_t vertex) {
    return glm::vec3(list[vertex * 3], list[vertex * 3 + 1], list[vertex * 3 + 2]);
}

// A unit square in the xy plane, texture s along +x and t along +y, as two triangles.
std::vector<Vertex> square(float texScale) {
    // The corners run counter-clockwise seen from +z, which matches the normal given to them.
    const glm::vec2 corners[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    std::vector<Vertex> vertices;
    for (const glm::vec2 corner : corners) {
        Vertex vertex;
        vertex.position = glm::vec3(corner, 0.0f);
        vertex.texCoord = corner * texScale;
        vertex.normal = glm::vec3(0, 0, 1);
        vertices.push_back(vertex);
    }
    return vertices;
}

// Both triangles share the diagonal from 0 to 2, so vertices 0 and 2 collect sums from two faces,
// 1 and 3 from one.
const std::vector<Triangle> squareTriangles{{0, 1, 2}, {0, 2, 3}};

TEST(MeshGeometry, TangentAndBitangentAreSummedPerVertexWithoutNormalising) {
    const MeshGeometry geometry = velkor::scene::buildMeshGeometry(square(0.5f), squareTriangles);
    // Each face gives T = (2, 0, 0), B = (0, 2, 0) for texture coordinates at half scale;
    // vertices 0 and 2 belong to both faces.
    EXPECT_EQ(attribute(geometry.tangents, 0), glm::vec3(4, 0, 0));
    // For the first face the edges are (1, 0) and (1, 1), with texture steps (0.5, 0) and (0.5,
    // 0.5). The determinant is 0.25, so T = 0.5 * (1, 0) / 0.25 = (2, 0). Vertex 1 gets it once,
    // vertex 0 twice.
    EXPECT_EQ(attribute(geometry.tangents, 1), glm::vec3(2, 0, 0));
    EXPECT_EQ(attribute(geometry.bitangents, 2), glm::vec3(0, 4, 0));
    EXPECT_EQ(attribute(geometry.bitangents, 3), glm::vec3(0, 2, 0));
    EXPECT_EQ(geometry.indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(geometry.texCoords.size(), 8u);
    EXPECT_EQ(attribute(geometry.normals, 1), glm::vec3(0, 0, 1));
}

TEST(MeshGeometry, FacesWithoutTextureDirectionAddNothingAndNoNaN) {
    // No texture coordinates at all (all (0, 0)), and a mapping squeezed to nearly a line.
    for (const float texScale : {0.0f, 1e-30f}) {
        // At 1e-30 the products of two texture steps are near 1e-60, which a float rounds to 0.
        // Dividing by that would put infinities or NaN into the sums.
        const MeshGeometry geometry = velkor::scene::buildMeshGeometry(square(texScale), squareTriangles);
        for (const float value : geometry.tangents) {
            EXPECT_TRUE(std::isfinite(value)) << texScale;
        }
        for (const float value : geometry.bitangents) {
            EXPECT_TRUE(std::isfinite(value)) << texScale;
        }
    }
    const MeshGeometry flat = velkor::scene::buildMeshGeometry(square(0.0f), squareTriangles);
    EXPECT_EQ(attribute(flat.tangents, 0), glm::vec3(0.0f));
}

TEST(MeshGeometry, TrianglesNamingMissingVerticesAreLeftOut) {
    // Vertex 9 does not exist in the square, so the second triangle is dropped whole and three
    // indices remain.
    const MeshGeometry geometry = velkor::scene::buildMeshGeometry(square(1.0f), {{0, 1, 2}, {0, 2, 9}});
    EXPECT_EQ(geometry.indices.size(), 3u);
}

TEST(MeshGeometry, ThePlaceholderBoxIsClosedWithEveryFaceTurnedOutwards) {
    const MeshGeometry box = velkor::scene::placeholderBoxGeometry();
    // Six faces with four vertices each let every face have its own normal; two triangles a face
    // make twelve.
    ASSERT_EQ(box.positions.size(), 24u * 3u);
    ASSERT_EQ(box.indices.size(), 12u * 3u);
    EXPECT_FLOAT_EQ(box.boundingRadius, 1.0f);
    glm::vec3 normalSum(0.0f);
    for (std::size_t triangle = 0; triangle < 12; ++triangle) {
        const glm::vec3 a = attribute(box.positions, box.indices[triangle * 3]);
        const glm::vec3 b = attribute(box.positions, box.indices[triangle * 3 + 1]);
        const glm::vec3 c = attribute(box.positions, box.indices[triangle * 3 + 2]);
        // Counter-clockwise seen from outside: the winding's normal points away from the centre
        // and agrees with the vertices' normal; the face lies on the box's surface.
        const glm::vec3 facing = glm::normalize(glm::cross(b - a, c - a));
        const glm::vec3 normal = attribute(box.normals, box.indices[triangle * 3]);
        EXPECT_NEAR(glm::dot(facing, normal), 1.0f, 1e-5f) << triangle;
        // The middle of the triangle lies 1 along its normal, which puts the face on a box
        // reaching from -1 to 1.
        EXPECT_NEAR(glm::dot((a + b + c) / 3.0f, normal), 1.0f, 1e-5f) << triangle;
        normalSum += normal;
    }
    // The normals cancel out when opposite sides have equally many triangles, so a side built
    // twice in place of its opposite would show up here.
    EXPECT_NEAR(glm::length(normalSum), 0.0f, 1e-5f);
    for (std::size_t i = 0; i < box.texCoords.size(); ++i) {
        EXPECT_TRUE(box.texCoords[i] == 0.0f || box.texCoords[i] == 1.0f) << i;
    }
}

TEST(MeshGeometry, BoundingRadiusIsTheLargestAbsoluteCoordinate) {
    // The radius is not a vector length: the first point is about 3.2 from the origin, but its
    // largest coordinate is 3. It therefore bounds a cube, not a sphere.
    EXPECT_FLOAT_EQ(velkor::scene::boundingRadius({-3.0f, 1.0f, 0.5f, 1.0f, -2.0f, 0.0f}), 3.0f);
    EXPECT_FLOAT_EQ(velkor::scene::boundingRadius({0.2f, -0.1f, 2.5f}), 2.5f);
    EXPECT_FLOAT_EQ(velkor::scene::boundingRadius({}), 0.0f);
}

struct DirectoryCase {
    const char* path;
    const char* directory;
};

class ModelDirectory : public ::testing::TestWithParam<DirectoryCase> {};

// Without a slash the folder is the current one, ".", and a slash at the very start gives "/"
// rather than an empty path.
TEST_P(ModelDirectory, IsThePathUpToTheLastSlash) {
    EXPECT_EQ(velkor::scene::modelDirectory(GetParam().path), GetParam().directory);
}

INSTANTIATE_TEST_SUITE_P(Cases, ModelDirectory,
                         ::testing::Values(DirectoryCase{"content/tank_chasis.obj", "content"},
                                           DirectoryCase{"tank.obj", "."}, DirectoryCase{"/tank.obj", "/"},
                                           DirectoryCase{"a/b/c.obj", "a/b"}, DirectoryCase{"./x.obj", "."}));

// The cube is given by its middle and half its edge length; outside is the answer expected from
// cubeOutsideView.
struct CullingCase {
    const char* what;
    glm::vec3 centre;
    float halfSize;
    bool outside;
};

class ViewCulling : public ::testing::TestWithParam<CullingCase> {};

// The camera stands at the origin and looks down -z with the game's projection.
TEST_P(ViewCulling, CullsOnlyCubesWhollyOutsideTheView) {
    const glm::mat4 viewProjection = velkor::scene::makeCameraProjection(4.0f / 3.0f) *
                                     glm::lookAt(glm::vec3(0.0f), glm::vec3(0, 0, -1), glm::vec3(0, 1, 0));
    // The answer must lean towards visible: a cube wrongly kept costs some drawing, while one
    // wrongly culled leaves a hole in the picture.
    EXPECT_EQ(velkor::scene::cubeOutsideView(viewProjection, GetParam().centre, GetParam().halfSize),
              GetParam().outside)
        << GetParam().what;
}

// The last case shows why testing the corners one by one is not enough. The cube spans 60 to each
// side of a middle 10 in front of the camera, so it fills the view although no corner is on
// screen. A cube may be culled only if it lies wholly beyond one side of the view.
INSTANTIATE_TEST_SUITE_P(
    Cases, ViewCulling,
    ::testing::Values(CullingCase{"in front", {0, 0, -20}, 1.0f, false},
                      CullingCase{"behind the camera", {0, 0, 20}, 1.0f, true},
                      CullingCase{"beyond the far plane", {0, 0, -700}, 1.0f, true},
                      CullingCase{"far to the side", {300, 0, -20}, 1.0f, true},
                      CullingCase{"half in at the edge", {30, 0, -20}, 5.0f, false},
                      CullingCase{"camera inside the cube", {0, 0, 0}, 5.0f, false},
                      CullingCase{"every corner off screen, the middle in view", {0, 0, -10}, 60.0f, false}));

TEST(ViewCulling, HalfSizeCoversRotationAndTheLargestScale) {
    // A cube of half size 2 reaches 2 * sqrt(3) at its corners, and a rotation can turn a corner
    // onto an axis.
    EXPECT_FLOAT_EQ(velkor::scene::cullingHalfSize(glm::mat4(1.0f), 2.0f), 2.0f * std::sqrt(3.0f));
    const glm::mat4 scaled = glm::scale(glm::rotate(glm::mat4(1.0f), 0.8f, glm::vec3(0, 1, 0)), glm::vec3(1, 3, 2));
    // The largest of the scales 1, 3 and 2 counts for all axes: 3 * 2 = 6, times sqrt(3) for
    // rotation.
    EXPECT_NEAR(velkor::scene::cullingHalfSize(scaled, 2.0f), 6.0f * std::sqrt(3.0f), 1e-4f);
}

}  // namespace
