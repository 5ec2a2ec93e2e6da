#pragma once
// A linked GL program built from GLSL files under shaders/. Any failure ends start-up.

#include "render/gl_handle.h"

#include <GL/glew.h>

#include <memory>
#include <string>

namespace velkor {

class LightManager;

// Where the uniform `name` lives in the linked program `program`; -1 when the program does not
// use it. For code that knows the program only by its GL name (the current program).
inline GLint uniformLocation(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

class ShaderProgram {
public:
    // Graphics program: an empty fragment or geometry path leaves that stage out.
    ShaderProgram(const std::string& fragmentPath, const std::string& vertexPath, const std::string& geometryPath,
                  const char* const* feedbackVaryings, int feedbackVaryingCount, std::string defines = {});
    ShaderProgram(const std::string& fragmentPath, const std::string& vertexPath);
    // Graphics program whose sources get `defines` (lines of "#define NAME") after their version
    // line: another build of the same shaders.
    ShaderProgram(const std::string& fragmentPath, const std::string& vertexPath, std::string defines);
    // Compute program.
    explicit ShaderProgram(const std::string& computePath);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    GLuint id() const { return program_.get(); }
    // Where the uniform `name` lives in this program; -1 when the program does not use it.
    GLint uniform(const char* name) const { return uniformLocation(id(), name); }

    // Makes the program current and uploads its lights (graphics programs).
    void use();

    GLuint compileShader(const std::string& path, GLenum stage);
    void link();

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
    gl::Program program_;
    std::string defines_;
    // The files compiled into this program, in stage order, for the message of a failed link.
    std::string files_;
};

}  // namespace velkor
