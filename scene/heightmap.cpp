#include "scene/heightmap.h"

#include "core/fatal.h"
#include "core/game_state.h"
#include "render/gl_buffers.h"
#include "render/gl_capability.h"
#include "render/light_manager.h"
#include "render/light_terms.h"
#include "render/shader_program.h"
#include "render/shadow_casters.h"
#include "render/sun_shadow_reach.h"
#include "scene/camera.h"
#include "scene/image_file.h"
#include "scene/material_pictures.h"
#include "scene/pixel_plane.h"
#include "scene/relief_map.h"
#include "scene/sun_exposure.h"
#include "scene/texture_filters.h"
#include "scene/texture_loading.h"
#include "scene/view_culling.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>

namespace velkor::scene {

namespace {

const std::string groundTexturePath = "content/ground12.jpg";
// The ground is drawn in blocks of 16 x 16 cells; the lit pass leaves out those outside the
// view and draws the others with every cell, every second, fourth, eighth or sixteenth sample.
constexpr int cellsPerBlock = 16;
constexpr int levelCount = 5;

// Texture units of the lit program's samplers, as the terrain binds them.
constexpr GLint diffuseUnit = 0;
constexpr GLint normalUnit = 1;
// The lit program reads the full grid's heights and normals from these units.
constexpr GLint heightUnit = 8;
constexpr GLint gridNormalUnit = 9;

// Runs lit by the same cones go into one group. The groups come in the order of their first
// run and keep their runs' order, so the nearest blocks are still drawn first.
std::vector<std::pair<ConeMask, std::vector<IndexRange>>> groupedByCones(const std::vector<IndexRange>& ranges,
                                                                         const std::vector<ConeMask>& cones) {
    std::vector<std::pair<ConeMask, std::vector<IndexRange>>> groups;
    for (std::size_t i = 0; i < ranges.size() && i < cones.size(); ++i) {
        auto group =
            std::find_if(groups.begin(), groups.end(), [&](const auto& entry) { return entry.first == cones[i]; });
        if (group == groups.end()) {
            group = groups.insert(groups.end(), {cones[i], {}});
        }
        group->second.push_back(ranges[i]);
    }
    return groups;
}

template <typename T>
void fillArrayBuffer(GLuint buffer, const std::vector<T>& values, GLuint location, GLint components) {
    gl::fillBuffer(GL_ARRAY_BUFFER, buffer, values);
    gl::attachFloats(location, buffer, components);
}

// The grid's values followed by those of the skirt vertices' sources.
template <typename T>
std::vector<T> withSkirts(const std::vector<T>& values, const std::vector<std::uint32_t>& skirtSources) {
    std::vector<T> all = values;
    all.reserve(values.size() + skirtSources.size());
    for (const std::uint32_t source : skirtSources) {
        all.push_back(values[source]);
    }
    return all;
}

// A texture with one texel per grid sample, row by row as the grid lays them out.
gl::Texture makeGridTexture(GLenum internalFormat, GLenum format, int width, int height, const void* values,
                            GLint filter) {
    GLuint id = 0;
    glCreateTextures(GL_TEXTURE_2D, 1, &id);
    gl::Texture texture(id);
    glTextureStorage2D(id, 1, internalFormat, width, height);
    glTextureSubImage2D(id, 0, 0, 0, width, height, format, GL_FLOAT, values);
    gl::filterAndClamp(id, filter);
    return texture;
}

void bindTexture(GLint unit, GLuint texture) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, texture);
}

void setSampler(const ShaderProgram& program, const char* name, GLint unit) {
    glUniform1i(program.uniform(name), unit);
}

// The plane of a picture's channels; empty when it cannot be read (quietly when it is missing).
PixelPlane readPlane(const std::string& path, PlaneChannels channels) {
    ImageFile image = readImageOrWarn(path, IfMissing::Quiet);
    image.convertTo24Bits();
    if (!image.valid()) {
        return {};
    }
    return planeOf(image.bits(), image.width(), image.height(), image.pitch(), channels);
}

// The lit program built for one of the ground's surfaces, with or without the shadow lookup. It
// draws with the lit program's lights.
std::unique_ptr<ShaderProgram> groundBuild(GroundSurface surface, GroundShadow shadow) {
    std::string defines = "#define GROUND";
    if (surface == GroundSurface::OffGrid) {
        defines += "\n#define BELOW_GRID";
    }
    if (shadow == GroundShadow::Skipped) {
        defines += "\n#define SUNLIT";
    }
    auto build = std::make_unique<ShaderProgram>("shaders/fragment.frag", "shaders/vertex.vert", defines);
    build->lightManager.reset();
    return build;
}

// A run's key: the cone lights that reach its cells, and whether it looks the sun's shadow up.
constexpr std::uint64_t lookupBit = std::uint64_t{1} << 32;

std::uint64_t runKey(ConeMask cones, GroundShadow shadow) {
    return std::uint64_t{cones} | (shadow == GroundShadow::LookedUp ? lookupBit : 0);
}

ConeMask conesOf(std::uint64_t key) { return static_cast<ConeMask>(key & (lookupBit - 1)); }

GroundShadow shadowOf(std::uint64_t key) {
    return (key & lookupBit) != 0 ? GroundShadow::LookedUp : GroundShadow::Skipped;
}

// Whether every cell of `span` is open to the sun; `openCells` has a flag a cell, `cellsAcross`
// of them a row.
bool spanOpen(const std::vector<std::uint8_t>& openCells, int cellsAcross, const CellSpan& span) {
    for (int row = span.firstRow; row < span.lastRow; ++row) {
        for (int column = span.firstColumn; column < span.lastColumn; ++column) {
            const std::size_t cell = static_cast<std::size_t>(row) * static_cast<std::size_t>(cellsAcross) +
                                     static_cast<std::size_t>(column);
            if (cell >= openCells.size() || openCells[cell] == 0) {
                return false;
            }
        }
    }
    return true;
}

// What the parts of the ground are drawn with this frame: the cone lights that can reach them,
// and the shadow lookup unless the ground's own hills cannot shade them (the open cells) and no
// other caster's shadow can reach them (the sun's reach). Without a reach everything looks up.
struct GroundShading {
    const glm::mat4& worldMatrix;
    const std::vector<glm::vec3>& positions;
    int width;
    const std::vector<std::uint8_t>& openCells;
    const LightTerms* terms = nullptr;
    std::optional<SunShadowReach> reach;

    // The same answers within the box from `low` to `high` (the ground's own coordinates), with
    // only the casters that may shade some of it.
    GroundShading within(glm::vec3 low, glm::vec3 high) const {
        GroundShading near = *this;
        if (reach) {
            near.reach = castersNear(*reach, worldCorners(low, high));
        }
        return near;
    }

    // For the box from `low` to `high` in the ground's own coordinates.
    std::uint64_t boxKey(glm::vec3 low, glm::vec3 high, bool open) const {
        const glm::vec3 centre(worldMatrix * glm::vec4(0.5f * (low + high), 1.0f));
        const float radius = 0.5f * glm::length(high - low) * largestScale(worldMatrix);
        const ConeMask cones = terms != nullptr ? conesReaching(*terms, centre, radius) : 0;
        const bool shaded =
            !open || !reach || (!reach->casters.empty() && castersMayShade(*reach, worldCorners(low, high)));
        return runKey(cones, shaded ? GroundShadow::LookedUp : GroundShadow::Skipped);
    }

    std::array<glm::vec3, 8> worldCorners(glm::vec3 low, glm::vec3 high) const {
        std::array<glm::vec3, 8> corners = boxCorners(low, high);
        for (glm::vec3& corner : corners) {
            corner = glm::vec3(worldMatrix * glm::vec4(corner, 1.0f));
        }
        return corners;
    }

    // For a cell of a level: the box around the full grid's surface there (a coarse cell, lying
    // below it, looks the shadow up at its height), open when every grid cell in it is.
    std::uint64_t spanKey(const CellSpan& span) const {
        glm::vec3 low(INFINITY);
        glm::vec3 high(-INFINITY);
        for (int row = span.firstRow; row <= span.lastRow; ++row) {
            for (int column = span.firstColumn; column <= span.lastColumn; ++column) {
                const glm::vec3& position = positions[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                                                      static_cast<std::size_t>(column)];
                low = glm::min(low, position);
                high = glm::max(high, position);
            }
        }
        return boxKey(low, high, spanOpen(openCells, width - 1, span));
    }
};

// A view's runs of the ground with their keys, on the full grid and off it.
struct KeyedRuns {
    std::vector<KeyedRange> onGrid;
    std::vector<KeyedRange> offGrid;
};

// A block's surface at `level`, cell by cell, unless the block as a whole shows that every cell
// would get the same key (no cone reaches it, and it skips the lookup or nothing can).
void addSurface(std::vector<KeyedRange>& into, const TerrainLod& lod, const GroundShading& near, std::uint64_t blockKey,
                std::uint32_t block, int level) {
    if (conesOf(blockKey) == 0 && (shadowOf(blockKey) == GroundShadow::Skipped || !near.reach)) {
        const TerrainLevel& whole = lod.blocks[block].levels[static_cast<std::size_t>(level)];
        into.push_back({blockKey, IndexRange{whole.firstIndex, whole.surfaceIndexCount, block}});
        return;
    }
    const auto spanKey = [&](const CellSpan& span) { return near.spanKey(span); };
    const std::vector<KeyedRange> cells = surfaceRunsByCell(lod, block, level, spanKey);
    into.insert(into.end(), cells.begin(), cells.end());
}

// The keys of a view's runs: the full grid's surface and coarse levels cell by cell, the skirts
// (below a block's edges) by their block. `openBlocks` has a flag a block, set when all its cells
// are open to the sun.
KeyedRuns keyedRuns(const TerrainLod& lod, const std::vector<std::uint8_t>& openBlocks, const GroundShading& shading,
                    const GridRuns& runs) {
    const auto blockKey = [&](const GroundShading& near, std::uint32_t index) {
        const TerrainBlock& block = lod.blocks[index];
        const bool open = index < openBlocks.size() && openBlocks[index] != 0;
        return near.boxKey(block.low, block.high, open);
    };
    KeyedRuns keyed;
    for (const IndexRange& range : runs.onGrid) {
        const TerrainBlock& block = lod.blocks[range.block];
        const GroundShading near = shading.within(block.low, block.high);
        addSurface(keyed.onGrid, lod, near, blockKey(near, range.block), range.block, 0);
    }
    for (const IndexRange& range : runs.offGrid) {
        const TerrainBlock& block = lod.blocks[range.block];
        const GroundShading near = shading.within(block.low, block.high);
        const std::uint64_t key = blockKey(near, range.block);
        std::uint32_t surface = 0;
        if (const std::optional<int> level = levelStartingAt(block, range.firstIndex)) {
            addSurface(keyed.offGrid, lod, near, key, range.block, *level);
            surface = block.levels[static_cast<std::size_t>(*level)].surfaceIndexCount;
        }
        if (range.indexCount > surface) {
            keyed.offGrid.push_back(
                {key, IndexRange{range.firstIndex + surface, range.indexCount - surface, range.block}});
        }
    }
    return keyed;
}

// The uniforms the game sets on the lit program for a view (its camera and the effect
// switches), copied to another build of it.
void copyViewSettings(GLuint from, GLuint to) {
    for (const char* name : {"doShadowing", "doNormalMapping", "depthOfField"}) {
        GLint value = 0;
        glGetUniformiv(from, uniformLocation(from, name), &value);
        glProgramUniform1i(to, uniformLocation(to, name), value);
    }
    glm::vec3 position(0.0f);
    glGetUniformfv(from, uniformLocation(from, "cameraPosition"), glm::value_ptr(position));
    glProgramUniform3fv(to, uniformLocation(to, "cameraPosition"), 1, glm::value_ptr(position));
    for (const char* name : {"view_proj", "view"}) {
        glm::mat4 matrix(1.0f);
        glGetUniformfv(from, uniformLocation(from, name), glm::value_ptr(matrix));
        glProgramUniformMatrix4fv(to, uniformLocation(to, name), 1, GL_FALSE, glm::value_ptr(matrix));
    }
}

}  // namespace

HeightSamples loadHeightSamplesOrExit(const std::string& path) {
    // Refused from its header when it can be, before its pixels are decoded.
    if (const std::optional<ImageSize> size = readImageSize(path)) {
        if (const std::optional<std::string> problem = heightImageSizeProblem(size->width, size->height, path)) {
            fatalExit(FatalStream::Error, *problem, true);
        }
    }
    std::string reason;
    std::optional<HeightSamples> samples = loadHeightSamples(path, &reason);
    if (!samples) {
        fatalExit(FatalStream::Error, path + ": " + reason + "\nERROR: Could not load height map: " + path, true);
    }
    if (const std::optional<std::string> problem = heightImageSizeProblem(samples->width, samples->height, path)) {
        fatalExit(FatalStream::Error, *problem, true);
    }
    return std::move(*samples);
}

std::vector<std::string> groundImageFiles() {
    return {groundTexturePath, companionPath(groundTexturePath, "n"), companionPath(groundTexturePath, "bump")};
}

Heightmap::Heightmap(const glm::mat4& placement, ShaderProgram* shader, const std::string& heightImagePath,
                     float textureRepeat, float sizeX, float maxHeight, float sizeZ,
                     btDiscreteDynamicsWorld* physicsWorld)
    : Heightmap(placement, shader, loadHeightSamplesOrExit(heightImagePath),
                TerrainSize{textureRepeat, sizeX, maxHeight, sizeZ}, physicsWorld) {}

Heightmap::Heightmap(const glm::mat4& placement, ShaderProgram* shader, const HeightSamples& heights,
                     const TerrainSize& size, btDiscreteDynamicsWorld* physicsWorld)
    : SceneObject(placement), program(shader), world(physicsWorld) {
    // The models on the ground hide parts of it in most views.
    drawnLast = true;
    if (program != nullptr) {
        for (const GroundSurface surface : {GroundSurface::OnGrid, GroundSurface::OffGrid}) {
            for (const GroundShadow shadow : {GroundShadow::LookedUp, GroundShadow::Skipped}) {
                groundPrograms_[buildIndex(surface, shadow)] = groundBuild(surface, shadow);
            }
        }
    }
    loadTextures();
    const TerrainGrid grid = buildTerrainGrid(heights, size);
    gridPositions_ = grid.positions;
    gridNormals_ = grid.normals;
    gridWidth_ = heights.width;
    gridHeight_ = heights.height;
    // The body reads its place from this terrain (its motion state) once, here.
    collision_ = std::make_unique<TerrainCollision>(grid.positions, grid.indices, this, this, physicsWorld);
    uploadMesh(grid, heights.width, heights.height);
    uploadGridTextures(grid, heights.width, heights.height, size);
}

Heightmap::~Heightmap() = default;

void Heightmap::loadTextures() {
    const std::vector<std::string> files = groundImageFiles();  // colour, normal map, bump map
    diffuseTexture_ = loadTextureOrGrey(files[0], GL_SRGB);
    // Only the red channel of a bump image is read.
    const std::vector<PixelPlane> relief =
        reliefLevels(readPlane(files[1], PlaneChannels::RedGreenBlue), readPlane(files[2], PlaneChannels::Red));
    if (!relief.empty()) {
        reliefTexture_ = uploadMipLevels(relief, GL_RGB, GL_RGB);
    }
    material.diffuseTexture = diffuseTexture_.get();
    material.normalTexture = reliefTexture_.get();
    material.bumpTexture = 0;
    material.shininess = 0.0f;
    material.specularColor = glm::vec3(1.0f);
    applyTextureFilters();
}

void Heightmap::uploadMesh(const TerrainGrid& grid, int width, int height) {
    lod_ = buildTerrainLod(grid.positions, width, height, cellsPerBlock, levelCount);
    vertexArray_ = gl::genVertexArray();
    for (gl::Buffer& buffer : buffers_) {
        buffer = gl::genBuffer();
    }
    // The skirt vertices follow the grid's: copies of edge vertices, lowered.
    std::vector<glm::vec3> positions = withSkirts(grid.positions, lod_.skirtSources);
    for (std::size_t i = grid.positions.size(); i < positions.size(); ++i) {
        positions[i].y -= lod_.skirtDepths[i - grid.positions.size()];
    }
    glBindVertexArray(vertexArray_.get());
    fillArrayBuffer(buffers_[0].get(), positions, 0, 3);
    fillArrayBuffer(buffers_[1].get(), withSkirts(grid.texCoords, lod_.skirtSources), 1, 2);
    fillArrayBuffer(buffers_[2].get(), withSkirts(grid.normals, lod_.skirtSources), 2, 3);
    fillArrayBuffer(buffers_[3].get(), withSkirts(grid.tangents, lod_.skirtSources), 3, 3);
    fillArrayBuffer(buffers_[4].get(), withSkirts(grid.bitangents, lod_.skirtSources), 4, 3);
    gl::fillBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[5].get(), lod_.indices);
    lod_.indices = {};
    fullDetail_ = fullDetailRanges(lod_);
    indexCount_ = 0;
    for (const IndexRange& range : fullDetail_) {
        indexCount_ += static_cast<GLsizei>(range.indexCount);
    }
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void Heightmap::uploadGridTextures(const TerrainGrid& grid, int width, int height, const TerrainSize& size) {
    std::vector<float> heights;
    heights.reserve(grid.positions.size());
    for (const glm::vec3& position : grid.positions) {
        heights.push_back(position.y);
    }
    // Heights are gathered four at a time, exactly; normals are filtered like the vertices'. The
    // normals get a fourth channel they do not use: the software rasteriser reads three-channel
    // half floats texel by texel through a slow general path.
    heightTexture_ = makeGridTexture(GL_R32F, GL_RED, width, height, heights.data(), GL_NEAREST);
    gridNormalTexture_ = makeGridTexture(GL_RGBA16F, GL_RGB, width, height, grid.normals.data(), GL_LINEAR);
    // Column = (x / sizeX + 0.5) * width, row = (z / sizeZ + 0.5) * height (see buildTerrainGrid).
    const float across = static_cast<float>(width);
    const float down = static_cast<float>(height);
    gridFromLocal_ = glm::mat4(1.0f);
    gridFromLocal_[0][0] = across / size.sizeX;
    gridFromLocal_[2][2] = down / size.sizeZ;
    gridFromLocal_[3] = glm::vec4(0.5f * across, 0.0f, 0.5f * down, 1.0f);
}

// All runs in one call: one validation of the GL state for the whole ground.
void Heightmap::drawRanges(const std::vector<IndexRange>& ranges) const {
    std::vector<GLsizei> counts;
    std::vector<const void*> offsets;
    counts.reserve(ranges.size());
    offsets.reserve(ranges.size());
    for (const IndexRange& range : ranges) {
        counts.push_back(static_cast<GLsizei>(range.indexCount));
        offsets.push_back(gl::indexOffset(range.firstIndex));
    }
    glBindVertexArray(vertexArray_.get());
    glMultiDrawElements(GL_TRIANGLES, counts.data(), GL_UNSIGNED_INT, offsets.data(),
                        static_cast<GLsizei>(ranges.size()));
    glBindVertexArray(0);
}

void Heightmap::drawVisibleBlocks(const Camera* camera) {
    if (camera == nullptr || !renderSettings.frustumCulling) {
        drawWhole();
        return;
    }
    TerrainView view;
    view.clipFromTerrain = camera->getProjection() * camera->getView() * worldMatrix;
    view.eye = glm::vec3(glm::inverse(worldMatrix) * glm::vec4(camera->worldPosition(), 1.0f));
    view.pixelsPerUnit = viewportPixelsPerUnit(*camera);
    const GridRuns runs = splitByGrid(lod_, visibleRanges(lod_, view, LodSettings{renderSettings.detail.groundPixelError}));

    GroundShading shading{worldMatrix, gridPositions_, gridWidth_, openCells_, nullptr, std::nullopt};
    std::optional<LightTerms> terms;
    if (const LightManager* lights = program->lightManager.get()) {
        terms = lightTerms(lights->lights);
        shading.terms = &*terms;
        if (skipsUnreachedShadow) {
            shading.reach = lights->sunShadowReach(this);
        }
    }
    const std::optional<glm::vec3> toSun = shading.reach ? towardsLight(shading.reach->lightSpace) : std::nullopt;
    if (toSun) {
        updateOpenCells(*toSun);
    } else {
        shading.reach.reset();
    }

    const KeyedRuns keyed = keyedRuns(lod_, openBlocks_, shading, runs);
    drawSurface(GroundSurface::OnGrid, keyed.onGrid);
    drawSurface(GroundSurface::OffGrid, keyed.offGrid);
}

void Heightmap::drawWhole() {
    const ShaderProgram& ground = prepareGroundProgram(GroundSurface::OnGrid, GroundShadow::LookedUp);
    if (LightManager* lights = program->lightManager.get()) {
        // Every light, whatever the draws before handed the program.
        lights->useCones(ground.id(), lights->everyCone());
    }
    drawRanges(fullDetail_);
}

// The runs looking the shadow up and those without, each group of them with its cones.
void Heightmap::drawSurface(GroundSurface surface, const std::vector<KeyedRange>& runs) {
    for (const GroundShadow shadow : {GroundShadow::Skipped, GroundShadow::LookedUp}) {
        std::vector<IndexRange> ranges;
        std::vector<ConeMask> cones;
        for (const KeyedRange& run : runs) {
            if (shadowOf(run.key) == shadow) {
                ranges.push_back(run.range);
                cones.push_back(conesOf(run.key));
            }
        }
        if (ranges.empty()) {
            continue;
        }
        const ShaderProgram& ground = prepareGroundProgram(surface, shadow);
        LightManager* lights = program->lightManager.get();
        if (lights == nullptr) {
            drawRanges(ranges);
            continue;
        }
        for (const auto& [mask, group] : groupedByCones(ranges, cones)) {
            lights->useCones(ground.id(), mask);
            drawRanges(group);
        }
    }
}

void Heightmap::updateOpenCells(glm::vec3 toSun) {
    glm::vec3 local = glm::inverse(glm::mat3(worldMatrix)) * toSun;
    const float length = glm::length(local);
    if (!(length > 0.0f)) {
        return;
    }
    local /= length;
    if (!openCells_.empty() && glm::dot(local, openCellsSun_) > 0.999999f) {
        return;
    }
    openCellsSun_ = local;
    openCells_ = cellsOpenToSun(gridPositions_, gridNormals_, gridWidth_, gridHeight_, local);
    openBlocks_.clear();
    for (const TerrainBlock& block : lod_.blocks) {
        openBlocks_.push_back(spanOpen(openCells_, gridWidth_ - 1, block.cells) ? 1 : 0);
    }
}

ShaderProgram& Heightmap::prepareGroundProgram(GroundSurface surface, GroundShadow shadow) {
    ShaderProgram& ground = *groundPrograms_[buildIndex(surface, shadow)];
    glUseProgram(ground.id());
    copyViewSettings(program->id(), ground.id());
    if (program->lightManager) {
        program->lightManager->uploadLights(ground);
    }
    glUniformMatrix4fv(ground.uniform("model"), 1, GL_FALSE, glm::value_ptr(worldMatrix));
    glUniform1i(ground.uniform("instanced"), 0);
    setSampler(ground, "tex", diffuseUnit);
    setSampler(ground, "normalMap", normalUnit);
    bindTexture(diffuseUnit, material.diffuseTexture);
    bindTexture(normalUnit, material.normalTexture);
    glActiveTexture(GL_TEXTURE0);
    if (surface == GroundSurface::OnGrid) {
        return ground;
    }
    bindTexture(heightUnit, heightTexture_.get());
    bindTexture(gridNormalUnit, gridNormalTexture_.get());
    glActiveTexture(GL_TEXTURE0);
    // Coarse blocks look up the sun's shadow at the full grid's height (see the lit shader).
    const glm::mat4 gridFromWorld = gridFromLocal_ * glm::inverse(worldMatrix);
    glUniformMatrix4fv(ground.uniform("gridFromWorld"), 1, GL_FALSE, glm::value_ptr(gridFromWorld));
    glUniform3fv(ground.uniform("groundUp"), 1, glm::value_ptr(glm::vec3(worldMatrix[1])));
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(worldMatrix)));
    glUniformMatrix3fv(ground.uniform("groundNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normalMatrix));
    return ground;
}

void Heightmap::draw(ShaderProgram* drawProgram, Camera* camera) {
    if (drawProgram == program && groundPrograms_[0]) {
        // The blocks' skirts are seen from either side.
        const gl::ScopedCapability bothSides(GL_CULL_FACE, false);
        drawVisibleBlocks(camera);
        glUseProgram(program->id());
    }
    drawChildren(drawProgram, camera);
}

void Heightmap::drawDepth(ShaderProgram* depthProgram) {
    // Shadow passes learn no bound for the ground: should it ever move, it counts as covering the
    // whole map.
    if (depthProgram == program && drawsShadowCaster(this, worldMatrix, std::numeric_limits<float>::infinity())) {
        glUniformMatrix4fv(0, 1, GL_FALSE, glm::value_ptr(worldMatrix));
        drawRanges(fullDetail_);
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
