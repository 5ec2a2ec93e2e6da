/*
 * Draws the radar as one batch of textured triangles, rebuilt at each draw. The constructor
 * records the vertex layout once; draw checks that the viewport belongs to the radar's own camera,
 * and drawSymbols then asks the callback for the symbols, turns them into vertices, uploads them
 * and draws them blended. The overlay program must already be current, because the uniforms are
 * set here without a call to use().
 */
#include "render/radar_overlay.h"

#include "render/shader_program.h"
#include "render/ui_object.h"
#include "scene/camera.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cstdint>
#include <utility>

namespace velkor::scene {

namespace {

constexpr GLsizei vertexStride = radarVertexFloats * sizeof(float);

// Expects the vertex array and its buffer to be bound. firstFloat counts floats and not bytes, so
// 3 becomes an offset of 12.
void attachInterleaved(GLuint index, GLint components, std::uintptr_t firstFloat) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, vertexStride,
                          reinterpret_cast<const void*>(firstFloat * sizeof(float)));
}

}  // namespace

RadarOverlay::RadarOverlay(float depth, ShaderProgram* shader, Camera** slot, Symbols symbols)
    : SceneObject(glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, -depth))),
      cameraSlot(slot),
      program(shader),
      depth_(depth),
      symbols_(std::move(symbols)),
      texture_(loadOverlayTexture("content/radar.png")) {
    name = "Radar";
    vertexArray_ = gl::genVertexArray();
    vertexBuffer_ = gl::genBuffer();
    glBindVertexArray(vertexArray_.get());
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.get());
    attachInterleaved(0, 3, 0);
    attachInterleaved(1, 2, 3);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

RadarOverlay::~RadarOverlay() = default;

void RadarOverlay::drawDepth(ShaderProgram*) {
    // Overlays stay out of the shadow maps.
}

void RadarOverlay::draw(ShaderProgram* drawingProgram, Camera* camera) {
    const bool ownView = !hidden && drawingProgram == program && cameraSlot != nullptr && camera == *cameraSlot;
    // Without its picture the radar draws nothing rather than a stray texture.
    if (ownView && camera != nullptr && texture_->get() != missingOverlayTexture) {
        drawSymbols(*camera);
    }
    // Children get their turn even when the radar itself is hidden or the viewport is another
    // player's.
    drawChildren(drawingProgram, camera);
}

void RadarOverlay::drawSymbols(const Camera& camera) {
    const std::vector<RadarSymbol> symbols = symbols_ ? symbols_() : std::vector<RadarSymbol>{};
    const std::vector<float> vertices = radarVertices(radarPlacement(camera.getProjection(), depth_), symbols);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.get());
    // Gives the buffer new storage each time, so the number of symbols may change freely. The
    // buffer keeps its name, so the attributes recorded in the constructor still hold.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The symbols lie in one plane and are drawn over each other in order: none of them keeps
    // the next from drawing. Nearer overlays drawn before (the signs) still hide the radar.
    glDepthMask(GL_FALSE);
    glUniformMatrix4fv(0, 1, GL_FALSE, glm::value_ptr(worldMatrix));
    glUniform1i(program->uniform("uiTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_->get());
    glBindVertexArray(vertexArray_.get());
    // Two symbols make 60 floats and so 12 vertices.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size() / radarVertexFloats));
    glBindVertexArray(0);
    // Depth writes must come back on, or later draws and even depth clears would leave the depth
    // buffer unchanged.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace velkor::scene
