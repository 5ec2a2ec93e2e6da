#pragma once
// A small lit scene for rendering tests and benchmarks: a box floating over a ground slab,
// the sun and the ambient light of the arena, a fixed camera, and off-screen targets laid out
// like the game's scene framebuffer (colour RGBA, normal RGB, third texture RGB, depth 24).

#include "render/gl_handle.h"
#include "render/shader_program.h"
#include "scene/camera.h"
#include "tests/support/model_fixture.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velkor::scene {
class Light;
class Object;
class RootObject;
}

namespace velkor::test {

// Looks from a fixed point at a fixed target.
class FixedCamera : public scene::Camera {
public:
    FixedCamera(glm::vec3 eye, glm::vec3 target, const glm::mat4& projection, std::vector<ShaderProgram*> programs);
    glm::mat4 getViewProjection() const override { return projection * getView(); }
    glm::mat4 getView() const override;
    const glm::mat4& getProjection() const override { return projection; }
    glm::vec3 getTarget() const override { return target_; }

private:
    glm::vec3 target_;
};

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // bottom row first, four bytes a pixel
    std::array<std::uint8_t, 4> at(int x, int y) const;
};

class LitScene {
public:
    static constexpr int size = 256;
    // The box's centre floats this high over the ground.
    static constexpr float boxHeight = 4.0f;

    LitScene();
    ~LitScene();

    // The sun's depth pass, as the frame runs it.
    void renderShadowMaps();
    // The scene with the lit program into the off-screen targets.
    void renderView(bool shadowing, bool normalMapping);
    // Attachment 0, 1 or 2 of the last view, as RGBA bytes.
    RgbaImage readTarget(int attachment) const;
    // Where a world point lands in the targets, in pixels from the bottom left.
    glm::ivec2 pixelOf(glm::vec3 world) const;
    // Where the box's centre throws its shadow on the ground (the sun shines towards the origin).
    glm::vec3 shadowOfBoxCentre() const;

    TempModelFolder folder;
    std::unique_ptr<ShaderProgram> program;
    std::unique_ptr<scene::RootObject> root;
    FixedCamera* camera = nullptr;
    scene::Light* sun = nullptr;
    scene::Light* ambient = nullptr;

private:
    gl::Framebuffer framebuffer_;
    std::array<gl::Texture, 3> colorTargets_;
    gl::Texture depthTarget_;
};

// Saves an image as PNG (for looking at what a test rendered).
bool savePng(const std::string& path, const RgbaImage& image);

}  // namespace velkor::test
