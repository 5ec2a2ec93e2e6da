/*
 * Steps the gun barrel once per update, either tumbling it or turning it towards its target pitch,
 * and refreshes its world matrix before its children update, so that they follow the new pose.
 */
#include "game/tank_barrel.h"

#include "game/angle_stepping.h"
#include "game/tumbling.h"

#include <glm/gtc/matrix_transform.hpp>

namespace velkor::scene {

TankBarrel::TankBarrel(ShaderProgram* shader, const glm::mat4& placement)
    : Object(shader, "content/tank_gun.obj", placement) {}

void TankBarrel::update(float dt) {
    if (flying) {
        localMatrix = tumble(localMatrix, drawTumbleAxis(), 0.05f, glm::vec3(0.3f, 0.4f, 0.0f));
    } else {
        // The difference is taken after clamping, so a barrel resting at a limit turns by 0 and
        // the matrix stays in step with currentPitch.
        const float old = currentPitch;
        currentPitch = clampBarrelPitch(stepAngleTowards(currentPitch, targetPitch, pitchRate, dt));
        // The pitch turns the barrel about its own pivot by the change of this frame.
        localMatrix = glm::rotate(localMatrix, currentPitch - old, glm::vec3(0.0f, 0.0f, 1.0f));
    }
    updateWorldMatrix();
    updateChildren(dt);
}

// Matrix and pitch go back together, because update only adds pitch changes to the matrix it
// finds.
void TankBarrel::reset(const glm::mat4& pivotMatrix) {
    flying = false;
    localMatrix = pivotMatrix;
    currentPitch = 0.0f;
    targetPitch = 0.0f;
}

}  // namespace velkor::scene
