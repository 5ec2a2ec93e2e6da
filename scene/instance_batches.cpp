/*
 * Gathers the draws of repeated mesh parts and issues one instanced call for each group that
 * shares mesh run, material and cone lights. While an InstanceBatchScope is open,
 * currentInstanceBatches points at its batches and drawing code can add to them. Closing the scope
 * puts the previous pointer back, joins the groups' matrices into one InstanceStorage buffer and
 * draws the groups from successive offsets in it. Drawing uses whichever GL program is current, so
 * that program must be bound before the scope is closed.
 */
#include "scene/instance_batches.h"

#include "render/gl_buffers.h"
#include "render/light_manager.h"
#include "render/shader_program.h"

#include <glm/gtc/type_ptr.hpp>

#include <cstdint>

namespace velkor::scene {

// Points into a live scope object, which restores the earlier value on close or destruction, so
// nested scopes must end in reverse order of opening.
InstanceBatches* currentInstanceBatches = nullptr;

namespace {

// The instance matrix takes four attribute locations from here on, one column each, all fed
// from one buffer binding that advances once per instance.
constexpr GLuint instanceMatrixLocation = 5;
// uploadMesh feeds a mesh's own data to locations 0 to 4, so the matrix columns at 5 to 8 do not
// collide with it.
constexpr GLuint instanceBinding = 5;

// Values are compared exactly; a tiny difference just costs another batch. A field added to
// Material has to be compared here too, or draws that differ in it would merge and take the first
// one's value.
bool sameMaterial(const Material& a, const Material& b) {
    return a.diffuseTexture == b.diffuseTexture && a.normalTexture == b.normalTexture &&
           a.bloomTexture == b.bloomTexture && a.bumpTexture == b.bumpTexture && a.shininess == b.shininess &&
           a.specularColor == b.specularColor;
}

// Textures and samplers are paired by position, which is also the texture unit. A texture of 0 is
// bound as well, so that a unit does not keep the previous batch's picture.
void useMaterial(GLuint programId, const Material& material) {
    glUniform1f(uniformLocation(programId, "materialShininess"), material.shininess);
    glUniform3fv(uniformLocation(programId, "materialSpecularColor"), 1, glm::value_ptr(material.specularColor));
    const GLuint textures[] = {material.diffuseTexture, material.normalTexture, material.bloomTexture,
                               material.bumpTexture};
    const char* samplers[] = {"tex", "normalMap", "bloomMap", "bumpMap"};
    for (GLint unit = 0; unit < 4; ++unit) {
        glUniform1i(uniformLocation(programId, samplers[unit]), unit);
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glBindTexture(GL_TEXTURE_2D, textures[unit]);
    }
    glActiveTexture(GL_TEXTURE0);
}

// The offset is that of the batch's first matrix, so instance 0 starts there. Within a matrix,
// column 2 is read from byte 32.
void attachInstanceMatrices(GLuint vertexArray, GLuint buffer, GLintptr offset) {
    glVertexArrayVertexBuffer(vertexArray, instanceBinding, buffer, offset, sizeof(glm::mat4));
    glVertexArrayBindingDivisor(vertexArray, instanceBinding, 1);
    for (GLuint column = 0; column < 4; ++column) {
        const GLuint location = instanceMatrixLocation + column;
        glVertexArrayAttribFormat(vertexArray, location, 4, GL_FLOAT, GL_FALSE,
                                  static_cast<GLuint>(column * sizeof(glm::vec4)));
        glVertexArrayAttribBinding(vertexArray, location, instanceBinding);
        glEnableVertexArrayAttrib(vertexArray, location);
    }
}

// The mesh's own draws (shared with objects drawn one by one) read no instance data.
void detachInstanceMatrices(GLuint vertexArray) {
    for (GLuint column = 0; column < 4; ++column) {
        glDisableVertexArrayAttrib(vertexArray, instanceMatrixLocation + column);
    }
}

}  // namespace

GLuint InstanceStorage::upload(const std::vector<glm::mat4>& matrices) {
    const auto bytes = static_cast<GLsizeiptr>(matrices.size() * sizeof(glm::mat4));
    if (!buffer_) {
        GLuint id = 0;
        glCreateBuffers(1, &id);
        buffer_ = gl::Buffer(id);
    }
    // Growing replaces the storage and loses its contents, which is harmless because the whole
    // list is written again below. Ten matrices need 640 bytes and reserve 1280, so up to twenty
    // fit before the next growth.
    if (bytes > capacity_) {
        capacity_ = 2 * bytes;
        glNamedBufferData(buffer_.get(), capacity_, nullptr, GL_DYNAMIC_DRAW);
    }
    if (bytes > 0) {
        glNamedBufferSubData(buffer_.get(), 0, bytes, matrices.data());
    }
    return buffer_.get();
}

// Searches the batches in order and joins the first that matches. The material is copied into a
// new batch, so the caller's pointer need not outlive the call.
void InstanceBatches::add(GLuint vertexArray, GLsizei indexCount, const Material* material,
                          const glm::mat4& worldMatrix, ConeMask cones, std::uint32_t firstIndex) {
    for (Batch& batch : batches_) {
        if (batch.vertexArray == vertexArray && batch.firstIndex == firstIndex && batch.indexCount == indexCount &&
            batch.cones == cones && batch.hasMaterial == (material != nullptr) &&
            (material == nullptr || sameMaterial(batch.material, *material))) {
            batch.worldMatrices.push_back(worldMatrix);
            return;
        }
    }
    Batch batch;
    batch.vertexArray = vertexArray;
    batch.firstIndex = firstIndex;
    batch.indexCount = indexCount;
    batch.hasMaterial = material != nullptr;
    batch.cones = cones;
    if (material != nullptr) {
        batch.material = *material;
    }
    batch.worldMatrices.push_back(worldMatrix);
    batches_.push_back(std::move(batch));
}

void InstanceBatches::draw(InstanceStorage& storage, LightManager* lights) {
    GLint programId = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &programId);
    // Without a current program the collected draws are discarded, not kept for a later call.
    if (batches_.empty() || programId == 0) {
        batches_.clear();
        return;
    }
    const auto id = static_cast<GLuint>(programId);
    // The matrices are joined in batch order, the same order in which the loop below advances its
    // offset.
    std::vector<glm::mat4> matrices;
    for (const Batch& batch : batches_) {
        matrices.insert(matrices.end(), batch.worldMatrices.begin(), batch.worldMatrices.end());
    }
    const GLuint buffer = storage.upload(matrices);
    const GLint instancedLocation = uniformLocation(id, "instanced");
    glUniform1i(instancedLocation, 1);
    GLintptr offset = 0;
    for (const Batch& batch : batches_) {
        if (batch.hasMaterial) {
            useMaterial(id, batch.material);
            if (lights != nullptr) {
                lights->useCones(id, batch.cones);
            }
        }
        attachInstanceMatrices(batch.vertexArray, buffer, offset);
        glBindVertexArray(batch.vertexArray);
        glDrawElementsInstanced(GL_TRIANGLES, batch.indexCount, GL_UNSIGNED_INT, gl::indexOffset(batch.firstIndex),
                                static_cast<GLsizei>(batch.worldMatrices.size()));
        glBindVertexArray(0);
        detachInstanceMatrices(batch.vertexArray);
        // After a first batch of 3 matrices the next one starts at byte 192.
        offset += static_cast<GLintptr>(batch.worldMatrices.size() * sizeof(glm::mat4));
    }
    // The uniform stays set in the program, so it is cleared for later draws that supply no
    // instance matrices.
    glUniform1i(instancedLocation, 0);
    batches_.clear();
}

InstanceBatchScope::InstanceBatchScope(float pixelsPerUnit) : previous_(currentInstanceBatches) {
    batches_.pixelsPerUnit = pixelsPerUnit;
    currentInstanceBatches = &batches_;
}

InstanceBatchScope::~InstanceBatchScope() {
    // After close the pointer is already restored and may have moved on since, so it is not
    // touched again.
    if (open_) {
        currentInstanceBatches = previous_;
    }
}

void InstanceBatchScope::close(InstanceStorage& storage, LightManager* lights) {
    if (!open_) {
        return;
    }
    // Restored before drawing, so the enclosing scope collects again from here on; a second call
    // to close returns above.
    currentInstanceBatches = previous_;
    open_ = false;
    batches_.draw(storage, lights);
}

// Both sides are multiplied by the distance instead of dividing by it, so a part centred on the
// eye is kept. With a half size of 0.05, 1000 pixels per unit and a limit of 1 pixel, parts
// farther than 100 units count as smaller.
bool smallerThanPixels(glm::vec3 centre, float halfSize, glm::vec3 eye, float pixelsPerUnit, float pixels) {
    if (pixelsPerUnit <= 0.0f) {
        return false;
    }
    const float distance = glm::length(centre - eye);
    // The part's whole width (twice its half size) against the pixels it would cover.
    return 2.0f * halfSize * pixelsPerUnit < pixels * distance;
}

}  // namespace velkor::scene
