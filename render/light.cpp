/*
 * Keeps one LightRecord in step with a scene node and in the light lists of the node's programs.
 * The constructor fills the record and registers it, update() moves it with the node unless it is
 * frozen, and toggle() takes it out or puts it back. The managers store the record's address, so
 * the destructor has to withdraw it before the memory goes.
 */
#include "render/light.h"

#include "render/light_list.h"
#include "render/shader_program.h"

namespace velkor::scene {

Light::Light(const glm::mat4& placement, glm::vec3 color, float coneAngle, float attenuation,
             glm::vec3 direction, std::vector<ShaderProgram*> shaders)
    : SceneObject(placement), programs(std::move(shaders)), baseDirection(direction) {
    record.position = glm::vec3(placement[3]);
    record.color = color;
    record.attenuation = attenuation;
    record.coneAngle = coneAngle;
    record.direction = direction;
    registerRecord();
}

Light::~Light() {
    if (registered) {
        unregisterRecord();
    }
}

void Light::update(float dt) {
    updateWorldMatrix();
    updateChildren(dt);
    // Freezing stops only the record; the node and its children keep updating. With w 0 the
    // direction takes the matrix's rotation and scale but not its translation.
    if (!frozen) {
        record.position = glm::vec3(worldMatrix[3]);
        record.direction = glm::vec3(worldMatrix * glm::vec4(baseDirection, 0.0f));
    }
}

void Light::toggle() {
    if (registered) {
        unregisterRecord();
    } else {
        registerRecord();
    }
}

void Light::setFrozen(bool value) { frozen = value; }

void Light::registerRecord() {
    managers_.clear();
    for (ShaderProgram* program : programs) {
        if (program != nullptr && program->lightManager) {
            appendLight(program->lightManager->lights, record);
            managers_.push_back(program->lightManager.get());
        }
    }
    if (isDirectional(record) && !shadowFramebuffer_) {
        shadowFramebuffer_ = gl::genFramebuffer();
        shadowMap_ = gl::genTexture();
        record.shadowFramebuffer = shadowFramebuffer_.get();
        record.shadowMap = shadowMap_.get();
    }
    registered = true;
}

void Light::unregisterRecord() {
    for (LightManager* manager : managers_) {
        if (LightManager::isAlive(manager)) {
            removeLight(manager->lights, record);
        }
    }
    managers_.clear();
    registered = false;
}

}  // namespace velkor::scene
