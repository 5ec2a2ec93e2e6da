#version 450 core
// Depth of the scene as the sun sees it.

layout(location = 0) in vec3 position;

layout(location = 0) uniform mat4 model;
uniform mat4 depthVP;

void main() {
    gl_Position = depthVP * model * vec4(position, 1.0);
}
