/*
 * Runs model loading and drawing against a real GL context, with models, materials and pictures
 * written to a temporary folder. One fixture supplies the context, the folder and a shader
 * program, and a second one builds a small scene tree on top of it. The tests follow a model from
 * its file through shared textures and per-object settings to the triangles submitted, and check
 * what takes the place of files that cannot be used. Render settings and the culling counter are
 * global, so the state is reset around each test.
 */
#include "core/game_state.h"
#include "render/shader_program.h"
#include "scene/model_cache.h"
#include "scene/object.h"
#include "scene/texture_loading.h"
#include "tests/support/gl_context.h"
#include "tests/support/lit_scene.h"
#include "tests/support/model_fixture.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using velkor::ShaderProgram;
using velkor::scene::Object;
using velkor::scene::SceneObject;
using velkor::test::FixedCamera;
using velkor::test::ObjWriter;
using velkor::test::TempModelFolder;

namespace {

// Goes through the GL_TEXTURE_2D binding and leaves the texture bound there, so a caller cannot
// count on its earlier binding afterwards.
GLint textureParameter(GLuint texture, GLenum parameter) {
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, parameter, &value);
    return value;
}

// Members are built in the order they are declared and destroyed in reverse. The context has to
// come first, because compiling the program needs it, and it has to outlast the program too.
class ObjectTest : public ::testing::Test {
protected:
    void SetUp() override { velkor::resetGameState(); }
    void TearDown() override { velkor::resetGameState(); }

    // Two meshes: "hull" with the material "red" (with companions), "turret" with "green"
    // (without); the material "spare" is used by no mesh.
    std::string writeTwoPartModel(const std::string& name = "tank.obj") {
        // The companions are found by name: the diffuse picture's name with n, b or bump put
        // before the extension gives the normal, bloom and bump picture. Only red gets them, so
        // one model covers both the present and the absent case.
        folder.writeColorImage("red.png", 8, 255, 0, 0);
        folder.writeColorImage("redn.png", 8, 128, 128, 255);
        folder.writeColorImage("redb.png", 8, 255, 255, 255);
        folder.writeColorImage("redbump.png", 8, 10, 10, 10);
        folder.writeColorImage("green.png", 8, 0, 255, 0);
        folder.writeColorImage("spare.png", 8, 0, 0, 255);
        folder.writeMaterials("tank.mtl", {"red", "red.png", "green", "green.png", "spare", "spare.png"});
        ObjWriter obj;
        obj.materialLibrary("tank.mtl");
        obj.object("hull", "red");
        // The hull is off centre on purpose: its farthest side lies at x = -3, so a radius taken
        // from half its width of 4 would come out as 2 and be noticed.
        obj.box(glm::vec3(-3, -1, -1), glm::vec3(1, 1, 1));
        obj.object("turret", "green");
        obj.box(glm::vec3(-0.5f, 1, -0.5f), glm::vec3(0.5f, 2, 0.5f));
        return folder.writeText(name, obj.text());
    }

    velkor::test::GlContext context;
    TempModelFolder folder;
    ShaderProgram program{"shaders/fragment.frag", "shaders/vertex.vert"};
};

TEST_F(ObjectTest, LoadsMeshesMaterialsAndCompanionTextures) {
    testing::internal::CaptureStdout();
    Object tank(&program, writeTwoPartModel(), glm::mat4(1.0f), 0.25f);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed, "loading: " + folder.path() + "/tank.obj\n");
    ASSERT_EQ(tank.meshCount(), 2);
    // The radius is the largest absolute coordinate, not the distance to the farthest corner: 3
    // for the hull, whose corner at (-3, -1, -1) is about 3.32 away, and 2 for the turret, which
    // reaches up to y = 2.
    EXPECT_FLOAT_EQ(tank.meshBoundingRadius(0), 3.0f);
    EXPECT_FLOAT_EQ(tank.meshBoundingRadius(1), 2.0f);
    const velkor::Material& red = tank.materialAt(tank.meshMaterialIndex(0));
    const velkor::Material& green = tank.materialAt(tank.meshMaterialIndex(1));
    EXPECT_NE(red.diffuseTexture, 0u);
    EXPECT_NE(red.normalTexture, 0u);
    EXPECT_NE(red.bloomTexture, 0u);
    EXPECT_NE(red.bumpTexture, 0u);
    EXPECT_NE(green.diffuseTexture, 0u);
    // Missing companions leave the texture empty, without a message.
    EXPECT_EQ(green.normalTexture, 0u);
    EXPECT_FLOAT_EQ(red.shininess, 0.25f);
    EXPECT_EQ(red.specularColor, glm::vec3(1.0f));
    // Material pictures are kept compressed: colour in BC1, one channel in BC4.
    const std::pair<GLuint, GLint> formats[] = {{red.diffuseTexture, GL_COMPRESSED_SRGB_S3TC_DXT1_EXT},
                                                {red.normalTexture, GL_COMPRESSED_RGB_S3TC_DXT1_EXT},
                                                {red.bloomTexture, GL_COMPRESSED_RED_RGTC1},
                                                {red.bumpTexture, GL_COMPRESSED_RED_RGTC1}};
    for (const auto& [texture, expected] : formats) {
        GLint format = 0;
        // Asks GL for the format it really holds at level 0, not the one the loader requested.
        glGetTextureLevelParameteriv(texture, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
        EXPECT_EQ(format, expected);
    }
}

TEST_F(ObjectTest, TextureFiltersFollowTheSettingsForUsedMaterialsOnly) {
    Object tank(&program, writeTwoPartModel(), glm::mat4(1.0f));
    const velkor::Material& red = tank.materialAt(tank.meshMaterialIndex(0));
    // The start settings (bilinear on, mip-map mode 2) at load time.
    EXPECT_EQ(textureParameter(red.diffuseTexture, GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(textureParameter(red.bumpTexture, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    int spare = -1;
    // The index of the unused material is searched for instead of assumed, and a material without
    // a picture is passed over, since it would have no filter to look at.
    for (int i = 0; i < tank.materialCount(); ++i) {
        if (i != tank.meshMaterialIndex(0) && i != tank.meshMaterialIndex(1) && tank.materialAt(i).diffuseTexture != 0) {
            spare = i;
        }
    }
    ASSERT_NE(spare, -1);
    // This is the filter GL gives a new texture, so it shows that the settings were not applied to
    // a material no mesh uses.
    EXPECT_EQ(textureParameter(tank.materialAt(spare).diffuseTexture, GL_TEXTURE_MIN_FILTER), GL_NEAREST_MIPMAP_LINEAR);

    velkor::renderSettings.bilinearFiltering = false;
    velkor::renderSettings.mipmapMode = 1;
    // Changing the settings does nothing to textures by itself; they take effect when the filters
    // are applied again.
    tank.applyTextureFilters();
    EXPECT_EQ(textureParameter(red.normalTexture, GL_TEXTURE_MIN_FILTER), GL_NEAREST_MIPMAP_NEAREST);
    EXPECT_EQ(textureParameter(red.normalTexture, GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    velkor::renderSettings.bilinearFiltering = true;
    // A mode outside the known ones leaves both filters as they were. Bilinear filtering is
    // switched on again here, yet the magnification filter stays at GL_NEAREST from the step
    // before.
    velkor::renderSettings.mipmapMode = 7;
    tank.applyTextureFilters();
    EXPECT_EQ(textureParameter(red.normalTexture, GL_TEXTURE_MIN_FILTER), GL_NEAREST_MIPMAP_NEAREST);
    EXPECT_EQ(textureParameter(red.normalTexture, GL_TEXTURE_MAG_FILTER), GL_NEAREST);
}

TEST_F(ObjectTest, ObjectsOfOneFileShareGpuDataButNotTheirLooks) {
    const std::string path = writeTwoPartModel();
    // The two objects differ only in their last argument, the shininess. Each keeps its own value
    // while the texture name is the same in both.
    auto first = std::make_unique<Object>(&program, path, glm::mat4(1.0f), 0.1f);
    auto second = std::make_unique<Object>(&program, path, glm::mat4(1.0f), 0.01f);
    const GLuint texture = first->materialAt(first->meshMaterialIndex(0)).diffuseTexture;
    EXPECT_EQ(second->materialAt(second->meshMaterialIndex(0)).diffuseTexture, texture);
    EXPECT_FLOAT_EQ(second->materialAt(0).shininess, 0.01f);
    EXPECT_FLOAT_EQ(first->materialAt(0).shininess, 0.1f);
    const int turretMaterial = first->meshMaterialIndex(1);
    // The material choice belongs to the object: the second one's hull takes the turret's
    // material, and the first one's hull keeps red.
    second->setMaterial(turretMaterial);
    EXPECT_EQ(second->meshMaterialIndex(0), turretMaterial);
    EXPECT_NE(first->meshMaterialIndex(0), turretMaterial);
    second->setHidden(true);
    EXPECT_FALSE(first->hidden);
    // A look the file does not have is refused.
    first->setMaterial(first->materialCount());
    EXPECT_NE(first->meshMaterialIndex(0), first->materialCount());
    // The last user takes the GL data with it.
    first.reset();
    EXPECT_TRUE(glIsTexture(texture));
    second.reset();
    EXPECT_FALSE(glIsTexture(texture));
}

// Two models whose materials' images hold the same bytes under other names (a kind of tank
// repainted: same relief and normals, its own colour) share those pixels and no others, while
// each model's textures keep filters of their own.
TEST_F(ObjectTest, ImagesWithTheSameBytesUnderOtherNamesShareTheirPixels) {
    const std::string redPath = writeTwoPartModel();
    auto first = std::make_unique<Object>(&program, redPath, glm::mat4(1.0f));
    folder.writeColorImage("blue.png", 8, 0, 0, 255);
    // Size and colour repeat those of redn.png, and bluebump.png below repeats redbump.png, so
    // these pairs hold the same bytes. The glow and diffuse pictures differ from red's and must
    // not be shared.
    folder.writeColorImage("bluen.png", 8, 128, 128, 255);
    folder.writeColorImage("blueb.png", 8, 30, 180, 60);
    folder.writeColorImage("bluebump.png", 8, 10, 10, 10);
    folder.writeMaterials("blue.mtl", {"blue", "blue.png"});
    ObjWriter obj;
    obj.materialLibrary("blue.mtl");
    obj.object("hull", "blue");
    obj.box(glm::vec3(-1.0f), glm::vec3(1.0f));
    const std::string bluePath = folder.writeText("blue.obj", obj.text());
    auto second = std::make_unique<Object>(&program, bluePath, glm::mat4(1.0f));
    // Fetches the loaded models behind the two objects, because the pixel storage is visible there
    // and not through an object's materials. The material indices of an object fit its model's
    // list, which is what the two lookups below rely on.
    const auto redModel = velkor::scene::acquireModel(redPath);
    const auto blueModel = velkor::scene::acquireModel(bluePath);
    const velkor::scene::MaterialTextures& red = redModel->materials[static_cast<std::size_t>(first->meshMaterialIndex(0))];
    const velkor::scene::MaterialTextures& blue = blueModel->materials[static_cast<std::size_t>(second->meshMaterialIndex(0))];
    EXPECT_EQ(blue.normal.storage, red.normal.storage);
    EXPECT_EQ(blue.bump.storage, red.bump.storage);
    EXPECT_NE(blue.diffuse.storage, red.diffuse.storage);
    EXPECT_NE(blue.bloom.storage, red.bloom.storage);
    // A glow mask keeps one channel: the brightest of each pixel.
    std::vector<std::uint8_t> glow(64);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Level 0 is 8 x 8 with one byte per pixel, which fills the 64 bytes exactly. GL decompresses
    // it on the way out, and the brightest channel of (30, 180, 60) leaves 180 in the first pixel
    // and in the last.
    glGetTextureImage(blue.bloom.name(), 0, GL_RED, GL_UNSIGNED_BYTE, static_cast<GLsizei>(glow.size()), glow.data());
    EXPECT_EQ(glow[0], 180);
    EXPECT_EQ(glow[63], 180);
    // Filters belong to each model's own texture.
    ASSERT_NE(blue.normal.name(), red.normal.name());
    // Storage is shared but the texture names differ, so switching red's filter must leave blue's
    // at the GL_LINEAR it got when loaded.
    glTextureParameteri(red.normal.name(), GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    EXPECT_EQ(textureParameter(blue.normal.name(), GL_TEXTURE_MAG_FILTER), GL_LINEAR);
}

// Plain textures get every mip level, each the picture at its size (one colour stays that
// colour down to 1 x 1, give or take the rounding of averaging sRGB in linear light).
TEST_F(ObjectTest, PlainTexturesHaveEveryMipLevel) {
    const std::string picture = folder.writeColorImage("plain.png", 8, 200, 40, 90);
    for (const GLenum format : {GL_SRGB, GL_RGB, GL_RGBA}) {
        const velkor::gl::Texture texture =
            velkor::scene::loadTexture(picture, format, format == GL_RGBA ? GL_BGRA : GL_BGR);
        // A side of 8 gives the levels 8, 4, 2 and 1, hence four, and level 3 read below is the
        // single pixel at the end.
        EXPECT_EQ(textureParameter(texture.get(), GL_TEXTURE_IMMUTABLE_LEVELS), 4) << format;
        std::uint8_t texel[4] = {};
        glGetTextureImage(texture.get(), 3, GL_RGBA, GL_UNSIGNED_BYTE, sizeof texel, texel);
        EXPECT_NEAR(texel[0], 200, 1) << format;
        EXPECT_NEAR(texel[1], 40, 1) << format;
        EXPECT_NEAR(texel[2], 90, 1) << format;
        // Holds for the formats without alpha too, as GL returns full alpha for a channel the
        // texture does not have.
        EXPECT_EQ(texel[3], 255) << format;
    }
}

TEST_F(ObjectTest, AModelPathWithoutSlashFindsItsImagesInTheWorkingFolder) {
    writeTwoPartModel();
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    Object tank(&program, "tank.obj", glm::mat4(1.0f));
    // The working folder belongs to the whole process, so it is put back before any assertion can
    // leave the test early. Otherwise later tests would look for their shaders, which have
    // relative paths, in the temporary folder.
    std::filesystem::current_path(before);
    ASSERT_EQ(tank.meshCount(), 2);
    EXPECT_NE(tank.materialAt(tank.meshMaterialIndex(0)).normalTexture, 0u);
}

// The texel a 1 x 1 texture holds (the grey stand-in has one).
glm::ivec3 onlyTexel(GLuint texture) {
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint width = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    std::uint8_t texel[4] = {0, 0, 0, 0};
    // The buffer has room for one pixel, so a wider picture is not read at all. The result is then
    // black, which cannot be mistaken for the expected grey.
    if (width == 1) {
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    }
    return glm::ivec3(texel[0], texel[1], texel[2]);
}

const glm::ivec3 midGrey(128, 128, 128);

TEST_F(ObjectTest, ABrokenModelFileIsNamedOnceAndStandsAsAGreyBox) {
    ObjWriter cutShort;
    cutShort.object("hull", "");
    cutShort.box(glm::vec3(-1), glm::vec3(1));
    // Cut in the middle of the vertices: no face is left.
    const std::string cutText = cutShort.text().substr(0, cutShort.text().find("v ", 40));
    // Cut in the last face's last corner: the faces before it would import as part of the box.
    const std::string cutFaceText = cutShort.text().substr(0, cutShort.text().size() - 3);
    std::filesystem::create_directory(folder.path() + "/folder.obj");
    // Contents of nullopt mean that the loop writes no file, which is not the same as an empty
    // one. An empty reason accepts whatever text follows the path in the warning.
    struct Case {
        std::string name;
        std::optional<std::string> contents;
        std::string reason;
    };
    const Case cases[] = {
        {"missing.obj", std::nullopt, "no such file"},
        {"folder.obj", std::nullopt, "not a regular file"},
        {"empty.obj", "", "no triangles to draw"},
        {"cut.obj", cutText, "no triangles to draw"},
        {"cut_face.obj", cutFaceText, "cut short in the middle of its last line"},
        {"random.obj", std::string("\x13\x9f\x01 f 9 8 7\n\xfe\xee", 12), ""},
    };
    for (const Case& broken : cases) {
        SCOPED_TRACE(broken.name);
        const std::string path = broken.contents ? folder.writeText(broken.name, *broken.contents)
                                                 : folder.path() + "/" + broken.name;
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        // Both objects are made inside one capture, so a second warning from the second object
        // would show up in the line count below.
        Object first(&program, path, glm::mat4(1.0f));
        Object second(&program, path, glm::mat4(1.0f));
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string error = testing::internal::GetCapturedStderr();
        // One line for the file, however many objects use it; no "loading:" line.
        const std::string warning = "WARNING: " + path + ": " + broken.reason;
        // Searching backwards from position 0 can only match at the very start, so this asks
        // whether the message begins with the warning and leaves room for further detail after it.
        EXPECT_EQ(error.rfind(warning, 0), 0u) << error;
        EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
        EXPECT_EQ(out, "");
        for (Object* object : {&first, &second}) {
            ASSERT_EQ(object->meshCount(), 1);
            // The box that takes the model's place reaches 1 from its centre, and it has one mesh
            // and one material, so drawing code needs no special case for a failed load.
            EXPECT_FLOAT_EQ(object->meshBoundingRadius(0), 1.0f);
            ASSERT_EQ(object->materialCount(), 1);
            EXPECT_EQ(onlyTexel(object->materialAt(0).diffuseTexture), midGrey);
        }
        // Having a grey box to draw does not count as success: loading the same path again still
        // returns false.
        EXPECT_FALSE(first.loadModel(path));
    }
}

TEST_F(ObjectTest, AnUnreadableDiffuseImageIsNamedAndEndsTheMaterialsWhichAreDrawnGrey) {
    folder.writeColorImage("a.png", 8, 255, 0, 0);
    const std::string b = folder.writeText("b.png", "not an image");
    folder.writeColorImage("c.png", 8, 0, 0, 255);
    folder.writeMaterials("abc.mtl", {"a", "a.png", "b", "b.png", "c", "c.png"});
    ObjWriter obj;
    obj.materialLibrary("abc.mtl");
    // Each mesh has a material of its own, in file order, so the mesh index below tells which
    // material is meant: before, at or after the failure.
    for (const char* material : {"a", "b", "c"}) {
        obj.object(material, material);
        obj.box(glm::vec3(-1), glm::vec3(1));
    }
    const std::string path = folder.writeText("abc.obj", obj.text());
    testing::internal::CaptureStderr();
    Object object(&program, path, glm::mat4(1.0f));
    // The whole output is compared, so the warning must come once and name the picture, not the
    // model.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "WARNING: " + b + ": not a readable image\n");
    EXPECT_FALSE(object.loadModel(path));
    // A failed picture costs only the materials: all three meshes keep their own geometry, unlike
    // a broken model file, which is replaced by a single box.
    ASSERT_EQ(object.meshCount(), 3);
    const velkor::Material& a = object.materialAt(object.meshMaterialIndex(0));
    EXPECT_NE(a.diffuseTexture, 0u);
    // The material that failed and the one after it, which is not read then.
    EXPECT_EQ(onlyTexel(object.materialAt(object.meshMaterialIndex(1)).diffuseTexture), midGrey);
    EXPECT_EQ(onlyTexel(object.materialAt(object.meshMaterialIndex(2)).diffuseTexture), midGrey);
    // Filters are not applied when loading stops.
    EXPECT_EQ(textureParameter(a.diffuseTexture, GL_TEXTURE_MIN_FILTER), GL_NEAREST_MIPMAP_LINEAR);
}

TEST_F(ObjectTest, AMaterialFileThatGivesNoImageIsNamedAndItsMaterialDrawnGrey) {
    folder.writeColorImage("red.png", 8, 255, 0, 0);
    const std::string whole = "newmtl red\nKd 1 1 1\nmap_Kd red.png\n";
    // Without a library text no .mtl file is written, though the model still names one. The last
    // case stops just before the map_Kd line, so its material exists but has no picture.
    struct Case {
        std::string name;
        std::optional<std::string> library;
        std::string reason;
    };
    const Case cases[] = {
        {"missing", std::nullopt, "no such file"},
        // The importer makes the material the model names when the library does not have it.
        {"empty", "", "no diffuse image for material 'red'"},
        {"random", std::string("\x8d\x01\xffzz\n\x02\x7f", 8), "no diffuse image for material 'red'"},
        {"cut", whole.substr(0, whole.find("map_Kd")), "no diffuse image for material 'red'"},
    };
    for (const Case& broken : cases) {
        SCOPED_TRACE(broken.name);
        const std::string library = folder.path() + "/" + broken.name + ".mtl";
        if (broken.library) {
            folder.writeText(broken.name + ".mtl", *broken.library);
        }
        ObjWriter obj;
        obj.materialLibrary(broken.name + ".mtl");
        obj.object("hull", "red");
        obj.box(glm::vec3(-1), glm::vec3(1));
        const std::string path = folder.writeText(broken.name + ".obj", obj.text());
        testing::internal::CaptureStderr();
        Object object(&program, path, glm::mat4(1.0f));
        // The warning names the material library and not the model that refers to it, since that
        // is the file to be mended.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "WARNING: " + library + ": " + broken.reason + "\n");
        ASSERT_EQ(object.meshCount(), 1);
        EXPECT_EQ(onlyTexel(object.materialAt(object.meshMaterialIndex(0)).diffuseTexture), midGrey);
    }
}

TEST_F(ObjectTest, AMeshWithoutTextureCoordinatesGetsZerosAndFiniteTangents) {
    ObjWriter obj;
    obj.object("plain", "");
    // The last argument leaves the texture coordinates out of the file. Tangents are normally
    // derived by dividing by differences between those coordinates, and with zeros everywhere that
    // would mean dividing by zero.
    obj.box(glm::vec3(-1), glm::vec3(1), false);
    const auto model = velkor::scene::importModel(folder.writeText("plain.obj", obj.text()));
    ASSERT_TRUE(model);
    ASSERT_EQ(model->meshes.size(), 1u);
    const velkor::scene::MeshGeometry& geometry = model->meshes[0].geometry;
    // Guards the loop after it, which would pass without checking anything if the list were empty.
    ASSERT_FALSE(geometry.texCoords.empty());
    for (const float value : geometry.texCoords) {
        EXPECT_EQ(value, 0.0f);
    }
    for (const float value : geometry.tangents) {
        EXPECT_TRUE(std::isfinite(value));
    }
    // Six sides of two triangles with three corners each make 36.
    EXPECT_EQ(geometry.indices.size(), 36u);
}

// Counts the triangles that reach the GL while `draw` runs.
template <typename Draw>
GLuint trianglesDrawn(Draw draw) {
    velkor::gl::Query query = velkor::gl::genQuery();
    glBeginQuery(GL_PRIMITIVES_GENERATED, query.get());
    draw();
    glEndQuery(GL_PRIMITIVES_GENERATED);
    GLuint count = 0;
    glGetQueryObjectuiv(query.get(), GL_QUERY_RESULT, &count);
    return count;
}

// Builds a tree of root, tank and cube, in which the tank has 24 triangles and the cube 12, so a
// count tells which of them were drawn. Its members go before those of the base fixture, which
// means the tree is destroyed while the GL context still exists. The constructor runs before
// SetUp, so the models are loaded before that reset.
class ObjectDrawing : public ObjectTest {
protected:
    ObjectDrawing() {
        // Two meshes of 12 triangles, with a one-mesh model below it.
        tank = new Object(&program, writeTwoPartModel(), glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, -20)));
        ObjWriter obj;
        obj.object("cube", "");
        obj.box(glm::vec3(-1), glm::vec3(1));
        tank->addChild(new Object(&program, folder.writeText("cube.obj", obj.text()), glm::mat4(1.0f)));
        root.addChild(tank);
        root.update(0.0f);
        program.use();
    }
    // The camera stays at the origin and the target only gives the direction. Without a second
    // argument the draw uses the program the objects were made with.
    GLuint drawnFrom(glm::vec3 target, ShaderProgram* with = nullptr) {
        FixedCamera camera(glm::vec3(0.0f), target, velkor::scene::makeCameraProjection(1.0f), {});
        camera.update(0.0f);
        return trianglesDrawn([&] { root.draw(with != nullptr ? with : &program, &camera); });
    }

    SceneObject root{glm::mat4(1.0f)};
    // Kept only to reach the object later; the fixture hands it to the root and does not delete
    // it.
    Object* tank = nullptr;
};

TEST_F(ObjectDrawing, MeshesInViewAreDrawnAndMeshesBehindAreCountedAsCulled) {
    EXPECT_EQ(drawnFrom(glm::vec3(0, 0, -1)), 36u);
    EXPECT_EQ(velkor::culledMeshCount, 0);
    EXPECT_EQ(drawnFrom(glm::vec3(0, 0, 1)), 0u);
    // All three meshes are counted one by one, the cube included, though it is only a child of the
    // tank.
    EXPECT_EQ(velkor::culledMeshCount, 3);
    velkor::renderSettings.frustumCulling = false;
    EXPECT_EQ(drawnFrom(glm::vec3(0, 0, 1)), 36u);
    // With culling off the meshes behind the camera are submitted as well. The counter stays at 3,
    // so a draw neither clears it nor adds to it in that case.
    EXPECT_EQ(velkor::culledMeshCount, 3);
}

TEST_F(ObjectDrawing, HiddenOrForeignObjectsDrawNothingOfTheirOwnButTheirChildren) {
    tank->setHidden(true);
    // Hiding stops at the object itself: the tank's 24 triangles are gone and the cube's 12
    // remain.
    EXPECT_EQ(drawnFrom(glm::vec3(0, 0, -1)), 12u);
    tank->setHidden(false);
    // Built from the same shader files but a different program object. Objects are matched by the
    // program they were given and not by its source, so even the cube draws nothing.
    ShaderProgram other("shaders/fragment.frag", "shaders/vertex.vert");
    EXPECT_EQ(drawnFrom(glm::vec3(0, 0, -1), &other), 0u);
}

TEST_F(ObjectDrawing, DepthDrawingTakesPartForItsOwnProgramWithoutCulling) {
    ShaderProgram depth("shaders/shadowMappingFrag.frag", "shaders/shadowMappingVert.vert");
    // The program in use and the one passed to drawDepth play different parts: the first does the
    // drawing, the second picks the objects that join in. Passing the depth program itself
    // therefore selects none of them.
    depth.use();
    EXPECT_EQ(trianglesDrawn([&] { root.drawDepth(&program); }), 36u);
    tank->setHidden(true);
    EXPECT_EQ(trianglesDrawn([&] { root.drawDepth(&program); }), 12u);
    EXPECT_EQ(trianglesDrawn([&] { root.drawDepth(&depth); }), 0u);
    // GL keeps an error until it is asked for, so this one check at the end covers all the depth
    // draws above.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
