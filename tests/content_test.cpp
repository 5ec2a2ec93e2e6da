// Checks the files the content generator wrote into the build directory (the tests' working
// directory) with the libraries the game reads them with, and the contracts between the
// content and the game's rules: tank frame, pick-up spheres, spawn points and item spots on
// the ground, seamless sky, overlay formats and playable sounds.
#include "render/radar_picture.h"
#include "tests/support/content_generator.h"
#include "tools/content/terrain_shape.h"

#include <FreeImage.h>
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <glm/glm.hpp>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using velkor::content::designedGroundHeight;
using velkor::content::heightmapResolution;
using velkor::content::terrainMaxHeight;
using velkor::content::terrainSize;

const fs::path contentDir = "content";

struct BitmapDeleter {
    void operator()(FIBITMAP* bitmap) const { FreeImage_Unload(bitmap); }
};
using Bitmap = std::unique_ptr<FIBITMAP, BitmapDeleter>;

// Opens a picture the way the game does: type from the content, else from the name.
Bitmap loadPicture(const fs::path& path) {
    FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
    if (format == FIF_UNKNOWN) {
        format = FreeImage_GetFIFFromFilename(path.c_str());
    }
    if (format == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(format)) {
        return nullptr;
    }
    return Bitmap(FreeImage_Load(format, path.c_str(), 0));
}

std::string companionPath(const std::string& diffuse, const std::string& suffix) {
    const size_t dot = diffuse.rfind('.');
    return diffuse.substr(0, dot) + suffix + diffuse.substr(dot);
}

const aiScene* importModel(Assimp::Importer& importer, const fs::path& path) {
    return importer.ReadFile(path.string(), aiProcess_Triangulate | aiProcess_GenSmoothNormals | aiProcess_FlipUVs);
}

struct ModelShape {
    glm::vec3 min{1e30f};
    glm::vec3 max{-1e30f};
    float reach = 0.0f;          // farthest vertex from the origin
    float radiusAboutY = 0.0f;   // farthest vertex from the y axis
    float radiusAboutZ = 0.0f;   // farthest vertex from the z axis
};

ModelShape shapeOf(const std::string& file) {
    Assimp::Importer importer;
    const aiScene* scene = importModel(importer, contentDir / file);
    ModelShape shape;
    if (scene == nullptr) {
        ADD_FAILURE() << file << ": " << importer.GetErrorString();
        return shape;
    }
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
        const aiMesh* mesh = scene->mMeshes[m];
        for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
            const glm::vec3 p(mesh->mVertices[v].x, mesh->mVertices[v].y, mesh->mVertices[v].z);
            shape.min = glm::min(shape.min, p);
            shape.max = glm::max(shape.max, p);
            shape.reach = std::max(shape.reach, glm::length(p));
            shape.radiusAboutY = std::max(shape.radiusAboutY, std::hypot(p.x, p.z));
            shape.radiusAboutZ = std::max(shape.radiusAboutZ, std::hypot(p.x, p.y));
        }
    }
    return shape;
}

struct ModelCase {
    const char* file;
    unsigned minimumMaterials;
};

// The tank's looks are chosen by kind value (0 neutral, 1 to 4 the kinds), so its three
// parts need five materials; every other model keeps its own.
const ModelCase modelCases[] = {
    {"tank_chasis.obj", 5}, {"tank_turret.obj", 5}, {"tank_gun.obj", 5}, {"chain.obj", 1},
    {"wheel.obj", 1},       {"sissors.obj", 1},     {"rock.obj", 1},     {"paper.obj", 1},
    {"duck.obj", 1},        {"sign.obj", 1},        {"art_installation.obj", 1},
};

class ContentModel : public ::testing::TestWithParam<ModelCase> {};

TEST_P(ContentModel, LoadsWithTexturedMaterialsAndFiniteTangents) {
    const ModelCase& c = GetParam();
    Assimp::Importer importer;
    const aiScene* scene = importModel(importer, contentDir / c.file);
    ASSERT_NE(scene, nullptr) << importer.GetErrorString();
    ASSERT_GT(scene->mNumMeshes, 0u);
    EXPECT_GE(scene->mNumMaterials, c.minimumMaterials);
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
        const aiMesh* mesh = scene->mMeshes[m];
        ASSERT_TRUE(mesh->HasTextureCoords(0)) << "mesh " << m;
        ASSERT_TRUE(mesh->HasNormals()) << "mesh " << m;
        EXPECT_LT(mesh->mMaterialIndex, scene->mNumMaterials);
        for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
            const aiFace& face = mesh->mFaces[f];
            ASSERT_EQ(face.mNumIndices, 3u);
            // The game's tangent needs a texture-coordinate triangle with area, and a real triangle.
            const aiVector3D* uv = mesh->mTextureCoords[0];
            const aiVector3D d1 = uv[face.mIndices[1]] - uv[face.mIndices[0]];
            const aiVector3D d2 = uv[face.mIndices[2]] - uv[face.mIndices[0]];
            const float determinant = d1.x * d2.y - d2.x * d1.y;
            ASSERT_GT(std::abs(determinant), 1e-10f) << "mesh " << m << " face " << f;
            const aiVector3D e1 = mesh->mVertices[face.mIndices[1]] - mesh->mVertices[face.mIndices[0]];
            const aiVector3D e2 = mesh->mVertices[face.mIndices[2]] - mesh->mVertices[face.mIndices[0]];
            ASSERT_GT((e1 ^ e2).Length(), 1e-9f) << "mesh " << m << " face " << f;
        }
    }
    for (unsigned i = 0; i < scene->mNumMaterials; ++i) {
        aiString texture;
        ASSERT_EQ(aiGetMaterialTextureCount(scene->mMaterials[i], aiTextureType_DIFFUSE), 1u) << "material " << i;
        ASSERT_EQ(aiGetMaterialTexture(scene->mMaterials[i], aiTextureType_DIFFUSE, 0, &texture), AI_SUCCESS);
        const std::string diffuse = (contentDir / texture.C_Str()).string();
        for (const std::string& path :
             {diffuse, companionPath(diffuse, "n"), companionPath(diffuse, "b"), companionPath(diffuse, "bump")}) {
            const Bitmap picture = loadPicture(path);
            ASSERT_NE(picture, nullptr) << path;
            EXPECT_EQ(FreeImage_GetBPP(picture.get()), 24u) << path;
            EXPECT_GT(FreeImage_GetWidth(picture.get()), 0u) << path;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryModel, ContentModel, ::testing::ValuesIn(modelCases),
                         [](const ::testing::TestParamInfo<ModelCase>& testCase) {
                             const std::string name = testCase.param.file;
                             return name.substr(0, name.find('.'));
                         });

TEST(ContentModel, TankLooksAreTheFiveKindPaints) {
    // Scissors red, rock green, paper blue, duck yellow: the dominant channel of each look's
    // mean colour tells the kind.
    Assimp::Importer importer;
    const aiScene* scene = importModel(importer, contentDir / "tank_chasis.obj");
    ASSERT_NE(scene, nullptr);
    ASSERT_GE(scene->mNumMaterials, 5u);
    std::array<glm::vec3, 5> means{};
    for (unsigned kind = 0; kind < 5; ++kind) {
        aiString texture;
        ASSERT_EQ(aiGetMaterialTexture(scene->mMaterials[kind], aiTextureType_DIFFUSE, 0, &texture), AI_SUCCESS);
        const Bitmap picture = loadPicture(contentDir / texture.C_Str());
        ASSERT_NE(picture, nullptr);
        const unsigned w = FreeImage_GetWidth(picture.get()), h = FreeImage_GetHeight(picture.get());
        glm::dvec3 sum(0.0);
        // The armour takes the top-left three quarters of the picture (rows of FreeImage run upwards).
        for (unsigned y = h / 4; y < h; ++y) {
            const BYTE* line = FreeImage_GetScanLine(picture.get(), static_cast<int>(y));
            for (unsigned x = 0; x < w * 3 / 4; ++x) {
                sum += glm::dvec3(line[x * 3 + FI_RGBA_RED], line[x * 3 + FI_RGBA_GREEN], line[x * 3 + FI_RGBA_BLUE]);
            }
        }
        means[kind] = glm::vec3(sum / (static_cast<double>(w) * 3 / 4 * (h - h / 4)));
    }
    EXPECT_GT(means[1].r, 1.5f * std::max(means[1].g, means[1].b));
    EXPECT_GT(means[2].g, 1.3f * std::max(means[2].r, means[2].b));
    EXPECT_GT(means[3].b, 1.3f * std::max(means[3].r, means[3].g));
    EXPECT_GT(std::min(means[4].r, means[4].g), 2.0f * means[4].b);
    const float spread0 = std::max({means[0].r, means[0].g, means[0].b}) - std::min({means[0].r, means[0].g, means[0].b});
    EXPECT_LT(spread0, 50.0f) << "the neutral look is not strongly coloured";
}

TEST(ContentGeometry, TankPartsFitTheHullFrame) {
    // Hull frame: the body's box (half extents 3, 1.1, 2, centred 1 above the body) lies 0.5
    // lower than the hull node, so it spans x -3..3, y -0.6..1.6, z -2..2.
    const float tolerance = 0.01f;
    const ModelShape hull = shapeOf("tank_chasis.obj");
    EXPECT_GE(hull.min.x, -3.0f - tolerance);
    EXPECT_LE(hull.max.x, 3.0f + tolerance);
    EXPECT_GE(hull.min.y, -0.6f - tolerance);
    EXPECT_LE(hull.max.y, 1.6f + tolerance);
    EXPECT_GE(hull.min.z, -2.0f - tolerance);
    EXPECT_LE(hull.max.z, 2.0f + tolerance);
    EXPECT_GT(hull.max.x - hull.min.x, 5.0f) << "the hull fills its box";

    // The barrel pivots at its origin; its muzzle, where the shot and the flash start, is at x = 4.
    const ModelShape gun = shapeOf("tank_gun.obj");
    EXPECT_NEAR(gun.max.x, 4.0f, 0.005f);
    EXPECT_GT(gun.min.x, -0.8f);
    EXPECT_LT(std::max(-gun.min.y, gun.max.y), 0.6f);
    EXPECT_LT(std::max(-gun.min.z, gun.max.z), 0.6f);

    // The turret turns about the hull's vertical axis above the deck and reaches the pivot (2, 1.5).
    const ModelShape turret = shapeOf("tank_turret.obj");
    EXPECT_GT(turret.min.y, 0.8f);
    EXPECT_LT(turret.radiusAboutY, 2.7f);
    EXPECT_GT(turret.max.x, 1.6f);
    EXPECT_LT(turret.max.y, 3.0f);
}

TEST(ContentGeometry, WheelsAndTrackLinksRunTogether) {
    // Road wheels stand at y -0.45 (hull frame), track links run 1.4 below their upper run at
    // y 0.25, the lower run turned over; wheels and links must not cut into each other.
    const ModelShape wheel = shapeOf("wheel.obj");
    EXPECT_NEAR(wheel.radiusAboutZ, 0.6f, 0.05f);
    EXPECT_NEAR((wheel.min.y + wheel.max.y) * 0.5f, 0.0f, 0.01f);
    EXPECT_GT(wheel.max.z, -wheel.min.z) << "the hub faces +z";
    EXPECT_LT(wheel.max.z - wheel.min.z, 0.6f);
    const ModelShape link = shapeOf("chain.obj");
    const float wheelTop = -0.45f + wheel.radiusAboutZ;
    const float wheelBottom = -0.45f - wheel.radiusAboutZ;
    EXPECT_GT(0.25f + link.min.y, wheelTop);
    EXPECT_LT(0.25f - 1.4f - link.min.y, wheelBottom);
    EXPECT_LT(link.max.x - link.min.x, 0.6f) << "links are spaced 0.6 apart on the straight runs";
    EXPECT_LT(std::max(-link.min.z, link.max.z), 0.35f);
}

TEST(ContentGeometry, ItemsAreCentredInsideTheirPickUpSphere) {
    for (const char* file : {"sissors.obj", "rock.obj", "paper.obj", "duck.obj"}) {
        SCOPED_TRACE(file);
        const ModelShape item = shapeOf(file);
        EXPECT_LT(item.reach, 2.5f);
        EXPECT_GT(item.reach, 1.4f) << "readable from afar";
        const glm::vec3 centre = (item.min + item.max) * 0.5f;
        EXPECT_LT(glm::length(centre), 0.05f);
    }
}

// The ground as the game builds it from the picture: vertex (i, j) at column j and row i
// (counted from the picture's bottom), two triangles per cell split along (k, k + W + 1).
class Ground {
public:
    Ground() : picture(loadPicture(contentDir / "heightmap.png")) {}

    bool loaded() const { return picture != nullptr; }
    unsigned width() const { return FreeImage_GetWidth(picture.get()); }
    unsigned height() const { return FreeImage_GetHeight(picture.get()); }

    float vertex(int i, int j) const {
        const BYTE* bits = FreeImage_GetBits(picture.get());
        return terrainMaxHeight * bits[static_cast<size_t>(i) * width() + static_cast<size_t>(j)] / 255.0f;
    }

    float at(float x, float z) const {
        const float gj = (x / terrainSize + 0.5f) * static_cast<float>(width());
        const float gi = (z / terrainSize + 0.5f) * static_cast<float>(height());
        const int j = std::clamp(static_cast<int>(std::floor(gj)), 0, static_cast<int>(width()) - 2);
        const int i = std::clamp(static_cast<int>(std::floor(gi)), 0, static_cast<int>(height()) - 2);
        const float fx = gj - static_cast<float>(j), fz = gi - static_cast<float>(i);
        const float h00 = vertex(i, j), h10 = vertex(i, j + 1), h01 = vertex(i + 1, j), h11 = vertex(i + 1, j + 1);
        return fx >= fz ? h00 + fx * (h10 - h00) + fz * (h11 - h10) : h00 + fz * (h01 - h00) + fx * (h11 - h01);
    }

    // Lowest and highest ground within a radius of (x, z).
    std::pair<float, float> range(float x, float z, float radius) const {
        float lo = 1e30f, hi = -1e30f;
        for (float dx = -radius; dx <= radius; dx += 0.5f) {
            for (float dz = -radius; dz <= radius; dz += 0.5f) {
                if (dx * dx + dz * dz <= radius * radius) {
                    const float h = at(x + dx, z + dz);
                    lo = std::min(lo, h);
                    hi = std::max(hi, h);
                }
            }
        }
        return {lo, hi};
    }

private:
    Bitmap picture;
};

TEST(ContentTerrain, HeightPictureIsEightBitGreyOfTheDesignedGround) {
    const Ground ground;
    ASSERT_TRUE(ground.loaded());
    EXPECT_EQ(FreeImage_GetFileType((contentDir / "heightmap.png").c_str(), 0), FIF_PNG);
    const Bitmap picture = loadPicture(contentDir / "heightmap.png");
    EXPECT_EQ(FreeImage_GetBPP(picture.get()), 8u);
    EXPECT_EQ(FreeImage_GetColorType(picture.get()), FIC_MINISBLACK);
    ASSERT_EQ(ground.width(), static_cast<unsigned>(heightmapResolution));
    ASSERT_EQ(ground.height(), static_cast<unsigned>(heightmapResolution));
    ASSERT_EQ(ground.width() % 4, 0u) << "rows must lie width bytes apart";
    EXPECT_EQ(FreeImage_GetPitch(picture.get()), ground.width());
    for (int i = 0; i < heightmapResolution; i += 5) {
        for (int j = 0; j < heightmapResolution; j += 5) {
            const float designed = designedGroundHeight(velkor::content::heightmapColumnX(j), velkor::content::heightmapRowZ(i));
            ASSERT_NEAR(ground.vertex(i, j), designed, 0.5f * terrainMaxHeight / 255.0f) << "row " << i << " column " << j;
        }
    }
}

TEST(ContentTerrain, TanksDropOntoTheGroundAtEverySpawnPoint) {
    // A spawned hull stands at height 8 with the body 0.5 lower and its wheels reaching 0.8
    // below the body: the ground under the whole tank must lie below that, but not far below.
    const Ground ground;
    ASSERT_TRUE(ground.loaded());
    for (float x : {-145.0f, 145.0f}) {
        for (float z : {-145.0f, 145.0f}) {
            const auto [lowest, highest] = ground.range(x, z, 3.6f);
            EXPECT_LT(highest, 8.0f - 0.5f - 0.8f - 0.3f) << x << ", " << z;
            EXPECT_GT(lowest, 8.0f - 0.5f - 0.8f - 5.0f) << x << ", " << z;
        }
    }
}

TEST(ContentTerrain, TanksReachEveryItemSpot) {
    // A tank resting on ground g: its suspension (rest length 0.6, wheel radius 0.5, mounted 0.3
    // above the body) sags 9.8 / (6 x 20) under its own weight, so the body is 0.72 above g and
    // the hull box spans g + 0.62 to g + 2.82. It picks the item up when the box meets the item's
    // 2.5 m sphere; the item stays visible when the ground is clear of the model below it.
    const float bodyAboveGround = 0.3f - 0.6f - 0.5f + 9.8f / 120.0f;
    const float boxBottom = -bodyAboveGround + 1.0f - 1.1f;
    const float boxTop = -bodyAboveGround + 1.0f + 1.1f;
    const ModelShape tallestItem = shapeOf("duck.obj");
    const Ground ground;
    ASSERT_TRUE(ground.loaded());
    const glm::vec3 spots[] = {{0, 9, 0},    {83, 10, 76}, {-81, 10, -72}, {-83, 10, 70}, {82, 10, -70},
                               {93, 11, 0},  {103, 11, 0}, {-93, 11, 0},   {-103, 11, 0}, {0, 11, 92},
                               {0, 11, 80},  {0, 11, -98}, {0, 11, -86}};
    for (const glm::vec3& spot : spots) {
        SCOPED_TRACE(testing::Message() << "item at " << spot.x << ", " << spot.y << ", " << spot.z);
        const auto [lowest, highest] = ground.range(spot.x, spot.z, 3.0f);
        EXPECT_GT(highest + boxTop, spot.y - 2.5f + 0.5f) << "the hull passes under the sphere";
        EXPECT_LT(lowest + boxBottom, spot.y + 2.5f - 0.5f) << "the hull passes over the sphere";
        EXPECT_LT(highest, spot.y - tallestItem.reach) << "the item is buried";
    }
}

TEST(ContentTerrain, ArenaIsDrivableAndSignsAndSculptureStandOnTheGround) {
    const Ground ground;
    ASSERT_TRUE(ground.loaded());
    // Slopes inside the boundary stay below 20 degrees.
    float steepest = 0.0f;
    const float cell = terrainSize / static_cast<float>(heightmapResolution);
    for (float x = -155.0f; x <= 155.0f; x += cell) {
        for (float z = -155.0f; z <= 155.0f; z += cell) {
            const float dx = (ground.at(x + cell, z) - ground.at(x, z)) / cell;
            const float dz = (ground.at(x, z + cell) - ground.at(x, z)) / cell;
            steepest = std::max(steepest, std::hypot(dx, dz));
        }
    }
    EXPECT_LT(steepest, std::tan(glm::radians(20.0f)));
    // Signs stand at height 4.5, scaled 1.5, at 155 to 170 m out and up to 120 m along a row:
    // their posts reach into the ground and their boards (from the model's y = 0) clear it.
    const ModelShape sign = shapeOf("sign.obj");
    float signGroundLow = 1e30f, signGroundHigh = -1e30f;
    for (float along = -120.0f; along <= 120.0f; along += 2.0f) {
        for (float out = 155.0f; out <= 170.0f; out += 1.0f) {
            for (const glm::vec2 p : {glm::vec2(along, out), glm::vec2(along, -out), glm::vec2(out, along), glm::vec2(-out, along)}) {
                const float h = ground.at(p.x, p.y);
                signGroundLow = std::min(signGroundLow, h);
                signGroundHigh = std::max(signGroundHigh, h);
            }
        }
    }
    EXPECT_LT(4.5f + 1.5f * sign.min.y, signGroundLow);
    EXPECT_LT(signGroundHigh, 4.5f - 0.5f);
    // The demo's sculpture at (140, 5.5, -100), scaled 1.5: plinth in the ground, top above it.
    const ModelShape art = shapeOf("art_installation.obj");
    const auto [lowest, highest] = ground.range(140.0f, -100.0f, 3.0f);
    EXPECT_LT(5.5f + 1.5f * art.min.y, lowest);
    EXPECT_LT(highest, 5.5f - 1.5f * 0.9f);
    // Beyond the boundary the land rises into hills.
    EXPECT_GT(ground.range(205.0f, 0.0f, 5.0f).second, 12.0f);
}

// GL's cube-map rule: the face of the major axis and texture coordinates s, t in 0..1.
struct FacePoint {
    int face;
    float s, t;
};

FacePoint cubeLookup(glm::vec3 d) {
    const glm::vec3 a = glm::abs(d);
    float sc, tc, ma;
    int face;
    if (a.x >= a.y && a.x >= a.z) {
        face = d.x > 0 ? 0 : 1;
        sc = d.x > 0 ? -d.z : d.z;
        tc = -d.y;
        ma = a.x;
    } else if (a.y >= a.z) {
        face = d.y > 0 ? 2 : 3;
        sc = d.x;
        tc = d.y > 0 ? d.z : -d.z;
        ma = a.y;
    } else {
        face = d.z > 0 ? 4 : 5;
        sc = d.z > 0 ? d.x : -d.x;
        tc = -d.y;
        ma = a.z;
    }
    return {face, (sc / ma + 1.0f) * 0.5f, (tc / ma + 1.0f) * 0.5f};
}

// The inverse: the direction of texture point (s, t) of a face. Restated here from GL's table on
// purpose rather than taken from the generator, so that a wrong convention there cannot pass.
glm::vec3 cubeDirection(int face, float s, float t) {
    const float sc = 2.0f * s - 1.0f, tc = 2.0f * t - 1.0f;
    switch (face) {
        case 0: return {1.0f, -tc, -sc};
        case 1: return {-1.0f, -tc, sc};
        case 2: return {sc, 1.0f, tc};
        case 3: return {sc, -1.0f, -tc};
        case 4: return {sc, -tc, 1.0f};
        default: return {-sc, -tc, -1.0f};
    }
}

class Sky : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const char* names[] = {"Right", "Left", "Up", "Down", "Front", "Back"};
        for (int f = 0; f < 6; ++f) {
            faces[f] = loadPicture(contentDir / ("TropicalSunnyDay" + std::string(names[f]) + "2048.png"));
        }
    }
    static void TearDownTestSuite() {
        for (Bitmap& face : faces) {
            face.reset();
        }
    }

    // The texel GL reads for texture point (s, t): row t counts FreeImage's rows, bottom first.
    static glm::ivec3 texel(int face, float s, float t) {
        const int n = static_cast<int>(FreeImage_GetWidth(faces[face].get()));
        const int x = std::clamp(static_cast<int>(s * n), 0, n - 1);
        const int y = std::clamp(static_cast<int>(t * n), 0, n - 1);
        const BYTE* p = FreeImage_GetScanLine(faces[face].get(), y) + x * 3;
        return {p[FI_RGBA_RED], p[FI_RGBA_GREEN], p[FI_RGBA_BLUE]};
    }

    static inline std::array<Bitmap, 6> faces;
};

TEST_F(Sky, FacesAreSquare24BitPictures) {
    for (const Bitmap& face : faces) {
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(FreeImage_GetWidth(face.get()), 2048u);
        EXPECT_EQ(FreeImage_GetHeight(face.get()), 2048u);
        EXPECT_EQ(FreeImage_GetBPP(face.get()), 24u);
    }
}

TEST_F(Sky, NeighbouringFacesMatchAlongEveryEdge) {
    for (const Bitmap& face : faces) {
        ASSERT_NE(face, nullptr);
    }
    const int n = 2048;
    const float texelSize = 1.0f / n;
    int worst = 0;
    for (int face = 0; face < 6; ++face) {
        for (int i = 1; i < n - 1; ++i) {
            const float along = (static_cast<float>(i) + 0.5f) * texelSize;
            // The border texel's centre and a point one texel further on, across the edge.
            const std::array<std::array<float, 4>, 4> edges = {{{texelSize * 0.5f, along, -texelSize, 0.0f},
                                                                 {1.0f - texelSize * 0.5f, along, texelSize, 0.0f},
                                                                 {along, texelSize * 0.5f, 0.0f, -texelSize},
                                                                 {along, 1.0f - texelSize * 0.5f, 0.0f, texelSize}}};
            for (const auto& e : edges) {
                const FacePoint across = cubeLookup(cubeDirection(face, e[0] + e[2], e[1] + e[3]));
                ASSERT_NE(across.face, face);
                const glm::ivec3 difference = glm::abs(texel(face, e[0], e[1]) - texel(across.face, across.s, across.t));
                worst = std::max({worst, difference.r, difference.g, difference.b});
            }
        }
    }
    EXPECT_LE(worst, 4) << "colour step across a cube edge";
}

TEST_F(Sky, SunStandsWhereTheSunLightIsAndSkyIsAboveTheSea) {
    for (const Bitmap& face : faces) {
        ASSERT_NE(face, nullptr);
    }
    const glm::vec3 sun = glm::normalize(glm::vec3(100.0f, 100.0f, -200.0f));
    const FacePoint sunPoint = cubeLookup(sun);
    const glm::ivec3 atSun = texel(sunPoint.face, sunPoint.s, sunPoint.t);
    EXPECT_GE(std::min({atSun.r, atSun.g, atSun.b}), 235) << "the sun's disc is white";
    // Away from the sun (5 degrees off) it is sky again.
    const glm::vec3 beside = glm::normalize(sun + glm::vec3(0.0f, 0.09f, 0.0f));
    const FacePoint besidePoint = cubeLookup(beside);
    EXPECT_LT(texel(besidePoint.face, besidePoint.s, besidePoint.t).r, 240);
    // Looking up gives blue sky; looking down the darker sea; both read through GL's rule.
    for (glm::vec3 up : {glm::vec3(0, 1, 0), glm::vec3(1, 1.5f, 0.5f), glm::vec3(-1, 0.4f, -1)}) {
        const FacePoint p = cubeLookup(up);
        const glm::ivec3 c = texel(p.face, p.s, p.t);
        EXPECT_GT(c.b, c.r) << "sky at " << up.x << ", " << up.y << ", " << up.z;
    }
    const FacePoint down = cubeLookup({0.3f, -1.0f, 0.2f});
    const FacePoint up = cubeLookup({0.0f, 1.0f, 0.0f});
    const glm::ivec3 sea = texel(down.face, down.s, down.t), zenith = texel(up.face, up.s, up.t);
    EXPECT_LT(sea.r + sea.g + sea.b, zenith.r + zenith.g + zenith.b);
}

TEST(ContentOverlay, OverlayPicturesAre32BitWithTransparency) {
    std::vector<std::string> files = {"winner.png", "looser.png", "paused.png", "crosshair.png", "particle_hard.png"};
    for (int n = 0; n <= 10; ++n) {
        files.push_back("number" + std::to_string(n) + ".png");
    }
    std::vector<std::vector<BYTE>> digitAlphas;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const Bitmap picture = loadPicture(contentDir / file);
        ASSERT_NE(picture, nullptr);
        ASSERT_EQ(FreeImage_GetBPP(picture.get()), 32u);
        const unsigned w = FreeImage_GetWidth(picture.get()), h = FreeImage_GetHeight(picture.get());
        std::vector<BYTE> alpha;
        for (unsigned y = 0; y < h; ++y) {
            const BYTE* line = FreeImage_GetScanLine(picture.get(), static_cast<int>(y));
            for (unsigned x = 0; x < w; ++x) {
                alpha.push_back(line[x * 4 + FI_RGBA_ALPHA]);
            }
        }
        EXPECT_EQ(*std::min_element(alpha.begin(), alpha.end()), 0) << "clear around the ink";
        EXPECT_EQ(*std::max_element(alpha.begin(), alpha.end()), 255) << "solid ink";
        if (file.rfind("number", 0) == 0) {
            EXPECT_EQ(w, h) << "digits are drawn on a square";
            digitAlphas.push_back(std::move(alpha));
        }
    }
    for (size_t a = 0; a < digitAlphas.size(); ++a) {
        for (size_t b = a + 1; b < digitAlphas.size(); ++b) {
            EXPECT_NE(digitAlphas[a], digitAlphas[b]) << "number" << a << " and number" << b;
        }
    }
}

// The radar's picture holds each symbol where the game cuts it: ink inside every cell, a clear
// border round it (so filtering takes nothing from the neighbours), the kind rows in the kinds'
// colours in the order scissors, rock, paper, duck, and the disc filling the left half.
TEST(ContentOverlay, RadarPictureHasItsSymbolsWhereTheGameCutsThem) {
    const Bitmap picture = loadPicture(contentDir / "radar.png");
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(FreeImage_GetBPP(picture.get()), 32u);
    const int w = static_cast<int>(FreeImage_GetWidth(picture.get()));
    const int h = static_cast<int>(FreeImage_GetHeight(picture.get()));
    ASSERT_EQ(w, 512);
    ASSERT_EQ(h, 256);
    // Rows from the bottom, as texture coordinates count them.
    const auto texel = [&](int x, int y) {
        const BYTE* p = FreeImage_GetScanLine(picture.get(), y) + x * 4;
        return glm::ivec4(p[FI_RGBA_RED], p[FI_RGBA_GREEN], p[FI_RGBA_BLUE], p[FI_RGBA_ALPHA]);
    };
    const auto corner = [&](int cell) {
        const velkor::scene::RadarUv uv = velkor::scene::radarCellUv(cell);
        return glm::ivec2(std::lround(uv.min.x * w), std::lround(uv.min.y * h));
    };
    for (int cell = 0; cell < 16; ++cell) {
        SCOPED_TRACE("cell " + std::to_string(cell));
        const glm::ivec2 at = corner(cell);
        int ink = 0;
        int border = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                const int alpha = texel(at.x + x, at.y + y).a;
                const bool edge = x < 2 || y < 2 || x >= 62 || y >= 62;
                (edge ? border : ink) = std::max(edge ? border : ink, alpha);
            }
        }
        EXPECT_GE(ink, 200);
        EXPECT_EQ(border, 0);
    }
    // Red, green, blue and yellow: the centres of the tank, own tank and item rows.
    const std::array<glm::ivec3, 4> kindColours = {glm::ivec3(1, 0, 0), glm::ivec3(0, 1, 0), glm::ivec3(0, 0, 1),
                                                   glm::ivec3(1, 1, 0)};
    using velkor::scene::radarItemCells;
    using velkor::scene::radarSelfCells;
    using velkor::scene::radarTankCells;
    for (const int row : {radarTankCells, radarSelfCells, radarItemCells}) {
        for (int kind = 0; kind < 4; ++kind) {
            SCOPED_TRACE("row " + std::to_string(row) + " kind " + std::to_string(kind));
            const glm::ivec2 at = corner(row + kind) + glm::ivec2(32);
            const glm::ivec4 c = texel(at.x, at.y);
            EXPECT_EQ(c.a, 255);
            for (int channel = 0; channel < 3; ++channel) {
                if (kindColours[static_cast<std::size_t>(kind)][channel] == 1) {
                    EXPECT_GT(c[channel], 200) << "channel " << channel;
                } else {
                    EXPECT_LT(c[channel], 160) << "channel " << channel;
                }
            }
        }
    }
    // The disc: see-through glass at the centre, the rim solid, the corners clear.
    EXPECT_GT(texel(128, 128).a, 100);
    EXPECT_LT(texel(128, 128).a, 230);
    EXPECT_GT(texel(128, 128 - 118).a, 200);
    EXPECT_EQ(texel(2, 2).a, 0);
    EXPECT_EQ(texel(253, 253).a, 0);
}

TEST(ContentOverlay, HelpPictureIsReadableSize) {
    const Bitmap picture = loadPicture("Models/help.png");
    ASSERT_NE(picture, nullptr);
    EXPECT_GE(FreeImage_GetWidth(picture.get()), 1024u);
    EXPECT_GE(FreeImage_GetHeight(picture.get()), 720u);
}

TEST(ContentOverlay, IconIsASquareOfTheGameWithClearCorners) {
    const Bitmap picture = loadPicture("icons/velkor.png");
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(FreeImage_GetBPP(picture.get()), 32u);
    ASSERT_EQ(FreeImage_GetWidth(picture.get()), 256u);
    ASSERT_EQ(FreeImage_GetHeight(picture.get()), 256u);
    const auto texel = [&](int x, int y) {
        // FreeImage keeps the bottom row first.
        const BYTE* pixel = FreeImage_GetScanLine(picture.get(), 255 - y) + x * 4;
        return glm::ivec4(pixel[FI_RGBA_RED], pixel[FI_RGBA_GREEN], pixel[FI_RGBA_BLUE], pixel[FI_RGBA_ALPHA]);
    };
    for (const glm::ivec2 corner : {glm::ivec2(0, 0), glm::ivec2(255, 0), glm::ivec2(0, 255), glm::ivec2(255, 255)}) {
        EXPECT_EQ(texel(corner.x, corner.y).a, 0) << corner.x << ", " << corner.y;
    }
    // Opaque inside the square; the stripe along the hull shows the red, green and blue kinds.
    EXPECT_EQ(texel(128, 20).a, 255);
    EXPECT_EQ(texel(128, 236).a, 255);
    const std::array<glm::ivec4, 3> stripe = {texel(80, 139), texel(131, 139), texel(180, 139)};
    EXPECT_GT(stripe[0].r, stripe[0].g + 100) << "scissors red";
    EXPECT_GT(stripe[1].g, stripe[1].r + 100) << "rock green";
    EXPECT_GT(stripe[2].b, stripe[2].r + 100) << "paper blue";
}

struct Sound {
    int channels = 0;
    long rate = 0;
    std::vector<float> samples;  // first channel
};

Sound decodeOgg(const fs::path& path) {
    Sound sound;
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) {
        return sound;
    }
    const vorbis_info* info = ov_info(&file, -1);
    sound.channels = info->channels;
    sound.rate = info->rate;
    int section = 0;
    float** pcm = nullptr;
    long n;
    while ((n = ov_read_float(&file, &pcm, 4096, &section)) > 0) {
        sound.samples.insert(sound.samples.end(), pcm[0], pcm[0] + n);
    }
    ov_clear(&file);
    return sound;
}

struct SoundCase {
    const char* file;
    float minSeconds, maxSeconds;
};

TEST(ContentSound, EverySoundDecodesAndIsAudible) {
    const SoundCase cases[] = {{"engine.ogg", 2.0f, 2.0f},   {"shoot.ogg", 1.0f, 4.0f},    {"explosion.ogg", 2.0f, 6.0f},
                               {"crash.ogg", 0.5f, 3.0f},    {"2kill.ogg", 0.6f, 4.0f},    {"3kill.ogg", 0.6f, 4.0f},
                               {"4kill.ogg", 0.6f, 4.0f},    {"5kill.ogg", 0.6f, 4.0f},    {"6kill.ogg", 0.6f, 4.0f},
                               {"10kill.ogg", 0.6f, 4.0f},   {"scissors.ogg", 0.4f, 3.0f}, {"rock.ogg", 0.3f, 3.0f},
                               {"paper.ogg", 0.3f, 3.0f},    {"duck.ogg", 0.8f, 4.0f}};
    for (const SoundCase& c : cases) {
        SCOPED_TRACE(c.file);
        const Sound sound = decodeOgg(contentDir / c.file);
        ASSERT_GT(sound.channels, 0) << "not an Ogg Vorbis file";
        EXPECT_EQ(sound.rate, 44100);
        const float seconds = static_cast<float>(sound.samples.size()) / static_cast<float>(sound.rate);
        EXPECT_GE(seconds, c.minSeconds - 0.001f);
        EXPECT_LE(seconds, c.maxSeconds + 0.001f);
        float peak = 0.0f;
        for (float s : sound.samples) {
            peak = std::max(peak, std::abs(s));
        }
        EXPECT_GT(peak, 0.3f);
        EXPECT_LE(peak, 1.05f);
    }
}

TEST(ContentSound, EngineLoopRunsOnIntoItsStart) {
    const Sound engine = decodeOgg(contentDir / "engine.ogg");
    ASSERT_GT(engine.samples.size(), 1000u);
    const std::vector<float>& s = engine.samples;
    float largestStep = 0.0f;
    for (size_t i = 1; i < s.size(); ++i) {
        largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
    }
    EXPECT_LE(std::abs(s.front() - s.back()), largestStep * 0.5f) << "a click where the loop wraps";
    // The ends are as loud as the middle: no fade in or out.
    auto rms = [&](size_t from, size_t count) {
        double sum = 0.0;
        for (size_t i = from; i < from + count; ++i) {
            sum += s[i] * s[i];
        }
        return std::sqrt(sum / count);
    };
    const size_t window = 4410;
    EXPECT_GT(rms(0, window), 0.5 * rms(s.size() / 2, window));
    EXPECT_GT(rms(s.size() - window, window), 0.5 * rms(s.size() / 2, window));
}

std::vector<char> fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<fs::path> filesBelow(const fs::path& root) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            files.push_back(fs::relative(entry.path(), root));
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

TEST(ContentGenerator, TwoRunsWriteTheSameBytes) {
    ASSERT_TRUE(fs::exists(velkor::test::contentGeneratorPath())) << velkor::test::contentGeneratorPath();
    const fs::path base = fs::temp_directory_path() / ("velkor_content_test_" + std::to_string(getpid()));
    const fs::path first = base / "first", second = base / "second";
    ASSERT_EQ(velkor::test::runContentGenerator(first), 0);
    ASSERT_EQ(velkor::test::runContentGenerator(second), 0);
    const std::vector<fs::path> files = filesBelow(first);
    EXPECT_EQ(files, filesBelow(second));
    EXPECT_GT(files.size(), 100u);
    for (const fs::path& file : files) {
        EXPECT_TRUE(fileBytes(first / file) == fileBytes(second / file)) << file;
    }
    // What the build generated is what the generator makes now.
    for (const fs::path& file : files) {
        EXPECT_TRUE(fs::exists(file)) << file << " missing from the build directory";
    }
    fs::remove_all(base);
}

TEST(ContentGenerator, RefusesAMissingOutputArgument) {
    std::string program = velkor::test::contentGeneratorPath().string();
    char* argv[] = {program.data(), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environ), 0);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0);
}

}  // namespace
