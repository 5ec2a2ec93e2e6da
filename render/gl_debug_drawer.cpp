/*
 * Turns Bullet's draw callbacks into two parallel float lists, one of positions and one of
 * colours, and draws them in a single call. Bullet fills the lists through drawLine, and
 * drawCollectedLines uploads, draws and empties them. Triangles become three lines, while spheres,
 * contact points and text only print a notice. The constructor compiles shaders and creates GL
 * objects, so it needs a current context.
 */
#include "render/gl_debug_drawer.h"

#include "render/gl_buffers.h"
#include "render/shader_program.h"
#include "scene/camera.h"

#include <glm/gtc/type_ptr.hpp>

#include <iostream>

namespace velkor {

namespace {

// Bullet draws deactivated (sleeping) bodies in this colour; they are left out.
bool isSleepingColor(const btVector3& color) {
    // The match is exact: (0, 1, 0) is left out, but a green of 0.9 is kept.
    return color.x() == 0.0f && color.y() == 1.0f && color.z() == 0.0f;
}

void appendPoint(std::vector<float>& list, const btVector3& point) {
    list.insert(list.end(), {point.x(), point.y(), point.z()});
}

void notImplemented(const char* operation) { std::cout << operation << " is not implemented!" << std::endl; }

}  // namespace

GLDebugDrawer::GLDebugDrawer()
    : program(std::make_unique<ShaderProgram>("shaders/bulletDebugFrag.frag", "shaders/bulletDebugVer.vert")),
      vertexArray_(gl::genVertexArray()),
      positionBuffer_(gl::genBuffer()),
      colorBuffer_(gl::genBuffer()) {
    // Set up once: refilling a buffer every frame keeps the vertex array pointing at it.
    glBindVertexArray(vertexArray_.get());
    // Attribute 0 is the position and attribute 1 the colour, three floats each, matching what
    // appendPoint stores.
    gl::attachFloats(0, positionBuffer_.get(), 3);
    gl::attachFloats(1, colorBuffer_.get(), 3);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

GLDebugDrawer::~GLDebugDrawer() = default;

void GLDebugDrawer::drawLine(const btVector3& from, const btVector3& to, const btVector3& fromColor,
                             const btVector3& toColor) {
    // Only the start colour decides. Returning before anything is appended keeps both lists the
    // same length.
    if (isSleepingColor(fromColor)) {
        return;
    }
    appendPoint(positions, from);
    appendPoint(positions, to);
    appendPoint(colors, fromColor);
    appendPoint(colors, toColor);
}

void GLDebugDrawer::drawLine(const btVector3& from, const btVector3& to, const btVector3& color) {
    drawLine(from, to, color, color);
}

void GLDebugDrawer::drawTriangle(const btVector3& v0, const btVector3& v1, const btVector3& v2,
                                 const btVector3& color, btScalar) {
    // The notice is printed on every call, yet the triangle's outline is still drawn.
    notImplemented("drawTriangle");
    drawLine(v0, v1, color);
    drawLine(v1, v2, color);
    drawLine(v2, v0, color);
}

void GLDebugDrawer::drawSphere(btScalar, const btTransform&, const btVector3&) { notImplemented("drawSphere"); }

void GLDebugDrawer::drawContactPoint(const btVector3&, const btVector3&, btScalar, int, const btVector3&) {
    notImplemented("drawContactPoint");
}

void GLDebugDrawer::reportErrorWarning(const char* warningString) { std::cout << warningString << std::endl; }

void GLDebugDrawer::draw3dText(const btVector3&, const char*) { notImplemented("draw3dText"); }

void GLDebugDrawer::drawCollectedLines() {
    // Without lines or a camera to look through there is nothing to draw.
    if (!positions.empty() && camera != nullptr) {
        program->use();
        // Refilling the same buffer names, with a size that may differ each frame, leaves the
        // attribute set-up valid.
        gl::fillBuffer(GL_ARRAY_BUFFER, positionBuffer_.get(), positions, GL_STREAM_DRAW);
        gl::fillBuffer(GL_ARRAY_BUFFER, colorBuffer_.get(), colors, GL_STREAM_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        const glm::mat4 viewProjection = camera->getViewProjection();
        glUniformMatrix4fv(0, 1, GL_FALSE, glm::value_ptr(viewProjection));
        // Without the depth test, lines show through whatever stands in front of them. The test is
        // switched on again afterwards, whatever its state was before.
        glDisable(GL_DEPTH_TEST);
        glBindVertexArray(vertexArray_.get());
        // One line stores 6 floats, which makes 6 / 3 = 2 vertices.
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(positions.size() / 3));
        glBindVertexArray(0);
        glEnable(GL_DEPTH_TEST);
    }
    // Emptied even when nothing was drawn, so lines do not pile up while no camera is set.
    positions.clear();
    colors.clear();
}

}  // namespace velkor
