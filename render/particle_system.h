#pragma once
// A GPU particle emitter: transform-feedback ping-pong between two buffers, simulated once per
// frame from the first viewport's draw, drawn as camera-facing quads in every viewport.

#include "render/gl_handle.h"
#include "scene/scene_object.h"

#include <array>
#include <cstdint>

namespace velkor::scene {

// One particle in both buffers, interleaved as the update pass writes it (48 bytes).
struct ParticleRecord {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec3 color{0.0f};
    float lifeTime = 0.0f;
    float size = 0.0f;
    // 0 is the generator, which spawns the others; 1 a normal particle.
    std::int32_t type = 0;
};

class ParticleSystem : public SceneObject {
public:
    ParticleSystem(ShaderProgram* updateProgram, ShaderProgram* renderProgram, const glm::mat4& localMatrix);
    ~ParticleSystem() override;

    // Emits for `seconds` (replacing any emission time left) and switches the system on.
    void burst(float seconds);
    // Emits from a fixed world position from now on.
    void placeAt(glm::vec3 worldPosition);

    void update(float dt) override;
    void draw(ShaderProgram* program, Camera* camera) override;

    float emissionTime = 0.0f;
    bool active = false;
    int readIndex = 0;
    int particleCount = 1;
    float generationAccumulator = 0.0f;
    float frameTime = 0.0f;
    float generationInterval = 0.0f;
    glm::vec3 position{0.0f};
    bool following = true;
    bool updatedThisFrame = false;

    // Emission settings, set by the owner after construction.
    glm::vec3 direction{0.0f};
    float angleOpen = 0.0f;
    float minVelocity = 0.0f;
    float maxVelocity = 0.0f;
    float slowdownFactor = 0.0f;
    glm::vec3 gravityVector{0.0f};
    glm::vec3 startColor{0.0f};
    glm::vec3 colorChange{0.0f};
    float lifeMin = 0.0f;
    float lifeRange = 0.0f;
    float size = 0.0f;
    std::int32_t numToGenerate = 0;

    ShaderProgram* updateProgram;
    ShaderProgram* renderProgram;

    // False when the particle image could not be read: the system then keeps no GL objects
    // and only counts its burst down.
    bool hasGpuState() const { return static_cast<bool>(texture_); }
    // The buffer that holds the current particles (0 without GPU state).
    GLuint currentBuffer() const { return buffers_[static_cast<std::size_t>(readIndex)].get(); }
    // Records the current buffer has room for.
    int currentCapacity() const { return capacities_[static_cast<std::size_t>(readIndex)]; }

private:
    void simulate();
    void setUpdateUniforms(int spawned);
    void runUpdatePass(int generatorInstances);
    void makeRoom(int bufferIndex, int records);
    void computeBillboardAxes(const glm::mat4& projection, glm::vec3 eye, glm::vec3 target);
    void drawParticles(Camera* camera);

    bool burstStarting_ = false;
    gl::TransformFeedback feedback_;
    std::array<gl::Buffer, 2> buffers_;
    // Records each buffer has room for.
    std::array<int, 2> capacities_{0, 0};
    std::array<gl::VertexArray, 2> vertexArrays_;
    gl::Query primitivesQuery_;
    gl::Texture texture_;
    glm::mat4 projection_{1.0f};
    glm::mat4 view_{1.0f};
    glm::vec3 quad1_{0.0f};
    glm::vec3 quad2_{0.0f};
};

}  // namespace velkor::scene
