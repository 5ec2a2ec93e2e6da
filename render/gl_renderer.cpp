/*
 * Turns the null that glGetString returns on an error into an empty string.
 */
#include "render/gl_renderer.h"

#include <GL/glew.h>

namespace velkor {

std::string glRendererName() {
    const GLubyte* name = glGetString(GL_RENDERER);
    return name == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(name));
}

}  // namespace velkor
