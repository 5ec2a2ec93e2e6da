#include "render/skybox.h"

#include "core/content_warning.h"
#include "render/gl_buffers.h"
#include "render/shader_program.h"
#include "scene/block_compression.h"
#include "scene/texture_loading.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velkor::scene {

namespace {

// The faces are compressed: as they are, the six take 100 MB (the software rasteriser keeps
// three channels in four bytes), compressed 12.
constexpr GLenum skyFormat = GL_COMPRESSED_SRGB_S3TC_DXT1_EXT;

gl::VertexArray createCubeArray(const gl::Buffer& buffer) {
    gl::VertexArray array = gl::genVertexArray();
    glBindVertexArray(array.get());
    gl::attachFloats(0, buffer.get(), 3);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return array;
}

gl::Buffer createCubeBuffer() {
    gl::Buffer buffer = gl::staticBuffer(GL_ARRAY_BUFFER, skyCubeVertices());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return buffer;
}

using Face = std::optional<std::vector<CompressedLevel>>;

// The side every face takes: that of the first face that was read and is square.
unsigned commonFaceSide(const std::vector<Face>& faces) {
    for (const Face& face : faces) {
        if (face && face->front().width == face->front().height) {
            return face->front().width;
        }
    }
    return 1;
}

void uploadFace(GLenum target, unsigned side, const std::vector<std::uint8_t>& blocks) {
    glCompressedTexImage2D(target, 0, skyFormat, static_cast<GLsizei>(side), static_cast<GLsizei>(side), 0,
                           static_cast<GLsizei>(blocks.size()), blocks.data());
}

// Every block of a mid-grey face is the same.
std::vector<std::uint8_t> greyFace(unsigned side) {
    const PixelPlane block{4, 4, 3, std::vector<std::uint8_t>(48, 128)};
    const std::vector<std::uint8_t> greyBlock = compressBlocks(block);
    std::vector<std::uint8_t> blocks;
    for (std::size_t i = 0; i < compressedSize(side, side) / greyBlock.size(); ++i) {
        blocks.insert(blocks.end(), greyBlock.begin(), greyBlock.end());
    }
    return blocks;
}

// A cube map samples black unless all six faces are square and of one size, so a face that
// cannot be read, or does not match the others, is drawn mid-grey at their size instead.
gl::Texture createCubeMap() {
    std::vector<Face> faces;
    for (const std::string& file : skyFaceFiles()) {
        faces.push_back(readCompressedLevels(file, skyFaceRecipe));
    }
    const unsigned side = commonFaceSide(faces);
    gl::Texture cubeMap = gl::genTexture();
    glBindTexture(GL_TEXTURE_CUBE_MAP, cubeMap.get());
    for (unsigned i = 0; i < faces.size(); ++i) {
        const Face& face = faces[i];
        const GLenum target = GL_TEXTURE_CUBE_MAP_POSITIVE_X + i;
        if (face && face->front().width == side && face->front().height == side) {
            uploadFace(target, side, face->front().blocks);
            continue;
        }
        if (face) {
            warnAboutContent(skyFaceFiles()[i], "not the size of the other sky faces (" + std::to_string(side) + " x " +
                                                    std::to_string(side) + " pixels)");
        }
        uploadFace(target, side, greyFace(side));
    }
    gl::filterAndClamp(cubeMap.get(), GL_LINEAR);
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    return cubeMap;
}

}  // namespace

const std::array<std::string, 6>& skyFaceFiles() {
    static const std::array<std::string, 6> files = {
        "content/TropicalSunnyDayRight2048.png", "content/TropicalSunnyDayLeft2048.png",
        "content/TropicalSunnyDayUp2048.png",    "content/TropicalSunnyDayDown2048.png",
        "content/TropicalSunnyDayFront2048.png", "content/TropicalSunnyDayBack2048.png",
    };
    return files;
}

const std::array<float, 108>& skyCubeVertices() {
    static const std::array<float, 108> vertices = {
        // z = -1
        -1, 1, -1, -1, -1, -1, 1, -1, -1, 1, -1, -1, 1, 1, -1, -1, 1, -1,
        // x = -1
        -1, -1, 1, -1, -1, -1, -1, 1, -1, -1, 1, -1, -1, 1, 1, -1, -1, 1,
        // x = 1
        1, -1, -1, 1, -1, 1, 1, 1, 1, 1, 1, 1, 1, 1, -1, 1, -1, -1,
        // z = 1
        -1, -1, 1, -1, 1, 1, 1, 1, 1, 1, 1, 1, 1, -1, 1, -1, -1, 1,
        // y = 1
        -1, 1, -1, 1, 1, -1, 1, 1, 1, 1, 1, 1, -1, 1, 1, -1, 1, -1,
        // y = -1
        -1, -1, -1, -1, -1, 1, 1, -1, -1, 1, -1, -1, -1, -1, 1, 1, -1, 1,
    };
    return vertices;
}

Skybox::Skybox(const glm::mat4& placement, ShaderProgram* shader)
    : SceneObject(placement),
      program(shader),
      vertexBuffer_(createCubeBuffer()),
      cubeMap_(createCubeMap()) {
    vertexArray_ = createCubeArray(vertexBuffer_);
}

void Skybox::draw(ShaderProgram* drawingProgram, Camera* camera) {
    if (drawingProgram == program) {
        // The cube sits at the far plane: it passes only where the depth still holds the
        // clear value.
        glDepthFunc(GL_LEQUAL);
        glBindVertexArray(vertexArray_.get());
        glUniform1i(program->uniform("skyboxDay"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_CUBE_MAP, cubeMap_.get());
        glDrawArrays(GL_TRIANGLES, 0, 36);
        glBindVertexArray(0);
        glActiveTexture(GL_TEXTURE0);
        glDepthFunc(GL_LESS);
    }
    drawChildren(drawingProgram, camera);
}

}  // namespace velkor::scene
