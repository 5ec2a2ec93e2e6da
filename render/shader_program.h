#pragma once
// A linked GL program built from GLSL files under shaders/. Any failure ends start-up.

#include <GL/glew.h>

#include <memory>
#include <string>

namespace velkor {

class LightManager;

class ShaderProgram {
public:
    // Graphics program: an empty fragment or geometry path leaves that stage out.
    ShaderProgram(const std::string& fragmentPath, const std::string& vertexPath,
                  const std::string& geometryPath, const char* const* feedbackVaryings,
                  int feedbackVaryingCount);
    ShaderProgram(const std::string& fragmentPath, const std::string& vertexPath);
    // Compute program.
    explicit ShaderProgram(const std::string& computePath);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Makes the program current and uploads its lights (graphics programs).
    void use();

    GLuint compileShader(const std::string& path, GLenum stage);
    void link();

    GLuint id = 0;
    std::unique_ptr<LightManager> lightManager;
    bool hasVertexShader = false;
    bool hasGeometryShader = false;
    bool hasFragmentShader = false;
    bool hasComputeShader = false;
    const char* const* feedbackVaryings = nullptr;
    int feedbackVaryingCount = -1;
    GLuint vertexShader = 0;
    GLuint fragmentShader = 0;
    GLuint geometryShader = 0;
    GLuint computeShader = 0;

private:
    // The files compiled into this program, in stage order, for the message of a failed link.
    std::string files_;
};

}  // namespace velkor
