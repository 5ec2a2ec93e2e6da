/*
 * Keeps one region's text as a vertex buffer and draws it as blended triangles. show() only stores
 * the text and marks it changed. draw() checks the program and camera, takes the aspect from the
 * projection, and has prepareVertices() lay out and upload the quads if text or aspect differ;
 * drawVertices() then scales them to the view.
 */
#include "render/text_overlay.h"

#include "render/shader_program.h"
#include "scene/camera.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cstddef>
#include <utility>

namespace velkor::scene {

namespace {

// Just in front of the signs (the nearest overlay images), so the text is over them.
constexpr float textDepth = 0.502f;

void attachVertexFloats(GLuint index, GLint components, std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, sizeof(TextVertex),
                          reinterpret_cast<const void*>(offset));
}

}  // namespace

TextOverlay::TextOverlay(ShaderProgram* program, Camera** cameraSlot, std::shared_ptr<const OverlayFont> font)
    : SceneObject(glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, -textDepth))),
      cameraSlot_(cameraSlot),
      program_(program),
      font_(std::move(font)) {
    vertexArray_ = gl::genVertexArray();
    vertexBuffer_ = gl::genBuffer();
    glBindVertexArray(vertexArray_.get());
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.get());
    // The bound vertex array records vertexBuffer_ with each attribute, so later uploads into the
    // same buffer need no new setup.
    attachVertexFloats(0, 3, offsetof(TextVertex, position));
    attachVertexFloats(1, 2, offsetof(TextVertex, uv));
    attachVertexFloats(2, 4, offsetof(TextVertex, colour));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    if (program_ != nullptr) {
        vertexTintLocation_ = program_->uniform("uiVertexTint");
        textureLocation_ = program_->uniform("uiTexture");
    }
}

TextOverlay::~TextOverlay() = default;

void TextOverlay::show(OverlayText text) {
    // Setting the same text every frame costs a comparison, not a new layout.
    if (text != text_) {
        text_ = std::move(text);
        textChanged_ = true;
    }
}

void TextOverlay::drawDepth(ShaderProgram*) {
    // Overlays stay out of the shadow maps.
}

// Reads font_ without a test, so draw() must have checked it first.
void TextOverlay::prepareVertices(float aspect) {
    if (!textChanged_ && aspect == laidOutAspect_) {
        return;
    }
    const std::vector<TextVertex> vertices = layoutOverlayText(text_, font_->metrics, aspect);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(TextVertex)), vertices.data(),
                 GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    vertexCount_ = static_cast<GLsizei>(vertices.size());
    textChanged_ = false;
    laidOutAspect_ = aspect;
}

void TextOverlay::drawVertices(const Camera& camera) {
    // The plane of the text, scaled so that the region's height spans -1 to 1 in it.
    const glm::mat4& projection = camera.getProjection();
    // A perspective projection takes y at distance d to y * projection[1][1] / d, so this is half
    // the view's height at textDepth: 0.251 when projection[1][1] is 2.
    const float unit = textDepth / projection[1][1];
    // The scale applies before the world placement, so the quads grow about their own origin and
    // keep their distance from the camera.
    const glm::mat4 model = glm::scale(worldMatrix, glm::vec3(unit, unit, 1.0f));
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Letters and panels overlap in one plane: none may hide another.
    glDepthMask(GL_FALSE);
    glUniformMatrix4fv(0, 1, GL_FALSE, glm::value_ptr(model));
    glUniform1i(vertexTintLocation_, 1);
    glUniform1i(textureLocation_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, font_->texture.get());
    glBindVertexArray(vertexArray_.get());
    glDrawArrays(GL_TRIANGLES, 0, vertexCount_);
    glBindVertexArray(0);
    // The overlay images draw their pictures as they are.
    glUniform1i(vertexTintLocation_, 0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void TextOverlay::draw(ShaderProgram* program, Camera* camera) {
    // The slot is read at each draw, so a camera exchanged in it is followed without telling this
    // object.
    const bool mine = program == program_ && camera != nullptr && cameraSlot_ != nullptr && camera == *cameraSlot_;
    if (mine && font_ != nullptr && !text_.empty()) {
        const glm::mat4& projection = camera->getProjection();
        // For a symmetric perspective projection this quotient is width over height: 1.5 over 1.0
        // gives aspect 1.5.
        prepareVertices(projection[1][1] / projection[0][0]);
        drawVertices(*camera);
    }
    drawChildren(program, camera);
}

}  // namespace velkor::scene
