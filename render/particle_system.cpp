#include "render/particle_system.h"

#include "core/game_state.h"
#include "render/particle_emission.h"
#include "render/shader_program.h"
#include "scene/camera.h"
#include "scene/texture_loading.h"

#include <glm/gtc/type_ptr.hpp>

#include <cstddef>
#include <string>

namespace velkor::scene {

namespace {

const std::string particleImagePath = "content/particle_hard.png";

static_assert(sizeof(ParticleRecord) == 48, "the update shaders write 48-byte records");

constexpr GLsizei recordStride = sizeof(ParticleRecord);
constexpr GLuint velocityAttribute = 1;

GLsizeiptr bytesFor(int records) { return records * static_cast<GLsizeiptr>(sizeof(ParticleRecord)); }

const void* fieldOffset(std::size_t offset) { return reinterpret_cast<const void*>(offset); }

// The six attributes of the record, read from the bound array buffer.
void describeRecord() {
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, recordStride, fieldOffset(offsetof(ParticleRecord, position)));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, recordStride, fieldOffset(offsetof(ParticleRecord, velocity)));
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, recordStride, fieldOffset(offsetof(ParticleRecord, color)));
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, recordStride, fieldOffset(offsetof(ParticleRecord, lifeTime)));
    glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, recordStride, fieldOffset(offsetof(ParticleRecord, size)));
    // The type is an integer in memory that the shaders read as a float.
    glVertexAttribPointer(5, 1, GL_INT, GL_FALSE, recordStride, fieldOffset(offsetof(ParticleRecord, type)));
    for (GLuint attribute = 0; attribute < 6; ++attribute) {
        glEnableVertexAttribArray(attribute);
    }
}

glm::vec3 normalizedOrZero(glm::vec3 v) { return glm::length(v) > 0.0f ? glm::normalize(v) : glm::vec3(0.0f); }

}  // namespace

ParticleSystem::ParticleSystem(ShaderProgram* updateShader, ShaderProgram* renderShader, const glm::mat4& placement)
    : SceneObject(placement), updateProgram(updateShader), renderProgram(renderShader) {
    // 32-bit pixels declared as RGBA: red and blue arrive exchanged, which the shaders ignore
    // (they take only the sprite's shape, from its alpha and brightness).
    texture_ = loadTexture(particleImagePath, GL_RGBA, GL_RGBA);
    // Without its sprite the system has nothing to draw, so it keeps no GL objects at all.
    if (!texture_) {
        return;
    }
    feedback_ = gl::genTransformFeedback();
    primitivesQuery_ = gl::genQuery();
    const ParticleRecord generator;
    for (std::size_t i = 0; i < 2; ++i) {
        buffers_[i] = gl::genBuffer();
        vertexArrays_[i] = gl::genVertexArray();
        glBindVertexArray(vertexArrays_[i].get());
        glBindBuffer(GL_ARRAY_BUFFER, buffers_[i].get());
        glBufferData(GL_ARRAY_BUFFER, bytesFor(initialParticleCapacity), nullptr, GL_DYNAMIC_COPY);
        capacities_[i] = initialParticleCapacity;
        glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(generator), &generator);
        describeRecord();
    }
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::burst(float seconds) {
    emissionTime = seconds;
    active = true;
    burstStarting_ = true;
}

void ParticleSystem::placeAt(glm::vec3 worldPosition) {
    following = false;
    position = worldPosition;
}

// The simulation itself waits for the first draw of the frame, so that it runs once a frame
// however many viewports are drawn.
void ParticleSystem::update(float dt) {
    frameTime = dt;
    updatedThisFrame = false;
    updateWorldMatrix();
    updateChildren(dt);
}

void ParticleSystem::draw(ShaderProgram* program, Camera* camera) {
    if (active && program == renderProgram) {
        if (!updatedThisFrame) {
            simulate();
            if (active && texture_) {
                renderProgram->use();
            }
        }
        if (active && texture_) {
            drawParticles(camera);
        }
    }
    drawChildren(program, camera);
}

void ParticleSystem::simulate() {
    const UpdatePassPlan plan =
        planUpdatePass(EmissionClock{emissionTime, generationAccumulator, burstStarting_}, frameTime,
                       EmissionTiming{generationInterval, lifeMin, lifeRange});
    emissionTime = plan.clock.emissionTime;
    generationAccumulator = plan.clock.generationAccumulator;
    burstStarting_ = plan.clock.burstStarting;
    if (!plan.stillActive) {
        active = false;
        return;
    }
    if (texture_) {
        const int spawned = plan.generates ? numToGenerate : 0;
        updateProgram->use();
        setUpdateUniforms(spawned);
        runUpdatePass(generatorInstancesFor(spawned));
    }
    updatedThisFrame = true;
}

void ParticleSystem::setUpdateUniforms(int spawned) {
    glm::vec3 emitDirection = normalizedOrZero(direction);
    if (following) {
        position = glm::vec3(worldMatrix[3]);
        emitDirection = normalizedOrZero(glm::mat3(worldMatrix) * direction);
    }
    glUniform1f(updateProgram->uniform("timePassed"), frameTime);
    glUniform3fv(updateProgram->uniform("position"), 1, glm::value_ptr(position));
    glUniform3fv(updateProgram->uniform("direction"), 1, glm::value_ptr(emitDirection));
    glUniform1f(updateProgram->uniform("angleOpen"), angleOpen);
    glUniform1f(updateProgram->uniform("minVelocity"), minVelocity);
    glUniform1f(updateProgram->uniform("maxVelocity"), maxVelocity);
    glUniform1f(updateProgram->uniform("slowdownFactor"), slowdownFactor);
    glUniform3fv(updateProgram->uniform("startColor"), 1, glm::value_ptr(startColor));
    glUniform3fv(updateProgram->uniform("colorChange"), 1, glm::value_ptr(colorChange));
    glUniform3fv(updateProgram->uniform("gravityVector"), 1, glm::value_ptr(gravityVector));
    glUniform1f(updateProgram->uniform("lifeMin"), lifeMin);
    glUniform1f(updateProgram->uniform("lifeRange"), lifeRange);
    glUniform1f(updateProgram->uniform("size"), size);
    glUniform1i(updateProgram->uniform("numToGenerate"), spawned);
    if (spawned > 0) {
        glUniform3fv(updateProgram->uniform("randomSeed"), 1, glm::value_ptr(nextRandomSeed()));
    }
}

// Ages, moves, kills and spawns on the GPU: reads buffer readIndex, writes the other one.
// The generator, always the first record, is drawn apart, once for each share of the spawn, so
// that no shader invocation has to emit more than a share (geometry shaders emit few vertices).
void ParticleSystem::runUpdatePass(int generatorInstances) {
    const int writeIndex = 1 - readIndex;
    makeRoom(writeIndex, recordsWrittenAtMost(particleCount, generatorInstances));
    glEnable(GL_RASTERIZER_DISCARD);
    glBindTransformFeedback(GL_TRANSFORM_FEEDBACK, feedback_.get());
    glBindVertexArray(vertexArrays_[static_cast<std::size_t>(readIndex)].get());
    glEnableVertexAttribArray(velocityAttribute);
    glBindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, buffers_[static_cast<std::size_t>(writeIndex)].get());
    glBeginQuery(GL_TRANSFORM_FEEDBACK_PRIMITIVES_WRITTEN, primitivesQuery_.get());
    glBeginTransformFeedback(GL_POINTS);
    glDrawArraysInstanced(GL_POINTS, 0, 1, generatorInstances);
    if (particleCount > 1) {
        glDrawArrays(GL_POINTS, 1, particleCount - 1);
    }
    glEndTransformFeedback();
    glEndQuery(GL_TRANSFORM_FEEDBACK_PRIMITIVES_WRITTEN);
    // The one read-back of the frame: how many particles the pass wrote.
    GLuint written = 0;
    glGetQueryObjectuiv(primitivesQuery_.get(), GL_QUERY_RESULT, &written);
    particleCount = static_cast<int>(written);
    readIndex = writeIndex;
    glBindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, 0);
    glBindTransformFeedback(GL_TRANSFORM_FEEDBACK, 0);
    glBindVertexArray(0);
    glDisable(GL_RASTERIZER_DISCARD);
}

// Buffers start small and grow, never shrinking, up to the most particles a system holds: the
// room is always enough for what the pass can write, or the whole of `maxParticles`, so a pass
// keeps exactly the particles it would keep in buffers of the full size. The buffer written
// next holds nothing needed, so its storage is simply specified anew.
void ParticleSystem::makeRoom(int bufferIndex, int records) {
    const auto index = static_cast<std::size_t>(bufferIndex);
    const int capacity = particleCapacityFor(records);
    if (capacity <= capacities_[index]) {
        return;
    }
    glNamedBufferData(buffers_[index].get(), bytesFor(capacity), nullptr, GL_DYNAMIC_COPY);
    capacities_[index] = capacity;
}

void ParticleSystem::computeBillboardAxes(const glm::mat4& projection, glm::vec3 eye, glm::vec3 target) {
    const Billboard billboard = billboardFor(eye, target);
    projection_ = projection;
    view_ = billboard.view;
    quad1_ = billboard.quad1;
    quad2_ = billboard.quad2;
}

void ParticleSystem::drawParticles(Camera* camera) {
    computeBillboardAxes(camera->getProjection(), glm::vec3(camera->worldMatrix[3]), camera->getTarget());
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_RASTERIZER_DISCARD);
    glUniformMatrix4fv(renderProgram->uniform("matrices.proj"), 1, GL_FALSE, glm::value_ptr(projection_));
    glUniformMatrix4fv(renderProgram->uniform("matrices.view"), 1, GL_FALSE, glm::value_ptr(view_));
    glUniform3fv(renderProgram->uniform("quad1"), 1, glm::value_ptr(quad1_));
    glUniform3fv(renderProgram->uniform("quad2"), 1, glm::value_ptr(quad2_));
    glUniform1i(renderProgram->uniform("uiTexture"), 0);
    glUniform1f(renderProgram->uniform("smokeDensity"), renderSettings.detail.smokeDensity);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_.get());
    glBindVertexArray(vertexArrays_[static_cast<std::size_t>(readIndex)].get());
    glDisableVertexAttribArray(velocityAttribute);
    glDrawArrays(GL_POINTS, 0, particleCount);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace velkor::scene
