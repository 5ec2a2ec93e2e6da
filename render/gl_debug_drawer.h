/*
 * Keeps the collected vertices on the CPU until drawCollectedLines is called, which draws and
 * discards them. A camera should be set before that call, since without one the lines are dropped
 * undrawn.
 */
#pragma once
// Collects Bullet's debug lines and draws them over the finished frame (developer aid).

#include "render/gl_handle.h"

#include <LinearMath/btIDebugDraw.h>

#include <memory>
#include <vector>

namespace velkor {

// Declared only, so the destructor must be defined where the full type is known, or the unique_ptr
// could not delete it.
class ShaderProgram;
namespace scene {
class Camera;
}

class GLDebugDrawer : public btIDebugDraw {
public:
    GLDebugDrawer();
    ~GLDebugDrawer() override;

    void drawLine(const btVector3& from, const btVector3& to, const btVector3& fromColor,
                  const btVector3& toColor) override;
    void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override;
    void drawTriangle(const btVector3& v0, const btVector3& v1, const btVector3& v2, const btVector3& color,
                      btScalar alpha) override;
    void drawSphere(btScalar radius, const btTransform& transform, const btVector3& color) override;
    void drawContactPoint(const btVector3& pointOnB, const btVector3& normalOnB, btScalar distance,
                          int lifeTime, const btVector3& color) override;
    void reportErrorWarning(const char* warningString) override;
    void draw3dText(const btVector3& location, const char* textString) override;
    void setDebugMode(int mode) override { debugMode = mode; }
    int getDebugMode() const override { return debugMode; }

    // The camera whose view-projection the lines are drawn with.
    void setCamera(scene::Camera* viewingCamera) { camera = viewingCamera; }
    void drawCollectedLines();

    // 0 is Bullet's mode for drawing nothing, so lines come only after another mode is set.
    int debugMode = 0;
    // Not owned: it must outlive its use here or be set to null.
    scene::Camera* camera = nullptr;
    std::unique_ptr<ShaderProgram> program;
    // Three floats a vertex, with the same vertex at the same offset in colors.
    std::vector<float> positions;
    std::vector<float> colors;

private:
    gl::VertexArray vertexArray_;
    gl::Buffer positionBuffer_;
    gl::Buffer colorBuffer_;
};

}  // namespace velkor
