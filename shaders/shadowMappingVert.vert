#version 450 core
// Depth of the scene as the sun sees it.

layout(location = 0) in vec3 position;

layout(location = 0) uniform mat4 model;
// Repeated parts drawn in one call take their model matrix per instance instead.
uniform int instanced;
layout(location = 5) in mat4 instanceModel;
uniform mat4 depthVP;

void main() {
    gl_Position = depthVP * (instanced != 0 ? instanceModel : model) * vec4(position, 1.0);
}
