#pragma once
#include <GL/glew.h>
#include <glm/glm.hpp>

namespace velkor {

// The textures and surface values a mesh is drawn with.
struct Material {
    GLuint diffuseTexture = 0;  // GL_SRGB
    GLuint normalTexture = 0;   // companion "n", GL_RGB
    GLuint bloomTexture = 0;    // companion "b", its brightest channel
    GLuint bumpTexture = 0;     // companion "bump", GL_RGB
    float shininess = 0.1f;
    glm::vec3 specularColor{1.0f, 1.0f, 1.0f};
};

}  // namespace velkor
