#include "render/ui_object.h"

#include "render/gl_buffers.h"
#include "render/shader_program.h"
#include "scene/texture_loading.h"

#include <glm/gtc/type_ptr.hpp>

#include <array>
#include <map>
#include <utility>

namespace velkor::scene {

// Overlay images are drawn with their alpha: whatever the file holds becomes 32-bit BGRA. An
// image already loaded for another overlay that still lives is not loaded again.
std::shared_ptr<const gl::Texture> loadOverlayTexture(const std::string& imagePath) {
    static std::map<std::string, std::weak_ptr<const gl::Texture>> loaded;
    std::weak_ptr<const gl::Texture>& entry = loaded[imagePath];
    if (std::shared_ptr<const gl::Texture> texture = entry.lock()) {
        return texture;
    }
    gl::Texture texture = loadTexture(imagePath, GL_RGBA, GL_BGRA);
    auto shared =
        std::make_shared<const gl::Texture>(texture ? std::move(texture) : gl::Texture(missingOverlayTexture));
    entry = shared;
    return shared;
}

namespace {

// The rectangle's four corners, counter-clockwise from the bottom left, in the node's plane.
std::array<float, 12> rectanglePositions(float width, float height, float centerX, float centerY) {
    const float left = centerX - width / 2.0f;
    const float right = centerX + width / 2.0f;
    const float bottom = centerY - height / 2.0f;
    const float top = centerY + height / 2.0f;
    return {left, bottom, 0.0f, right, bottom, 0.0f, right, top, 0.0f, left, top, 0.0f};
}

}  // namespace

UIObject::UIObject(const glm::mat4& placement, ShaderProgram* shader, Camera** slot,
                   const std::string& imagePath, float width, float height, float centerX, float centerY)
    : SceneObject(placement), cameraSlot(slot), program(shader) {
    texture_ = loadOverlayTexture(imagePath);
    const std::array<float, 12> positions = rectanglePositions(width, height, centerX, centerY);
    const std::array<float, 8> texCoords = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f};
    const std::array<GLuint, 6> indices = {2, 1, 0, 0, 2, 3};

    vertexArray_ = gl::genVertexArray();
    glBindVertexArray(vertexArray_.get());
    positionBuffer_ = gl::staticBuffer(GL_ARRAY_BUFFER, positions);
    gl::attachFloats(0, positionBuffer_.get(), 3);
    texCoordBuffer_ = gl::staticBuffer(GL_ARRAY_BUFFER, texCoords);
    gl::attachFloats(1, texCoordBuffer_.get(), 2);
    // Bound while the vertex array is, so the index buffer belongs to it.
    indexBuffer_ = gl::staticBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

UIObject::~UIObject() = default;

void UIObject::setRectangle(float width, float height, float centerX, float centerY) {
    const std::array<float, 12> positions = rectanglePositions(width, height, centerX, centerY);
    glBindBuffer(GL_ARRAY_BUFFER, positionBuffer_.get());
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(positions), positions.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void UIObject::drawDepth(ShaderProgram*) {
    // Overlays and everything below them stay out of the shadow maps.
}

bool UIObject::drawsFor(const ShaderProgram* drawingProgram, const Camera* camera) const {
    return !hidden && drawingProgram == program && cameraSlot != nullptr && camera == *cameraSlot;
}

void UIObject::draw(ShaderProgram* drawingProgram, Camera* camera) {
    // An overlay whose image could not be read draws nothing rather than a stray texture.
    if (drawsFor(drawingProgram, camera) && texture_->get() != missingOverlayTexture) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUniformMatrix4fv(0, 1, GL_FALSE, glm::value_ptr(worldMatrix));
        glBindVertexArray(vertexArray_.get());
        glUniform1i(program->uniform("uiTexture"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture_->get());
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
        glBindVertexArray(0);
        glDisable(GL_BLEND);
    }
    drawChildren(drawingProgram, camera);
}

Crosshair::Crosshair(const glm::mat4& placement, ShaderProgram* shader, Camera** slot)
    : UIObject(placement, shader, slot, "content/crosshair.png", 0.05f, 0.05f, 0.0f, 0.0f) {}

Crosshair::~Crosshair() = default;

}  // namespace velkor::scene
