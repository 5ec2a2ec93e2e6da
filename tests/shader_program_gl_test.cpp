/*
 * Checks that ShaderProgram builds lit, shadow, feedback and compute programs, and that a failed
 * build ends the process with exit code 1 and a message on the expected stream. The successful
 * builds run in a GlContext made by each test and are checked by asking GL about the result. The
 * failing ones run as death tests, where buildProgram redirects the streams, makes its own context
 * and then builds. The game's shader paths are relative, so the working directory must contain the
 * shaders folder.
 */
#include "render/light_manager.h"
#include "render/shader_program.h"
#include "tests/support/gl_context.h"
#include "tests/support/model_fixture.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

using velkor::ShaderProgram;
using velkor::test::GlContext;
using velkor::test::TempModelFolder;

namespace {

GLint activeUniform(GLuint program, const char* name) { return velkor::uniformLocation(program, name); }

TEST(ShaderProgram, TheGamesLitAndShadowProgramsBuildWithTheirInterface) {
    GlContext context;
    ShaderProgram lit("shaders/fragment.frag", "shaders/vertex.vert");
    EXPECT_NE(lit.id(), 0u);
    ASSERT_NE(lit.lightManager, nullptr);
    EXPECT_TRUE(lit.hasVertexShader && lit.hasFragmentShader);
    EXPECT_FALSE(lit.hasGeometryShader || lit.hasComputeShader);
    // GL gives -1 for a uniform that is declared but unused as well, so each name must still have
    // an effect in the linked program.
    for (const char* name : {"model", "view_proj", "view", "cameraPosition", "numLights", "ambientLight",
                             "directionalCount", "directionalToLight", "directionalColors", "coneCount",
                             "conePositions", "coneColors", "coneAxes", "depthVP", "shadowMap", "tex", "normalMap",
                             "bloomMap", "bumpMap", "materialShininess", "materialSpecularColor", "doShadowing",
                             "doNormalMapping", "depthOfField"}) {
        EXPECT_NE(activeUniform(lit.id(), name), -1) << name;
    }
    // These locations decide which colour output of the framebuffer each value goes to, so
    // renumbering them in the shader would swap the images.
    for (const auto& [output, location] : {std::pair{"colorOut", 0}, {"normalOut", 1}, {"auxOut", 2}}) {
        EXPECT_EQ(glGetFragDataLocation(lit.id(), output), location) << output;
    }
    ShaderProgram shadow("shaders/shadowMappingFrag.frag", "shaders/shadowMappingVert.vert");
    EXPECT_NE(activeUniform(shadow.id(), "depthVP"), -1);
    EXPECT_EQ(activeUniform(shadow.id(), "model"), 0);
    // GL keeps an error until it is asked for, so this one call also catches errors from the steps
    // above.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Sources written for one test into a temporary folder.
struct ShaderFiles {
    std::string write(const std::string& name, const std::string& source) const { return folder.writeText(name, source); }
    TempModelFolder folder;
};

const char* const passVertex = "#version 450 core\nlayout(location = 0) in vec3 p;\nout vec3 q;\n"
                               "void main() { q = p; gl_Position = vec4(p, 1.0); }\n";
// Receives the vertex stage's q as an array with one entry per vertex, which is a single one for
// points. positionOut is the varying to be captured.
const char* const passGeometry = "#version 450 core\nlayout(points) in;\nlayout(points, max_vertices = 1) out;\n"
                                 "in vec3 q[];\nout vec3 positionOut;\n"
                                 "void main() { positionOut = q[0]; EmitVertex(); EndPrimitive(); }\n";

TEST(ShaderProgram, FeedbackProgramWithoutFragmentStageDeclaresItsVaryings) {
    GlContext context;
    ShaderFiles files;
    const std::string vertex = files.write("v.vert", passVertex);
    const std::string geometry = files.write("g.geom", passGeometry);
    const char* const varyings[] = {"positionOut"};
    // The fragment path comes first, and an empty one leaves that stage out. The varyings go into
    // the constructor because GL takes them into account only when linking.
    ShaderProgram feedback("", vertex, geometry, varyings, 1);
    EXPECT_TRUE(feedback.hasGeometryShader);
    EXPECT_FALSE(feedback.hasFragmentShader);
    GLint declared = 0;
    glGetProgramiv(feedback.id(), GL_TRANSFORM_FEEDBACK_VARYINGS, &declared);
    EXPECT_EQ(declared, 1);
    GLint attached = 0;
    glGetProgramiv(feedback.id(), GL_ATTACHED_SHADERS, &attached);
    // The stages are flagged for deletion once linked; the program holds them.
    EXPECT_EQ(attached, 2);
    // The array is the same but the count is 0, so no varying may be declared. Since declared
    // still holds 1 from before, the 0 must come from the new query.
    ShaderProgram plain("", vertex, "", varyings, 0);
    glGetProgramiv(plain.id(), GL_TRANSFORM_FEEDBACK_VARYINGS, &declared);
    EXPECT_EQ(declared, 0);
}

TEST(ShaderProgram, ComputeProgramHasNoLightManagerAndUseOnlyBindsIt) {
    GlContext context;
    ShaderFiles files;
    const std::string compute = files.write("c.comp", "#version 450 core\nlayout(local_size_x = 1) in;\nvoid main() {}\n");
    ShaderProgram program(compute);
    EXPECT_TRUE(program.hasComputeShader);
    EXPECT_FALSE(program.hasVertexShader);
    EXPECT_EQ(program.lightManager, nullptr);
    EXPECT_EQ(program.feedbackVaryingCount, -1);
    program.use();
    // Zero means that no program is bound, so a query that wrote nothing would not match the
    // program's id.
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(static_cast<GLuint>(current), program.id());
}

// Runs in the death test's own process: what the failure writes on the stream under test goes
// to the captured error stream, the other stream goes nowhere, so a message on the wrong
// stream does not match.
void keepOnlyStream(int kept) {
    // What the test runner wrote so far stays where it was going.
    std::fflush(stdout);
    // Saved before either dup2: when stdout is kept, the first of them points stderr at /dev/null,
    // and the captured stream would be out of reach.
    const int captured = dup(STDERR_FILENO);
    const int nowhere = open("/dev/null", O_WRONLY);
    dup2(nowhere, kept == STDOUT_FILENO ? STDERR_FILENO : STDOUT_FILENO);
    dup2(captured, kept == STDOUT_FILENO ? STDOUT_FILENO : STDERR_FILENO);
}

// In a passing test the constructor ends the process. If the build succeeds, this returns normally
// and the death test counts that as a failure.
void buildProgram(int stream, const std::string& fragment, const std::string& vertex) {
    keepOnlyStream(stream);
    GlContext context;
    ShaderProgram program(fragment, vertex);
}

class ShaderProgramDeathTest : public ::testing::Test {
protected:
    // The threadsafe style starts the test binary afresh for each death test instead of only
    // forking, so the child does not inherit a process in which other threads, such as a driver's,
    // were running.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
    ShaderFiles files;
};

TEST_F(ShaderProgramDeathTest, EveryFailureNamesTheFileBeforeTheExactMessageOrLog) {
    const std::string folder = files.folder.path();
    std::filesystem::create_directory(folder + "/folder.vert");
    const std::string broken = files.write("broken.frag", "#version 450 core\nvoid main() { undeclaredName = 1.0; }\n");
    // Both stages compile; the vertex stage has no main, which only the link notices.
    const std::string noMain = files.write("nomain.vert", "#version 450 core\nvoid helper() {}\n");
    struct Case {
        std::string fragment;
        std::string vertex;
        int stream;
        std::string output;
    };
    // A death test runs in a process of its own, with a temporary folder of its own.
    const std::string tempFolder = "/[^\n ]+";
    // The outputs are regular expressions, hence the escaped dots. Messages of the program's own
    // are matched in full from ^ to $, while driver logs are matched only for the words that
    // matter, as their wording varies. An empty vertex path is a failure with an empty name,
    // unlike an empty fragment path.
    const Case cases[] = {
        {"shaders/fragment.frag", "shaders/missing.vert", STDOUT_FILENO,
         "^shaders/missing\\.vert: no such file\nERROR: Could not load Shader: shaders/missing\\.vert\n$"},
        {"shaders/fragment.frag", "", STDOUT_FILENO, "^: no such file\nERROR: Could not load Shader: \n$"},
        // A folder opens as a stream and would read as an empty source.
        {"shaders/fragment.frag", folder + "/folder.vert", STDOUT_FILENO,
         "^" + tempFolder + "/folder\\.vert: not a regular file\nERROR: Could not load Shader: " + tempFolder +
             "/folder\\.vert\n$"},
        // The driver's log follows the file's line unchanged.
        {broken, "shaders/vertex.vert", STDERR_FILENO,
         "^ERROR: Could not compile Shader: " + tempFolder + "/broken\\.frag\n[^\n]*error[^\n]*undeclaredName"},
        {"shaders/shadowMappingFrag.frag", noMain, STDERR_FILENO,
         "^ERROR: Could not link Shader-Program: " + tempFolder +
             "/nomain\\.vert, shaders/shadowMappingFrag\\.frag\n.*main"},
    };
    for (const Case& failure : cases) {
        SCOPED_TRACE(failure.vertex + " / " + failure.fragment);
        // EXPECT_EXIT looks only at the child's error stream, which is why messages meant for
        // stdout have to be redirected there first.
        EXPECT_EXIT(buildProgram(failure.stream, failure.fragment, failure.vertex), ::testing::ExitedWithCode(1),
                    failure.output);
    }
}

}  // namespace
