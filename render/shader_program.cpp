/*
 * Builds OpenGL programs from shader source files and makes them current. A constructor creates
 * the program object, compileShader reads, extends and compiles each stage, and link attaches and
 * links them, after which the stage objects are deleted. Failures on this path go to fatalExit, so
 * a caller gets no error result to test. Programs with a vertex stage own a LightManager whose
 * lights use() uploads; compute programs get none.
 */
#include "render/shader_program.h"

#include "core/content_warning.h"
#include "core/fatal.h"
#include "render/light_manager.h"

#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

namespace velkor {

namespace {

// Reads a whole shader source file; why it cannot, when it cannot (a folder would read as an
// empty file).
std::optional<std::string> readSource(const std::string& path, std::string& source) {
    if (std::optional<std::string> problem = fileProblem(path)) {
        return problem;
    }
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    source = text.str();
    return std::nullopt;
}

// The driver's log of a shader or program, verbatim, without the terminating zero it counts.
std::string infoLog(GLuint object, PFNGLGETSHADERIVPROC getParameter, PFNGLGETSHADERINFOLOGPROC getLog) {
    GLint length = 0;
    getParameter(object, GL_INFO_LOG_LENGTH, &length);
    // One byte more than the driver's length, so the text is terminated even when that length is
    // 0; strnlen then cuts it at the first zero.
    std::vector<GLchar> log(static_cast<std::size_t>(length) + 1, '\0');
    getLog(object, length, nullptr, log.data());
    return std::string(log.data(), strnlen(log.data(), log.size()));
}

// The source with `defines` after its version line (which must come first), or before it all
// when it has none.
std::string withDefines(const std::string& source, const std::string& defines) {
    if (defines.empty()) {
        return source;
    }
    const std::size_t version = source.find("#version");
    const std::size_t lineEnd = version == std::string::npos ? std::string::npos : source.find('\n', version);
    if (lineEnd == std::string::npos) {
        return defines + "\n" + source;
    }
    // Keeps the version line with its line break, then puts the defines on a line of their own
    // before the rest. A version line with no line break after it takes the branch above.
    return source.substr(0, lineEnd + 1) + defines + "\n" + source.substr(lineEnd + 1);
}

// Takes the name by reference and zeroes it, so the member does not go on holding a deleted
// shader.
void deleteShader(GLuint& shader) {
    if (shader != 0) {
        glDeleteShader(shader);
        shader = 0;
    }
}

}  // namespace

// An empty geometry or fragment path leaves that stage out, while the vertex stage is required.
// varyings must hold varyingCount names; a count of 0 or less, such as the -1 of the shorter
// constructors, registers none.
ShaderProgram::ShaderProgram(const std::string& fragmentPath, const std::string& vertexPath,
                             const std::string& geometryPath, const char* const* varyings, int varyingCount,
                             std::string defines)
    : lightManager(std::make_unique<LightManager>()),
      hasVertexShader(true),
      hasGeometryShader(!geometryPath.empty()),
      hasFragmentShader(!fragmentPath.empty()),
      feedbackVaryings(varyings),
      feedbackVaryingCount(varyingCount),
      defines_(std::move(defines)) {
    program_ = gl::Program(glCreateProgram());
    if (!program_) {
        fatalExit(FatalStream::Error, "ERROR: Could not create Shader-Program.");
    }
    vertexShader = compileShader(vertexPath, GL_VERTEX_SHADER);
    if (hasGeometryShader) {
        geometryShader = compileShader(geometryPath, GL_GEOMETRY_SHADER);
    }
    if (hasFragmentShader) {
        fragmentShader = compileShader(fragmentPath, GL_FRAGMENT_SHADER);
    }
    link();
    // The program keeps its stages alive for as long as it needs them.
    deleteShader(fragmentShader);
    deleteShader(geometryShader);
    deleteShader(vertexShader);
}

ShaderProgram::ShaderProgram(const std::string& fragmentPath, const std::string& vertexPath)
    : ShaderProgram(fragmentPath, vertexPath, std::string(), nullptr, -1) {}

ShaderProgram::ShaderProgram(const std::string& fragmentPath, const std::string& vertexPath, std::string defines)
    : ShaderProgram(fragmentPath, vertexPath, std::string(), nullptr, -1, std::move(defines)) {}

ShaderProgram::ShaderProgram(const std::string& computePath) : hasComputeShader(true) {
    program_ = gl::Program(glCreateProgram());
    if (!program_) {
        fatalExit(FatalStream::Error, "ERROR: Could not create Compute-Shader-Program.");
    }
    computeShader = compileShader(computePath, GL_COMPUTE_SHADER);
    link();
    deleteShader(computeShader);
}

ShaderProgram::~ShaderProgram() = default;

void ShaderProgram::use() {
    // The program becomes current before the lights are uploaded, as glUniform calls require. The
    // upload is repeated at each call, so use() costs more than a bare glUseProgram.
    glUseProgram(id());
    if (lightManager) {
        lightManager->uploadLights(*this);
    }
}

GLuint ShaderProgram::compileShader(const std::string& path, GLenum stage) {
    // Collects the paths, separated by commas, for the error message in link(), since a failed
    // link concerns all the stages together and not one file.
    files_ += (files_.empty() ? "" : ", ") + path;
    std::string source;
    if (const std::optional<std::string> problem = readSource(path, source)) {
        fatalExit(FatalStream::Output, path + ": " + *problem + "\nERROR: Could not load Shader: " + path);
    }
    const GLuint shader = glCreateShader(stage);
    if (shader == 0) {
        fatalExit(FatalStream::Error, "ERROR: Could not create Shader: " + path);
    }
    source = withDefines(source, defines_);
    // Points into source, which must stay unchanged until glShaderSource has copied the text.
    const GLchar* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_FALSE) {
        fatalExit(FatalStream::Error, "ERROR: Could not compile Shader: " + path + "\n" +
                                          infoLog(shader, glGetShaderiv, glGetShaderInfoLog));
    }
    return shader;
}

void ShaderProgram::link() {
    if (hasVertexShader) {
        glAttachShader(id(), vertexShader);
    }
    if (hasGeometryShader) {
        glAttachShader(id(), geometryShader);
    }
    if (hasFragmentShader) {
        glAttachShader(id(), fragmentShader);
    }
    if (hasComputeShader) {
        glAttachShader(id(), computeShader);
    }
    if (feedbackVaryingCount > 0) {
        // Takes effect only at the next link, so it must come before glLinkProgram. The
        // interleaved mode puts the outputs of one vertex side by side in a single buffer, in the
        // order of the names.
        glTransformFeedbackVaryings(id(), feedbackVaryingCount, feedbackVaryings, GL_INTERLEAVED_ATTRIBS);
    }
    glLinkProgram(id());
    GLint linked = GL_FALSE;
    glGetProgramiv(id(), GL_LINK_STATUS, &linked);
    if (linked == GL_FALSE) {
        fatalExit(FatalStream::Error,
                  "ERROR: Could not link Shader-Program: " + files_ + "\n" + infoLog(id(), glGetProgramiv, glGetProgramInfoLog));
    }
    // A successful link may leave an unrelated error flag behind; nobody reads it.
    glGetError();
}

}  // namespace velkor
