#pragma once
// Cameras: scene nodes that supply a viewport's view and projection.

#include "scene/orbit_rules.h"
#include "scene/scene_object.h"

#include <deque>
#include <vector>

namespace velkor {
struct GameClock;
}

namespace velkor::scene {

class Camera : public SceneObject {
public:
    Camera(const glm::mat4& localMatrix, const glm::mat4& projection, std::vector<ShaderProgram*> programs);

    virtual void setProjection(const glm::mat4& matrix);
    virtual glm::mat4 getViewProjection() const = 0;
    virtual glm::mat4 getView() const = 0;
    virtual const glm::mat4& getProjection() const = 0;
    virtual glm::vec3 getTarget() const = 0;

    std::vector<ShaderProgram*> programs;
    glm::mat4 projection;
};

// The projection of every match and demo camera: field-of-view argument -80 (radians),
// near 0.5, far 500.
glm::mat4 makeCameraProjection(float aspect);

// Orbits the parent's world position plus an offset, with the parent's heading.
class ThirdPersonCam : public Camera {
public:
    ThirdPersonCam(const glm::mat4& projection, float pitch, glm::vec3 targetOffset,
                   std::vector<ShaderProgram*> programs, float distance, float yaw);

    void update(float dt) override;
    void updateWorldMatrix() override;
    glm::mat4 getViewProjection() const override;
    glm::mat4 getView() const override;
    const glm::mat4& getProjection() const override;
    glm::vec3 getTarget() const override;

    void addDistance(float delta);  // kept in [8, 16]
    void addYaw(float delta);       // wrapped into [0, 2pi)
    void addPitch(float delta);     // kept in [-0.6, 0.1]

    float distance;
    float yaw;
    float pitch;
    glm::vec3 targetOffset;
};

class RemoteControlledCam : public ThirdPersonCam {
public:
    RemoteControlledCam(const glm::mat4& projection, float pitch, glm::vec3 targetOffset,
                        std::vector<ShaderProgram*> programs, float distance, float yaw,
                        GameClock* clock, std::vector<CameraCommand> commands);
    void update(float dt) override;

    GameClock* clock;
    std::deque<CameraCommand> commands;
};

}  // namespace velkor::scene
