#pragma once
// A light is a scene node whose record is registered with the light managers of its programs.

#include "render/light_manager.h"
#include "scene/scene_object.h"

#include <vector>

namespace velkor::scene {

class Light : public SceneObject {
public:
    Light(const glm::mat4& localMatrix, glm::vec3 color, float coneAngle, float attenuation,
          glm::vec3 direction, std::vector<ShaderProgram*> programs);
    ~Light() override;

    void update(float dt) override;
    // Switches the light off (unregisters its record) or on again (appends it).
    virtual void toggle();
    virtual void setFrozen(bool frozen);

    LightRecord record;
    std::vector<ShaderProgram*> programs;
    bool registered = false;
    glm::vec3 baseDirection{0.0f};
    bool frozen = false;

private:
    void registerRecord();
    void unregisterRecord();

    // The managers the record went into; looked up by pointer because the programs may be
    // deleted before the light (the scene is torn down after them at shutdown).
    std::vector<LightManager*> managers_;
    // The shadow target of a directional light, made once and kept through every toggle.
    gl::Framebuffer shadowFramebuffer_;
    gl::Texture shadowMap_;
};

}  // namespace velkor::scene
