/*
 * Tests lights from plain records up to what a shader program receives. The first tests need no
 * program: they check the ordered list of LightRecord pointers, the packing into texels, the
 * sorting into ambient, directional and cone terms, and the shadow matrices. The LightsWithProgram
 * tests then build Light objects that register their records with the program's LightManager, call
 * use() to upload them, and read uniforms and textures back from GL. List order runs through it
 * all, since it sets texel positions and picks the light that casts the shadow.
 */
#include "core/game_state.h"
#include "render/light.h"
#include "render/light_list.h"
#include "render/light_terms.h"
#include "render/light_manager.h"
#include "render/shader_program.h"
#include "render/shadow_view.h"
#include "tests/support/gl_context.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using velkor::LightManager;
using velkor::LightRecord;
using velkor::ShaderProgram;
using velkor::scene::Light;
using velkor::test::GlContext;

namespace {

// Walks the 16 elements in glm's column-major order: i / 4 is the column and i % 4 the row, so
// element 13 is [3][1], the y translation.
void expectMatrixNear(const glm::mat4& actual, const glm::mat4& expected, float tolerance = 1e-6f) {
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(actual[i / 4][i % 4], expected[i / 4][i % 4], tolerance) << "element " << i;
    }
}

TEST(LightList, RemovingAMiddleLightClosesTheGapAndAppendingPutsItLast) {
    LightRecord a, b, c, d;
    std::vector<LightRecord*> lights;
    for (LightRecord* record : {&a, &b, &c, &d}) {
        velkor::appendLight(lights, *record);
    }
    // Each record's index must equal its place in the list. Taking out b moves c from 2 to 1 and d
    // from 3 to 2, so both have to be renumbered.
    velkor::removeLight(lights, b);
    EXPECT_EQ(lights, (std::vector<LightRecord*>{&a, &c, &d}));
    EXPECT_EQ(a.index, 0);
    EXPECT_EQ(c.index, 1);
    EXPECT_EQ(d.index, 2);
    velkor::appendLight(lights, b);
    EXPECT_EQ(lights, (std::vector<LightRecord*>{&a, &c, &d, &b}));
    EXPECT_EQ(b.index, 3);
    // A record that is not in the list changes nothing.
    LightRecord stranger;
    // The stranger claims index 1, which is c's place. A removal that went by the index alone
    // would drop c.
    stranger.index = 1;
    velkor::removeLight(lights, stranger);
    EXPECT_EQ(lights.size(), 4u);
    EXPECT_EQ(c.index, 1);
}

TEST(LightList, OnlyAnAttenuationOfExactlyZeroIsDirectional) {
    LightRecord headlight, ambient, sun;
    headlight.attenuation = 0.0002f;
    ambient.attenuation = 0.0f;
    // Negative zero compares equal to zero, so this light counts as directional, while 0.0002 does
    // not, however small it is.
    sun.attenuation = -0.0f;
    EXPECT_FALSE(velkor::isDirectional(headlight));
    EXPECT_EQ(velkor::firstDirectionalLight({&headlight}), nullptr);
    // Among several directional lights list order decides; swapping the last two entries swaps the
    // answer.
    EXPECT_EQ(velkor::firstDirectionalLight({&headlight, &ambient, &sun}), &ambient);
    EXPECT_EQ(velkor::firstDirectionalLight({&headlight, &sun, &ambient}), &sun);
}

TEST(LightList, TexelsCarryPositionColourAttenuationDirectionAndCone) {
    LightRecord headlight;
    headlight.position = glm::vec3(3, 1, -2);
    headlight.color = glm::vec3(0.25f, 0.2f, 0.125f);
    headlight.attenuation = 0.0002f;
    headlight.coneAngle = 40.0f;
    headlight.direction = glm::vec3(1, -0.2f, 0);
    // The fourth components carry data as well: 1 for a position, the attenuation beside the
    // colour, and the full cone angle in degrees beside the direction.
    const velkor::LightTexels texels = velkor::lightTexels({&headlight});
    EXPECT_EQ(texels.positions.at(0), glm::vec4(3, 1, -2, 1));
    EXPECT_EQ(texels.colors.at(0), glm::vec4(0.25f, 0.2f, 0.125f, 0.0002f));
    EXPECT_EQ(texels.directions.at(0), glm::vec4(1, -0.2f, 0, 40));
}

LightRecord makeRecord(glm::vec3 position, glm::vec3 color, float attenuation, float cone, glm::vec3 direction) {
    LightRecord record;
    record.position = position;
    record.color = color;
    record.attenuation = attenuation;
    record.coneAngle = cone;
    record.direction = direction;
    return record;
}

// The arena's lights: a headlight, the sun (aimed at the origin from its position) and the
// ambient fill.
TEST(LightTerms, SortTheArenasLightsIntoAmbientSunAndCones) {
    // The direction has length 2 on purpose, so the axis expected below, (1, 0, 0), shows that it
    // gets normalised.
    LightRecord headlight = makeRecord({3, 1, -2}, {0.25f, 0.2f, 0.125f}, 0.0002f, 40.0f, {2, 0, 0});
    LightRecord sun = makeRecord({100, 100, -200}, {3, 2.7f, 2.7f}, 0.0f, 360.0f, {0, 0, 0});
    // Cone angle 0 together with attenuation 0 makes a light ambient: its colour goes into the
    // ambient term and it takes no directional slot.
    LightRecord ambient = makeRecord({0, 0, 0}, {0.1f, 0.1f, 0.1f}, 0.0f, 0.0f, {0, 0, 0});
    const velkor::LightTerms terms = velkor::lightTerms({&headlight, &sun, &ambient});
    EXPECT_EQ(terms.ambient, glm::vec3(0.1f));
    ASSERT_EQ(terms.directionalCount, 1);
    // With a zero direction the sun aims at the origin, so the vector towards it is its normalised
    // position: the length is about 244.9, which gives roughly (0.41, 0.41, -0.82).
    const glm::vec3 towardsSun = glm::normalize(glm::vec3(100, 100, -200));
    EXPECT_NEAR(glm::distance(glm::vec3(terms.directionalToLight[0]), towardsSun), 0.0f, 1e-6f);
    // A w of 1 marks the directional term that is shadowed; 0 marks one that is not.
    EXPECT_EQ(terms.directionalToLight[0].w, 1.0f);
    EXPECT_EQ(terms.directionalColors[0], glm::vec3(3, 2.7f, 2.7f));
    ASSERT_EQ(terms.coneCount, 1);
    EXPECT_EQ(terms.conePositions[0], glm::vec4(3, 1, -2, 0.0002f));
    // The 40 degree cone is a full opening angle, so its outer edge lies 20 degrees from the axis.
    // The inner threshold, kept in the colour's fourth component, is taken at 16 degrees.
    EXPECT_EQ(terms.coneAxes[0], glm::vec4(1, 0, 0, std::cos(glm::radians(20.0f))));
    EXPECT_EQ(terms.coneColors[0], glm::vec4(0.25f, 0.2f, 0.125f, std::cos(glm::radians(16.0f))));
}

TEST(LightTerms, OnlyTheFirstDirectionalLightIsShadowedAndOnlyIfItShines) {
    LightRecord fill = makeRecord({0, 0, 0}, {0.1f, 0.1f, 0.1f}, 0.0f, 0.0f, {0, 0, 0});
    LightRecord sun = makeRecord({100, 100, -200}, {3, 3, 3}, 0.0f, 360.0f, {0, 0, 0});
    LightRecord moon = makeRecord({0, 50, 0}, {1, 1, 1}, 0.0f, 360.0f, {0, -1, 0});
    // The fill comes first: it is the light whose shadow map would be read, so none is.
    const velkor::LightTerms fillFirst = velkor::lightTerms({&fill, &sun, &moon});
    // The fill counts as the first directional light by its zero attenuation, yet it ends up in
    // the ambient term. That leaves sun and moon as the two directional terms, neither of them
    // shadowed.
    ASSERT_EQ(fillFirst.directionalCount, 2);
    EXPECT_EQ(fillFirst.directionalToLight[0].w, 0.0f);
    EXPECT_EQ(fillFirst.directionalToLight[1], glm::vec4(0, 1, 0, 0));
    const velkor::LightTerms sunFirst = velkor::lightTerms({&sun, &moon, &fill});
    EXPECT_EQ(sunFirst.directionalToLight[0].w, 1.0f);
    EXPECT_EQ(sunFirst.directionalToLight[1].w, 0.0f);
}

TEST(LightTerms, LightsWithoutAConeShineAllRoundAndExtraLightsAreLeftOut) {
    // All lamps start with a zero direction, which leaves a cone no axis. Lamp 1 gets a direction
    // but a 360 degree cone, so slots 0 and 1 reach the same result by different routes. The three
    // lamps beyond maxConeTerms must be dropped.
    std::vector<LightRecord> lamps(velkor::maxConeTerms + 3,
                                   makeRecord({1, 2, 3}, {1, 1, 1}, 0.01f, 40.0f, {0, 0, 0}));
    lamps[1].direction = glm::vec3(0, 0, 5);
    lamps[1].coneAngle = 360.0f;
    std::vector<LightRecord*> list;
    for (LightRecord& lamp : lamps) {
        list.push_back(&lamp);
    }
    const velkor::LightTerms terms = velkor::lightTerms(list);
    EXPECT_EQ(terms.coneCount, velkor::maxConeTerms);
    for (const int slot : {0, 1}) {
        SCOPED_TRACE(slot);
        // Any cosine of the angle to the axis lies above both: full light in every direction.
        EXPECT_EQ(glm::vec3(terms.coneAxes[slot]), glm::vec3(0.0f));
        EXPECT_LT(terms.coneAxes[slot].w, -1.0f);
        EXPECT_LT(terms.coneColors[slot].a, -1.0f);
        // The outer threshold stays strictly below the inner one, as in a real cone, where cos 20
        // is about 0.940 and cos 16 about 0.961.
        EXPECT_LT(terms.coneAxes[slot].w, terms.coneColors[slot].a);
    }
}

TEST(ShadowView, AimsAlongTheDirectionOrAtTheOriginAndRefusesWhereNoViewExists) {
    const glm::vec3 sun(100, 100, -200);
    const glm::vec3 up(0, 1, 0);
    expectMatrixNear(*velkor::shadowView(sun, glm::vec3(0.0f)), glm::lookAt(sun, glm::vec3(0.0f), up));
    // A negative zero in the direction must still count as no direction, and so aim at the origin.
    expectMatrixNear(*velkor::shadowView(sun, glm::vec3(0.0f, 0.0f, -0.0f)), glm::lookAt(sun, glm::vec3(0.0f), up));
    expectMatrixNear(*velkor::shadowView(sun, glm::vec3(-1, -1, 0)), glm::lookAt(sun, sun + glm::vec3(-1, -1, 0), up));
    // The ambient light stands on its own target; a light looking straight down has no up.
    EXPECT_FALSE(velkor::shadowView(glm::vec3(0.0f), glm::vec3(0.0f)));
    // Looking along the up vector makes the cross product inside lookAt zero, and normalising that
    // gives no usable matrix. The empty result tells the caller there is no view.
    EXPECT_FALSE(velkor::shadowView(glm::vec3(0, 50, 0), glm::vec3(0, -1, 0)));
}

TEST(ShadowMatrices, BiasAndProjectionElements) {
    // The bias matrix halves and shifts each axis, taking -1..1 to the 0..1 range of texture
    // coordinates and depth: -1 becomes -0.5 + 0.5 = 0.
    expectMatrixNear(velkor::biasMatrix(), glm::mat4(0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1));
    // These elements describe an orthographic box with x from -300 to 300, y from 200 at the
    // bottom to -300 at the top, and depth from 0.1 to 500. The y scale is negative, so the map is
    // flipped: y = 200 gives -0.8 - 0.2 = -1 and y = -300 gives 1.2 - 0.2 = 1.
    expectMatrixNear(velkor::shadowProjection(),
                     glm::mat4(1.0f / 300.0f, 0, 0, 0, 0, -0.004f, 0, 0, 0, 0, -2.0f / 499.9f, 0, 0, -0.2f,
                               -500.1f / 499.9f, 1));
}

class LightsWithProgram : public ::testing::Test {
protected:
    // The tests change the global renderSettings, so the state is reset on both sides of each one
    // and no setting leaks into the next.
    void SetUp() override { velkor::resetGameState(); }
    void TearDown() override { velkor::resetGameState(); }

    // This is the manager's own list, not a copy, so it must not be used once a test has reset the
    // program.
    std::vector<LightRecord*>& lights() { return program->lightManager->lights; }

    // Attenuation 0 makes the light directional and the zero direction aims it at the origin. Its
    // position comes from the translation in the matrix.
    std::unique_ptr<Light> directional(glm::vec3 position) {
        return std::make_unique<Light>(glm::translate(glm::mat4(1.0f), position), glm::vec3(3.0f), 360.0f, 0.0f,
                                       glm::vec3(0.0f), std::vector<ShaderProgram*>{program.get()});
    }
    std::unique_ptr<Light> headlight() {
        return std::make_unique<Light>(glm::translate(glm::mat4(1.0f), glm::vec3(3, 1, 2)), glm::vec3(0.25f), 40.0f,
                                       0.0002f, glm::vec3(1, -0.2f, 0), std::vector<ShaderProgram*>{program.get()});
    }

    // Must stay declared before the program: members are destroyed in reverse order, so the
    // program releases its GL objects while the context still exists.
    GlContext context;
    std::unique_ptr<ShaderProgram> program =
        std::make_unique<ShaderProgram>("shaders/fragment.frag", "shaders/vertex.vert");
};

TEST_F(LightsWithProgram, ToggleUnregistersAndRegistersAtTheEnd) {
    auto sun = directional(glm::vec3(100, 100, -200));
    auto left = headlight();
    auto right = headlight();
    left->toggle();
    EXPECT_FALSE(left->registered);
    EXPECT_EQ(lights(), (std::vector<LightRecord*>{&sun->record, &right->record}));
    EXPECT_EQ(right->record.index, 1);
    // Switching back on appends the light instead of restoring its old place: left started at
    // index 1 and returns at 2, behind right.
    left->toggle();
    EXPECT_TRUE(left->registered);
    EXPECT_EQ(lights(), (std::vector<LightRecord*>{&sun->record, &right->record, &left->record}));
    EXPECT_EQ(left->record.index, 2);
}

TEST_F(LightsWithProgram, OnlyDirectionalLightsGetAShadowTargetAndKeepItThroughToggles) {
    auto sun = directional(glm::vec3(100, 100, -200));
    auto lamp = headlight();
    EXPECT_NE(sun->record.shadowFramebuffer, 0u);
    EXPECT_NE(sun->record.shadowMap, 0u);
    EXPECT_EQ(lamp->record.shadowFramebuffer, 0u);
    // The texture name is kept to show that two toggles neither recreate nor free the map.
    const GLuint map = sun->record.shadowMap;
    sun->toggle();
    sun->toggle();
    EXPECT_EQ(sun->record.shadowMap, map);
}

TEST_F(LightsWithProgram, ADestroyedLightLeavesTheListsAndOneOutlivingItsProgramIsHarmless) {
    auto sun = directional(glm::vec3(100, 100, -200));
    auto lamp = headlight();
    // The list holds plain pointers into the lights, so a destroyed light has to take its record
    // out or the list would dangle.
    sun.reset();
    EXPECT_EQ(lights(), (std::vector<LightRecord*>{&lamp->record}));
    EXPECT_EQ(lamp->record.index, 0);
    // At shutdown the programs go before the scene.
    program.reset();
    // The lamp was given a pointer to the program that is now gone, and its destructor must not
    // follow it. Reaching the end without a crash is the check.
    lamp.reset();
    SUCCEED();
}

TEST_F(LightsWithProgram, UpdateFollowsTheParentUnlessFrozen) {
    auto lamp = headlight();
    // A quarter turn about y takes the x axis to -z, so the direction (1, -0.2, 0) becomes (0,
    // -0.2, -1). The translation of 10 becomes the position.
    lamp->localMatrix = glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(10, 0, 0)), glm::radians(90.0f),
                                    glm::vec3(0, 1, 0));
    lamp->update(0.016f);
    EXPECT_NEAR(glm::distance(lamp->record.position, glm::vec3(10, 0, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(lamp->record.direction, glm::vec3(0, -0.2f, -1)), 0.0f, 1e-5f);
    lamp->setFrozen(true);
    lamp->localMatrix = glm::mat4(1.0f);
    lamp->update(0.016f);
    // The matrix is now the identity, so without the freeze the position would have gone to the
    // origin.
    EXPECT_NEAR(glm::distance(lamp->record.position, glm::vec3(10, 0, 0)), 0.0f, 1e-5f);
}

// The first `count` texels of the light texture bound to `unit` (the shaders read no more);
// empty when the texture holds fewer.
std::vector<glm::vec4> readLightTexture(GLint unit, int count) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    GLint width = -1;
    glGetTexLevelParameteriv(GL_TEXTURE_1D, 0, GL_TEXTURE_WIDTH, &width);
    if (width < count || width <= 0) {
        return {};
    }
    // glGetTexImage writes the whole level, so the buffer needs the texture's full width; the
    // surplus is cut off only afterwards.
    std::vector<glm::vec4> texels(static_cast<std::size_t>(width));
    glGetTexImage(GL_TEXTURE_1D, 0, GL_RGBA, GL_FLOAT, texels.data());
    texels.resize(static_cast<std::size_t>(count));
    return texels;
}

// Leaves the given unit active, so a test that wants to know the active unit must ask before
// calling this.
GLuint boundTexture1D(GLint unit) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_1D, &bound);
    return static_cast<GLuint>(bound);
}

GLint intUniform(GLuint program, const char* name) {
    GLint value = -1;
    glGetUniformiv(program, velkor::uniformLocation(program, name), &value);
    return value;
}

TEST_F(LightsWithProgram, AnEmptyManagerUploadsNoLightsAndNoShadow) {
    velkor::renderSettings.shadows = true;
    program->use();
    EXPECT_EQ(intUniform(program->id(), "numLights"), 0);
    EXPECT_EQ(intUniform(program->id(), "directionalCount"), 0);
    EXPECT_EQ(intUniform(program->id(), "coneCount"), 0);
    GLint active = 0;
    // Read before boundTexture1D changes it. Unit 6 is the last of the three light textures; had a
    // shadow map been bound, unit 7 would have been selected.
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(active, GL_TEXTURE6);
    const LightManager& manager = *program->lightManager;
    EXPECT_EQ(boundTexture1D(4), manager.lightPositionTexture.get());
    EXPECT_EQ(boundTexture1D(5), manager.lightColorTexture.get());
    EXPECT_EQ(boundTexture1D(6), manager.lightDirectionTexture.get());
}

TEST_F(LightsWithProgram, UseUploadsEveryLightAndTheFirstDirectionalShadow) {
    velkor::renderSettings.shadows = true;
    // The lamp is registered before the sun, so the first directional light is not the first in
    // the list and the two cannot be confused.
    auto lamp = headlight();
    auto sun = directional(glm::vec3(100, 100, -200));
    auto ambient = directional(glm::vec3(0.0f));
    // The matrices are set by hand, since no shadow pass runs here. They differ so that depthVP
    // shows which light it was taken from.
    sun->record.lightSpaceMatrix = glm::translate(glm::mat4(1.0f), glm::vec3(1, 2, 3));
    ambient->record.lightSpaceMatrix = glm::mat4(2.0f);
    program->use();
    EXPECT_EQ(intUniform(program->id(), "numLights"), 3);
    const auto positions = readLightTexture(4, 3);
    const auto colors = readLightTexture(5, 3);
    const auto directions = readLightTexture(6, 3);
    ASSERT_EQ(positions.size(), 3u);
    ASSERT_EQ(colors.size(), 3u);
    ASSERT_EQ(directions.size(), 3u);
    EXPECT_EQ(positions[0], glm::vec4(3, 1, 2, 1));
    EXPECT_EQ(positions[1], glm::vec4(100, 100, -200, 1));
    EXPECT_EQ(colors[0], glm::vec4(0.25f, 0.25f, 0.25f, 0.0002f));
    EXPECT_EQ(directions[0], glm::vec4(1, -0.2f, 0, 40));
    EXPECT_EQ(directions[2], glm::vec4(0, 0, 0, 360));
    glm::mat4 depthVP(0.0f);
    glGetUniformfv(program->id(), program->uniform("depthVP"), glm::value_ptr(depthVP));
    expectMatrixNear(depthVP, velkor::biasMatrix() * sun->record.lightSpaceMatrix);
    EXPECT_EQ(intUniform(program->id(), "shadowMap"), 7);
    GLint bound = 0;
    glActiveTexture(GL_TEXTURE7);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), sun->record.shadowMap);
}

TEST_F(LightsWithProgram, EveryUseSeesLightsAsTheyAreNowHoweverManyThereAre) {
    auto lamp = headlight();
    program->use();
    // Another texture on the unit in between, as the composition binds its inputs.
    glActiveTexture(GL_TEXTURE4);
    // With the unit emptied, the second use() has to bind the light texture again and not rely on
    // the first call.
    glBindTexture(GL_TEXTURE_1D, 0);
    lamp->localMatrix = glm::translate(glm::mat4(1.0f), glm::vec3(-7, 2, 5));
    lamp->update(0.016f);
    program->use();
    ASSERT_EQ(readLightTexture(4, 1).size(), 1u);
    EXPECT_EQ(readLightTexture(4, 1)[0], glm::vec4(-7, 2, 5, 1));

    // Far more lights than the arena has still all arrive, in list order.
    std::vector<std::unique_ptr<Light>> crowd;
    for (int i = 0; i < 40; ++i) {
        crowd.push_back(directional(glm::vec3(static_cast<float>(i), 0.0f, 0.0f)));
    }
    program->use();
    EXPECT_EQ(intUniform(program->id(), "numLights"), 41);
    const auto positions = readLightTexture(4, 41);
    ASSERT_EQ(positions.size(), 41u);
    EXPECT_EQ(positions[0], glm::vec4(-7, 2, 5, 1));
    // The lamp holds texel 0 and the crowd follows, so texel 40 is the light made with i = 39.
    EXPECT_EQ(positions[40], glm::vec4(39, 0, 0, 1));
    EXPECT_EQ(readLightTexture(6, 41).at(40), glm::vec4(0, 0, 0, 360));
}

TEST_F(LightsWithProgram, ShadowsOffLeaveDepthVPAsItWas) {
    velkor::renderSettings.shadows = false;
    auto sun = directional(glm::vec3(100, 100, -200));
    sun->record.lightSpaceMatrix = glm::mat4(3.0f);
    program->use();
    // Starts at 5 so that the zeros can only come from the read. GL sets uniforms to zero at
    // linking, and the sun's matrix of 3 would show if use() had uploaded it.
    glm::mat4 depthVP(5.0f);
    glGetUniformfv(program->id(), program->uniform("depthVP"), glm::value_ptr(depthVP));
    expectMatrixNear(depthVP, glm::mat4(0.0f));
}

TEST_F(LightsWithProgram, TheShadowPassDrawsTheFirstDirectionalLightsMapOnly) {
    velkor::renderSettings.shadows = true;
    auto sun = directional(glm::vec3(100, 100, -200));
    sun->setFrozen(true);
    auto ambient = directional(glm::vec3(0.0f));
    program->lightManager->renderShadowMaps(nullptr, program.get());
    expectMatrixNear(sun->record.lightSpaceMatrix,
                     velkor::shadowProjection() *
                         glm::lookAt(glm::vec3(100, 100, -200), glm::vec3(0.0f), glm::vec3(0, 1, 0)),
                     1e-5f);
    // Both helpers bind the texture they ask about and leave it bound on the active unit.
    auto mapState = [](GLuint texture, GLenum parameter) {
        glBindTexture(GL_TEXTURE_2D, texture);
        GLint value = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, parameter, &value);
        return value;
    };
    auto mapWidth = [](GLuint texture) {
        glBindTexture(GL_TEXTURE_2D, texture);
        GLint width = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        return width;
    };
    EXPECT_EQ(mapWidth(sun->record.shadowMap), 8192);
    // In this mode sampling the map returns the result of a depth comparison, not the stored
    // depth, as shadow samplers require.
    EXPECT_EQ(mapState(sun->record.shadowMap, GL_TEXTURE_COMPARE_MODE), GL_COMPARE_REF_TO_TEXTURE);
    EXPECT_EQ(mapState(sun->record.shadowMap, GL_TEXTURE_COMPARE_FUNC), GL_LEQUAL);
    // The ambient light's map is never read, so it is never drawn nor given storage.
    EXPECT_EQ(mapWidth(ambient->record.shadowMap), 0);
    GLint framebuffer = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    EXPECT_EQ(framebuffer, 0);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The pass returns to the default framebuffer but leaves the viewport at the map's size, so
    // whatever draws next has to set its own.
    EXPECT_EQ(viewport[2], 8192);
    GLint cullFace = 0;
    glGetIntegerv(GL_CULL_FACE_MODE, &cullFace);
    EXPECT_EQ(cullFace, GL_BACK);
    EXPECT_NE(program->lightManager->shadowProgram, nullptr);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
