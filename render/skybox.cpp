#include "render/skybox.h"

#include "core/content_warning.h"
#include "render/gl_buffers.h"
#include "render/image_upload.h"
#include "render/shader_program.h"
#include "scene/image_file.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velkor::scene {

namespace {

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

// The side every face takes: that of the first face that was read and is square.
unsigned commonFaceSide(const std::vector<ImageFile>& faces) {
    for (const ImageFile& face : faces) {
        if (face.valid() && face.width() == face.height()) {
            return face.width();
        }
    }
    return 1;
}

void uploadGreyFace(GLenum target, unsigned side) {
    const std::vector<std::uint8_t> grey(static_cast<std::size_t>(side) * side * 3, 128);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(target, 0, GL_SRGB, static_cast<GLsizei>(side), static_cast<GLsizei>(side), 0, GL_RGB,
                 GL_UNSIGNED_BYTE, grey.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

// A cube map samples black unless all six faces are square and of one size, so a face that
// cannot be read, or does not match the others, is drawn mid-grey at their size instead.
gl::Texture createCubeMap() {
    std::vector<ImageFile> faces;
    for (const std::string& file : skyFaceFiles()) {
        faces.push_back(readImageOrWarn(file));
        faces.back().convertTo24Bits();
    }
    const unsigned side = commonFaceSide(faces);
    gl::Texture cubeMap = gl::genTexture();
    glBindTexture(GL_TEXTURE_CUBE_MAP, cubeMap.get());
    for (unsigned face = 0; face < faces.size(); ++face) {
        const ImageFile& image = faces[face];
        const GLenum target = GL_TEXTURE_CUBE_MAP_POSITIVE_X + face;
        if (image.valid() && image.width() == side && image.height() == side) {
            uploadImageLevel0(target, GL_SRGB, GL_BGR, image);
            continue;
        }
        if (image.valid()) {
            warnAboutContent(skyFaceFiles()[face], "not the size of the other sky faces (" + std::to_string(side) +
                                                       " x " + std::to_string(side) + " pixels)");
        }
        uploadGreyFace(target, side);
    }
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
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
