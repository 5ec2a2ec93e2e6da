/*
 * Creates, resizes and releases the long-lived OpenGL objects of the renderer. One RenderResources
 * object owns them, while the global names and pointers are borrowed copies for other code to
 * read. Set-up goes in a fixed order: framebuffers and quad, then programs, the lists that point
 * to them, and the post-processing images. A resize gives the scene textures new storage under
 * their old names but replaces the bloom image, so that global changes. Release drops the lists
 * before the programs and zeroes the globals last.
 */
#include "render/render_resources.h"

#include "core/fatal.h"
#include "core/game_state.h"
#include "render/gl_buffers.h"
#include "render/gl_handle.h"
#include "render/post_processing.h"
#include "render/shader_program.h"

#include <GLFW/glfw3.h>

#include <memory>

namespace velkor {

GLuint sceneFramebuffer = 0;
GLuint sceneColorTexture = 0;
GLuint sceneNormalTexture = 0;
GLuint sceneAuxTexture = 0;
GLuint sceneDepthTexture = 0;
GLuint composedFramebuffer = 0;
GLuint screenQuadVbo = 0;
GLuint screenQuadVao = 0;
GLuint bloomTexture = 0;

ShaderProgram* edgeDetectionProgram = nullptr;
ShaderProgram* mainProgram = nullptr;
ShaderProgram* uiProgram = nullptr;
ShaderProgram* skyboxProgram = nullptr;
ShaderProgram* particleUpdateProgram = nullptr;
ShaderProgram* particleRenderProgram = nullptr;
ShaderProgram* blurProgram = nullptr;
ShaderProgram* blurRgbProgram = nullptr;
ShaderProgram* bloomProgram = nullptr;

std::vector<ShaderProgram*>* shadowPrograms = nullptr;
std::vector<ShaderProgram*>* cameraPrograms = nullptr;

namespace {

// How one scene texture is specified (at set-up and again at every resize).
struct SceneTextureFormat {
    GLint internalFormat;
    GLenum format;
    GLenum type;
    GLenum attachment;
};

// The depth texture is depth 24 + stencil 8 like the window, because copying depth between
// framebuffers needs matching depth and stencil formats on both sides.
constexpr SceneTextureFormat sceneTextureFormats[] = {
    {GL_RGBA, GL_RGBA, GL_FLOAT, GL_COLOR_ATTACHMENT0},
    {GL_RGB, GL_RGB, GL_FLOAT, GL_COLOR_ATTACHMENT1},
    {GL_RGB, GL_RGB, GL_FLOAT, GL_COLOR_ATTACHMENT2},
    {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, GL_DEPTH_STENCIL_ATTACHMENT},
};
// Must equal the number of entries in sceneTextureFormats, since one index walks both the formats
// and the textures.
constexpr int sceneTextureCount = 4;

// Two counter-clockwise triangles that together cover clip space from -1 to 1 in x and y, three
// floats a vertex.
constexpr float screenQuadVertices[18] = {
    -1.0f, -1.0f, 0.0f, 1.0f, -1.0f, 0.0f, -1.0f, 1.0f, 0.0f,
    -1.0f, 1.0f, 0.0f, 1.0f, -1.0f, 0.0f, 1.0f, 1.0f, 0.0f,
};

// The order is the layout of a captured particle, because link() records the outputs interleaved.
// A buffer that receives them must be read with its fields in this same order.
const char* const particleFeedbackVaryings[] = {"positionOut", "velocityOut", "colorOut",
                                                "lifeTimeOut", "sizeOut", "typeOut"};

struct Programs {
    std::unique_ptr<ShaderProgram> edgeDetection;
    std::unique_ptr<ShaderProgram> compositionWithoutEdges;
    std::unique_ptr<ShaderProgram> main;
    std::unique_ptr<ShaderProgram> ui;
    std::unique_ptr<ShaderProgram> skybox;
    std::unique_ptr<ShaderProgram> particleUpdate;
    std::unique_ptr<ShaderProgram> particleRender;
    std::unique_ptr<ShaderProgram> blur;
    std::unique_ptr<ShaderProgram> blurRgb;
    std::unique_ptr<ShaderProgram> bloom;
};

// The lists hold plain pointers to the programs and must not outlive them. Members are destroyed
// in reverse order of declaration, so the lists, declared after the programs, go first here too.
struct RenderResources {
    gl::Framebuffer framebuffer;
    gl::Texture sceneTextures[sceneTextureCount];
    gl::Buffer quadBuffer;
    gl::VertexArray quadArray;
    Programs programs;
    std::unique_ptr<std::vector<ShaderProgram*>> shadowList;
    std::unique_ptr<std::vector<ShaderProgram*>> cameraList;
    gl::Texture bloomImage;
    gl::Framebuffer composedFramebuffer;
    gl::Texture composedImage;
};

// Null before set-up and after release; resizing and releasing test for this and then do nothing.
std::unique_ptr<RenderResources> resources;

// Leaves the texture bound, which createSceneFramebuffer needs for the filter settings that
// follow. On an existing texture it replaces the storage and loses the contents but keeps the
// name, so the framebuffer attachment and the globals stay valid.
void specifySceneTexture(GLuint texture, const SceneTextureFormat& format) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, format.internalFormat, sceneWidth, sceneHeight, 0, format.format,
                 format.type, nullptr);
}

void createSceneFramebuffer() {
    resources->framebuffer = gl::genFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, resources->framebuffer.get());
    for (int i = 0; i < sceneTextureCount; ++i) {
        gl::Texture& texture = resources->sceneTextures[i];
        texture = gl::genTexture();
        specifySceneTexture(texture.get(), sceneTextureFormats[i]);
        // The default minifying filter expects mipmaps; with level 0 alone the texture would be
        // incomplete for sampling.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glFramebufferTexture2D(GL_FRAMEBUFFER, sceneTextureFormats[i].attachment, GL_TEXTURE_2D, texture.get(), 0);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    const GLenum drawBuffers[] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1, GL_COLOR_ATTACHMENT2};
    // A framebuffer object starts with only attachment 0 enabled, so without this list the normal
    // and aux textures would receive nothing. The list is stored in the framebuffer and needs
    // setting only once.
    glDrawBuffers(3, drawBuffers);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        fatalExit(FatalStream::Error, "ERROR: Could not create Framebuffer.", true);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    sceneFramebuffer = resources->framebuffer.get();
    sceneColorTexture = resources->sceneTextures[0].get();
    sceneNormalTexture = resources->sceneTextures[1].get();
    sceneAuxTexture = resources->sceneTextures[2].get();
    sceneDepthTexture = resources->sceneTextures[3].get();
}

void specifyComposedImage() {
    glBindTexture(GL_TEXTURE_2D, resources->composedImage.get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sceneWidth, sceneHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// The composed picture of a scene drawn below the region's size, before it is scaled up.
void createComposedTarget() {
    resources->composedImage = gl::genTexture();
    specifyComposedImage();
    resources->composedFramebuffer = gl::genFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, resources->composedFramebuffer.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resources->composedImage.get(), 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        fatalExit(FatalStream::Error, "ERROR: Could not create Framebuffer.", true);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    composedFramebuffer = resources->composedFramebuffer.get();
}

void createScreenQuad() {
    resources->quadBuffer = gl::staticBuffer(GL_ARRAY_BUFFER, screenQuadVertices);
    resources->quadArray = gl::genVertexArray();
    glBindVertexArray(resources->quadArray.get());
    gl::attachFloats(0, resources->quadBuffer.get(), 3);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    screenQuadVbo = resources->quadBuffer.get();
    screenQuadVao = resources->quadArray.get();
}

void buildScenePrograms() {
    Programs& programs = resources->programs;
    programs.edgeDetection =
        std::make_unique<ShaderProgram>("shaders/edgeDetection.frag", "shaders/edgeDetection.vert");
    edgeDetectionProgram = programs.edgeDetection.get();
    // glUniform1i writes to the current program, so the program is made current before its
    // starting values are set. The values stay with the program until something changes them.
    edgeDetectionProgram->use();
    glUniform1i(edgeDetectionProgram->uniform("edgeDetection"), 0);
    glUniform1i(edgeDetectionProgram->uniform("depthOfField"), 1);
    // Built from the same two files with one define added. Its depthOfField switch is not set
    // here, because useCompositionProgram copies it at each use.
    programs.compositionWithoutEdges = std::make_unique<ShaderProgram>(
        "shaders/edgeDetection.frag", "shaders/edgeDetection.vert", "#define WITHOUT_EDGE_OUTLINES");

    programs.main = std::make_unique<ShaderProgram>("shaders/fragment.frag", "shaders/vertex.vert");
    mainProgram = programs.main.get();
    mainProgram->use();
    // Depth of field starts switched on; the lit program marks what it draws accordingly and
    // F12 changes the same uniform later.
    glUniform1i(mainProgram->uniform("depthOfField"), renderSettings.depthOfField ? 1 : 0);

    programs.ui = std::make_unique<ShaderProgram>("shaders/uifragment.frag", "shaders/uivertex.vert");
    uiProgram = programs.ui.get();
    programs.skybox = std::make_unique<ShaderProgram>("shaders/skyboxFragment.frag", "shaders/skyboxVertex.vert");
    skyboxProgram = programs.skybox.get();
    // The empty path leaves out the fragment stage: the result is captured from the geometry
    // shader's outputs by transform feedback. The 6 must match the number of names in
    // particleFeedbackVaryings.
    programs.particleUpdate = std::make_unique<ShaderProgram>(
        "", "shaders/particleUpdateVertex.vert", "shaders/particleUpdateGeometrie.geom", particleFeedbackVaryings, 6);
    particleUpdateProgram = programs.particleUpdate.get();
    programs.particleRender =
        std::make_unique<ShaderProgram>("shaders/particleFragment.frag", "shaders/particleVertex.vert",
                                        "shaders/particleGeometrie.geom", nullptr, -1);
    particleRenderProgram = programs.particleRender.get();
}

void buildComputePrograms() {
    Programs& programs = resources->programs;
    programs.blur = std::make_unique<ShaderProgram>("shaders/blur.comp");
    blurProgram = programs.blur.get();
    programs.blurRgb = std::make_unique<ShaderProgram>("shaders/blur_rgb.comp");
    blurRgbProgram = programs.blurRgb.get();
    programs.bloom = std::make_unique<ShaderProgram>("shaders/bloom.comp");
    bloomProgram = programs.bloom.get();
}

// Half the window size, rounded down: a 1281 x 721 window gives 640 x 360. It follows the window
// and not the scene size.
gl::Texture createBloomImage() {
    // Linear filtering: the composition scales the half-size glow up to the scene's size. The glow
    // never exceeds 1, so 8 bits a channel hold it to within a step of the display's, and the
    // software rasteriser filters 8-bit texels much faster than floats.
    gl::Texture image = createPostProcessingImage(GL_RGBA8, windowWidth / 2, windowHeight / 2, GL_LINEAR);
    // A null data pointer fills the level with zeroes, so a composition that runs before the first
    // bloom pass adds no glow.
    glClearTexImage(image.get(), 0, GL_RGBA, GL_FLOAT, nullptr);
    return image;
}

// The image is immutable, so a new size needs a new object. The assignment replaces the old one,
// and the global must then be taken again from the new handle.
void createBloomTexture() {
    resources->bloomImage = createBloomImage();
    bloomTexture = resources->bloomImage.get();
}

void clearGlobals() {
    sceneFramebuffer = sceneColorTexture = sceneNormalTexture = sceneAuxTexture = sceneDepthTexture = 0;
    composedFramebuffer = 0;
    screenQuadVbo = screenQuadVao = bloomTexture = 0;
    edgeDetectionProgram = mainProgram = uiProgram = skyboxProgram = nullptr;
    particleUpdateProgram = particleRenderProgram = nullptr;
    blurProgram = blurRgbProgram = bloomProgram = nullptr;
    shadowPrograms = cameraPrograms = nullptr;
}

}  // namespace

void setupRenderResources(void (*afterDepthTest)()) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    if (GLFWwindow* window = glfwGetCurrentContext()) {
        glfwSetWindowTitle(window, "Velkor");
    }
    // In a first set-up the global programs and textures are still null or 0 here, so the callback
    // must not use them.
    if (afterDepthTest != nullptr) {
        afterDepthTest();
    }
    resources = std::make_unique<RenderResources>();
    createSceneFramebuffer();
    createComposedTarget();
    createScreenQuad();
    buildScenePrograms();
    resources->shadowList = std::make_unique<std::vector<ShaderProgram*>>(std::vector<ShaderProgram*>{mainProgram});
    shadowPrograms = resources->shadowList.get();
    buildComputePrograms();
    // The lists copy the pointers, so the programs must be built by now. The composition without
    // edges is not in this list; code that walks the list reaches only the full build.
    resources->cameraList = std::make_unique<std::vector<ShaderProgram*>>(
        std::vector<ShaderProgram*>{mainProgram, uiProgram, skyboxProgram, edgeDetectionProgram});
    cameraPrograms = resources->cameraList.get();
    setupPostProcessing();
    createBloomTexture();
}

// edgeDetectionProgram must not be null. The full build is chosen when its edgeDetection switch is
// not 0 or when there is no second build. Uniform locations belong to one program, so a caller
// must look up its uniforms through the returned reference and not through the global.
ShaderProgram& useCompositionProgram() {
    ShaderProgram& full = *edgeDetectionProgram;
    // Reads the present value back from the full program, so that program's uniforms are the one
    // place where the switches are kept. The query works whether or not the program is current.
    const auto switchOf = [&full](const char* name) {
        GLint value = 0;
        glGetUniformiv(full.id(), full.uniform(name), &value);
        return value;
    };
    ShaderProgram* withoutEdges = resources ? resources->programs.compositionWithoutEdges.get() : nullptr;
    if (withoutEdges == nullptr || switchOf("edgeDetection") != 0) {
        full.use();
        return full;
    }
    withoutEdges->use();
    // Copied at each call, since a uniform set on the full build does not reach this one. use()
    // has to come first, because glUniform1i writes to the current program.
    glUniform1i(withoutEdges->uniform("depthOfField"), switchOf("depthOfField"));
    return *withoutEdges;
}

void resizeSceneTargets() {
    if (!resources) {
        return;
    }
    for (int i = 0; i < sceneTextureCount; ++i) {
        specifySceneTexture(resources->sceneTextures[i].get(), sceneTextureFormats[i]);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    // The post-processing images cover the whole window, so they follow it too.
    createBloomTexture();
    resizePostProcessing();
    specifyComposedImage();
}

void releaseRenderResources() {
    if (!resources) {
        return;
    }
    // From here until clearGlobals the globals may still hold the addresses of deleted programs,
    // so nothing may draw in between.
    resources->cameraList.reset();
    resources->shadowList.reset();
    Programs& programs = resources->programs;
    programs.main.reset();
    programs.ui.reset();
    programs.particleUpdate.reset();
    programs.particleRender.reset();
    programs.skybox.reset();
    programs.edgeDetection.reset();
    programs.compositionWithoutEdges.reset();
    programs.blur.reset();
    programs.blurRgb.reset();
    programs.bloom.reset();
    releasePostProcessing();
    resources.reset();
    clearGlobals();
}

}  // namespace velkor
