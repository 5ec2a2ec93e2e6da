#pragma once
// A scene node drawn from a model file, with per-mesh frustum culling.
// The public members below are what the rest of the game uses; how meshes, materials and
// their GL data are stored (and shared between objects of the same file) is this class's own.

#include "scene/material.h"
#include "scene/scene_object.h"

#include <string>

namespace velkor::scene {

class Object : public SceneObject {
public:
    Object(ShaderProgram* program, const std::string& modelPath, const glm::mat4& localMatrix);
    Object(ShaderProgram* program, const std::string& modelPath, const glm::mat4& localMatrix,
           float shininess);
    ~Object() override;

    bool loadModel(const std::string& path);
    // Every mesh uses material `index` (it must be below the model's material count).
    void setMaterial(int index);
    void setHidden(bool value) { hidden = value; }

    void draw(ShaderProgram* program, Camera* camera) override;
    void drawDepth(ShaderProgram* program) override;
    void applyTextureFilters() override;

    int meshCount() const;
    int materialCount() const;
    int meshMaterialIndex(int mesh) const;

    std::string modelPath;
    ShaderProgram* program = nullptr;
    bool hidden = false;
    float shininess = 0.1f;
};

}  // namespace velkor::scene
