/*
 * Turns a batched wheel mesh about its local z axis in proportion to dt and spin, accumulating the
 * turns in its local matrix.
 */
#include "game/wheel.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace velkor::scene {

Wheel::Wheel(ShaderProgram* shader, const glm::mat4& placement)
    : Object(shader, "content/wheel.obj", placement) {
    batched = true;
}

void Wheel::update(float dt) {
    localMatrix = glm::rotate(localMatrix, dt * glm::pi<float>() * spin * 7.0f, glm::vec3(0.0f, 0.0f, 1.0f));
    updateWorldMatrix();
    updateChildren(dt);
}

}  // namespace velkor::scene
