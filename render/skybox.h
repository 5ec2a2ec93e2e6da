#pragma once
// The cube-mapped sky around every viewport, drawn at the far plane after the scene depth has
// been copied into the window, so it only fills what the scene left empty.

#include "render/gl_handle.h"
#include "scene/scene_object.h"
#include "scene/texture_compression.h"

#include <array>
#include <string>

namespace velkor::scene {

class Skybox : public SceneObject {
public:
    Skybox(const glm::mat4& localMatrix, ShaderProgram* program);

    void draw(ShaderProgram* program, Camera* camera) override;

    GLuint cubeMapName() const { return cubeMap_.get(); }

    ShaderProgram* program;

private:
    gl::VertexArray vertexArray_;
    gl::Buffer vertexBuffer_;
    gl::Texture cubeMap_;
};

// The six sky images in the order of the cube-map faces +X, -X, +Y, -Y, +Z, -Z.
const std::array<std::string, 6>& skyFaceFiles();

// How the faces are kept: sRGB colour, compressed, without mip-maps.
inline constexpr TextureRecipe skyFaceRecipe{ImageUse::SrgbColour, false};

// The cube from -1 to 1 as 12 triangles (36 positions of three floats).
const std::array<float, 108>& skyCubeVertices();

}  // namespace velkor::scene
