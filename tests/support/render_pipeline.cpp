/*
 * Runs the game's frame rendering in a GL context of its own, with small generated images and a
 * flat shader, and reads the results back. The constructor builds a temporary content folder,
 * makes it the working directory and sets up the render resources there. A test then calls
 * beginScene, adds cameras and FlatMesh objects, calls render, reads the window or a texture, and
 * ends with endScene. The pipeline works through global state such as sceneRoot, players and
 * mainProgram, so the order of these calls matters.
 */
#include "tests/support/render_pipeline.h"

#include "app/match.h"
#include "core/game_state.h"
#include "render/frame_composition.h"
#include "render/render_resources.h"
#include "render/shader_program.h"
#include "tests/support/test_images.h"

#include <glm/gtc/type_ptr.hpp>

#include <filesystem>
#include <stdexcept>

namespace velkor::test {

// Red, green, blue, in the order of GL's cube-map faces; writeSkyFaces pairs these entries with
// its file names by index.
const std::array<std::array<std::uint8_t, 3>, 6> skyFaceColors = {{
    {250, 40, 40},   // +X red
    {40, 250, 40},   // -X green
    {40, 40, 250},   // +Y blue
    {250, 250, 40},  // -Y yellow
    {250, 40, 250},  // +Z magenta
    {40, 250, 250},  // -Z cyan
}};

namespace {

// Inputs 0 and 2 match the attributes FlatMesh sets up. There is no model matrix, so mesh
// positions are world positions. The camera looks along -z in view space, hence the minus sign
// that makes depths in front of it positive.
const char* const flatVertexSource = R"(#version 450 core
layout(location = 0) in vec3 position;
layout(location = 2) in vec3 normal;
uniform mat4 view_proj;
uniform mat4 view;
out vec3 viewNormal;
out float viewDepth;
void main() {
    viewNormal = mat3(view) * normal;
    viewDepth = -(view * vec4(position, 1.0)).z;
    gl_Position = view_proj * vec4(position, 1.0);
}
)";

// Fills three targets at once: the colour, the view normal packed into 0 to 1, and the mark with
// the depth. The depth is split over two channels, a coarse step and the remainder: at 250 units
// it is 0.5, and 0.5 * 255 = 127.5 gives 127/255 and 0.5. With the checker on, pixels whose
// coordinates add up to an odd number turn black.
const char* const flatFragmentSource = R"(#version 450 core
in vec3 viewNormal;
in float viewDepth;
layout(location = 0) out vec4 colorOut;
layout(location = 1) out vec3 normalOut;
layout(location = 2) out vec3 auxOut;
uniform vec4 baseColor;
uniform float drawnMark;
uniform int checker;
void main() {
    vec3 color = baseColor.rgb;
    if (checker == 1 && ((int(gl_FragCoord.x) + int(gl_FragCoord.y)) & 1) == 1) {
        color = vec3(0.0);
    }
    colorOut = vec4(color, baseColor.a);
    normalOut = normalize(viewNormal) * 0.5 + 0.5;
    float depth = clamp(viewDepth / 500.0, 0.0, 1.0);
    auxOut = vec3(drawnMark, floor(depth * 255.0) / 255.0, fract(depth * 255.0));
}
)";

// Sky faces of 8 x 8 pixels in GL's cube-map layout as uploaded (the rows FreeImage stores
// first are the top of the side faces): the face's colour on the top half, half as bright below.
void writeSkyFaces(const TempModelFolder& folder) {
    const char* const names[] = {"Right", "Left", "Up", "Down", "Front", "Back"};
    for (std::size_t face = 0; face < 6; ++face) {
        const auto& color = skyFaceColors[face];
        const std::string path = folder.path() + "/content/TropicalSunnyDay" + names[face] + "2048.png";
        writeImage(path, 8, 8, 24, [&](int row, int, std::uint8_t* pixel) {
            // Rows 0 to 3 keep the full colour and rows 4 to 7 halve it (250 becomes 125, 40
            // becomes 20), so a face shown upside down can be told apart.
            const int divisor = row < 4 ? 1 : 2;
            // The image's bytes are in blue, green, red order, so the colour's channels are
            // swapped here.
            pixel[0] = static_cast<std::uint8_t>(color[2] / divisor);
            pixel[1] = static_cast<std::uint8_t>(color[1] / divisor);
            pixel[2] = static_cast<std::uint8_t>(color[0] / divisor);
        });
    }
}

void writeOverlayImages(const TempModelFolder& folder) {
    // Opaque red, and a 24-bit white image that must be widened to 32 bits.
    writeImage(folder.path() + "/content/red.png", 8, 8, 32, [](int, int, std::uint8_t* pixel) {
        pixel[0] = 0;
        pixel[1] = 0;
        pixel[2] = 255;
        pixel[3] = 255;
    });
    writeImage(folder.path() + "/content/crosshair.png", 8, 8, 24, [](int, int, std::uint8_t* pixel) {
        pixel[0] = pixel[1] = pixel[2] = 255;
    });
}

// Points towards the side from which the corners run counter-clockwise. The triangle must have an
// area, since a zero cross product cannot be normalised.
glm::vec3 faceNormal(const glm::vec3* triangle) {
    return glm::normalize(glm::cross(triangle[1] - triangle[0], triangle[2] - triangle[0]));
}

}  // namespace

RenderPipeline::RenderPipeline(int pixelsWide, int pixelsHigh) : width(pixelsWide), height(pixelsHigh) {
    // The old directory, and the absolute path of the shaders below, must be taken before the
    // working directory changes.
    previousDirectory_ = std::filesystem::current_path().string();
    std::filesystem::create_directory(folder_.path() + "/content");
    std::filesystem::create_directory_symlink(std::filesystem::absolute("shaders"), folder_.path() + "/shaders");
    folder_.writeText("flat.vert", flatVertexSource);
    folder_.writeText("flat.frag", flatFragmentSource);
    writeSkyFaces(folder_);
    writeOverlayImages(folder_);
    std::filesystem::current_path(folder_.path());

    // The context comes before the calls that create GL objects, and the window size is set before
    // the render resources are built.
    context_ = std::make_unique<GlContext>(pixelsWide, pixelsHigh);
    resetGameState();
    windowWidth = pixelsWide;
    windowHeight = pixelsHigh;
    updateViewportSize();
    setupRenderResources(nullptr);
    // The file names are relative, so this works only once the temporary folder is the working
    // directory.
    flatProgram = std::make_unique<ShaderProgram>("flat.frag", "flat.vert");
}

// Tears down in an order that matters: the global pointer is cleared before its root is freed, and
// GL objects go while the context still exists. The working directory is restored here in the
// body, before the folder_ member is destroyed and removes the directory.
RenderPipeline::~RenderPipeline() {
    sceneRoot = nullptr;
    root_.reset();
    flatProgram.reset();
    releaseRenderResources();
    context_.reset();
    resetGameState();
    std::filesystem::current_path(previousDirectory_);
}

// Starts from default settings, one player and an empty root, and swaps the flat shader in for
// mainProgram. Pair each call with endScene: a second call in between would save the flat program
// as the lit one.
scene::RootObject& RenderPipeline::beginScene() {
    renderSettings = RenderSettings{};
    setPlayers(1);
    resetRoot();
    litProgram_ = mainProgram;
    mainProgram = flatProgram.get();
    // Reading the error also clears it, so one left by earlier calls is not blamed on the scene.
    glGetError();
    return *root_;
}

void RenderPipeline::endScene() { mainProgram = litProgram_; }

void RenderPipeline::addPlayerCameras(int count) {
    setPlayers(count);
    // Two players double the aspect ratio, as for views of half the window's height: 320 x 240
    // gives 1.33 for one player and 2.67 for two.
    const float aspect = static_cast<float>(width) / static_cast<float>(height) * (count == 2 ? 2.0f : 1.0f);
    for (int i = 0; i < count; ++i) {
        players[static_cast<std::size_t>(i)].camera = addCamera(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, -1.0f), aspect);
    }
}

FlatMesh* RenderPipeline::addMesh(const std::vector<glm::vec3>& triangles, glm::vec4 color) {
    auto* mesh = new FlatMesh(flatProgram.get(), triangles, color);
    root_->addChild(mesh);
    return mesh;
}

// Pixels and depths that the frame leaves untouched keep the clear values given here, so a test
// can recognise them.
void RenderPipeline::render(glm::vec4 clearColor, float clearDepth) {
    root_->update(0.0f);
    clearWindow(clearColor, clearDepth);
    renderFrame();
}

void RenderPipeline::setPlayers(int count) {
    playerCount = count;
    updateViewportSize();
    resizeSceneTargets();
}

// Changes only the game's idea of the window. The members width and height keep their values, so
// clearWindow and readWindow still cover the original area.
void RenderPipeline::resizeWindow(int newWidth, int newHeight) {
    windowWidth = newWidth;
    windowHeight = newHeight;
    updateViewportSize();
    resizeSceneTargets();
}

scene::RootObject& RenderPipeline::resetRoot() {
    // The global is cleared first because the assignment below frees the old root. The players are
    // reset as well, since their cameras were added to that root.
    sceneRoot = nullptr;
    root_ = std::make_unique<scene::RootObject>(*shadowPrograms);
    sceneRoot = root_.get();
    players = {};
    return *root_;
}

FixedCamera* RenderPipeline::addCamera(glm::vec3 eye, glm::vec3 target, float aspect) {
    // This is a copy, so adding the flat program leaves the shared list alone.
    std::vector<ShaderProgram*> programs = *cameraPrograms;
    programs.push_back(flatProgram.get());
    auto* camera = new FixedCamera(eye, target, scene::makeCameraProjection(aspect), programs);
    root_->addChild(camera);
    return camera;
}

void RenderPipeline::clearWindow(glm::vec4 color, float depth) const {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    // Clearing by buffer takes its values directly and leaves GL's stored clear colour and depth
    // as they were.
    glClearBufferfv(GL_COLOR, 0, glm::value_ptr(color));
    glClearBufferfv(GL_DEPTH, 0, &depth);
}

RgbaImage RenderPipeline::readWindow() const {
    RgbaImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL returns the bottom row first, so the image's first row is the lowest line of the window.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    return image;
}

float RenderPipeline::readWindowDepth(int x, int y) const {
    // Depths lie between 0 and 1, so -1 shows that nothing was read. The position counts from the
    // lower left corner.
    float depth = -1.0f;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    return depth;
}

// Reads mip level 0 and returns its size through the last two parameters. The component count must
// fit the format: GL_RGB needs 3, so a 4 x 2 texture gives 24 floats.
std::vector<float> RenderPipeline::readTexture(GLuint texture, GLenum format, int components, int& textureWidth,
                                               int& textureHeight) const {
    glGetTextureLevelParameteriv(texture, 0, GL_TEXTURE_WIDTH, &textureWidth);
    glGetTextureLevelParameteriv(texture, 0, GL_TEXTURE_HEIGHT, &textureHeight);
    std::vector<float> texels(static_cast<std::size_t>(textureWidth) * static_cast<std::size_t>(textureHeight) *
                              static_cast<std::size_t>(components));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTextureImage(texture, 0, format, GL_FLOAT, static_cast<GLsizei>(texels.size() * sizeof(float)),
                      texels.data());
    return texels;
}

std::string RenderPipeline::contentPath(const std::string& name) const { return folder_.path() + "/content/" + name; }

FlatMesh::FlatMesh(ShaderProgram* shader, const std::vector<glm::vec3>& triangles, glm::vec4 flatColor)
    : SceneObject(glm::mat4(1.0f)),
      program(shader),
      color(flatColor),
      vertexCount_(static_cast<int>(triangles.size())) {
    // Position and flat normal per vertex.
    std::vector<glm::vec3> vertices;
    // The list must hold whole triangles, three positions each, because vertexCount_ is the number
    // of positions passed in.
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const glm::vec3 normal = faceNormal(&triangles[i]);
        for (std::size_t k = 0; k < 3; ++k) {
            vertices.push_back(triangles[i + k]);
            vertices.push_back(normal);
        }
    }
    buffer_ = gl::genBuffer();
    vertexArray_ = gl::genVertexArray();
    glBindVertexArray(vertexArray_.get());
    // The buffer must be bound before the glVertexAttribPointer calls, which store the current
    // binding in the vertex array; that is why it can be unbound afterwards.
    glBindBuffer(GL_ARRAY_BUFFER, buffer_.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(glm::vec3)), vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 2 * sizeof(glm::vec3), nullptr);
    glEnableVertexAttribArray(2);
    // Position and normal alternate, so a vertex takes 24 bytes and its normal starts at byte 12.
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, 2 * sizeof(glm::vec3),
                          reinterpret_cast<const void*>(sizeof(glm::vec3)));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void FlatMesh::draw(ShaderProgram* drawingProgram, scene::Camera* camera) {
    // In passes that use another program the mesh draws nothing itself, as its uniforms belong to
    // the flat one; its children still get their turn.
    if (drawingProgram == program) {
        glUniform4fv(program->uniform("baseColor"), 1, glm::value_ptr(color));
        glUniform1f(program->uniform("drawnMark"), drawnMark);
        glUniform1i(program->uniform("checker"), checker ? 1 : 0);
        glBindVertexArray(vertexArray_.get());
        glDrawArrays(GL_TRIANGLES, 0, vertexCount_);
        glBindVertexArray(0);
    }
    drawChildren(drawingProgram, camera);
}

// Two triangles wound to face +z, towards a camera that looks along -z.
std::vector<glm::vec3> FlatMesh::wall(glm::vec2 low, glm::vec2 high, float z) {
    const glm::vec3 a(low.x, low.y, z), b(high.x, low.y, z), c(high.x, high.y, z), d(low.x, high.y, z);
    return {a, b, c, a, c, d};
}

// The winding makes the normal point up: a to b runs along +z and b to c along +x, and z x x is
// +y.
std::vector<glm::vec3> FlatMesh::floor(glm::vec2 low, glm::vec2 high, float y) {
    const glm::vec3 a(low.x, y, low.y), b(low.x, y, high.y), c(high.x, y, high.y), d(high.x, y, low.y);
    return {a, b, c, a, c, d};
}

}  // namespace velkor::test
