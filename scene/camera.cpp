/*
 * Places a camera on an orbit around its parent and derives the view from it. An update builds the
 * local matrix from yaw, pitch and distance, then the world matrix from that and the parent's
 * position and heading. The parent's matrix must be current by then, and changed orbit values show
 * only after the next update. RemoteControlledCam first feeds its commands through the same add
 * methods.
 */
#include "scene/camera.h"

#include "core/game_state.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace velkor::scene {

Camera::Camera(const glm::mat4& placement, const glm::mat4& projectionMatrix, std::vector<ShaderProgram*> shaders)
    : SceneObject(placement), programs(std::move(shaders)), projection(projectionMatrix) {}

void Camera::setProjection(const glm::mat4& matrix) { projection = matrix; }

glm::mat4 makeCameraProjection(float aspect) {
    // The field-of-view argument is -80 taken as radians: a vertical field of about 96 degrees.
    return glm::perspective(-80.0f, aspect, 0.5f, 500.0f);
}

ThirdPersonCam::ThirdPersonCam(const glm::mat4& projectionMatrix, float startPitch, glm::vec3 offset,
                               std::vector<ShaderProgram*> shaders, float startDistance, float startYaw)
    : Camera(glm::mat4(1.0f), projectionMatrix, std::move(shaders)),
      distance(limitOrbitDistance(startDistance)),
      yaw(startYaw),
      pitch(limitOrbitPitch(startPitch)),
      targetOffset(offset) {}

void ThirdPersonCam::update(float dt) {
    // The factors act on the camera in reverse: it is pushed out along z, tilted, then swung. At
    // distance 10 and pitch -0.6 it sits about 5.6 up and 8.3 back, so a negative pitch raises it.
    glm::mat4 orbit = glm::rotate(glm::mat4(1.0f), yaw, glm::vec3(0.0f, 1.0f, 0.0f));
    orbit = glm::rotate(orbit, pitch, glm::vec3(1.0f, 0.0f, 0.0f));
    localMatrix = glm::translate(orbit, glm::vec3(0.0f, 0.0f, distance));
    updateWorldMatrix();
    updateChildren(dt);
}

namespace {

// A camera is meant to hang below a node; one that does not orbits the world origin.
glm::mat4 parentWorld(const SceneObject* parent) {
    return parent != nullptr ? parent->worldMatrix : glm::mat4(1.0f);
}

}  // namespace

void ThirdPersonCam::updateWorldMatrix() {
    // A quarter turn about y makes the parent's first column (0, 0, -1), and atan2(1, 0) gives
    // pi/2; a positive scale cancels out.
    const glm::mat4 parentMatrix = parentWorld(parent);
    // The parent's heading only: its pitch, roll and scale do not swing the camera.
    const float heading = static_cast<float>(
        std::atan2(-static_cast<double>(parentMatrix[0][2]), static_cast<double>(parentMatrix[0][0])));
    const glm::mat4 atTarget = glm::translate(glm::mat4(1.0f), getTarget());
    worldMatrix = glm::rotate(atTarget, heading, glm::vec3(0.0f, 1.0f, 0.0f)) * localMatrix;
}

glm::mat4 ThirdPersonCam::getViewProjection() const { return projection * getView(); }

glm::mat4 ThirdPersonCam::getView() const {
    // The pitch limits keep the line of sight away from vertical, where this fixed up vector would
    // leave lookAt no sideways direction.
    return glm::lookAt(worldPosition(), getTarget(), glm::vec3(0.0f, 1.0f, 0.0f));
}

const glm::mat4& ThirdPersonCam::getProjection() const { return projection; }

// The offset is added along the world's axes, so it does not turn with the parent.
glm::vec3 ThirdPersonCam::getTarget() const { return glm::vec3(parentWorld(parent)[3]) + targetOffset; }

void ThirdPersonCam::addDistance(float delta) { distance = limitOrbitDistance(distance + delta); }

void ThirdPersonCam::addYaw(float delta) { yaw = wrapOrbitYaw(yaw + delta); }

void ThirdPersonCam::addPitch(float delta) { pitch = limitOrbitPitch(pitch + delta); }

RemoteControlledCam::RemoteControlledCam(const glm::mat4& projectionMatrix, float startPitch, glm::vec3 offset,
                                         std::vector<ShaderProgram*> shaders, float startDistance, float startYaw,
                                         GameClock* sharedClock, std::vector<CameraCommand> commandList)
    : ThirdPersonCam(projectionMatrix, startPitch, offset, std::move(shaders), startDistance, startYaw),
      clock(sharedClock),
      commands(commandList.begin(), commandList.end()) {}

void RemoteControlledCam::update(float dt) {
    if (clock != nullptr) {
        runDueCameraCommands(commands, clock->time, dt, [this](float kind, float step) {
            // The kind is compared exactly as a float; one that matches no parameter changes
            // nothing.
            if (kind == static_cast<float>(OrbitParameter::Distance)) {
                addDistance(step);
            } else if (kind == static_cast<float>(OrbitParameter::Yaw)) {
                addYaw(step);
            } else if (kind == static_cast<float>(OrbitParameter::Pitch)) {
                addPitch(step);
            }
        });
    }
    // Runs after the commands so that their steps reach this frame's matrices.
    ThirdPersonCam::update(dt);
}

}  // namespace velkor::scene
