#pragma once
// One textured, alpha-blended overlay rectangle hung below a player's camera. It draws only in
// the viewport whose camera is the one currently stored in its player's slot.

#include "render/gl_handle.h"
#include "scene/scene_object.h"

#include <memory>
#include <string>

namespace velkor::scene {

// The name an overlay texture keeps when its image could not be read; GL ignores it when deleting.
constexpr GLuint missingOverlayTexture = static_cast<GLuint>(-1);

// The texture of an overlay image, shared by every overlay that shows it while one lives; the
// missing name when the image cannot be read.
std::shared_ptr<const gl::Texture> loadOverlayTexture(const std::string& imagePath);

class UIObject : public SceneObject {
public:
    UIObject(const glm::mat4& localMatrix, ShaderProgram* program, Camera** cameraSlot,
             const std::string& imagePath, float width, float height, float centerX, float centerY);
    ~UIObject() override;

    void setHidden(bool value) { hidden = value; }
    // Reshapes the rectangle in place (the window's shape changed): the same corners a new
    // object of this size and centre would have.
    void setRectangle(float width, float height, float centerX, float centerY);
    void drawDepth(ShaderProgram* program) override;
    void draw(ShaderProgram* program, Camera* camera) override;

    // The image's GL name, or the invalid name -1 when the image could not be read.
    GLuint textureName() const { return texture_->get(); }
    // Whether this object draws (not counting its children) for the program and camera.
    bool drawsFor(const ShaderProgram* drawingProgram, const Camera* camera) const;

    Camera** cameraSlot;
    ShaderProgram* program;
    bool hidden = true;

private:
    gl::VertexArray vertexArray_;
    gl::Buffer positionBuffer_;
    gl::Buffer texCoordBuffer_;
    gl::Buffer indexBuffer_;
    // Shared by every overlay showing the same image (each player has the same digits).
    std::shared_ptr<const gl::Texture> texture_;
};

class Crosshair : public UIObject {
public:
    Crosshair(const glm::mat4& localMatrix, ShaderProgram* program, Camera** cameraSlot);
    ~Crosshair() override;
};

}  // namespace velkor::scene
