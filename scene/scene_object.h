#pragma once
// The scene tree: every updated or drawn thing is a node. A node owns its children.

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace velkor {
class ShaderProgram;
}

namespace velkor::scene {

class Camera;
class InstanceStorage;

class SceneObject {
public:
    explicit SceneObject(const glm::mat4& localMatrix);
    virtual ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    // Standard bodies: update refreshes the world matrix and updates the children;
    // drawDepth and draw pass on to the children. Pre-order, children in list order.
    virtual void update(float dt);
    virtual void drawDepth(ShaderProgram* program);
    virtual void draw(ShaderProgram* program, Camera* camera);
    virtual void applyTextureFilters();
    virtual void updateWorldMatrix();

    // Takes ownership of the child, hangs it below this node and returns it for use.
    template <typename T>
    T* adopt(std::unique_ptr<T> child) {
        T* node = child.get();
        addChild(std::unique_ptr<SceneObject>(std::move(child)));
        return node;
    }
    void addChild(std::unique_ptr<SceneObject> child);
    // Takes ownership of the child given as a plain pointer (tests build their trees this way).
    void addChild(SceneObject* child);
    // Unhooks the child (first matching entry) and hands it back to the caller; empty when it
    // is no child of this node.
    [[nodiscard]] std::unique_ptr<SceneObject> removeChild(SceneObject* child);

    glm::vec3 worldPosition() const { return glm::vec3(worldMatrix[3]); }

    glm::mat4 localMatrix;
    glm::mat4 worldMatrix;
    std::string name = "SceneObject";
    std::vector<std::unique_ptr<SceneObject>> children;
    SceneObject* parent = nullptr;
    // Drawn by the root after everything else in its pass, batches included: a large surface
    // the rest stands on (the ground), whose pixels hidden behind the models the rasteriser
    // then rejects by depth before shading them. Only the root's own children are moved.
    bool drawnLast = false;

protected:
    void updateChildren(float dt);
    void drawChildrenDepth(ShaderProgram* program);
    void drawChildren(ShaderProgram* program, Camera* camera);
};

// The top of the tree; hands the viewing camera's matrices to the program before drawing, and
// draws the repeated parts of the whole tree in batches at the end of each pass, before the
// children drawn last.
class RootObject : public SceneObject {
public:
    explicit RootObject(std::vector<ShaderProgram*> shadowPrograms);
    ~RootObject() override;
    void draw(ShaderProgram* program, Camera* camera) override;
    void drawDepth(ShaderProgram* program) override;

    Camera* activeCamera = nullptr;
    std::vector<ShaderProgram*> shadowPrograms;

private:
    std::unique_ptr<InstanceStorage> instances_;
};

// How many pixels one unit covers at unit distance in a viewport `viewportHeight` pixels high
// under `camera`'s projection.
float pixelsPerUnit(const Camera& camera, int viewportHeight);
// The same in the current viewport.
float viewportPixelsPerUnit(const Camera& camera);

}  // namespace velkor::scene
