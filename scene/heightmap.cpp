#include "scene/heightmap.h"

#include "app/fatal.h"
#include "app/game_state.h"
#include "render/shader_program.h"
#include "render/shadow_casters.h"
#include "scene/camera.h"
#include "scene/texture_filters.h"
#include "scene/texture_loading.h"

#include <glm/gtc/type_ptr.hpp>

#include <cstdint>
#include <limits>

namespace velkor::scene {

namespace {

const std::string groundTexturePath = "content/ground12.jpg";
// The ground is drawn in 16 x 16 blocks; the lit pass leaves out those outside the view.
constexpr int chunksAcross = 16;

// Texture units of the lit program's samplers, as the terrain binds them.
constexpr GLint diffuseUnit = 0;
constexpr GLint normalUnit = 1;
constexpr GLint bumpUnit = 2;
constexpr GLint bloomUnit = 3;

template <typename T>
void fillArrayBuffer(GLuint buffer, const std::vector<T>& values, GLuint location, GLint components) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(values.size() * sizeof(T)), values.data(), GL_STATIC_DRAW);
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(location);
}

void bindTexture(GLint unit, GLuint texture) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, texture);
}

void setSampler(GLuint programId, const char* name, GLint unit) {
    glUniform1i(glGetUniformLocation(programId, name), unit);
}

}  // namespace

HeightSamples loadHeightSamplesOrExit(const std::string& path) {
    std::optional<HeightSamples> samples = loadHeightSamples(path);
    if (!samples) {
        fatalExit(FatalStream::Error, "ERROR: Could not load height map: " + path, true);
    }
    if (samples->width < 2 || samples->height < 2) {
        fatalExit(FatalStream::Error, "ERROR: Height map needs at least 2 x 2 pixels: " + path, true);
    }
    return std::move(*samples);
}

Heightmap::Heightmap(const glm::mat4& localMatrix, ShaderProgram* program, const std::string& heightImagePath,
                     float textureRepeat, float sizeX, float maxHeight, float sizeZ, btDiscreteDynamicsWorld* world)
    : Heightmap(localMatrix, program, loadHeightSamplesOrExit(heightImagePath),
                TerrainSize{textureRepeat, sizeX, maxHeight, sizeZ}, world) {}

Heightmap::Heightmap(const glm::mat4& localMatrix, ShaderProgram* program, const HeightSamples& heights,
                     const TerrainSize& size, btDiscreteDynamicsWorld* world)
    : SceneObject(localMatrix), program(program), world(world) {
    loadTextures();
    const TerrainGrid grid = buildTerrainGrid(heights, size);
    // The body reads its place from this terrain (its motion state) once, here.
    collision_ = std::make_unique<TerrainCollision>(grid.positions, grid.indices, this, this, world);
    uploadMesh(grid);
}

Heightmap::~Heightmap() = default;

void Heightmap::loadTextures() {
    diffuseTexture_ = loadTexture(groundTexturePath, GL_SRGB);
    normalTexture_ = loadTexture(companionPath(groundTexturePath, "n"), GL_RGB);
    bumpTexture_ = loadTexture(companionPath(groundTexturePath, "bump"), GL_RGB);
    material.diffuseTexture = diffuseTexture_.get();
    material.normalTexture = normalTexture_.get();
    material.bumpTexture = bumpTexture_.get();
    material.shininess = 0.0f;
    material.specularColor = glm::vec3(1.0f);
    applyTextureFilters();
}

void Heightmap::uploadMesh(const TerrainGrid& grid) {
    vertexArray_ = gl::genVertexArray();
    for (gl::Buffer& buffer : buffers_) {
        buffer = gl::genBuffer();
    }
    glBindVertexArray(vertexArray_.get());
    fillArrayBuffer(buffers_[0].get(), grid.positions, 0, 3);
    fillArrayBuffer(buffers_[1].get(), grid.texCoords, 1, 2);
    fillArrayBuffer(buffers_[2].get(), grid.normals, 2, 3);
    fillArrayBuffer(buffers_[3].get(), grid.tangents, 3, 3);
    fillArrayBuffer(buffers_[4].get(), grid.bitangents, 4, 3);
    const ChunkedTriangles chunked = chunkTriangles(grid.positions, grid.indices, chunksAcross);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[5].get());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(chunked.indices.size() * sizeof(std::uint32_t)),
                 chunked.indices.data(), GL_STATIC_DRAW);
    indexCount_ = static_cast<GLsizei>(chunked.indices.size());
    chunks_ = chunked.chunks;
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void Heightmap::drawMesh() const {
    glBindVertexArray(vertexArray_.get());
    glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
}

void Heightmap::drawVisibleChunks(const Camera* camera) const {
    if (camera == nullptr || !renderSettings.frustumCulling) {
        drawMesh();
        return;
    }
    glBindVertexArray(vertexArray_.get());
    const glm::mat4 clipFromTerrain = camera->getProjection() * camera->getView() * worldMatrix;
    const glm::vec3 eye = glm::vec3(glm::inverse(worldMatrix) * glm::vec4(camera->worldPosition(), 1.0f));
    for (const IndexRange& range : visibleRanges(chunks_, clipFromTerrain, eye)) {
        const auto offset = static_cast<std::uintptr_t>(range.firstIndex) * sizeof(std::uint32_t);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(range.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(offset));
    }
    glBindVertexArray(0);
}

void Heightmap::draw(ShaderProgram* drawProgram, Camera* camera) {
    if (drawProgram == program) {
        const GLuint id = program->id;
        glUniformMatrix4fv(glGetUniformLocation(id, "model"), 1, GL_FALSE, glm::value_ptr(worldMatrix));
        glUniform1f(glGetUniformLocation(id, "materialShininess"), material.shininess);
        glUniform3fv(glGetUniformLocation(id, "materialSpecularColor"), 1, glm::value_ptr(material.specularColor));
        setSampler(id, "tex", diffuseUnit);
        setSampler(id, "normalMap", normalUnit);
        setSampler(id, "bumpMap", bumpUnit);
        // The terrain has no glow: its glow sampler gets a unit of its own with no texture, so
        // it reads neither the bump map nor whatever the last model left bound.
        setSampler(id, "bloomMap", bloomUnit);
        bindTexture(diffuseUnit, material.diffuseTexture);
        bindTexture(normalUnit, material.normalTexture);
        bindTexture(bumpUnit, material.bumpTexture);
        bindTexture(bloomUnit, 0);
        glActiveTexture(GL_TEXTURE0);
        drawVisibleChunks(camera);
    }
    drawChildren(drawProgram, camera);
}

void Heightmap::drawDepth(ShaderProgram* depthProgram) {
    // Shadow passes learn no bound for the ground: should it ever move, it counts as covering the
    // whole map.
    if (depthProgram == program && drawsShadowCaster(this, worldMatrix, std::numeric_limits<float>::infinity())) {
        glUniformMatrix4fv(0, 1, GL_FALSE, glm::value_ptr(worldMatrix));
        drawMesh();
    }
    drawChildrenDepth(depthProgram);
}

void Heightmap::applyTextureFilters() {
    for (const GLuint texture : {material.diffuseTexture, material.normalTexture}) {
        if (texture != 0) {
            applyTextureFilterSettings(texture);
        }
    }
    SceneObject::applyTextureFilters();
}

void Heightmap::getWorldTransform(btTransform& out) const { out.setFromOpenGLMatrix(glm::value_ptr(worldMatrix)); }

void Heightmap::setWorldTransform(const btTransform& in) {
    in.getOpenGLMatrix(glm::value_ptr(worldMatrix));
    worldMatrix[0][3] = 0.0f;
    worldMatrix[1][3] = 0.0f;
    worldMatrix[2][3] = 0.0f;
    worldMatrix[3][3] = 1.0f;
}

}  // namespace velkor::scene
