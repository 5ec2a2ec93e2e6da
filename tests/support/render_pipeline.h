#pragma once
// The game's render resources in a hidden window of an odd size, for tests and benchmarks of
// the frame composition, the post-processing and the forward passes. It runs in a scratch
// folder whose shaders/ is the game's and whose content/ holds small test sky faces and overlay
// images. A flat test program takes the lit program's place in the scene pass, so the scene
// targets hold exactly what a test draws.

#include "render/gl_handle.h"
#include "scene/scene_object.h"
#include "tests/support/gl_context.h"
#include "tests/support/lit_scene.h"
#include "tests/support/model_fixture.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velkor {
class ShaderProgram;
}

namespace velkor::test {

// Sky face colours (RGB bytes, top half of each face; the bottom half is half as bright).
extern const std::array<std::array<std::uint8_t, 3>, 6> skyFaceColors;

class FlatMesh;

class RenderPipeline {
public:
    RenderPipeline(int width = 129, int height = 97);
    ~RenderPipeline();
    RenderPipeline(const RenderPipeline&) = delete;
    RenderPipeline& operator=(const RenderPipeline&) = delete;

    // Starts a test's scene: default render settings, one player, a fresh root and the flat
    // program in the lit program's place. `endScene` puts the lit program back.
    scene::RootObject& beginScene();
    void endScene();

    // Sets the player count and resizes the scene targets as the window callback does.
    void setPlayers(int count);
    // Gives the game a new window size the way the window's resize callback does (the hidden
    // window itself keeps its size).
    void resizeWindow(int newWidth, int newHeight);
    // Sets the player count and gives every player a camera at the origin looking down -z,
    // with the projection the game gives that many players.
    void addPlayerCameras(int count);
    // A camera at `eye` looking at `target` that feeds the flat program and the game's camera
    // programs; the root owns it.
    FixedCamera* addCamera(glm::vec3 eye, glm::vec3 target, float aspect);
    // A fresh root (the old tree is deleted), made the game's scene root.
    scene::RootObject& resetRoot();
    // Hangs flat triangles below the root.
    FlatMesh* addMesh(const std::vector<glm::vec3>& triangles, glm::vec4 color);
    // Clears the window's colour and depth to the given values.
    void clearWindow(glm::vec4 color, float depth) const;
    // Updates the tree, clears the window and draws a frame.
    void render(glm::vec4 clearColor = glm::vec4(0.0f), float clearDepth = 1.0f);

    RgbaImage readWindow() const;
    float readWindowDepth(int x, int y) const;
    // Level 0 of a float texture, `components` floats a texel.
    std::vector<float> readTexture(GLuint texture, GLenum format, int components, int& width, int& height) const;

    std::string contentPath(const std::string& name) const;

    int width;
    int height;
    std::unique_ptr<ShaderProgram> flatProgram;

private:
    TempModelFolder folder_;
    std::string previousDirectory_;
    std::unique_ptr<GlContext> context_;
    std::unique_ptr<scene::RootObject> root_;
    ShaderProgram* litProgram_ = nullptr;
};

// World-space triangles drawn with the flat program into the scene targets: one colour (alpha
// is the glow mask), the "drawn" mark of the third texture (1, or 0.75 for depth of field off)
// and an optional pixel checkerboard.
class FlatMesh : public scene::SceneObject {
public:
    FlatMesh(ShaderProgram* program, const std::vector<glm::vec3>& triangles, glm::vec4 color);

    void draw(ShaderProgram* program, scene::Camera* camera) override;

    // An axis-aligned rectangle facing +z at depth z (corners in x and y).
    static std::vector<glm::vec3> wall(glm::vec2 low, glm::vec2 high, float z);
    // A rectangle in the plane y with corners in x and z, facing +y.
    static std::vector<glm::vec3> floor(glm::vec2 low, glm::vec2 high, float y);

    ShaderProgram* program;
    glm::vec4 color;
    float drawnMark = 1.0f;
    bool checker = false;

private:
    gl::VertexArray vertexArray_;
    gl::Buffer buffer_;
    int vertexCount_;
};

}  // namespace velkor::test
